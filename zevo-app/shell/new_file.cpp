/*
 * Tries "stem.ext", then "stem-2.ext" up to "stem-1000.ext", until one can be created as a new
 * empty file.
 */
#include "zevo-app/shell/new_file.hpp"

#include <fmt/format.h>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace zevo {

std::filesystem::path reserve_new_file(const std::filesystem::path& folder, std::string_view stem,
                                       std::string_view extension) {
    std::filesystem::path path;
    for (int n = 1; n <= 1000; ++n) {
        path = folder /
               (n == 1 ? fmt::format("{}.{}", stem, extension) : fmt::format("{}-{}.{}", stem, n, extension));
        // O_EXCL makes the check and the creation one step, so two processes cannot both get the
        // same name.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        if (errno != EEXIST)
            return path;
    }
    return path;
}

} // namespace zevo
