/*
 * Provides the notice banner, the success line, two time-driven indicators and shorthand makers of
 * styled text. The banner nests its layout: a frame holds a row, and the row holds the icon, one
 * wrapped text block and, if asked for, a button in a rectangle worked out by hand. blink and
 * pulse store nothing; they derive their value from the context's cycle clock and request another
 * frame, so they must be called in every frame that shows them.
 */
#include "zevo-app/ui5/notices.hpp"

#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/font_service.hpp"
#include "zevo-app/ui/icons.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/theme_widgets.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui5/buttons.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zevo::ui5 {

namespace {

constexpr float banner_margin = 12;
constexpr float banner_radius = 10;
constexpr float banner_gap = 10;
constexpr float notice_icon_side = 18;
constexpr float line_height = 19;
// Keeps text readable in a very narrow panel, at the price of the row growing wider than its room.
constexpr float min_wrap = 80;
constexpr float button_gap = 8;
constexpr float button_height = 32;
constexpr float text_size = 13;

struct NoticeLook {
    ui::Color32 fill, border, icon;
};

// Every kind other than Warning takes the Info colours, so a new kind needs its own branch to look
// different.
NoticeLook look_of(NoticeKind kind) {
    if (kind == NoticeKind::Warning)
        return {palette(20), palette(21), palette(29)};
    return {palette(2), palette(5), palette(13)};
}

ui::TextFormat format(std::string family, ui::Color32 colour) {
    ui::TextFormat f;
    f.family = std::move(family);
    f.size = text_size;
    f.color = colour;
    // One fixed line height for title and body keeps their shared lines evenly spaced although the
    // fonts differ.
    f.line_height = line_height;
    return f;
}

} // namespace

bool notice_banner(ui::Ui& ui, NoticeKind kind, std::string_view icon, std::optional<std::string_view> title,
                   std::string_view body, std::optional<std::string_view> button_label) {
    const NoticeLook look = look_of(kind);
    ui::FrameStyle frame;
    frame.fill = look.fill;
    frame.stroke = ui::Stroke{1, look.border};
    frame.radius = banner_radius;
    frame.margins(banner_margin);
    bool clicked = false;
    ui.frame(frame, [&](ui::Ui& inner) {
        // Read before the row is laid out, because it is needed afterwards to stretch the banner
        // to the panel's width.
        const float full_width = inner.available_size().x;
        const ui::Response row = inner.horizontal([&](ui::Ui& r) {
            r.style_mut().item_spacing_x = banner_gap;
            const ui::Response icon_area =
                r.allocate_exact({notice_icon_side, notice_icon_side}, ui::Sense::hover());
            icons::paint_icon(r, icon_area.rect.translate({0, 1}), icon, notice_icon_side, look.icon);

            // Room kept for the button: a 60-point label needs 60 + 24 + 8 = 92, where 24 is the
            // button's padding and 8 the gap before it.
            const float reserved =
                button_label
                    ? ui::Painter::text_size(*button_label, ui::FontId{"inter-semibold", text_size}).x + 24 +
                          button_gap
                    : 0;
            ui::TextLayout text;
            // Title and body go into a single layout, so the body continues on the title's line
            // and wraps with it.
            if (title) {
                text.append(std::string(*title), format("inter-semibold", palette(8)));
                text.append(" ", format("proportional", palette(9)));
            }
            text.append(std::string(body), format("proportional", palette(9)));
            // With 400 points free and 92 reserved the text wraps at 308; with 150 free it would
            // be 58 and is raised to 80.
            text.wrap_width = std::max(r.available_size().x - reserved, min_wrap);
            const auto laid = ui::FontService::current().layout(text);
            // Reserves at least one line's height and only the width the text really uses, so the
            // button follows the text instead of sitting at the panel's edge.
            const ui::Rect block = r.allocate_space({laid->size.x, std::max(laid->size.y, line_height)});
            r.painter().galley(block.min, *laid);

            if (!button_label)
                return;
            const float cy = block.center().y;
            // The gap is already inside `reserved`, so the button's area is 92 - 8 = 84 points
            // wide in that example, centred on the text block's height.
            const ui::Rect area{{block.max.x + button_gap, cy - button_height / 2},
                                {block.max.x + reserved, cy + button_height / 2}};
            r.child_at(area, ui::Layout::left_to_right(), [&](ui::Ui& b) {
                clicked = button(b, *button_label, ButtonKind::Secondary, button_height).clicked;
            });
        });
        // The banner spans the panel whatever its text.
        inner.advance_past({row.rect.min, {row.rect.min.x + full_width, row.rect.max.y}});
    });
    return clicked;
}

ui::Response ok_line(ui::Ui& ui, std::string_view text) {
    constexpr float dot_side = 8;
    constexpr float gap = 6;
    const RichText label = semibold(text, 13);
    const ui::Vec2 text_extent = ui::Painter::text_size(label.text, label.font);
    // The dot, the gap and the measured text add up to the width, so the line takes no more room
    // than it shows.
    const ui::Response r = ui.allocate_exact(
        {dot_side + gap + text_extent.x, std::max(dot_side, text_extent.y)}, ui::Sense::hover());
    const ui::Painter painter = ui.painter();
    const float cy = r.rect.center().y;
    painter.circle_filled({r.rect.min.x + dot_side / 2, cy}, dot_side / 2, palette(26));
    painter.text({r.rect.min.x + dot_side + gap, cy}, ui::Align2::left_center(), label.text, label.font,
                 palette(26));
    r.widget_info(
        [&] { return ui::WidgetInfo::labeled(ui::WidgetRole::Label, r.enabled, std::string(text)); });
    return r;
}

bool blink(ui::Ctx& ctx, double period) {
    if (theme::reduce_motion())
        return true;
    // No frame is requested while the cycle clock is frozen or the period is not positive, which
    // avoids redrawing for a value that stays the same.
    if (period > 0.0 && !ctx.cycles_frozen())
        ctx.request_repaint_after(0.1);
    return theme::blink_on(ctx.cycle_time(), period);
}

float pulse(ui::Ctx& ctx, double period) {
    // Also a period that is not a number stays at full strength.
    if (theme::reduce_motion() || !(period > 0.0))
        return 1.0f;
    if (!ctx.cycles_frozen())
        ctx.request_repaint_after(0.06);
    // The remainder is taken in double before narrowing to float, so the phase stays precise when
    // the clock has run for long.
    const auto phase = static_cast<float>(std::fmod(ctx.cycle_time(), period) / period);
    // The absolute value gives two swells per period. With a period of 2, time 5 has phase 0.5 and
    // gives 0.55; time 5.5 has phase 0.75 and gives 1.0.
    return 0.55f + 0.45f * std::abs(std::sin(6.2831855f * phase));
}

RichText sized(std::string_view text, float size) {
    return {std::string(text), ui::FontId{"proportional", size}};
}

// Copies the characters, so the view may end after the call; bold_owned takes over a string the
// caller no longer needs.
RichText bold(std::string_view text, float size) {
    return bold_owned(std::string(text), size);
}

RichText bold_owned(std::string text, float size) {
    return {std::move(text), ui::FontId{"inter-bold", size}};
}

RichText mono_semibold(std::string text, float size) {
    return {std::move(text), ui::FontId{"mono-semibold", size}};
}

} // namespace zevo::ui5
