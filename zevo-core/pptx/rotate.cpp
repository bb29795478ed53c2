/*
 * Turns a picture by snapping the angle to a quarter or half turn and copying every pixel to its
 * new place. Angles near none of these hand the picture back unchanged.
 */
#include "zevo-core/pptx/rotate.hpp"

#include <cstring>

namespace zevo::overlay {

namespace {

enum class Turn { Clockwise, Half, CounterClockwise };

RgbaImage turned(const RgbaImage& source, Turn turn) {
    std::uint32_t w = source.width;
    std::uint32_t h = source.height;
    // A quarter turn swaps the sides, so a 3 x 2 source needs a 2 x 3 result.
    RgbaImage result = turn == Turn::Half ? RgbaImage::make(w, h) : RgbaImage::make(h, w);
    for (std::uint32_t y = 0; y < h; ++y) {
        for (std::uint32_t x = 0; x < w; ++x) {
            std::uint8_t* to = nullptr;
            switch (turn) {
            case Turn::Clockwise:
                // In a 3 x 2 source the top left pixel (0, 0) lands at (1, 0), the top right. The
                // counter-clockwise case sends it to (0, 2), the bottom left.
                to = result.pixel(h - 1 - y, x);
                break;
            case Turn::Half:
                to = result.pixel(w - 1 - x, h - 1 - y);
                break;
            case Turn::CounterClockwise:
                to = result.pixel(y, w - 1 - x);
                break;
            }
            std::memcpy(to, source.pixel(x, y), 4);
        }
    }
    return result;
}

} // namespace

RgbaImage rotate_right_angle(RgbaImage picture, std::int32_t degrees) {
    // The remainder keeps the sign of `degrees`, so -90 stays -90 and becomes 270 by the addition.
    std::int32_t r = degrees % 360;
    if (r < 0)
        r += 360;
    // Both bounds are inclusive: 87 to 93 counts as 90, while 86 does not.
    auto near = [r](std::int32_t angle) { return r - angle <= 3 && angle - r <= 3; };
    if (near(90))
        return turned(picture, Turn::Clockwise);
    if (near(180))
        return turned(picture, Turn::Half);
    if (near(270))
        return turned(picture, Turn::CounterClockwise);
    return picture;
}

} // namespace zevo::overlay
