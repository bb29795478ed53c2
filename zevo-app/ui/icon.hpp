// The program's window icon, drawn in code at start: a dark rounded square
// with an accent ring, a white centre dot and a red "live" dot.
#pragma once

#include "zevo-core/image.hpp"

namespace zevo::app {

// 64x64, straight alpha, rows top to bottom.
RgbaImage draw_icon();

} // namespace zevo::app
