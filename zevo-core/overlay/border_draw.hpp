// Drawing the scene's frame border onto the composed picture.
#pragma once

#include "zevo-core/image.hpp"
#include "zevo-core/overlay/border.hpp"

namespace zevo::border {

// Blends the band into the canvas's red, green and blue; its alpha stays.
// `settings` is already scaled to the canvas (thickness, inset and radius
// in canvas pixels). `fill` is the fill picture, or null; one of another
// size is stretched to the canvas first.
void draw_border(RgbaImage& canvas, const BorderSettings& settings, const RgbaImage* fill);

} // namespace zevo::border
