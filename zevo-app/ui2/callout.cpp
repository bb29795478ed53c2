/*
 * Draws a note as a filled frame with a wrapping row inside, then paints the coloured bar over the
 * frame's left edge. The bar's colour is worked out from the kind and the current style alone, so
 * it can also be asked for without drawing anything. Nothing is remembered between frames.
 */
#include "zevo-app/ui2/callout.hpp"

#include "zevo-app/ui/contrast.hpp"
#include "zevo-app/ui/style.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"

namespace zevo::ui2_widgets {

namespace {

constexpr ui::Color32 info_hue{120, 170, 235, 255};
constexpr ui::Color32 warning_hue{230, 170, 90, 255};
constexpr ui::Color32 error_hue{214, 78, 78, 255};

constexpr float bar_width = 3.5f;
constexpr float bar_radius = 2;
constexpr float box_radius = 8;

// The hues above are only starting points; the style's text and panel colours decide how far each
// one is shifted.
ui::Color32 readable_on_panel(ui::Color32 hue, const ui::Style& style) {
    return contrast::readable_colour(hue, style.noninteractive.text, style.panel_fill,
                                     contrast::minimum_ratio);
}

} // namespace

ui::Color32 callout_bar_colour(CalloutKind kind, const ui::Style& style) {
    switch (kind) {
    // Leaves the switch for the return below it, which also catches a value outside the enum.
    case CalloutKind::Accent:
        break;
    case CalloutKind::Info:
        return readable_on_panel(info_hue, style);
    case CalloutKind::Warning:
        return readable_on_panel(warning_hue, style);
    case CalloutKind::Error:
        return readable_on_panel(error_hue, style);
    }
    return (style.dark ? theme::DARK : theme::LIGHT).accent;
}

bool callout(ui::Ui& ui, CalloutKind kind, std::string_view text, std::optional<std::string_view> action) {
    const ui::Color32 bar = callout_bar_colour(kind, ui.style());
    ui::FrameStyle box;
    box.fill = ui.style().inactive.fill;
    box.radius = box_radius;
    box.margin_left = 14;
    box.margin_right = 10;
    box.margin_top = 8;
    box.margin_bottom = 8;
    // Set from inside the nested closures; without an action nothing writes it and the result
    // stays false.
    bool clicked = false;
    const ui::Response framed = ui.frame(box, [&](ui::Ui& inner) {
        inner.horizontal_wrapped([&](ui::Ui& row) {
            ui::label(row, text, true);
            if (action)
                clicked = ui::button(row, *action).clicked;
        });
    });
    // The box's height is known only once its contents are laid out, so the bar comes last and
    // lies on top of the fill. It takes 3.5 of the 14 points of left margin, leaving 10.5 before
    // the text.
    const ui::Rect& r = framed.rect;
    ui.painter().rect_filled(ui::Rect{r.min, {r.min.x + bar_width, r.max.y}}, bar_radius, bar);
    return clicked;
}

} // namespace zevo::ui2_widgets
