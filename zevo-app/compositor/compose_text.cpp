/*
 * Draws text layers from cached rasterised blocks and turns millisecond times into the whole
 * seconds to display.
 */
#include "zevo-app/compositor/compose_text.hpp"

#include "zevo-core/overlay/text.hpp"

namespace zevo::publisher {

void draw_text(RgbaImage& canvas, const Placement& placement, const TextStyle& style, std::string_view text,
               FontCache& fonts) {
    const overlay::FontHandle font = font_for(fonts, style.font_path);
    if (!font)
        return;
    // The size goes into the style itself, so the key below carries a fixed scale of 1.
    const TextStyle scaled = style.scaled(static_cast<float>(canvas.height) / 720.0f);
    const RgbaImage* block =
        fonts.text_blocks().get({TextBlocks::Kind::Block, text, font.get(), scaled, 1.0f},
                                [&] { return overlay::render_text_block(text, *font, scaled); });
    if (block) {
        overlay::draw_text_block(canvas, *block, placement.anchor, placement.offset_x, placement.offset_y,
                                 placement.flip_h, placement.flip_v);
    }
}

std::uint64_t countdown_seconds(std::uint64_t end_ms, std::uint64_t now_ms) {
    // An end already passed gives 0 instead of an unsigned wrap-around.
    const std::uint64_t left = end_ms > now_ms ? end_ms - now_ms : 0;
    // 1500 ms gives 1 + 1 = 2; testing the remainder avoids the overflow that adding 999 first
    // could cause.
    return left / 1000 + (left % 1000 != 0 ? 1 : 0);
}

std::uint64_t elapsed_seconds(std::uint64_t since_ms, std::uint64_t now_ms) {
    return now_ms > since_ms ? (now_ms - since_ms) / 1000 : 0;
}

} // namespace zevo::publisher
