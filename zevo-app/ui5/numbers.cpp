#include "zevo-app/ui5/numbers.hpp"

#include "zevo-app/ui/icons.hpp"
#include "zevo-app/ui/text_field.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/pieces.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace zevo::ui5 {

namespace {

constexpr float box_height = 36;
constexpr float number_box_rounding = 8;
constexpr float field_margin_x = 6;
constexpr float field_margin_y = 9;
constexpr float chevron_side = 16;
constexpr float chevron_icon = 12;
constexpr float knob_radius = 9;
constexpr float slider_box_width = 84;
constexpr float slider_gap = 12;
constexpr float slider_min_track = 60;

const ui::FontId suffix_font{"inter-semibold", 13};

// The field look both inputs sit on: rounded, in the field fill with a thin
// border.
void paint_box(const ui::Painter& painter, const ui::Rect& rect) {
    painter.rect(rect, number_box_rounding, palette(2), ui::Stroke{1, palette(6)});
}

// The suffix's width, painted with its right edge at `right` when there is
// one.
float paint_suffix(const ui::Painter& painter, std::string_view suffix, float right, float cy) {
    if (suffix.empty())
        return 0;
    return painter.text({right, cy}, ui::Align2::right_center(), suffix, suffix_font, palette(10)).width();
}

struct FieldRead {
    // The text changed in this frame and reads as a number.
    std::optional<double> typed;
    // The field still has the keyboard once drawn.
    bool focused = false;
};

// The frameless field of a number in `room`. It edits the text kept under
// `text_id`, starting from `formatted` when none is kept; `name` is what it
// answers to outside a row (the number with its unit, as the box reads).
FieldRead number_field(ui::Ui& ui, const ui::Rect& room, ui::Id text_id, ui::Id edit_id,
                       const std::string& formatted, std::string name) {
    ui::Memory& memory = ui.ctx().memory();
    std::string text = memory.get<std::string>(text_id).value_or(formatted);
    FieldRead read;
    ui.child_at(room, ui::Layout::left_to_right(ui::Align::Center), [&](ui::Ui& child) {
        // The text room is the child's width less the margins.
        const float text_width = std::max(0.0f, room.width() - 2 * field_margin_x);
        const ui::FieldSetup setup{.label = std::move(name),
                                   .width = text_width + 2 * field_margin_x,
                                   .margins = {field_margin_x, field_margin_y},
                                   .frameless = true,
                                   .font = ui::FontId{"proportional", 14}};
        if (ui::text_field(child, edit_id, text, setup).changed) {
            memory.insert(text_id, text);
            read.typed = parse_number(text);
        }
    });
    read.focused = ui.ctx().focused() == edit_id;
    return read;
}

// A step toward an end, where a sum that is no number gives the end.
double step_up(double value, double step, double max) {
    const double sum = value + step;
    return std::isnan(sum) ? max : std::min(sum, max);
}

double step_down(double value, double step, double min) {
    const double sum = value - step;
    return std::isnan(sum) ? min : std::max(sum, min);
}

} // namespace

bool stepper(ui::Ui& ui, std::string_view id_text, double& value, Bounds<double> range, double step,
             std::string_view suffix, float width) {
    const double lo = std::min(range.min, range.max);
    const double hi = std::max(range.min, range.max);
    const std::uint16_t decimals = std::isfinite(step) && std::trunc(step) != step ? 1 : 0;
    bool changed = false;

    const ui::Response area = ui.allocate_exact({std::max(0.0f, width), box_height}, ui::Sense::hover());
    const ui::Rect rect = area.rect;
    const ui::Painter painter = ui.painter();
    paint_box(painter, rect);

    const float cy = rect.center().y;
    const float chevron_left = rect.max.x - 24;
    const ui::Rect up_rect{{chevron_left, cy - chevron_side}, {chevron_left + chevron_side, cy}};
    const ui::Rect down_rect{{chevron_left, cy}, {chevron_left + chevron_side, cy + chevron_side}};
    const ui::Sense click{.click = true};
    const ui::Response up = ui.interact(up_rect, ui.id().with(id_text, "up"), click);
    const ui::Response down = ui.interact(down_rect, ui.id().with(id_text, "dn"), click);
    stepper_more_label(up);
    stepper_less_label(down);
    if (up.clicked) {
        value = step_up(value, step, hi);
        changed = true;
    }
    if (down.clicked) {
        value = step_down(value, step, lo);
        changed = true;
    }
    icons::paint_icon(ui, up_rect, "chevup", chevron_icon, up.hovered ? palette(8) : palette(10));
    icons::paint_icon(ui, down_rect, "chevdown", chevron_icon, down.hovered ? palette(8) : palette(10));

    // The suffix ends 4 points left of the chevrons, the field 6 points
    // before the suffix.
    const float suffix_right = rect.max.x - 28;
    const float suffix_left = suffix_right - paint_suffix(painter, suffix, suffix_right, cy);
    const ui::Rect field_room{{rect.min.x + 4, rect.min.y},
                              {std::max(rect.min.x + 4, suffix_left - 6), rect.max.y}};

    const ui::Id text_id = ui.id().with(id_text, "num");
    const FieldRead read =
        number_field(ui, field_room, text_id, text_id.with("edit"), number_text(value, decimals),
                     number_text(value, decimals) + std::string(suffix));
    if (read.typed) {
        const double typed = std::clamp(*read.typed, lo, hi);
        if (std::abs(typed - value) > 1e-9) {
            value = typed;
            changed = true;
        }
    }
    if (!read.focused)
        stepper_value_text(ui.ctx(), text_id, value, decimals);
    return changed;
}

