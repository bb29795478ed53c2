/*
 * Recognises picture files by their leading bytes, reports the size they state and decodes them to
 * RGBA. Both stored_size and decode ask sniff_format first and refuse input longer than INT_MAX,
 * because stb_image takes the length as an int. decode checks the stated pixel count before any
 * pixels are decoded.
 */
#include "zevo-core/pictures.hpp"

#include <stb_image.h>

#include <climits>
#include <cstring>
#include <memory>

namespace zevo::pictures {

std::optional<Format> sniff_format(std::span<const std::uint8_t> bytes) {
    static constexpr std::uint8_t png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() >= sizeof png && std::memcmp(bytes.data(), png, sizeof png) == 0)
        return Format::Png;
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        return Format::Jpeg;
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M')
        return Format::Bmp;
    return std::nullopt;
}

namespace {

std::uint32_t big_endian_u32(const std::uint8_t* p) {
    // Each byte is widened before its shift, so the top one never lands in a sign bit. The bytes
    // 00 00 07 80 give 1920.
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

} // namespace

std::optional<StoredSize> stored_size(std::span<const std::uint8_t> bytes) {
    const auto format = sniff_format(bytes);
    if (!format || bytes.size() > static_cast<std::size_t>(INT_MAX))
        return std::nullopt;
    // A PNG file states its size in its first chunk. It is read from there,
    // since the decoder's own look refuses the sizes it would not decode and
    // so cannot tell how large they are.
    if (*format == Format::Png) {
        static constexpr std::uint8_t ihdr[] = {'I', 'H', 'D', 'R'};
        // The 8 signature bytes are followed by a 4-byte chunk length, the chunk type at 12, the
        // width at 16 and the height at 20, so 24 bytes must be there.
        if (bytes.size() < 24 || std::memcmp(bytes.data() + 12, ihdr, sizeof ihdr) != 0)
            return std::nullopt;
        const std::uint32_t width = big_endian_u32(bytes.data() + 16);
        const std::uint32_t height = big_endian_u32(bytes.data() + 20);
        if (width == 0 || height == 0 || width > INT_MAX || height > INT_MAX)
            return std::nullopt;
        return StoredSize{width, height};
    }
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels) ||
        width <= 0 || height <= 0)
        return std::nullopt;
    return StoredSize{static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)};
}

std::optional<RgbaImage> decode(std::span<const std::uint8_t> bytes) {
    // The decoder would also take GIF, TGA, PSD and more; only these three
    // are pictures for us.
    if (!sniff_format(bytes) || bytes.size() > static_cast<std::size_t>(INT_MAX))
        return std::nullopt;
    int length = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels))
        return std::nullopt;
    // Multiplied in 64 bits, since the product can pass the range of int. 8192 x 8192 is exactly
    // max_pixels and is still accepted.
    if (width <= 0 || height <= 0 ||
        static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > max_pixels)
        return std::nullopt;

    // Asking for 4 channels makes the buffer RGBA whatever the file holds; `channels` only reports
    // the file's own count. The pointer frees the buffer on every way out.
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 4), stbi_image_free);
    if (!pixels)
        return std::nullopt;
    RgbaImage image;
    image.width = static_cast<std::uint32_t>(width);
    image.height = static_cast<std::uint32_t>(height);
    image.pixels.assign(pixels.get(), pixels.get() + RgbaImage::byte_size(image.width, image.height));
    return image;
}

} // namespace zevo::pictures
