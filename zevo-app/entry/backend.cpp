/*
 * Each function works from disk, the registry and the environment anew, and nothing is held in
 * memory between calls. An install goes through one chain: find the folders, check the source,
 * clear old backups, swap the library in, make the frame file and register last, so that an early
 * failure returns before this run registers anything. The installing process and the running one
 * meet only through what lies on disk: the registration and the error text, which finish_install
 * reads in that order. Failures travel up as Result texts that are ready to show.
 */
#include "zevo-app/entry/backend.hpp"

#include "zevo-app/compositor/virtual_camera.hpp"
#include "zevo-app/shell/openers.hpp"
#include "zevo-platform/paths.hpp"
#include "zevo-platform/registry.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace zevo::backend {

namespace fs = std::filesystem;

namespace {

// An empty file gives an empty string and an unopenable one gives nullopt, so a caller can tell
// the two apart.
std::optional<std::string> read_whole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return bytes;
}

// Writes `bytes` to a fresh file beside `target` and renames it over the
// target: processes that have the old library mapped keep their copy intact.
Result<void> replace_file(const fs::path& target, const std::string& bytes) {
    // The temporary file lies in the target's folder because a rename cannot cross file systems.
    // The process id keeps two installs running at once from writing to the same name.
    const fs::path temporary = target.parent_path() / (".install-" + std::to_string(::getpid()) + ".tmp");
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0755);
    if (fd < 0)
        return fail(std::strerror(errno));
    std::size_t written = 0;
    // One write may take fewer bytes than asked: if 60 of 100 are taken, the next round starts at
    // offset 60 with 40 left. An interrupted call is simply repeated.
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero counts as a failure as well, since retrying without progress could loop forever.
        if (n <= 0) {
            // Saved first, because close and unlink may overwrite errno.
            const int error = errno;
            ::close(fd);
            ::unlink(temporary.c_str());
            return fail(std::strerror(error));
        }
        written += static_cast<std::size_t>(n);
    }
    // The descriptor is closed whether or not the sync worked.
    int error = ::fsync(fd) != 0 ? errno : 0;
    // A close error is reported only when the sync succeeded, so the first failure is the one the
    // caller sees.
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        return fail(std::strerror(error));
    }
    // The bytes are synced before this step, so the target's name does not come to stand for data
    // still waiting to be written. Until the rename succeeds, the old target is untouched.
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return fail(std::strerror(error));
    }
    return {};
}

// The installed library must be byte for byte the one beside the program.
Result<void> copy_checked(const std::string& source_bytes, const fs::path& target) {
    // The check reads the target back after the swap, so a mismatch is reported with the new file
    // already in place. install_library treats both kinds of failure alike and goes on to its
    // backup names.
    if (auto replaced = replace_file(target, source_bytes); !replaced)
        return replaced;
    const auto installed = read_whole(target);
    if (!installed || *installed != source_bytes)
        return fail("the installed copy differs from the program's library");
    return {};
}

// For "libzevo_mf.old0" the extension is ".old0", five characters with the dot, and matches; a
// bare ".old" matches too. The length test has to come first, because compare throws when the
// extension is empty and position 1 lies past its end.
bool has_old_extension(const fs::path& path) {
    const std::string extension = path.extension().string();
    // Without the dot: longer than two characters and beginning with "old".
    return extension.size() > 3 && extension.compare(1, 3, "old") == 0;
}

// Best effort: whatever cannot be removed stays and merely occupies a backup name. fs::remove
// takes files and empty folders, but not a folder with something in it. A folder that cannot be
// listed ends the loop at once.
void delete_leftovers(const fs::path& folder) {
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (has_old_extension(it->path())) {
            std::error_code ignored;
            fs::remove(it->path(), ignored);
        }
    }
}

// The source is read once, so the direct attempt and the one after moving the old library aside
// install the same bytes.
Result<void> install_library(const fs::path& source, const fs::path& installed) {
    const auto source_bytes = read_whole(source);
    if (!source_bytes)
        return fail(fmt::format("{} could not be read", source.string()));
    if (copy_checked(*source_bytes, installed))
        return {};
    // The library's place is taken by something that cannot be replaced in
    // one step: move it aside under the first free backup name.
    std::string last_error;
    // Tries the names old0 to old49. A taken name or a failed rename leads to the next number,
    // while a failed copy ends the search.
    for (int i = 0; i < 50; ++i) {
        fs::path backup = installed;
        // Replaces ".so", so the first backup is "libzevo_mf.old0". The "old" prefix must agree
        // with has_old_extension, or later installs would not clear these files.
        backup.replace_extension("old" + std::to_string(i));
        std::error_code error;
        // The link itself is examined, so a dangling symbolic link counts as taken. A status that
        // cannot be read is not "not_found" either and skips the name.
        if (fs::symlink_status(backup, error).type() != fs::file_type::not_found)
            continue;
        fs::rename(installed, backup, error);
        if (error) {
            last_error = error.message();
            continue;
        }
        if (auto copied = copy_checked(*source_bytes, installed); !copied) {
            std::error_code ignored;
            // Tries to put the old library back so that a failed copy does not leave its place
            // empty. The copy's error is the one reported, whatever happens here.
            fs::rename(backup, installed, ignored);
            return fail(fmt::format("copy to {} failed: {}", installed.string(), copied.error()));
        }
        return {};
    }
    // last_error holds the latest failed rename and stays empty when all fifty names were taken,
    // because then no rename was tried.
    return fail(fmt::format("could not replace {}: {}. Close any app using the camera and try again.",
                            installed.string(), last_error));
}