bool slider(ui::Ui& ui, float& value, Bounds<float> range, std::string_view suffix, std::uint16_t decimals) {
    return slider_row(ui, value, range, suffix, decimals).changed;
}

ui::Response slider_row(ui::Ui& ui, float& value, Bounds<float> range, std::string_view suffix,
                        std::uint16_t decimals) {
    const float lo = std::min(range.min, range.max);
    const float hi = std::max(range.min, range.max);
    bool changed = false;
    ui::Response row_response = ui.horizontal([&](ui::Ui& row) {
        ui::Style& style = row.style_mut();
        style.item_spacing_x = slider_gap;
        style.item_spacing_y = 0;

        const float track_width =
            std::max(row.available_size().x - slider_box_width - slider_gap, slider_min_track);
        const ui::Response track = row.allocate_exact({track_width, box_height}, ui::Sense::click_and_drag());
        const float x0 = track.rect.min.x + knob_radius;
        const float x1 = track.rect.max.x - knob_radius;
        const float cy = track.rect.center().y;

        if ((track.dragged || track.clicked) && track.interact_pos) {
            const float t = std::clamp((track.interact_pos->x - x0) / (x1 - x0), 0.0f, 1.0f);
            // Exact at both ends of the rail.
            value = std::lerp(lo, hi, t);
            changed = true;
        }
        if (track.has_focus) {
            // A step that ends within a hundredth of a step of an end lands
            // on it, so a hundred presses cross the whole range in floats.
            const float step = (hi - lo) / 100;
            ui::InputState& input = row.ctx().input();
            while (input.consume_key(ui::Key::Left, {})) {
                const float next = value - step;
                value = next < lo + step / 100 ? lo : next;
                changed = true;
            }
            while (input.consume_key(ui::Key::Right, {})) {
                const float next = value + step;
                value = next > hi - step / 100 ? hi : next;
                changed = true;
            }
        }

        const ui::Painter painter = row.painter();
        const float span = hi - lo;
        // An empty range puts the knob at the rail's start.
        const float place = span > 0 ? std::clamp((value - lo) / span, 0.0f, 1.0f) : 0.0f;
        const float knob_x = x0 + (x1 - x0) * (std::isnan(place) ? 0.0f : place);
        painter.rect_filled({{x0, cy - 2}, {x1, cy + 2}}, 2, palette(4));
        painter.rect_filled({{x0, cy - 2}, {knob_x, cy + 2}}, 2, palette(18));
        painter.circle_filled({knob_x, cy + 1}, knob_radius, ui::Color32{0, 0, 0, 90});
        painter.circle_filled({knob_x, cy}, knob_radius, ui::white);
        if (track.has_focus)
            focus_ring(painter, track.rect, 20);

        const ui::Rect box = row.allocate_exact({slider_box_width, box_height}, ui::Sense::hover()).rect;
        paint_box(painter, box);
        const float suffix_width = paint_suffix(painter, suffix, box.max.x - 10, box.center().y);
        const ui::Rect field_room{{box.min.x + 4, box.min.y},
                                  {std::max(box.min.x + 4, box.max.x - 12 - suffix_width), box.max.y}};
        const ui::Id text_id = track.id.with("field");
        const FieldRead read =
            number_field(row, field_room, text_id, text_id.with("edit"), number_text(value, decimals),
                         number_text(value, decimals) + std::string(suffix));
        if (read.typed) {
            // Clamped while still a double: a huge typed number has no float.
            const auto typed = static_cast<float>(std::clamp(*read.typed, double{lo}, double{hi}));
            if (std::abs(typed - value) > 1.1920929e-7f) {
                value = typed;
                changed = true;
            }
        }
        if (!read.focused)
            row.ctx().memory().insert(text_id, number_text(value, decimals));

        slider_value_label(track, value, decimals, suffix);
    });
    if (changed)
        row_response.mark_changed();
    return row_response;
}

} // namespace zevo::ui5
