/*
 * Draws a scaled, optionally mirrored picture onto a canvas. draw_placed only unpacks its settings
 * for blend_at, which works out the target size and position, clips to the canvas, resizes if
 * needed and then blends row by row. Cases that draw nothing return silently and leave the canvas
 * as it was.
 */
#include "zevo-core/watermark/placement.hpp"

#include "zevo-core/overlay/blend_kernels.hpp"
#include "zevo-core/overlay/layer_size.hpp"
#include "zevo-core/overlay/numeric.hpp"
#include "zevo-core/overlay/resize.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace zevo::watermark {

using overlay::detail::saturate_i32;

void draw_placed(RgbaImage& canvas, const RgbaImage& picture, const Placement& placement,
                 const MediaStyle& style) {
    blend_at(canvas, picture, placement.offset_x, placement.offset_y, style.scale, style.opacity,
             placement.anchor, placement.flip_h, placement.flip_v);
}

void blend_at(RgbaImage& canvas, const RgbaImage& picture, float offset_x, float offset_y, float scale,
              float opacity, Anchor anchor, bool flip_h, bool flip_v) {
    // The negated comparison also skips a NaN opacity, which `opacity <= 0.0f` would let through.
    if (canvas.width == 0 || canvas.height == 0 || !(opacity > 0.0f))
        return;
    const auto [w, h] = overlay::scaled_layer_size(canvas.width, picture.width, picture.height, scale);
    // Checked before the resize, so an oversized scale costs no allocation; the product is taken
    // in 64 bits.
    if (static_cast<std::uint64_t>(w) * h > max_placed_pixels)
        return;
    const std::int64_t cw = canvas.width;
    const std::int64_t ch = canvas.height;
    const auto [x, y] =
        overlay::anchored_position(anchor, canvas.width, canvas.height, w, h, offset_x, offset_y);

    // Nothing of a picture wholly off the canvas is resized or drawn.
    const std::int64_t row_begin = std::max<std::int64_t>(0, -y);
    // Rows count from the picture's own top: 100 rows at y = -30 on a canvas 50 high are drawn
    // from row 30 up to, not including, row 80.
    const std::int64_t row_end = std::min<std::int64_t>(h, ch - y);
    const std::int64_t col_begin = std::max<std::int64_t>(0, -x);
    const std::int64_t col_end = std::min<std::int64_t>(w, cw - x);
    if (row_begin >= row_end || col_begin >= col_end || picture.width == 0 || picture.height == 0)
        return;
    std::optional<RgbaImage> resized;
    // A picture already at its target size is read in place, without a copy.
    if (picture.width != w || picture.height != h)
        resized = overlay::resize_linear(picture, w, h);
    const RgbaImage& src = resized ? *resized : picture;
    const float o = std::min(opacity, 1.0f);
    const auto n = static_cast<std::size_t>(col_end - col_begin);
    // A picture turned left to right is read back to front into a row kept by
    // the thread, so every row goes through the row kernel.
    thread_local std::vector<std::uint8_t> reversed;
    if (flip_h)
        reversed.resize(n * 4);
    for (std::int64_t j = row_begin; j < row_end; ++j) {
        // Only the source row is mirrored; the canvas row still follows j, so the clipping holds
        // for both directions.
        const auto sy = static_cast<std::uint32_t>(flip_v ? h - 1 - j : j);
        std::uint8_t* dst =
            canvas.pixel(static_cast<std::uint32_t>(x + col_begin), static_cast<std::uint32_t>(y + j));
        const std::uint8_t* row = src.pixel(static_cast<std::uint32_t>(col_begin), sy);
        if (flip_h) {
            for (std::size_t i = 0; i < n; ++i) {
                // With w = 10 and col_begin = 2 the first pixel read is column 7, then 6 and so
                // on.
                const std::uint8_t* p = src.pixel(
                    static_cast<std::uint32_t>(w - 1 - col_begin) - static_cast<std::uint32_t>(i), sy);
                std::copy_n(p, 4, reversed.data() + i * 4);
            }
            row = reversed.data();
        }
        overlay::kernels::blend_row(dst, row, n, o);
    }
}

} // namespace zevo::watermark
