// Drawing a name card over a frame at a point of its play.
#pragma once

#include "zevo-core/image.hpp"
#include "zevo-core/lower_third/lower_third.hpp"
#include "zevo-core/overlay/font.hpp"

#include <cstdint>
#include <optional>

namespace zevo::lower_third {

// A card's drawn panel (its box, stripe and text), which stays the same
// while the card plays: kept by the caller between frames so that only the
// placing is done again. It is redrawn when the card, a font or the frame
// height changes.
struct CardPanel {
    LowerThird card;
    const overlay::Font* title_font = nullptr;
    const overlay::Font* subtitle_font = nullptr;
    std::uint32_t canvas_height = 0;
    std::optional<RgbaImage> picture; // none: nothing kept
};

// Draws the card at `progress` (the eased value of LowerThird::progress_at;
// 0 draws nothing, 1 is the card fully in place). Sizes of the card are
// pixels of a 720-line frame and are scaled to the canvas height.
void render_card(RgbaImage& canvas, const LowerThird& card, float progress, const overlay::Font& title_font,
                 const overlay::Font& subtitle_font, CardPanel* kept = nullptr);

} // namespace zevo::lower_third
