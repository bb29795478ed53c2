/*
 * Moves settings text to and from its folder, reporting failures as messages instead of throwing
 * them on. Saves and backups first make sure of their folder, then share write_private_file, which
 * opens, writes, flushes and closes. A save goes to a side file named after the process and is
 * then renamed over config.json; a backup is written under its final name, after which old ones
 * are pruned. The stale-file sweep reads the process id back out of the side file's name.
 */
#include "zevo-core/config/file.hpp"

#include "zevo-core/config/time_stamp.hpp"
#include "zevo-core/settings_folder.hpp"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zevo::config {
namespace {

std::unexpected<std::string> os_error(int code) {
    return fail(std::strerror(code));
}

// Creates `dir` for the user alone, and its parents as the umask says.
Result<void> ensure_private_dir(const std::filesystem::path& dir) {
    std::error_code ec;
    if (std::filesystem::is_directory(dir, ec))
        return {};
    if (dir.has_parent_path()) {
        std::filesystem::create_directories(dir.parent_path(), ec);
        if (ec)
            return fail(ec.message());
    }
    if (::mkdir(dir.c_str(), 0700) == 0)
        return {};
    // Copied at once, because the is_directory call below may overwrite errno.
    const int code = errno;
    if (code == EEXIST && std::filesystem::is_directory(dir, ec))
        return {}; // made by someone else in between
    return os_error(code);
}

// Owns one descriptor, so the early returns in write_private_file still close it. Copying is
// deleted because two owners would close the same number twice.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }
    // Closes now, so that a failing close is reported.
    int close() {
        const int result = ::close(fd_);
        // Cleared even when closing failed: the number may already belong to another open file,
        // and the destructor must not close it again.
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

Result<void> write_all(int fd, std::string_view bytes) {
    // One write may take only part of the bytes: if 4096 of 10000 are accepted, the next round
    // offers the remaining 5904. An interrupted call is repeated, and a write of zero bytes ends
    // in an error instead of looping forever.
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return os_error(errno);
        }
        if (n == 0)
            return fail("failed to write whole buffer");
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

// Whether a process of that id runs (as far as this user may know).
bool process_runs(pid_t pid) {
    // Signal 0 delivers nothing and just tests for the process. EPERM means it exists but belongs
    // to someone else. The id must be positive, as zero and negative values address process
    // groups; temporary_owner sees to that.
    return pid == ::getpid() || ::kill(pid, 0) == 0 || errno == EPERM;
}

// The process id a temporary file of `name` carries, if it is one.
std::optional<pid_t> temporary_owner(std::string_view file, std::string_view name) {
    const std::string prefix = std::string(name) + ".tmp.";
    if (!file.starts_with(prefix))
        return std::nullopt;
    const std::string_view digits = file.substr(prefix.size());
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    // The whole rest of the name must be digits: for "config.json", "config.json.tmp.1234" gives
    // 1234, while "config.json.tmp.12a" stops early and gives nothing.
    if (error != std::errc() || end != digits.data() + digits.size() || pid <= 0)
        return std::nullopt;
    return pid;
}

} // namespace

void remove_stale_temporaries(const std::filesystem::path& folder, std::span<const std::string_view> names) {
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string file = it->path().filename().string();
        for (std::string_view name : names) {
            const std::optional<pid_t> owner = temporary_owner(file, name);
            if (owner && !process_runs(*owner)) {
                std::error_code removed;
                std::filesystem::remove(it->path(), removed); // one that stays is tried at the next start
            }
        }
    }
}

Result<void> settings_folder_writable() {
    std::filesystem::path folder = config_dir();
    std::error_code ec;
    // Climbs to the nearest entry that exists. symlink_status does not follow links, so a dangling
    // link stops the climb and is then refused as no directory. The comparison with the parent
    // ends the loop at the root, which is its own parent.
    while (!std::filesystem::exists(std::filesystem::symlink_status(folder, ec)) &&
           folder.has_parent_path() && folder.parent_path() != folder)
        folder = folder.parent_path();
    if (!std::filesystem::is_directory(folder, ec))
        return os_error(ENOTDIR);
    // Adding a file to a directory takes both write and search permission.
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return os_error(errno);
    return {};
}

Result<void> ensure_config_dir() {
    return ensure_private_dir(config_dir());
}

Result<void> write_private_file(const std::filesystem::path& path, std::string_view bytes) {
    Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (fd.get() < 0)
        return os_error(errno);
    // A file left by an earlier run keeps its mode through O_TRUNC.
    if (::fchmod(fd.get(), 0600) != 0)
        return os_error(errno);
    if (auto written = write_all(fd.get(), bytes); !written)
        return written;
    // Flushed before save_text renames the file, so that the new name does not reach the disk
    // ahead of its contents.
    if (::fsync(fd.get()) != 0)
        return os_error(errno);
    if (fd.close() != 0)
        return os_error(errno);
    return {};
}

Result<void> save_text(std::string_view json) {
    if (auto dir = ensure_config_dir(); !dir)
        return dir;
    // The process id keeps two running copies from writing into one file. Staying in the same
    // folder keeps the rename within one file system, where it replaces the target in one step.
    const auto temporary = config_dir() / ("config.json.tmp." + std::to_string(::getpid()));
    if (auto written = write_private_file(temporary, json); !written)
        return written;
    if (::rename(temporary.c_str(), config_path().c_str()) != 0)
        return os_error(errno);
    return {};
}

Result<std::filesystem::path> backup_text(std::string_view json) {
    return backup_text(json, time_stamp());
}

Result<std::filesystem::path> backup_text(std::string_view json, std::uint64_t stamp) {
    if (auto dir = ensure_config_dir(); !dir)
        return std::unexpected(dir.error());
    const auto folder = backups_dir();
    if (auto dir = ensure_private_dir(folder); !dir)
        return std::unexpected(dir.error());
    auto path = folder / ("config-" + std::to_string(stamp) + ".json");
    if (auto written = write_private_file(path, json); !written)
        return std::unexpected(written.error());

    auto files = list_json_files(folder);
    if (files.size() > kept_backups) {
        std::sort(files.begin(), files.end());
        // The new backup is already in the list and counts towards the limit. With 12 files, i
        // takes 0 and 1, and the two lowest names go.
        for (std::size_t i = 0; i + kept_backups < files.size(); ++i)
            ::unlink(files[i].c_str()); // a file that stays is counted again next time
    }
    return path;
}

std::vector<std::filesystem::path> list_backups() {
    auto files = list_json_files(backups_dir());
    // The names differ only in their stamps, and stamps with equally many digits sort as text just
    // as they do as numbers.
    std::sort(files.begin(), files.end());
    std::reverse(files.begin(), files.end());
    return files;
}

std::vector<std::filesystem::path> list_json_files(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const auto& path = it->path();
        // The extension is what follows the last dot, so a side file such as "config.json.tmp.42"
        // is not listed.
        if (path.extension() == ".json")
            out.push_back(path);
    }
    return out;
}

} // namespace zevo::config
