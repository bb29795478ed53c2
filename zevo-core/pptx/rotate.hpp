// Turning a picture by a right angle, as slides turn pictures and text boxes.
#pragma once

#include "zevo-core/image.hpp"

#include <cstdint>

namespace zevo::overlay {

// Turned by 90 (clockwise), 180 or 270 degrees when `degrees` lies within 3
// degrees of one of them; any other angle returns the picture as it is,
// without a copy.
RgbaImage rotate_right_angle(RgbaImage picture, std::int32_t degrees);

} // namespace zevo::overlay
