// Decoding of picture files, and writing a picture as a PNG file. The format
// of a file read is recognised from the content, not from a file name: PNG,
// JPEG and BMP are read; anything else is refused.
#pragma once

#include "zevo-core/image.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

namespace zevo::pictures {

// Largest picture decoded or made, in pixels (256 MB of RGBA).
inline constexpr std::uint64_t max_pixels = 64ull << 20;

enum class Format { Png, Jpeg, Bmp };

std::optional<Format> sniff_format(std::span<const std::uint8_t> bytes);

struct StoredSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The size the file states, read from its header without decoding it; none
// when the bytes are not one of the three formats or state no size.
std::optional<StoredSize> stored_size(std::span<const std::uint8_t> bytes);

// The picture at its own size, converted to 8-bit RGBA; none when the bytes
// are not one of the three formats, are damaged, or exceed `max_pixels`.
std::optional<RgbaImage> decode(std::span<const std::uint8_t> bytes);

// Writes the picture, alpha included, as a PNG file; false when the file
// cannot be written.
bool write_png(const std::filesystem::path& file, const RgbaImage& picture);

} // namespace zevo::pictures
