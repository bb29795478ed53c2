/*
 * Works on the raw pixels of RGBA pictures, four bytes each: filling with an opaque colour,
 * flipping in place, copying with clipping and showing a picture whole and centred between bars.
 * draw_contained joins these steps: contained_rect gives the size and place, the cache supplies
 * the scaled picture, fill_around paints the bars and copy_into covers the rest. Buffers are
 * measured against width and height before rows are addressed by them; a picture that is too short
 * is left alone or replaced by a plain fill.
 */
#include "zevo-app/compositor/compose_pixels.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace zevo::publisher {

namespace {

// Fills `count` pixels from `p` with one colour: whole words, which the
// compiler stores a vector at a time.
void fill_pixels(std::uint8_t* p, std::size_t count, Rgb colour) {
    // Copying the four bytes into a word keeps them in the order r, g, b, 255 in memory whatever
    // the byte order of the machine.
    const std::uint8_t px[4] = {colour.r, colour.g, colour.b, 255};
    std::uint32_t word;
    std::memcpy(&word, px, 4);
    std::uint32_t chunk[16];
    std::fill(std::begin(chunk), std::end(chunk), word);
    std::size_t i = 0;
    // Sixteen pixels go at a time and the remainder, at most 15, in one shorter copy: 35 pixels
    // are two full chunks and then 3 pixels, or 12 bytes.
    for (; i + 16 <= count; i += 16)
        std::memcpy(p + i * 4, chunk, sizeof chunk);
    if (i < count)
        std::memcpy(p + i * 4, chunk, (count - i) * 4);
}

} // namespace

// The count comes from the buffer and not from width and height, so this also works on a canvas
// whose buffer is too short, which draw_contained relies on.
void fill_opaque(RgbaImage& canvas, Rgb colour) {
    fill_pixels(canvas.pixels.data(), canvas.pixels.size() / 4, colour);
}

void flip_horizontal(RgbaImage& picture) {
    if (picture.pixels.size() < RgbaImage::byte_size(picture.width, picture.height))
        return;
    for (std::uint32_t y = 0; y < picture.height; ++y) {
        std::uint8_t* row = picture.pixel(0, y);
        // b starts one past the end and is lowered before use, so a width of 0 does not wrap. With
        // 5 pixels, 0 and 4 are swapped, then 1 and 3, and the middle one stays.
        for (std::uint32_t a = 0, b = picture.width; a + 1 < b; ++a) {
            --b;
            std::uint8_t tmp[4];
            std::memcpy(tmp, row + a * 4u, 4);
            std::memcpy(row + a * 4u, row + b * 4u, 4);
            std::memcpy(row + b * 4u, tmp, 4);
        }
    }
}

// Swaps whole rows from the outside in, using one spare row. Heights below 2 return early, as
// there is nothing to swap and height - 1 would wrap at 0.
void flip_vertical(RgbaImage& picture) {
    if (picture.pixels.size() < RgbaImage::byte_size(picture.width, picture.height) || picture.height < 2)
        return;
    const std::size_t stride = static_cast<std::size_t>(picture.width) * 4;
    std::vector<std::uint8_t> tmp(stride);
    for (std::uint32_t a = 0, b = picture.height - 1; a < b; ++a, --b) {
        std::memcpy(tmp.data(), picture.pixel(0, a), stride);
        std::memcpy(picture.pixel(0, a), picture.pixel(0, b), stride);
        std::memcpy(picture.pixel(0, b), tmp.data(), stride);
    }
}

// Replaces pixels without blending, and clips to the canvas, so x and y may be negative. A picture
// 100 wide at x = -10 on a canvas 50 wide fills columns 0 to 49 from its own columns 10 to 59. The
// canvas buffer must match its stated size; that is up to the caller.
void copy_into(RgbaImage& canvas, const RgbaImage& picture, std::int64_t x, std::int64_t y) {
    if (picture.pixels.size() < RgbaImage::byte_size(picture.width, picture.height))
        return;
    const std::int64_t x0 = std::max<std::int64_t>(x, 0);
    const std::int64_t y0 = std::max<std::int64_t>(y, 0);
    const std::int64_t x1 = std::min<std::int64_t>(x + picture.width, canvas.width);
    const std::int64_t y1 = std::min<std::int64_t>(y + picture.height, canvas.height);
    if (x0 >= x1 || y0 >= y1)
        return;
    const std::size_t bytes = static_cast<std::size_t>(x1 - x0) * 4;
    for (std::int64_t row = y0; row < y1; ++row)
        std::memcpy(canvas.pixel(static_cast<std::uint32_t>(x0), static_cast<std::uint32_t>(row)),
                    picture.pixel(static_cast<std::uint32_t>(x0 - x), static_cast<std::uint32_t>(row - y)),
                    bytes);
}

namespace {

// Rounds to a whole side of at least 1. The negated test also catches NaN, and the upper bound
// keeps the cast in range, since converting a larger float would be undefined.
std::uint32_t side(float value) {
    const float r = std::round(value);
    if (!(r >= 1.0f))
        return 1;
    if (r >= static_cast<float>(std::numeric_limits<std::uint32_t>::max()))
        return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(r);
}

} // namespace

