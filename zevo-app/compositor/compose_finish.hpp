// The last two things drawn over a composed picture: the playing name card
// and the scene's frame border.
#pragma once

#include "zevo-app/compositor/font_cache.hpp"
#include "zevo-app/compositor/source_feed.hpp"
#include "zevo-core/image.hpp"
#include "zevo-core/lower_third/lower_third.hpp"
#include "zevo-core/overlay/border.hpp"

#include <cstdint>

namespace zevo::publisher {

// Draws the card `elapsed_ms` into its play. False once its time is over
// (the caller drops it). Without both fonts the card is not drawn this tick
// but keeps playing.
bool draw_playing_card(RgbaImage& canvas, const LowerThird& card, std::uint64_t elapsed_ms, FontCache& fonts);

// The border's sizes (given for 720 lines) in pixels of the canvas height,
// each rounded and kept within the unsigned 32-bit range.
BorderSettings border_in_pixels(const BorderSettings& border, std::uint32_t canvas_height);

// Draws an enabled border with its fill picture (a video frame or a picture
// file), or with its colour while that picture is missing.
void draw_scene_border(RgbaImage& canvas, const BorderSettings& border, const SourceFeed& feed);

} // namespace zevo::publisher
