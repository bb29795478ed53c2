/*
 * Two ways of blending a translucent colour into a canvas, both ending in one per-pixel mix that
 * leaves the canvas's own alpha byte alone. The upright rectangle is clipped with integers and
 * filled whole. The turned one gets its corners by rotation, and each pixel centre inside their
 * clipped bounding box is then tested against the four edges. An alpha of 0 returns early from
 * both.
 */
#include "zevo-core/pptx/fill.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace zevo::pptx {

namespace {

// Integer mix per channel, rounded down: colour 200 over 100 at alpha 128 gives (200 * 128 + 100 *
// 127) / 255 = 150. `alpha` must not exceed 255, or `keep` would wrap around.
void blend_pixel(std::uint8_t* pixel, Rgb colour, std::uint32_t alpha) {
    std::uint32_t keep = 255 - alpha;
    pixel[0] = static_cast<std::uint8_t>((colour.r * alpha + pixel[0] * keep) / 255);
    pixel[1] = static_cast<std::uint8_t>((colour.g * alpha + pixel[1] * keep) / 255);
    pixel[2] = static_cast<std::uint8_t>((colour.b * alpha + pixel[2] * keep) / 255);
}

std::uint32_t clamp_u32(double value) {
    // Written as a negation so that NaN gives 0 too. Converting NaN or an out-of-range double to
    // an integer is undefined, so both ends are cut off before the cast.
    if (!(value > 0))
        return 0;
    if (value >= 4294967295.0)
        return 4294967295u;
    return static_cast<std::uint32_t>(value);
}

} // namespace

void fill_rect(RgbaImage& canvas, std::int64_t x, std::int64_t y, std::uint32_t width, std::uint32_t height,
               Rgb colour, std::uint8_t alpha) {
    if (alpha == 0)
        return;
    // x + width cannot overflow: x is clamped first and width fits 32 bits.
    std::int64_t x0 = std::max<std::int64_t>(x, 0);
    std::int64_t y0 = std::max<std::int64_t>(y, 0);
    // With x = -10, width 30 and a canvas 100 wide, x0 is 0 and x1 is 20. A rectangle wholly
    // outside leaves x1 <= x0, so the loop does nothing.
    std::int64_t x1 = std::min<std::int64_t>(std::min<std::int64_t>(x, canvas.width) + width, canvas.width);
    std::int64_t y1 =
        std::min<std::int64_t>(std::min<std::int64_t>(y, canvas.height) + height, canvas.height);
    for (std::int64_t row = y0; row < y1; ++row)
        for (std::int64_t column = x0; column < x1; ++column)
            blend_pixel(canvas.pixel(static_cast<std::uint32_t>(column), static_cast<std::uint32_t>(row)),
                        colour, alpha);
}

void draw_shape(RgbaImage& canvas, double centre_x, double centre_y, double width, double height,
                double degrees, Rgb colour, std::uint8_t alpha) {
    if (alpha == 0)
        return;
    double theta = degrees * 0.017453292519943295;
    double cos_t = std::cos(theta);
    double sin_t = std::sin(theta);
    // The corners run around the outline, because the edge test below joins each one to the next.
    const std::array<std::pair<double, double>, 4> offsets = {{{-width / 2, -height / 2},
                                                               {width / 2, -height / 2},
                                                               {width / 2, height / 2},
                                                               {-width / 2, height / 2}}};
    std::array<double, 4> xs{}, ys{};
    for (std::size_t i = 0; i < 4; ++i) {
        auto [dx, dy] = offsets[i];
        // y grows downwards, so a positive angle turns clockwise. A 4 x 2 rectangle centred at
        // (10, 10) and turned by 90 degrees sends corner (-2, -1) to (11, 8).
        xs[i] = centre_x + dx * cos_t - dy * sin_t;
        ys[i] = centre_y + dx * sin_t + dy * cos_t;
    }
    std::uint32_t x0 = clamp_u32(std::floor(*std::min_element(xs.begin(), xs.end())));
    std::uint32_t y0 = clamp_u32(std::floor(*std::min_element(ys.begin(), ys.end())));
    std::uint32_t x1 = std::min(canvas.width, clamp_u32(std::ceil(*std::max_element(xs.begin(), xs.end()))));
    std::uint32_t y1 = std::min(canvas.height, clamp_u32(std::ceil(*std::max_element(ys.begin(), ys.end()))));

    for (std::uint32_t row = y0; row < y1; ++row) {
        for (std::uint32_t column = x0; column < x1; ++column) {
            double px = column + 0.5;
            double py = row + 0.5;
            int sign = 0;
            bool inside = true;
            for (std::size_t i = 0; i < 4 && inside; ++i) {
                std::size_t j = (i + 1) % 4;
                // The cross product tells on which side of edge i to j the pixel centre lies. A
                // point is inside when all edges that give a clear sign agree, so the winding
                // direction doesn't matter.
                double c = (py - ys[i]) * (xs[j] - xs[i]) - (px - xs[i]) * (ys[j] - ys[i]);
                if (c >= -0.000001 && c <= 0.000001)
                    continue; // on the edge: counts as inside
                int edge_sign = c > 0 ? 1 : -1;
                if (sign == 0)
                    sign = edge_sign;
                else if (edge_sign != sign)
                    inside = false;
            }
            if (inside)
                blend_pixel(canvas.pixel(column, row), colour, alpha);
        }
    }
}

} // namespace zevo::pptx
