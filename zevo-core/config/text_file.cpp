/*
 * Reads and writes whole files through POSIX calls. Fd closes the descriptor on every early
 * return, and failed system calls pass errno through os_error into the result. Calls interrupted
 * by a signal (EINTR) are repeated.
 */
#include "zevo-core/config/text_file.hpp"

#include "zevo-core/utf8.hpp"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zevo::config {
namespace {

std::unexpected<std::string> os_error(int code) {
    return fail(std::strerror(code));
}

struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

Result<std::string> read_text_file(const std::filesystem::path& path) {
    Fd fd{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (fd.fd < 0)
        return os_error(errno);
    struct stat info {};
    if (::fstat(fd.fd, &info) != 0)
        return os_error(errno);
    // A directory can be opened read-only without an error, so it is turned away here.
    if (S_ISDIR(info.st_mode))
        return os_error(EISDIR);
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return os_error(errno);
        }
        if (n == 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    // Checked on the whole text, since a multi-byte character may straddle two reads of the
    // buffer.
    if (!utf8::is_valid(text))
        return fail("stream did not contain valid UTF-8");
    return text;
}

Result<void> write_text_file(const std::filesystem::path& path, std::string_view bytes) {
    Fd fd{::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666)};
    if (fd.fd < 0)
        return os_error(errno);
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd.fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return os_error(errno);
        }
        // write may take fewer bytes than offered; the loop goes on with the rest.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    const int fd_value = fd.fd;
    // Ownership is given up before closing, so the destructor does not close the descriptor a
    // second time. Closing by hand lets a write error reported only at close reach the caller.
    fd.fd = -1;
    if (::close(fd_value) != 0)
        return os_error(errno);
    return {};
}

} // namespace zevo::config
