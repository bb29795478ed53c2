/*
 * Draws the preview notice: notice_frame paints the rounded box and runs its content callback
 * inside it, and camera_update_banner lays out the row of icon, text and buttons. The row is
 * measured before anything is drawn, so the icon and the buttons keep their widths and the text
 * gets what remains. Clicks come back in the returned BannerResult; no state is kept here between
 * frames.
 */
#include "zevo-app/live/banner.hpp"

#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/font_service.hpp"
#include "zevo-app/ui/icons.hpp"
#include "zevo-app/ui/painter.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/tooltip.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui5/buttons.hpp"

#include <algorithm>

namespace zevo::notices {

namespace {

constexpr float frame_radius = 12;
constexpr float margin_x = 14;
constexpr float margin_y = 10;
constexpr float row_gap = 12;
constexpr float button_gap = 8;
constexpr float icon_side = 20;
constexpr float button_height = 32;
constexpr float close_icon = 16;
constexpr float text_size = 14;

ui::TextFormat text_format(std::string family, ui::Color32 colour) {
    ui::TextFormat f;
    f.family = std::move(family);
    f.size = text_size;
    f.color = colour;
    return f;
}

// The same width ui5::button gives itself.
float button_width(std::string_view label) {
    // The row sets this much aside before the button is drawn, so another font or padding here
    // would put the text's right edge out of step with the real button.
    return ui::Painter::text_size(label, ui::FontId{"inter-semibold", 14}).x + 28;
}

} // namespace

BannerColours banner_colours(bool stale, const theme::Theme& theme) {
    if (stale)
        return {theme[20], theme[21], theme[29]};
    return {theme[15], theme[16], theme[13]};
}

void notice_frame(ui::Ui& ui, const BannerColours& colours, const std::function<void(ui::Ui&)>& content) {
    ui::FrameStyle frame;
    frame.fill = colours.fill;
    frame.stroke = ui::Stroke{1, colours.border};
    frame.radius = frame_radius;
    frame.margin_left = frame.margin_right = margin_x;
    frame.margin_top = frame.margin_bottom = margin_y;
    ui.frame(frame, [&](ui::Ui& inner) {
        const ui::Rect room = inner.available_rect();
        content(inner);
        // The content spans the whole banner, whatever it took.
        const ui::Rect taken = inner.min_rect();
        // The bottom is kept at or below the room's top, so content that placed nothing cannot
        // give a rectangle of negative height.
        inner.advance_past({room.min, {room.max.x, std::max(taken.max.y, room.min.y)}});
    });
}

ui::TextLayout banner_text(const BannerInputs& in, float width) {
    const theme::Theme& look = in.theme != nullptr ? *in.theme : theme::active();
    ui::TextLayout text;
    if (in.camera_update)
        text.append(std::string(i18n::tr("Your camera needs a quick update.")) + " ",
                    text_format("inter-semibold", look.text));
    text.append(in.message, text_format("proportional", look.text));
    text.wrap_width = std::max(0.0f, width);
    text.max_rows = 1;
    return text;
}

BannerResult camera_update_banner(ui::Ui& ui, const BannerInputs& in) {
    BannerResult result;
    const std::string label = in.button ? std::string(i18n::tr(*in.button)) : std::string();
    const float width = std::max(0.0f, ui.available_size().x);
    const ui::Rect row = ui.allocate_space({width, button_height});
    const float cy = row.center().y;

    const float buttons = button_height + (in.button ? button_gap + button_width(label) : 0.0f);
    const float text_left = row.min.x + icon_side + row_gap;
    // A 400-point row with a 100-point fix button keeps 32 + 8 + 100 = 140 for the buttons, starts
    // the text at 32 and leaves it 400 - 140 - 12 - 32 = 216. A 150-point row comes to -34, held
    // at 0, and its buttons then start at 44 and end at 184.
    const float text_width = std::max(0.0f, row.max.x - buttons - row_gap - text_left);

    const ui::Rect icon{{row.min.x, cy - icon_side / 2}, {row.min.x + icon_side, cy + icon_side / 2}};
    icons::paint_icon(ui, icon, "warning", icon_side, in.colours.icon);

    if (text_width > 0) {
        const ui::TextLayout text = banner_text(in, text_width);
        const auto laid = ui::FontService::current().layout(text);
        const ui::Rect block = ui::Rect::from_min_size({text_left, cy - laid->size.y / 2}, laid->size);
        ui.painter()
            .with_clip_rect({{text_left, row.min.y}, {text_left + text_width, row.max.y}})
            .galley(block.min, *laid);
        // The text is cut to one row, so hovering it offers the message in full, without the lead
        // sentence.
        const ui::Response hover = ui.interact(block, ui.id().with("notice-text"), ui::Sense::hover());
        ui::on_hover_text(hover, in.message);
    }

    // Too narrow a row leaves the text no room and lets the buttons run on
    // to the right rather than over the icon.
    const float buttons_left = text_left + text_width + row_gap;
    const ui::Rect right{{buttons_left, row.min.y}, {buttons_left + buttons, row.max.y}};
    result.buttons = right;
    ui.child_at(right, ui::Layout::right_to_left(ui::Align::Center), [&](ui::Ui& buttons_row) {
        // The strip was sized with one button_gap between the two buttons, so the layout's spacing
        // has to match it. Right to left, the close button added first takes the right edge.
        buttons_row.style_mut().item_spacing_x = button_gap;
        if (icons::icon_button(buttons_row, "close", i18n::tr("Dismiss"), button_height, close_icon, false)
                .clicked)
            result.dismissed = true;
        if (in.button && ui5::button(buttons_row, label, ui5::ButtonKind::Secondary, button_height).clicked)
            result.chosen_action = in.action;
    });
    return result;
}

} // namespace zevo::notices
