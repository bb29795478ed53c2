/*
 * Supplies the shared rows for crop, flips, rotation and file buttons, each writing to a value the
 * caller owns. Crop sides are stored as fractions, and the row form edits them as a percent copy
 * that crop_fraction checks before storing. crop_fields and flip_toggles adapt to the section
 * form, while rotation_row and the file buttons wrap their control in a labelled field row. Edits
 * are reported as a returned bool or ORed into a flag, but the file buttons pass on a click and
 * change no setting.
 */
#include "zevo-app/palette/common_rows.hpp"

#include "zevo-app/palette/rect_rows.hpp"
#include "zevo-app/palette/rows.hpp"
#include "zevo-app/palette/sections.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/tooltip.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui2/segmented.hpp"
#include "zevo-app/ui2/toggle_row.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace zevo::palette {

namespace {

constexpr float crop_first_column = 72;
constexpr float crop_other_column = 12;
constexpr float crop_number_width = 46;

} // namespace

// NaN has to be caught before the clamp, since std::clamp would hand it through unchanged.
// Infinities are refused too, not held to the limit. Finite values are clamped and then divided:
// 25 gives 0.25, 95 gives 0.9 and -5 gives 0.
std::optional<float> crop_fraction(double percent) {
    if (!std::isfinite(percent))
        return std::nullopt;
    return static_cast<float>(std::clamp(percent, 0.0, crop_max_percent) / 100.0);
}

bool crop_number(ui::Ui& ui, std::string_view label, float label_width, float& fraction) {
    const std::string_view shown = i18n::tr(label);
    label_column_text(ui, 26, shown, label_width);
    // The drag works on this copy, so `fraction` keeps its value until the result has passed
    // crop_fraction.
    double percent = static_cast<double>(fraction) * 100.0;
    bool changed = false;
    ui.scope([&](ui::Ui& field) {
        field.style_mut().interact_y = 26;
        // The id is built from the untranslated label: it tells the four sides apart and does not
        // change with the language.
        const ui::Response r =
            ui::drag_value(field, field.id().with("crop", label), percent, {0, crop_max_percent}, 0.5, "%",
                           {.width = crop_number_width, .decimals = 0});
        // Gives the number a spoken name, since the visible label is separate text. The value is
        // read after the drag, so it is the current one.
        r.widget_info([&] {
            ui::WidgetInfo info =
                ui::WidgetInfo::labeled(ui::WidgetRole::Slider, r.enabled, std::string(shown));
            info.value = ui::format_value(percent, 0) + "%";
            info.number = percent;
            return info;
        });
        if (!r.changed)
            return;
        if (const std::optional<float> stored = crop_fraction(percent)) {
            fraction = *stored;
            changed = true;
        }
    });
    return changed;
}

void crop_row(ui::Ui& ui, Crop& crop, bool& changed) {
    ui.horizontal([&](ui::Ui& row) {
        changed = crop_number(row, i18n::key("Crop L"), crop_first_column, crop.left) || changed;
        changed = crop_number(row, i18n::key("R"), crop_other_column, crop.right) || changed;
        changed = crop_number(row, i18n::key("T"), crop_other_column, crop.top) || changed;
        changed = crop_number(row, i18n::key("B"), crop_other_column, crop.bottom) || changed;
    });
}

bool crop_fields(ui::Ui& ui, Crop& crop) {
    bool changed = false;
    // The section form stacks two pairs; the second pair stands left of `||` so that a change in
    // the first does not hide it.
    if (section_filter()) {
        changed = number_pair_row(ui, i18n::key("Crop L"), crop.left, i18n::key("R"), crop.right, 0,
                                  crop_max_percent);
        changed =
            number_pair_row(ui, i18n::key("T"), crop.top, i18n::key("B"), crop.bottom, 0, crop_max_percent) ||
            changed;
        return changed;
    }
    crop_row(ui, crop, changed);
    return changed;
}

// Both toggles are drawn before the results are combined, so each appears whatever the other
// reports.
bool flip_toggles(ui::Ui& ui, bool& flip_h, bool& flip_v) {
    const ui::Response mirror = ui5::toggle_or_row(ui, flip_h, i18n::tr("Mirror"));
    ui::on_hover_text(mirror, i18n::tr("Flip left-to-right, the way a mirror shows you"));
    const ui::Response upside = ui5::toggle_or_row(ui, flip_v, i18n::tr("Upside down"));
    return mirror.changed || upside.changed;
}

bool rotation_choice(ui::Ui& ui, std::uint8_t& turns) {
    static constexpr std::array<ui2_widgets::SegmentOption, 4> options{
        ui2_widgets::SegmentOption{0, "0°"}, ui2_widgets::SegmentOption{1, "90°"},
        ui2_widgets::SegmentOption{2, "180°"}, ui2_widgets::SegmentOption{3, "270°"}};
    // A stored 5 shows as 5 % 4 = 1, the "90°" option. The click is compared with the stored byte,
    // not the shown one, so clicking "90°" then stores 1 and counts as a change.
    std::uint8_t shown = turns % 4;
    const std::optional<std::uint8_t> clicked = ui2_widgets::segmented_click(ui, shown, options);
    if (!clicked || *clicked == turns)
        return false;
    turns = *clicked;
    return true;
}

bool rotation_row(ui::Ui& ui, std::uint8_t& turns) {
    return field_row(
        ui, i18n::key("Rotate"), [&](ui::Ui& row) { return rotation_choice(row, turns); });
}

namespace {

// `clicked` is overwritten with this frame's state, not ORed. The row itself returns false because
// asking for a file is not yet a change; border_entry reports one once a path is stored.
void button_row(ui::Ui& ui, std::string_view text, bool& clicked) {
    field_row(
        ui, i18n::key("File"),
        [&](ui::Ui& row) {
            clicked = ui::button(row, i18n::tr(text)).clicked;
            return false;
        });
}

} // namespace

void image_button_row(ui::Ui& ui, bool& clicked) {
    button_row(ui, i18n::key("Choose image…"), clicked);
}

void video_button_row(ui::Ui& ui, bool& clicked) {
    button_row(ui, i18n::key("Choose video…"), clicked);
}

} // namespace zevo::palette
