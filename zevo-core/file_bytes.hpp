// The whole of a file read into memory at once: pictures, fonts, decks.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace zevo::files {

// The bytes of a regular file in one read; nullopt when the path is no
// regular file, the file is larger than `limit` or it cannot be read.
std::optional<std::vector<std::uint8_t>> read_bytes(const std::filesystem::path& path, std::uintmax_t limit);

} // namespace zevo::files
