/*
 * Draws a name card in two stages: draw_panel paints box, stripe and text into an image of its
 * own, and render_card places that image by the card's anchor, shifts, fades or cuts it by
 * progress and blends it onto the canvas. Progress touches only the second stage, so a caller that
 * passes the same CardPanel again skips the first until one of its inputs changes.
 */
#include "zevo-core/lower_third/render_card.hpp"

#include "zevo-core/overlay/anchor.hpp"
#include "zevo-core/overlay/blend.hpp"
#include "zevo-core/overlay/numeric.hpp"
#include "zevo-core/overlay/text.hpp"
#include "zevo-core/text.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

namespace zevo::lower_third {

namespace {

using overlay::detail::saturate_i32;
using overlay::detail::saturate_u32;

std::uint32_t round_u32(float v) {
    return saturate_u32(std::round(v));
}

struct Size {
    std::uint32_t w = 0, h = 0;
};

// An empty line measures 0 by 0, which later removes both its height and the gap.
Size measure(const overlay::Font& font, std::string_view line, float size) {
    if (line.empty())
        return {};
    const overlay::TextLayout layout = overlay::layout_glyphs(font, line, size);
    return {layout.width, layout.height};
}

// Products of an eased share and an integer distance, truncated.
std::int32_t part(float q, std::int64_t distance) {
    return saturate_i32(q * static_cast<float>(distance));
}

std::int32_t to_i32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// The card's panel, or none when it has nothing to draw or would be too large.
std::optional<RgbaImage> draw_panel(const LowerThird& card, float s, const overlay::Font& title_font,
                                    const overlay::Font& subtitle_font) {
    const std::string_view title = text::trim(card.title);
    const std::string_view subtitle = text::trim(card.subtitle);
    // std::max hands a NaN size through, and the negated comparisons below then refuse it along
    // with sizes that are too large.
    const float title_px = std::max(card.title_size, 1.0f) * s;
    const float subtitle_px = std::max(card.subtitle_size, 1.0f) * s;
    // Text beyond the drawable sizes is left out, as everywhere else.
    if (!(title_px <= overlay::max_text_size_px) || !(subtitle_px <= overlay::max_text_size_px))
        return std::nullopt;
    const Size top = measure(title_font, title, title_px);
    const Size second = measure(subtitle_font, subtitle, subtitle_px);

    const std::uint64_t pad = round_u32(static_cast<float>(card.padding) * s);
    const std::uint64_t stripe = card.accent ? round_u32(6.0f * s) : 0;
    // The gap exists only between two lines. On a 1080-line canvas s is 1.5, so padding 16 becomes
    // 24 and stripe and gap 9 each; with the accent on, a 400-pixel text gives a width of 48 + 400
    // + 9 = 457.
    const std::uint64_t gap = top.h > 0 && second.h > 0 ? round_u32(6.0f * s) : 0;
    const std::uint64_t pw = 2 * pad + std::max(top.w, second.w) + stripe;
    const std::uint64_t ph = 2 * pad + top.h + second.h + gap;
    if (pw == 0 || ph == 0)
        return std::nullopt;
    // A panel that could not be allocated sensibly is not drawn.
    if (pw > overlay::max_text_box_side || ph > overlay::max_text_box_side ||
        pw * ph > overlay::max_text_box_pixels)
        return std::nullopt;

    RgbaImage panel = RgbaImage::make(static_cast<std::uint32_t>(pw), static_cast<std::uint32_t>(ph));
    const auto ipw = static_cast<std::int32_t>(pw);
    const auto iph = static_cast<std::int32_t>(ph);
    const auto ipad = static_cast<std::int32_t>(pad);
    const auto istripe = static_cast<std::int32_t>(stripe);
    overlay::fill_rect(panel, 0, 0, ipw, iph, card.panel_colour, card.panel_opacity);
    if (card.accent)
        overlay::fill_rect(panel, 0, 0, istripe, iph, card.accent_colour, 1.0f);
    overlay::draw_glyph_run(panel, title, title_font, title_px, ipad + istripe, ipad, card.title_colour);
    // Without a title both top.h and gap are 0, so the subtitle moves up into its place.
    if (second.h > 0)
        overlay::draw_glyph_run(panel, subtitle, subtitle_font, subtitle_px, ipad + istripe,
                                ipad + static_cast<std::int32_t>(top.h + gap), card.subtitle_colour);
    return panel;
}

} // namespace

void render_card(RgbaImage& canvas, const LowerThird& card, float progress, const overlay::Font& title_font,
                 const overlay::Font& subtitle_font, CardPanel* kept) {
    // NaN is caught first because std::clamp would pass it on; it then counts as 0 and draws
    // nothing.
    const float p = std::isnan(progress) ? 0.0f : std::clamp(progress, 0.0f, 1.0f);
    if (p <= 0.0f || !card.enabled || (text::trim(card.title).empty() && text::trim(card.subtitle).empty()))
        return;
    if (canvas.pixels.size() != RgbaImage::byte_size(canvas.width, canvas.height))
        return;
    const float s = static_cast<float>(canvas.height) / 720.0f;
    // Declared out here because shown may point into it until the final blend.
    std::optional<RgbaImage> drawn;
    const RgbaImage* shown = nullptr;
    // Fonts are compared by address, not content. An empty picture never counts as a hit, so a
    // card that gave no panel is tried again on the next call.
    if (kept && kept->picture && kept->card == card && kept->title_font == &title_font &&
        kept->subtitle_font == &subtitle_font && kept->canvas_height == canvas.height) {
        shown = &*kept->picture;
    } else {
        drawn = draw_panel(card, s, title_font, subtitle_font);
        if (kept) {
            *kept = CardPanel{card, &title_font, &subtitle_font, canvas.height, std::move(drawn)};
            // Moving out of an optional leaves it engaged, so the leftover image is dropped here;
            // shown has to point at the kept copy.
            drawn.reset();
            if (kept->picture)
                shown = &*kept->picture;
        } else if (drawn) {
            shown = &*drawn;
        }
    }
    if (!shown)
        return;
    const RgbaImage& panel = *shown;
    const auto ipw = static_cast<std::int32_t>(panel.width);
    const auto iph = static_cast<std::int32_t>(panel.height);
    const std::uint64_t pw = panel.width;

    const overlay::AnchoredPosition at = overlay::anchored_position(card.anchor, canvas.width, canvas.height,
                                                                    ipw, iph, card.offset_x, card.offset_y);
    std::int64_t x = at.x;
    std::int64_t y = at.y;
    const std::int64_t w = canvas.width;
    const std::int64_t h = canvas.height;
    const float q = 1.0f - p;
    float opacity = 1.0f;
    std::uint32_t columns = overlay::all_columns;
    switch (card.anim) {
    case LowerThirdAnim::SlideLeft:
        // The distance puts the panel's right edge on the canvas's left edge as progress nears 0.
        // With x 100, width 300 and progress 0.75, a quarter of 400 is taken off and x becomes 0.
        x -= part(q, x + ipw);
        break;
    case LowerThirdAnim::SlideRight:
        // Comes in from the other side, starting with the panel's left edge at the canvas's right
        // edge.
        x += part(q, w - x);
        break;
    case LowerThirdAnim::SlideUp:
        y += part(q, h - y);
        break;
    case LowerThirdAnim::SlideDown:
        y -= part(q, y + iph);
        break;
    case LowerThirdAnim::Fade:
        opacity = p;
        break;
    case LowerThirdAnim::Wipe:
        // Uncovers the panel from its left edge: at progress 0.25 a 400-pixel panel gets 100
        // columns.
        columns = round_u32(p * static_cast<float>(pw));
        break;
    }
    overlay::blend_image(canvas, panel, to_i32(x), to_i32(y), opacity, columns);
}

} // namespace zevo::lower_third
