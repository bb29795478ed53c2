/*
 * Draws the kit's buttons and supplies the colour, font and focus-ring helpers they share. A text
 * button measures its label, reserves its space, and then has look_of turn the kind and the
 * response into colours for the painter. The space must come first, because hovering, pressing and
 * focus are known only from the response. The icon-only button leaves its face to the icon painter
 * and takes no kind.
 */
#include "zevo-app/ui5/buttons.hpp"

#include "zevo-app/ui/icons.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/tooltip.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"

#include <optional>
#include <utility>

namespace zevo::ui5 {

namespace {

constexpr float rounding = 8;
constexpr float icon_side = 16;
constexpr float icon_gap = 8;

struct Look {
    // Empty for a Ghost button at rest, which paint_body draws as transparent so that the
    // background shows through.
    std::optional<ui::Color32> fill;
    ui::Stroke outline;
    ui::Color32 label;
};

// Only Primary has a colour of its own for being pressed, and it wins over the hover colour, since
// a pressed button is usually hovered too. The other kinds look the same pressed as hovered. The
// return after the switch serves a value outside the four kinds.
Look look_of(ButtonKind kind, const ui::Response& r) {
    switch (kind) {
    case ButtonKind::Primary:
        return {r.pressed ? palette(14) : r.hovered ? palette(12) : palette(18), {}, ui::white};
    case ButtonKind::Secondary:
        return {r.hovered ? palette(4) : palette(3), ui::Stroke{1, r.hovered ? palette(7) : palette(6)},
                palette(8)};
    case ButtonKind::Ghost:
        return {
            r.hovered ? std::optional(palette(3)) : std::nullopt, {}, r.hovered ? palette(8) : palette(9)};
    case ButtonKind::Danger:
        return {r.hovered ? palette(23) : palette(19), {}, ui::white};
    }
    return {};
}

void paint_body(const ui::Painter& painter, const ui::Rect& rect, const Look& look) {
    painter.rect(rect, rounding, look.fill.value_or(ui::transparent), look.outline);
}

void describe_button_label(const ui::Response& r, std::string_view label) {
    r.widget_info(
        [&] { return ui::WidgetInfo::labeled(ui::WidgetRole::Button, r.enabled, std::string(label)); });
}

// The text button's face on `r`: body, centred label, focus ring.
ui::Response paint_button(ui::Ui& ui, const ui::Response& r, std::string_view label, ButtonKind kind) {
    // The same font and size as the two button functions measure with; a change here alone would
    // make the label miss its 28 points of margin.
    const ui::FontId font{"inter-semibold", 14};
    const Look look = look_of(kind, r);
    const ui::Painter painter = ui.painter();
    paint_body(painter, r.rect, look);
    painter.text(r.rect.center(), ui::Align2::center_center(), label, font, look.label);
    // Radius 10 is the body's 8 plus the 2 points by which the ring's rectangle grows, so the
    // corners run parallel.
    if (r.has_focus)
        focus_ring(painter, r.rect, 10);
    describe_button_label(r, label);
    return r;
}

} // namespace

ui::Color32 palette(std::size_t n) {
    return theme::active()[n];
}

// Only paints and reserves no space, so the ring reaches past the widget's own rectangle into the
// gap around it.
void focus_ring(const ui::Painter& painter, const ui::Rect& rect, float radius) {
    painter.rect_stroke(rect.expand(2), radius, ui::Stroke{2, palette(22)});
}

RichText semibold(std::string_view text, float size) {
    return {std::string(text), ui::FontId{"inter-semibold", size}};
}

// For a text the caller has built and no longer needs: it is moved in, where semibold copies the
// view.
RichText semibold_owned(std::string text, float size) {
    return {std::move(text), ui::FontId{"inter-semibold", size}};
}

ui::Response rich_text_label(ui::Ui& ui, const RichText& text, ui::Color32 colour) {
    return ui::rich_label(ui, text.text, text.font, colour);
}

ui::Response button(ui::Ui& ui, std::string_view label, ButtonKind kind, float height) {
    const ui::FontId font{"inter-semibold", 14};
    // The 28 points are 14 on either side: a label measuring 72 gives a button 100 wide.
    const float width = ui::Painter::text_size(label, font).x + 28;
    return paint_button(ui, ui.allocate_exact({width, height}, ui::Sense::click_only()), label, kind);
}

ui::Response button(ui::Ui& ui, ui::Id id, std::string_view label, ButtonKind kind, float height) {
    const ui::FontId font{"inter-semibold", 14};
    const float width = ui::Painter::text_size(label, font).x + 28;
    // Space and interaction are separate steps here, because allocate_exact takes no id.
    const ui::Rect rect = ui.allocate_space({width, height});
    return paint_button(ui, ui.interact(rect, id, ui::Sense::click_only()), label, kind);
}

ui::Response icon_text_button(ui::Ui& ui, std::string_view icon, std::string_view label, ButtonKind kind,
                              float height) {
    const bool compact = height < 34;
    const float margin = compact ? 12 : 14;
    const ui::FontId font{"inter-semibold", compact ? 13.0f : 14.0f};
    // With a label of 60 points, a height of 32 gives 60 + 24 + 16 + 8 = 108, and a height of 34
    // gives 60 + 28 + 16 + 8 = 112, before the change of font size.
    const float width = ui::Painter::text_size(label, font).x + 2 * margin + icon_side + icon_gap;
    const ui::Response r = ui.allocate_exact({width, height}, ui::Sense::click_only());
    const Look look = look_of(kind, r);
    const ui::Painter painter = ui.painter();
    paint_body(painter, r.rect, look);
    const float left = r.rect.min.x + margin;
    const float cy = r.rect.center().y;
    icons::paint_icon(ui, ui::Rect{{left, cy - icon_side / 2}, {left + icon_side, cy + icon_side / 2}}, icon,
                      icon_side, look.label);
    painter.text({left + icon_side + icon_gap, cy}, ui::Align2::left_center(), label, font, look.label);
    if (r.has_focus)
        focus_ring(painter, r.rect, 10);
    describe_button_label(r, label);
    return r;
}

ui::Response icon_button(ui::Ui& ui, std::string_view icon, std::string_view tooltip, float size,
                         float icon_size, bool enabled) {
    ui::Response r = ui.allocate_exact({size, size}, enabled ? ui::Sense::click_only() : ui::Sense::hover());
    // Done before painting, so that the icon painter sees no focus on a disabled button; `hovered`
    // is left as it was.
    if (!enabled) {
        // A disabled button reports nothing but its hovering.
        r.clicked = r.pressed = r.has_focus = r.gained_focus = false;
    }
    icons::paint_icon_button(
        ui, r.rect, icon, icon_size,
        {.enabled = enabled, .selected = false, .hovered = r.hovered, .focused = r.has_focus});
    // The tip doubles as the button's name, since there is no visible label, and it is given for a
    // disabled button too.
    r.widget_info([&] {
        return ui::WidgetInfo::labeled(ui::WidgetRole::Button, enabled && r.enabled, std::string(tooltip));
    });
    if (enabled)
        ui::on_hover_text(r, tooltip);
    return r;
}

} // namespace zevo::ui5
