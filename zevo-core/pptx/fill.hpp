// Translucent colour fills of slide shapes. The canvas alpha is kept.
#pragma once

#include "zevo-core/color.hpp"
#include "zevo-core/image.hpp"

#include <cstdint>

namespace zevo::pptx {

// Blends the colour over the axis-aligned rectangle, clipped to the canvas.
void fill_rect(RgbaImage& canvas, std::int64_t x, std::int64_t y, std::uint32_t width, std::uint32_t height,
               Rgb colour, std::uint8_t alpha);

// Blends the colour over a width x height rectangle turned by `degrees`
// (clockwise on screen) about its centre, clipped to the canvas.
void draw_shape(RgbaImage& canvas, double centre_x, double centre_y, double width, double height,
                double degrees, Rgb colour, std::uint8_t alpha);

} // namespace zevo::pptx
