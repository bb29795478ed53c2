/*
 * Turns and mirrors RGBA pictures by moving whole 4-byte pixels. apply_orientation rotates first
 * and flips afterwards, so the flips follow the axes of the turned picture; they work in place on
 * a fresh copy, and the shared source stays untouched.
 */
#include "zevo-core/overlay/orientation.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

namespace zevo::overlay {

namespace {

void copy_pixel(std::uint8_t* dst, const std::uint8_t* src) {
    std::memcpy(dst, src, 4);
}

RgbaImage turned(const RgbaImage& in, unsigned turns) {
    if (turns == 0)
        return in;
    const std::uint32_t w = in.width;
    const std::uint32_t h = in.height;
    // Quarter turns swap width and height. With w = 3 and h = 2, one clockwise turn moves the
    // pixel at (2, 0) to (2 - 1 - 0, 2) = (1, 2).
    RgbaImage out = (turns == 2) ? RgbaImage::make(w, h) : RgbaImage::make(h, w);
    for (std::uint32_t y = 0; y < h; ++y) {
        for (std::uint32_t x = 0; x < w; ++x) {
            std::uint32_t nx = x;
            std::uint32_t ny = y;
            switch (turns) {
            case 1: // clockwise: the top row becomes the right column
                nx = h - 1 - y;
                ny = x;
                break;
            case 2:
                nx = w - 1 - x;
                ny = h - 1 - y;
                break;
            default: // 270 degrees clockwise
                nx = y;
                ny = w - 1 - x;
                break;
            }
            copy_pixel(out.pixel(nx, ny), in.pixel(x, y));
        }
    }
    return out;
}

// Reverses the pixels within each row, mirroring left to right. b is one past the right-hand
// pixel, so the middle pixel of an odd width stays put and a zero width skips the loop.
void flip_rows_in_place(RgbaImage& img) {
    for (std::uint32_t y = 0; y < img.height; ++y) {
        std::uint8_t* row = img.pixel(0, y);
        for (std::uint32_t a = 0, b = img.width; a + 1 < b; ++a, --b)
            std::swap_ranges(row + a * 4, row + a * 4 + 4, row + (b - 1) * 4);
    }
}

// Swaps whole rows from the outside in, mirroring top to bottom.
void flip_columns_in_place(RgbaImage& img) {
    const std::size_t stride = static_cast<std::size_t>(img.width) * 4;
    for (std::uint32_t a = 0, b = img.height; a + 1 < b; ++a, --b)
        std::swap_ranges(img.pixel(0, a), img.pixel(0, a) + stride, img.pixel(0, b - 1));
}

} // namespace

RgbaImage mirrored_copy(const RgbaImage& picture) {
    RgbaImage out = picture;
    flip_rows_in_place(out);
    return out;
}

SharedImage apply_orientation(const SharedImage& picture, bool flip_h, bool flip_v,
                              std::uint8_t quarter_turns) {
    unsigned turns = quarter_turns % 4;
    // With nothing to change, the caller gets the same shared picture back, not a copy.
    if ((turns == 0 && !flip_h && !flip_v) || !picture)
        return picture;
    RgbaImage out = turned(*picture, turns);
    if (flip_h)
        flip_rows_in_place(out);
    if (flip_v)
        flip_columns_in_place(out);
    return std::make_shared<const RgbaImage>(std::move(out));
}

} // namespace zevo::overlay
