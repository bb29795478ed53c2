// Drawing a name card over a frame at a point of its play.
#pragma once

#include "zevo-core/image.hpp"
#include "zevo-core/lower_third/lower_third.hpp"
#include "zevo-core/overlay/font.hpp"

namespace zevo::lower_third {

// Draws the card at `progress` (the eased value of LowerThird::progress_at;
// 0 draws nothing, 1 is the card fully in place). Sizes of the card are
// pixels of a 720-line frame and are scaled to the canvas height.
void render_card(RgbaImage& canvas, const LowerThird& card, float progress, const overlay::Font& title_font,
                 const overlay::Font& subtitle_font);

} // namespace zevo::lower_third