Result<void> create_folder(const fs::path& folder) {
    std::error_code error;
    // A folder that already exists is no error, so repeated installs pass through here.
    fs::create_directories(folder, error);
    if (error)
        return fail(fmt::format("create {}: {}", folder.string(), error.message()));
    return {};
}

// The frame folder is the platform's program-data "Zevox" folder; an
// environment override of the frame file is not followed here, so that the
// install creates nothing outside that folder.
Result<void> prepare_frame_file() {
    const auto data = platform::program_data_dir();
    if (!data)
        return fail(data.error());
    const fs::path frame = *data / "Zevox" / "frame.bin";
    if (!frame.has_parent_path())
        return fail("no buffer dir");
    if (auto created = create_folder(frame.parent_path()); !created)
        return created;
    // Without O_TRUNC an existing frame file keeps its content. O_NOFOLLOW makes the call fail if
    // the name is a symbolic link, and the mode applies only when the file is created.
    const int fd = ::open(frame.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return fail(fmt::format("create {}: {}", frame.string(), std::strerror(errno)));
    ::close(fd);
    return {};
}

// This must be the key the library's registration entry point writes, since is_registered looks
// nowhere else.
std::string registration_key() {
    return std::string("Software\\Classes\\CLSID\\") + publisher::camera_source_id + "\\InprocServer32";
}

// Lets unique_ptr unload the library on every return path. It is not called for a null handle, so
// a failed dlopen needs no special care.
struct LibraryCloser {
    void operator()(void* handle) const { ::dlclose(handle); }
};

} // namespace

Result<fs::path> install_dir() {
    auto data = platform::program_data_dir();
    if (!data)
        return fail(data.error());
    return *data / "Zevox" / "lib";
}

Result<fs::path> installed_library() {
    auto folder = install_dir();
    if (!folder)
        return folder;
    return *folder / library_file_name;
}

Result<void> install() {
    const auto folder = platform::program_dir();
    if (!folder)
        return fail(folder.error());
    return install_from(*folder);
}

// The install folder is created before the source is checked, so a missing library can leave that
// folder behind, empty. Old backups are deleted only once the source is known to exist.
Result<void> install_from(const fs::path& program_dir) {
    const auto folder = install_dir();
    if (!folder)
        return fail(folder.error());
    if (auto created = create_folder(*folder); !created)
        return created;
    // An empty folder would turn the source into a relative path, looked up in the working
    // directory.
    if (program_dir.empty())
        return fail("no exe dir");
    const fs::path source = program_dir / library_file_name;
    std::error_code error;
    if (!fs::is_regular_file(source, error))
        return fail(
            fmt::format("{} not found next to the app at {}", library_file_name, program_dir.string()));
    // Must run before install_library, which needs a free backup name.
    delete_leftovers(*folder);
    const fs::path installed = *folder / library_file_name;
    if (auto copied = install_library(source, installed); !copied)
        return copied;
    if (auto frame = prepare_frame_file(); !frame)
        return frame;
    // The frame folder belongs to the user who installs: no access grants
    // are needed for the camera side, which runs as the same user.
    return register_library(installed, false);
}

// Nothing installed counts as success, so a second call or one without an install does no harm.
Result<void> uninstall() {
    const auto installed = installed_library();
    if (!installed)
        return fail(installed.error());
    std::error_code error;
    if (!fs::exists(*installed, error))
        return {};
    return register_library(*installed, true);
}

Result<void> register_library(const fs::path& library, bool unregister) {
    const auto status = [](int code) {
        return fail(fmt::format("Registering the camera library failed with status exit code: {}", code));
    };
    // RTLD_NOW resolves the library's functions at load time, so a missing one shows up here as
    // status 3 and not in the middle of registration. The handle lives to the end of the function,
    // which keeps the code mapped while entry runs.
    std::unique_ptr<void, LibraryCloser> handle(::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL));
    if (!handle)
        return status(3);
    using EntryPoint = std::int32_t (*)();
    const char* name = unregister ? "DllUnregisterServer" : "DllRegisterServer";
    const auto entry = reinterpret_cast<EntryPoint>(::dlsym(handle.get(), name));
    if (entry == nullptr)
        return status(4);
    // Zero and positive results count as success.
    if (entry() < 0)
        return status(5);
    return {};
}

