// Paints a named icon of the program's icon set into the current window,
// from the rasterised textures kept in the icon cache.
#pragma once

#include "zevo-app/ui/theme.hpp"

#include <cstdint>
#include <string_view>

namespace zevo::icons {

struct IconRect {
    float min_x = 0, min_y = 0, max_x = 0, max_y = 0;
};

// The texture size for an icon of `size` points: rounded half away from
// zero, at least 1, saturating.
std::uint32_t icon_pixel_size(float size, float pixels_per_point);

// A size x size square centred in `rect`, the white icon multiplied by the
// tint. An icon without a texture paints a 1-point outline square with
// corner rounding 3 in the tint instead.
void paint_icon(IconRect rect, std::string_view name, float size, theme::StraightColor tint);

} // namespace zevo::icons
