#include "zevo-app/ui5/toggles.hpp"

#include "zevo-app/ui/icons.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui5/buttons.hpp"

#include <algorithm>
#include <string>

namespace zevo::ui5 {

namespace {

constexpr ui::Vec2 track_size{40, 24};
constexpr float switch_knob_radius = 9;
// The knob's centre from the track's left edge, off and on.
constexpr float knob_off = 12;
constexpr float knob_travel = 16;
constexpr float slide_seconds = 0.16f;
// Fixed in both looks: the knob stays light on either track colour.
constexpr ui::Color32 knob_on = ui::white;
constexpr ui::Color32 knob_off_colour{201, 205, 214, 255};

constexpr float box_side = 20;
constexpr float hit_margin = 6;
constexpr float toggle_box_rounding = 6;

void describe_check_box(const ui::Response& r, std::string_view label, bool was) {
    r.widget_info([&] {
        ui::WidgetInfo info =
            ui::WidgetInfo::labeled(ui::WidgetRole::CheckBox, r.enabled, std::string(label));
        info.checked = was;
        return info;
    });
}

// The switch with `label` drawn at its left (none when empty), named
// `name` for accessibility.
ui::Response switch_with(ui::Ui& ui, bool& value, std::string_view label, std::string_view name) {
    const ui::Vec2 size =
        label.empty() ? ui::Vec2{40, 32} : ui::Vec2{std::max(ui.available_size().x, 40.0f), 36};
    ui::Response r = ui.allocate_exact(size, ui::Sense::click_only());
    const bool was = value;
    if (r.clicked) {
        value = !value;
        r.mark_changed();
    }
    describe_check_box(r, name, was);

    const ui::Painter painter = ui.painter();
    const ui::Rect area = r.rect;
    const float cy = area.center().y;
    if (!label.empty())
        painter.text({area.min.x, cy}, ui::Align2::left_center(), label, ui::FontId{"proportional", 14},
                     palette(8));

    const ui::Rect track{{area.max.x - track_size.x, cy - track_size.y / 2},
                         {area.max.x, cy + track_size.y / 2}};
    if (value)
        painter.rect_filled(track, track_size.y / 2, palette(18));
    else
        painter.rect(track, track_size.y / 2, palette(4), ui::Stroke{1, palette(7)});

    const float seconds = theme::reduce_motion() ? 0.0f : slide_seconds;
    const float t = ui.ctx().animate_bool_with_time(r.id.with("t"), value, seconds);
    painter.circle_filled({track.min.x + knob_off + knob_travel * t, cy}, switch_knob_radius,
                          value ? knob_on : knob_off_colour);

    if (r.has_focus)
        focus_ring(painter, area, 14);
    return r;
}

} // namespace

ui::Response toggle(ui::Ui& ui, bool& value, std::string_view label) {
    return switch_with(ui, value, label, label);
}

ui::Response named_toggle(ui::Ui& ui, bool& value, std::string_view name) {
    return switch_with(ui, value, {}, name);
}

ui::Response check_box(ui::Ui& ui, bool& value, std::string_view label) {
    ui::Response box = ui.allocate_exact({box_side, box_side}, ui::Sense::click_only());
    // The margin around the box takes clicks too, but not a focus stop of
    // its own: Tab lands on the box once.
    const ui::Response hit =
        ui.interact(box.rect.expand(hit_margin), box.id.with("hit"), ui::Sense{true, false, false});
    const bool was = value;
    // Both senses see a click on the box itself: one flip per click.
    if (box.clicked || hit.clicked) {
        value = !value;
        box.mark_changed();
    }
    describe_check_box(box, label, was);

    const ui::Painter painter = ui.painter();
    if (value) {
        painter.rect_filled(box.rect, toggle_box_rounding, palette(18));
        icons::paint_icon(ui, box.rect, "check", 14, ui::white);
    } else {
        const bool over = hit.hovered || box.hovered;
        painter.rect(box.rect, toggle_box_rounding, over ? palette(3) : ui::transparent,
                     ui::Stroke{1.5f, palette(7)});
    }
    if (box.has_focus)
        focus_ring(painter, box.rect, 8);
    return box;
}

} // namespace zevo::ui5