// Uses the smaller of the two ratios so that both sides fit. For 640 by 480 on 1920 by 1080 the
// ratios are 3 and 2.25, which gives 1440 by 1080 at x = 240, y = 0.
ContainedRect contained_rect(std::uint32_t canvas_width, std::uint32_t canvas_height,
                             std::uint32_t picture_width, std::uint32_t picture_height) {
    const float sx = static_cast<float>(canvas_width) / static_cast<float>(picture_width);
    const float sy = static_cast<float>(canvas_height) / static_cast<float>(picture_height);
    // A ratio of 0 / 0 is NaN. std::min would return a NaN given first but passes over one given
    // second, so only sx needs the test.
    const float s = std::isnan(sx) ? sy : std::min(sx, sy);
    ContainedRect r;
    r.width = side(static_cast<float>(picture_width) * s);
    r.height = side(static_cast<float>(picture_height) * s);
    // Raising a side to 1 can make it larger than an empty canvas, so the subtraction is guarded
    // against wrapping.
    r.x = canvas_width > r.width ? (canvas_width - r.width) / 2 : 0;
    r.y = canvas_height > r.height ? (canvas_height - r.height) / 2 : 0;
    return r;
}

void draw_contained(RgbaImage& canvas, const SharedImage& picture, Rgb bars, scale::ResizeCache& cache) {
    const PictureRect whole{0, 0, picture ? picture->width : 0, picture ? picture->height : 0};
    draw_contained(canvas, picture, whole, bars, cache);
}

namespace {

// Fills the canvas outside the rectangle [x0, x1) x [y0, y1) (within it).
void fill_around(RgbaImage& canvas, Rgb colour, std::int64_t x0, std::int64_t y0, std::int64_t x1,
                 std::int64_t y1) {
    // An empty span is skipped, so a side without a bar costs no fill.
    auto fill_span = [&](std::int64_t row, std::int64_t begin, std::int64_t end) {
        if (begin < end)
            fill_pixels(canvas.pixel(static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(row)),
                        static_cast<std::size_t>(end - begin), colour);
    };
    for (std::int64_t row = 0; row < canvas.height; ++row) {
        if (row < y0 || row >= y1) {
            fill_span(row, 0, canvas.width);
        } else {
            fill_span(row, 0, x0);
            fill_span(row, x1, canvas.width);
        }
    }
}

} // namespace

void draw_contained(RgbaImage& canvas, const SharedImage& picture, PictureRect part, Rgb bars,
                    scale::ResizeCache& cache) {
    if (!picture || picture->width == 0 || picture->height == 0) {
        fill_opaque(canvas, bars);
        return;
    }
    // The corner is limited first, so that the subtractions for the size cannot wrap. In a picture
    // 100 wide, a part at x = 90 with width 50 shrinks to 10.
    part.x = std::min(part.x, picture->width);
    part.y = std::min(part.y, picture->height);
    part.width = std::min(part.width, picture->width - part.x);
    part.height = std::min(part.height, picture->height - part.y);
    const ContainedRect r = part.width == 0 || part.height == 0
                                ? ContainedRect{}
                                : contained_rect(canvas.width, canvas.height, part.width, part.height);
    // A picture larger than the canvas could ever show is not scaled at all.
    SharedImage scaled;
    if (part.width != 0 && part.height != 0 &&
        static_cast<std::uint64_t>(r.width) * r.height <= 4ull * canvas.width * canvas.height + 4)
        scaled = scale::resize_cached(cache, picture, part, r.width, r.height);
    // fill_around and copy_into address the canvas by its width and height, so a short canvas
    // buffer must be turned away here; fill_opaque goes by the real buffer length.
    if (!scaled || scaled->pixels.size() < RgbaImage::byte_size(scaled->width, scaled->height) ||
        canvas.pixels.size() < RgbaImage::byte_size(canvas.width, canvas.height)) {
        fill_opaque(canvas, bars);
        return;
    }
    // Only the bars are filled: the picture is copied over the rest, which
    // spares a pass over the whole frame.
    const std::int64_t x0 = std::min<std::int64_t>(r.x, canvas.width);
    const std::int64_t y0 = std::min<std::int64_t>(r.y, canvas.height);
    // The edge follows the size of the scaled picture and is kept from falling below x0, so
    // fill_around gets a rectangle that lies in order within the canvas.
    const std::int64_t x1 =
        std::max(x0, std::min<std::int64_t>(std::int64_t{r.x} + scaled->width, canvas.width));
    const std::int64_t y1 =
        std::max(y0, std::min<std::int64_t>(std::int64_t{r.y} + scaled->height, canvas.height));
    // Bars and copy must cover the canvas between them: the rectangle left out here is the one
    // copy_into writes next, and a mismatch would leave old pixels visible.
    fill_around(canvas, bars, x0, y0, x1, y1);
    copy_into(canvas, *scaled, r.x, r.y);
}

} // namespace zevo::publisher
