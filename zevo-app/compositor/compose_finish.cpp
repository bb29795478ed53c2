/*
 * Draws the name card and the frame border over a composed picture. The card's elapsed time
 * decides both its look and, through the return value, whether the caller keeps it. Border sizes
 * are scaled to the canvas first, and the fill picture comes from the feed.
 */
#include "zevo-app/compositor/compose_finish.hpp"

#include "zevo-core/lower_third/render_card.hpp"
#include "zevo-core/overlay/border_draw.hpp"

#include <cmath>
#include <limits>

namespace zevo::publisher {

bool draw_playing_card(RgbaImage& canvas, const LowerThird& card, std::uint64_t elapsed_ms,
                       FontCache& fonts) {
    // Checked before the fonts, so a card ends on time even when a font is missing.
    const std::optional<float> progress = card.progress_at(elapsed_ms);
    if (!progress)
        return false;
    const overlay::FontHandle title = font_for(fonts, card.font_path);
    const overlay::FontHandle subtitle =
        font_for(fonts, card.subtitle_font_path ? card.subtitle_font_path : card.font_path);
    // The render thread's card panel, drawn again only when the card or a
    // font changes. The fonts are held with it, so that no other font can
    // take their place in memory while it is kept.
    thread_local lower_third::CardPanel kept;
    thread_local overlay::FontHandle kept_fonts[2];
    if (title && subtitle) {
        // Replaced only when both fonts are there; otherwise the kept panel and its fonts stay as
        // they were.
        kept_fonts[0] = title;
        kept_fonts[1] = subtitle;
        lower_third::render_card(canvas, card, *progress, *title, *subtitle, &kept);
    }
    return true;
}

namespace {

std::uint32_t scaled_size(std::uint32_t value, float factor) {
    const float v = std::round(factor * static_cast<float>(value));
    // Zero, negative and NaN all give 0.
    if (!(v > 0.0f))
        return 0;
    // As a float the limit rounds up to 4294967296, so every value that passes fits the cast.
    if (v >= static_cast<float>(std::numeric_limits<std::uint32_t>::max()))
        return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(v);
}

} // namespace

BorderSettings border_in_pixels(const BorderSettings& border, std::uint32_t canvas_height) {
    // On 1080 lines s is 1.5, so a thickness of 5 becomes 7.5 and rounds to 8.
    const float s = static_cast<float>(canvas_height) / 720.0f;
    BorderSettings out = border;
    out.thickness = scaled_size(border.thickness, s);
    out.inset = scaled_size(border.inset, s);
    out.corner_radius = scaled_size(border.corner_radius, s);
    return out;
}

void draw_scene_border(RgbaImage& canvas, const BorderSettings& border, const SourceFeed& feed) {
    if (!border.enabled)
        return;
    SharedImage fill;
    if (border.fill == BorderFill::Video && border.video_path)
        fill = feed.video_frame(*border.video_path);
    else if (border.fill == BorderFill::Image && border.image_path)
        fill = feed.image(*border.image_path);
    border::draw_border(canvas, border_in_pixels(border, canvas.height), fill.get());
}

} // namespace zevo::publisher
