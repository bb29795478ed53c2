/*
 * Draws a labelled switch as a settings row and decides when that row is used instead of a bare
 * switch or a check box. toggle_or_row reads the two panel markers, which must therefore be set
 * before it is called, and hands compact labelled values to toggle_row. Both pass the caller's
 * bool on to the control and return that control's response.
 */
#include "zevo-app/ui2/toggle_row.hpp"

#include "zevo-app/ui/text_layout.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui2/row_markers.hpp"
#include "zevo-app/ui2/rows.hpp"
#include "zevo-app/ui5/markers.hpp"
#include "zevo-app/ui5/toggles.hpp"

#include <algorithm>
#include <string>

namespace zevo::ui2_widgets {

namespace {

constexpr float value_column = 40;
constexpr float toggle_column_gap = 16;
constexpr float toggle_min_row_height = 36;

} // namespace

ui::Response toggle_row(ui::Ui& ui, std::string_view label, std::string_view help, bool& value) {
    row_separator(ui);
    const float width = ui.available_size().x;
    // A room of 300 leaves 300 - 40 - 16 = 244 points for the label. Below 56 the label gets 0 and
    // the row stays 56 wide, past the room.
    const float label_width = std::max(width - value_column - toggle_column_gap, 0.0f);
    const ui::TextLayout text = row_label_block(label, help, label_width);
    const float height = std::max(toggle_min_row_height, ui::Painter::text_size(text).y);
    const ui::Rect row = ui.allocate_space({label_width + toggle_column_gap + value_column, height});

    ui.painter().text({row.min.x, row.center().y}, ui::Align2::left_center(), text);

    const float value_left = row.min.x + label_width + toggle_column_gap;
    const ui::Rect column{{value_left, row.min.y}, {value_left + value_column, row.max.y}};
    // Filled in by the cell's body, which is the only place the switch exists.
    ui::Response response;
    ui.child_at(column, ui::Layout::left_to_right(ui::Align::Center), [&](ui::Ui& cell) {
        ui::Style& style = cell.style_mut();
        style.item_spacing_x = 8;
        style.item_spacing_y = 0;
        // Named by the row's label, which the row draws itself.
        response = ui5::named_toggle(cell, value, label);
    });
    return response;
}

} // namespace zevo::ui2_widgets

namespace zevo::ui5 {

// The tests go from narrow to wide: an unlabelled value in a compact panel fails the first and
// gets the bare switch from the second.
ui::Response toggle_or_row(ui::Ui& ui, bool& value, std::string_view label) {
    if (!label.empty() && COMPACT_PANEL)
        return ui2_widgets::toggle_row(ui, label, "", value);
    if (COMPACT_PANEL || palette::FLOATING_PANEL)
        return toggle(ui, value, label);
    return ui::check_box(ui, value, label);
}

} // namespace zevo::ui5
