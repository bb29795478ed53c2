/*
 * Copies the part of an RGBA picture that lies inside a rectangle into a new picture, row by row,
 * and gives an empty picture when the source holds too few bytes for its stated size.
 */
#include "zevo-app/picture_cut.hpp"

#include <algorithm>
#include <cstring>

namespace zevo::publisher {

RgbaImage cut_picture(const RgbaImage& picture, PictureRect rect) {
    if (picture.pixels.size() < RgbaImage::byte_size(picture.width, picture.height))
        return {};
    const std::uint32_t x = std::min(rect.x, picture.width);
    const std::uint32_t y = std::min(rect.y, picture.height);
    // x is already at most the picture's width, so the subtraction cannot wrap: a picture 100 wide
    // with x 90 and width 50 leaves 10.
    const std::uint32_t width = std::min(rect.width, picture.width - x);
    const std::uint32_t height = std::min(rect.height, picture.height - y);
    RgbaImage out = RgbaImage::make(width, height);
    if (width == 0 || height == 0)
        return out;
    for (std::uint32_t row = 0; row < height; ++row)
        std::memcpy(out.pixel(0, row), picture.pixel(x, y + row), static_cast<std::size_t>(width) * 4);
    return out;
}

} // namespace zevo::publisher
