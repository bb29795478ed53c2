#include "zevo-core/private_file.hpp"

#include <fmt/format.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zevo {

namespace {

std::string error_text(const std::filesystem::path& path) {
    return fmt::format("Could not write {}: {}", path.string(), std::strerror(errno));
}

bool write_all(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

Result<void> write_private_file(const std::filesystem::path& path, std::string_view text) {
    // mkstemp creates the file exclusively with mode 0600 under a name
    // nobody can guess ahead, in the folder of the final name so that the
    // rename stays within one file system.
    std::string pattern = path.string() + ".XXXXXX";
    std::vector<char> temp(pattern.begin(), pattern.end());
    temp.push_back('\0');
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return fail(error_text(path));
    const std::filesystem::path temp_path(temp.data());
    bool ok = ::fchmod(fd, 0600) == 0 && write_all(fd, text) && ::fsync(fd) == 0;
    int cause = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        cause = errno;
    }
    if (!ok) {
        ::unlink(temp_path.c_str());
        errno = cause;
        return fail(error_text(path));
    }
    // rename replaces whatever the name held, a link included, without
    // following it.
    if (::rename(temp_path.c_str(), path.c_str()) != 0) {
        const int rename_errno = errno;
        ::unlink(temp_path.c_str());
        errno = rename_errno;
        return fail(error_text(path));
    }
    return {};
}

} // namespace zevo
