/*
 * Draws in-place help in two forms: a clickable guide icon and tip cards shown on hover. Both tip
 * functions copy their texts into a TipTexts that the drawing callback owns, and they share its
 * draw() for the card. They differ in placement, in minimum width and in who supplies the box:
 * tip_right() wraps the card in tip_look() itself. The guide button handles its click after
 * painting and passes a failed opening on to be reported.
 */
#include "zevo-app/ui5/tips.hpp"

#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/icons.hpp"
#include "zevo-app/ui/tooltip.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/choosers.hpp"

#include <cmath>
#include <cstdint>
#include <string>

namespace zevo::ui5 {

namespace {

// A tip placed beside its widget has room to spare: never narrower.
constexpr float right_tip_min_width = 236;
constexpr float right_tip_gap = 8;

// The three texts of a tip, owned, for a tooltip drawn after the caller's
// texts may be gone.
struct TipTexts {
    std::string title;
    std::optional<std::string> shortcut;
    std::string hint;

    // A missing shortcut stays missing instead of turning into an empty string, so the card can
    // tell the two apart.
    TipTexts(std::string_view t, std::optional<std::string_view> s, std::string_view h)
        : title(t), shortcut(s ? std::optional<std::string>(std::string(*s)) : std::nullopt), hint(h) {}

    void draw(ui::Ui& ui, float min_width) const {
        // This view points into the owned string, so it is valid only while this object lives,
        // which covers the call below.
        const std::optional<std::string_view> keys =
            shortcut ? std::optional<std::string_view>(*shortcut) : std::nullopt;
        chip_frame(ui, title, keys, hint, min_width);
    }
};

} // namespace

void guide_button(ui::Ui& ui, const ui::Rect& rect, std::string_view anchor, const help_doc::Opener& opener) {
    // Whole numbers keep the id steady under small shifts: a corner at (12.7, 40.2) gives 12 and
    // 40, and so does (12.1, 40.9). A move into another whole point makes a new id, and with it
    // fresh widget state.
    const auto left = static_cast<std::int64_t>(std::trunc(rect.min.x));
    const auto top = static_cast<std::int64_t>(std::trunc(rect.min.y));
    const ui::Id id = ui.id().with("guide", anchor).with(left, top);
    const ui::Response r = ui.interact(rect, id, ui::Sense::click_only());
    const std::string_view label = i18n::tr("Open the guide for this section");
    r.widget_info(
        [&] { return ui::WidgetInfo::labeled(ui::WidgetRole::Button, r.enabled, std::string(label)); });

    const ui::Painter painter = ui.painter();
    // The hover fill goes down before the icon, which would otherwise be covered.
    if (r.hovered)
        painter.rect_filled(rect, 8, palette(15));
    icons::paint_icon(ui, rect, "guide", 16, r.hovered ? palette(13) : palette(10));
    if (r.has_focus)
        focus_ring(painter, rect, 10);
    ui::on_hover_text(r, label);

    if (r.clicked) {
        if (auto opened = help_doc::open_guide(anchor, opener); !opened)
            help_doc::report_failure(opened.error());
    }
}

ui::Response tip(const ui::Response& response, std::string_view title,
                 std::optional<std::string_view> shortcut, std::string_view hint) {
    // The callback captures this by value, so it doesn't depend on the caller's string views or on
    // this stack frame.
    const TipTexts texts(title, shortcut, hint);
    return ui::on_hover_ui(response, [texts](ui::Ui& ui) { texts.draw(ui, 0); });
}

void tip_right(const ui::Response& response, std::string_view title, std::optional<std::string_view> shortcut,
               std::string_view hint) {
    const TipTexts texts(title, shortcut, hint);
    // For a widget whose right edge is at 100 and whose top is at 40, the card's corner is at
    // (108, 40).
    const ui::Vec2 at{response.rect.max.x + right_tip_gap, response.rect.min.y};
    ui::on_hover_ui_at(response, response.id.with("tip-right"), at, [texts](ui::Ui& ui) {
        ui.frame(tip_look(ui.style()), [&texts](ui::Ui& inside) { texts.draw(inside, right_tip_min_width); });
    });
}

// Colours, outline, rounding and shadow come from the style passed in, so the box follows the
// current look. Only the margins are fixed here.
ui::FrameStyle tip_look(const ui::Style& style) {
    ui::FrameStyle box;
    box.fill = style.window_fill;
    box.stroke = ui::Stroke{style.window_outline_width, style.window_outline};
    box.radius = style.menu_rounding;
    box.margins(10, 6);
    box.shadow = style.popup_shadow;
    return box;
}

} // namespace zevo::ui5
