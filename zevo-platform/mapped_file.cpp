/*
 * Opens a file, gives it the wanted size and maps it shared, so that writes reach the file and
 * other processes that map it. A MappedFile owns both the descriptor and the mapping; moving
 * passes them on, and close() gives them back.
 */
#include "zevo-platform/mapped_file.hpp"

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zevo::platform {
namespace {

std::unexpected<OsError> os_failure(const char* step, const std::filesystem::path& path) {
    // Saved first, because building the text may change errno.
    const int code = errno;
    return std::unexpected(
        OsError{code, std::string(step) + " " + path.string() + ": " + std::strerror(code)});
}

} // namespace

std::expected<MappedFile, OsError> MappedFile::open(const std::filesystem::path& path, std::size_t size) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return os_failure("Could not open", path);
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        // The error is made before the close, which could overwrite errno.
        auto error = os_failure("Could not read", path);
        ::close(fd);
        return error;
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        // fstat succeeded, so errno holds nothing useful and is set by hand.
        errno = EINVAL;
        return os_failure("Not a regular file:", path);
    }
    // Growing adds zero bytes, and shrinking cuts the end off.
    if (static_cast<std::size_t>(info.st_size) != size && ftruncate(fd, static_cast<off_t>(size)) != 0) {
        auto error = os_failure("Could not resize", path);
        ::close(fd);
        return error;
    }
    // A size of 0 fails here, as mmap refuses empty mappings.
    void* view = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (view == MAP_FAILED) {
        auto error = os_failure("Could not map", path);
        ::close(fd);
        return error;
    }
    return MappedFile(fd, static_cast<std::uint8_t*>(view), size);
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    if (this != &other) {
        // Our own mapping goes first, or its address would be lost.
        close();
        fd_ = std::exchange(other.fd_, -1);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

MappedFile::~MappedFile() {
    close();
}

void MappedFile::close() {
    if (data_ != nullptr) {
        munmap(data_, size_);
        data_ = nullptr;
    }
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

} // namespace zevo::platform
