// Text layers on the frame: styled text drawn with the render thread's font
// cache, and the seconds that countdown and elapsed-time layers show.
#pragma once

#include "zevo-app/compositor/font_cache.hpp"
#include "zevo-core/config/layer.hpp"
#include "zevo-core/image.hpp"
#include "zevo-core/overlay/style.hpp"

#include <cstdint>
#include <string_view>

namespace zevo::publisher {

// Draws the text with the style scaled from 720 lines to the canvas height,
// placed by the style's anchor and the layer's placement; nothing when no
// font can be had. The rasterised block is kept with the fonts and made
// again only when the text or the scaled style changed.
void draw_text(RgbaImage& canvas, const Placement& placement, const TextStyle& style, std::string_view text,
               FontCache& fonts);

// Whole seconds left until end_ms, rounded up (1 ms left shows 1 s).
std::uint64_t countdown_seconds(std::uint64_t end_ms, std::uint64_t now_ms);

// Whole seconds since since_ms, rounded down.
std::uint64_t elapsed_seconds(std::uint64_t since_ms, std::uint64_t now_ms);

} // namespace zevo::publisher
