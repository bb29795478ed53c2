// A file of fixed size mapped into memory and shared with other processes:
// opened or created, cut or extended to its size, mapped read-write, and
// unmapped and closed when the object goes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>

namespace zevo::platform {

// A failed operating-system call: its errno and the sentence for the user.
struct OsError {
    int code = 0;
    std::string message;
};

class MappedFile {
public:
    // Opens `path` (creating it with mode 0600 when missing), makes it exactly
    // `size` bytes long and maps all of it. A file that cannot be brought to
    // that size is a failed open: a mapping past the end of a file would fault
    // on the first access. The error text names the file and the step.
    static std::expected<MappedFile, OsError> open(const std::filesystem::path& path, std::size_t size);

    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile();

    std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }

private:
    MappedFile(int fd, std::uint8_t* data, std::size_t size) : fd_(fd), data_(data), size_(size) {}
    void close();

    int fd_ = -1;
    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace zevo::platform
