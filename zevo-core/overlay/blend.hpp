// Blending pictures and flat colours onto a straight-alpha canvas. Colour
// channels move by the channel rule: dst * (1 - a) + src * a in float,
// rounded half away from zero. Picture blends keep the canvas alpha; fills
// move it towards opaque.
#pragma once

#include "zevo-core/color.hpp"
#include "zevo-core/image.hpp"

#include <cstdint>
#include <limits>

namespace zevo::overlay {

inline constexpr std::uint32_t all_columns = std::numeric_limits<std::uint32_t>::max();

// Blends the leftmost max_columns columns of the picture with its top-left
// corner at (x, y).
void blend_image(RgbaImage& canvas, const RgbaImage& picture, std::int32_t x, std::int32_t y, float opacity,
                 std::uint32_t max_columns = all_columns);

// Blends one pixel of a flat colour with weight alpha.
void blend_pixel(RgbaImage& canvas, std::int32_t x, std::int32_t y, Rgb colour, float alpha);

// Blends the picture inside a circle centred in it (diameter = shorter side).
void blend_image_circle(RgbaImage& canvas, const RgbaImage& picture, std::int32_t x, std::int32_t y,
                        float opacity);

// Blends the picture inside a superellipse of exponent 4 filling its rectangle.
void blend_image_squircle(RgbaImage& canvas, const RgbaImage& picture, std::int32_t x, std::int32_t y,
                          float opacity);

// Blends a flat colour over the clipped rectangle; the alpha moves towards 255.
void fill_rect(RgbaImage& canvas, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, Rgb colour,
               float opacity);

// Soft round spot around (cx, cy), full strength at the centre, smoothstep falloff.
void draw_halo(RgbaImage& canvas, float cx, float cy, float radius, Rgb colour, float opacity);

} // namespace zevo::overlay
