/*
 * Produces a picture at its frame size and estimates the decoding cost beforehand. Bytes are tried
 * as a raster image first, and whatever doesn't decode is handed to the SVG renderer. Both
 * functions count a zero side as 1.
 */
#include "zevo-core/pptx/picture.hpp"

#include "zevo-core/overlay/resize.hpp"
#include "zevo-core/pictures.hpp"

#include <algorithm>

namespace zevo::pptx {

std::optional<RgbaImage> load_picture(std::span<const std::uint8_t> bytes, std::uint32_t width,
                                      std::uint32_t height) {
    width = std::max<std::uint32_t>(width, 1);
    height = std::max<std::uint32_t>(height, 1);
    // Multiplied in 64 bits, since 65536 x 65536 would wrap to 0 in 32. This bounds the frame, not
    // the stored picture.
    if (static_cast<std::uint64_t>(width) * height > pictures::max_pixels)
        return std::nullopt;
    if (auto decoded = pictures::decode(bytes))
        return overlay::resize_linear(*decoded, width, height);
    return render_svg(bytes, width, height);
}

std::uint64_t decoded_pixels(std::span<const std::uint8_t> bytes, std::uint32_t width, std::uint32_t height) {
    // A raster image is decoded at full size before shrinking: a 4000 x 3000 photo in a 200 x 150
    // frame counts 12,000,000 pixels, not 30,000.
    if (auto size = pictures::stored_size(bytes))
        return static_cast<std::uint64_t>(size->width) * size->height;
    return static_cast<std::uint64_t>(std::max<std::uint32_t>(width, 1)) * std::max<std::uint32_t>(height, 1);
}

} // namespace zevo::pptx
