/*
 * Lays out labelled rows and picks their form from section_filter(): set means stacked, empty
 * means a label column beside the control. field_row is the base: it places the label, sets the
 * slider width and runs the caller's contents, whose result it returns. Several helpers read the
 * filter for themselves, so it must stay the same while a row draws.
 */
#include "zevo-app/palette/rows.hpp"

#include "zevo-app/palette/sections.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/a11y.hpp"
#include "zevo-app/ui/contrast.hpp"
#include "zevo-app/ui/painter.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui2/labels.hpp"
#include "zevo-app/ui5/numbers.hpp"

#include <algorithm>
#include <optional>
#include <string>

namespace zevo::palette {

namespace {

ui::Color32 caption_colour() {
    return theme::active().dark ? ui::Color32{167, 173, 187, 255} : ui::Color32{77, 84, 100, 255};
}

} // namespace

// Item spacing is zero while the strut, label and pad are placed, so no gaps add to the width: a
// 40-point label in a 72-point column gets a pad of 32. The old spacing returns at the end for the
// items that follow.
void label_column_text(ui::Ui& row, float height, std::string_view shown, float width) {
    const float spacing = row.style().item_spacing_x;
    row.style_mut().item_spacing_x = 0;
    row.allocate_space({0, height});
    float used = 0;
    if (!shown.empty())
        used = ui::label(row, shown).rect.width();
    if (width > used)
        row.allocate_space({width - used, 0});
    row.style_mut().item_spacing_x = spacing;
}

// Stacked with 320 points available gives 224; the row form with 100 gives 30, raised to 80.
float row_slider_width(float available, bool stacked) {
    return std::max(available - (stacked ? 96.0f : 70.0f), 80.0f);
}

bool field_row(ui::Ui& ui, std::string_view label, const std::function<bool(ui::Ui&)>& contents) {
    const bool stacked = section_filter().has_value();
    const std::string_view shown = label.empty() ? std::string_view{} : i18n::tr(label);
    bool result = false;
    if (stacked && !shown.empty()) {
        ui.add_space(4);
        ui::rich_label(ui, shown, ui::FontId{"inter-semibold", 13}, caption_colour());
        ui.add_space(2);
    }
    ui.horizontal([&](ui::Ui& row) {
        if (stacked)
            label_column_text(row, 36, {}, 0);
        else
            label_column_text(row, 26, shown, shown.empty() ? 0.0f : label_column);
        // Set after the label is placed, because the available width is then what the label left.
        row.style_mut().slider_width = row_slider_width(row.available_size().x, stacked);
        // The control answers to the row's label, not to its own text (a
        // slider's would be its suffix), so that outside tools find it.
        std::optional<ui::ControlName> name;
        // Lives in the optional until the lambda ends, so the name is in force while `contents`
        // runs.
        if (!shown.empty())
            name.emplace(row.ctx(), std::string(shown));
        result = contents(row);
    });
    return result;
}

void hint_line(ui::Ui& ui, std::string_view english) {
    if (!section_filter())
        label_column_text(ui, 0, {}, hint_indent);
    ui::label(ui, i18n::tr(english), contrast::readable_text_colour(ui.style()), true);
}

void hint_row(ui::Ui& ui, std::string_view english) {
    ui.horizontal([&](ui::Ui& row) {
        label_column_text(row, row.style().interact_y, {}, 0);
        hint_line(row, english);
    });
}

ui::Response slider(ui::Ui& ui, float& value, float min, float max, std::string_view suffix,
                    std::uint16_t decimals) {
    if (section_filter())
        return ui5::slider_row(ui, value, {min, max}, suffix, decimals);
    // The plain slider edits a double, so it works on a copy and `value` is written only on a
    // change.
    double shown = value;
    const std::string spaced = suffix.empty() ? std::string{} : " " + std::string(suffix);
    ui::Response r = ui::slider(ui, ui.next_auto_id(), shown, {min, max}, spaced);
    if (r.changed)
        value = static_cast<float>(shown);
    return r;
}

void column_heading(ui::Ui& ui, std::string_view english) {
    if (section_filter())
        return;
    ui2_widgets::heading_label(ui, i18n::tr(english));
    ui.add_space(4);
}

bool segmented_row(ui::Ui& ui, std::string_view label, std::uint8_t& value,
                   std::span<const ui2_widgets::SegmentOption> options) {
    return field_row(ui, label, [&](ui::Ui& row) { return ui2_widgets::segmented(row, value, options); });
}

} // namespace zevo::palette
