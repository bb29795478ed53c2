#include "zevo-app/compositor/compose_text.hpp"

#include "zevo-core/overlay/text.hpp"

namespace zevo::publisher {

void draw_text(RgbaImage& canvas, const Placement& placement, const TextStyle& style, std::string_view text,
               FontCache& fonts) {
    const overlay::FontHandle font = font_for(fonts, style.font_path);
    if (!font)
        return;
    const TextStyle scaled = style.scaled(static_cast<float>(canvas.height) / 720.0f);
    overlay::draw_text_styled(canvas, text, *font, scaled, placement);
}

std::uint64_t countdown_seconds(std::uint64_t end_ms, std::uint64_t now_ms) {
    const std::uint64_t left = end_ms > now_ms ? end_ms - now_ms : 0;
    return left / 1000 + (left % 1000 != 0 ? 1 : 0);
}

std::uint64_t elapsed_seconds(std::uint64_t since_ms, std::uint64_t now_ms) {
    return now_ms > since_ms ? (now_ms - since_ms) / 1000 : 0;
}

} // namespace zevo::publisher