// Success means only that the process was started. Its outcome has to be read later with
// finish_install.
Result<void> run_elevated(std::string_view argument) {
    std::error_code error;
    const fs::path exe = fs::read_symlink("/proc/self/exe", error);
    if (error)
        return fail(error.message());
    if (auto started = app_paths::spawn_detached(exe.string(), {std::string(argument)}); !started)
        return fail(fmt::format("Could not start the camera installer (code {}).", started.error().value()));
    return {};
}

// Only the presence of the value matters: a registration that names another library path counts as
// well.
bool is_registered() {
    return platform::registry::get_string(platform::registry::Hive::LocalMachine, registration_key(), "")
        .has_value();
}

BackendState install_state() {
    const auto folder = platform::program_dir();
    return folder ? install_state_for(*folder) : BackendState::Unknown;
}

// The installed file is looked for first, so with both files missing the answer is NotInstalled,
// not Unknown. Any failure to measure or read a file gives Unknown, so Stale always rests on a
// real difference.
BackendState install_state_for(const fs::path& program_dir) {
    const auto installed = installed_library();
    if (!installed || program_dir.empty())
        return BackendState::Unknown;
    std::error_code error;
    if (!fs::exists(*installed, error))
        return BackendState::NotInstalled;
    const fs::path source = program_dir / library_file_name;
    if (!fs::exists(source, error))
        return BackendState::Unknown;
    const auto installed_size = fs::file_size(*installed, error);
    if (error)
        return BackendState::Unknown;
    const auto source_size = fs::file_size(source, error);
    if (error)
        return BackendState::Unknown;
    // Different sizes settle the matter without reading either file.
    if (installed_size != source_size)
        return BackendState::Stale;
    const auto a = read_whole(*installed);
    const auto b = read_whole(source);
    if (!a || !b)
        return BackendState::Unknown;
    return *a == *b ? BackendState::Current : BackendState::Stale;
}

// The paths need not exist. A folder that cannot be determined drops its entry, so with a single
// entry the caller cannot tell from the position which library it is.
std::vector<fs::path> library_files() {
    std::vector<fs::path> files;
    if (const auto folder = platform::program_dir(); folder && !folder->empty())
        files.push_back(*folder / library_file_name);
    if (const auto installed = installed_library())
        files.push_back(*installed);
    return files;
}

fs::path install_error_path() {
    return platform::temp_dir() / install_error_file_name;
}

void clear_install_error() {
    std::error_code ignored;
    fs::remove(install_error_path(), ignored);
}

// Replaces any earlier text and adds no line break, because finish_install appends the content to
// its message unchanged.
void write_install_error(std::string_view text) {
    std::ofstream out(install_error_path(), std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

std::optional<fs::path> find_unseen_dll_crash() {
    return find_unseen_dll_crash_in(platform::temp_dir());
}

// Works in three steps: collect the matching files, delete the oldest beyond five, then take the
// newest that is not marked. Marked files count towards the five, so they can push out an older
// unmarked one.
std::optional<fs::path> find_unseen_dll_crash_in(const fs::path& folder) {
    struct Entry {
        fs::path path;
        fs::file_time_type time;
    };
    std::vector<Entry> entries;
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error)
        return std::nullopt;
    for (fs::directory_iterator end; it != end; it.increment(error)) {
        if (error)
            break;
        const std::string name = it->path().filename().string();
        // 11 is the length of the "zevo-crash-" prefix.
        if (name.size() < 11 || !name.starts_with("zevo-crash-") ||
            !(name.ends_with(".txt") || name.ends_with(".seen"))) {
            continue;
        }
        std::error_code time_error;
        // A file whose time cannot be read is neither deleted nor offered, since it has no place
        // in the order.
        const auto time = fs::last_write_time(it->path(), time_error);
        if (!time_error)
            entries.push_back({it->path(), time});
    }
    // Newest first, which both the pruning from index 5 and the search below rely on.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.time > b.time; });
    // The files must be removed before the list is shortened, because their paths are lost with
    // it.
    for (std::size_t i = 5; i < entries.size(); ++i) {
        std::error_code ignored;
        fs::remove(entries[i].path, ignored);
    }
    entries.resize(std::min<std::size_t>(entries.size(), 5));
    for (const Entry& entry : entries)
        if (entry.path.extension() != ".seen")
            return entry.path;
    return std::nullopt;
}

// Both outcomes come back as text, so a caller cannot tell them apart except by reading it.
std::string request_install_status() {
    if (auto started = run_elevated("--install"); !started)
        return started.error();
    return "Installing the camera…";
}

// The registration is asked first, so a leftover error from an earlier attempt cannot hide a
// success; it is deleted then. After a failure the file stays, and a repeated refresh shows the
// same reason.
InstallOutcome finish_install() {
    InstallOutcome outcome;
    outcome.installed = is_registered();
    if (outcome.installed) {
        clear_install_error();
        outcome.status = "Installed. Press Go Live to publish it.";
        return outcome;
    }
    const auto text = read_whole(install_error_path());
    outcome.status =
        !text || text->empty() ? std::string("Still not installed.") : "Install failed: " + *text;
    return outcome;
}

} // namespace zevo::backend
