/*
 * Reads a whole file into memory in one go, after checking its kind and its size, so that nothing
 * is allocated for a file over the limit.
 */
#include "zevo-core/file_bytes.hpp"

#include <fstream>
#include <system_error>

namespace zevo::files {

std::optional<std::vector<std::uint8_t>> read_bytes(const std::filesystem::path& path, std::uintmax_t limit) {
    // A folder opens as a stream too, with no size to read.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return std::nullopt;
    // The stream was opened at its end, so this position is the file's size in bytes; -1 means
    // failure.
    const std::streamoff size = in.tellg();
    if (size < 0 || static_cast<std::uintmax_t>(size) > limit)
        return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.seekg(0);
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size))
        return std::nullopt;
    return bytes;
}

} // namespace zevo::files
