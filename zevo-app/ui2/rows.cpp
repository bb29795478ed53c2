/*
 * Lays out a label beside the caller's controls. A card row first steps the separator, splits the
 * width into two columns, measures the label block at its column's width to get the row height,
 * and then paints the label and runs the controls in their column. A group box hands over to the
 * card row in a compact panel and otherwise builds a plain line with a fixed label cell. Both swap
 * sides when the surrounding layout runs from the right.
 */
#include "zevo-app/ui2/rows.hpp"

#include "zevo-app/ui/a11y.hpp"
#include "zevo-app/ui/contrast.hpp"
#include "zevo-app/ui/text_layout.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/tooltip.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui2/row_markers.hpp"
#include "zevo-app/ui5/markers.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace zevo::ui2_widgets {

namespace {

constexpr float column_gap = 16;
constexpr float min_row_height = 36;
constexpr float min_control_width = 40;
// What a row leaves for the label column at least, before the gap.
constexpr float label_reserve = 120;

// Rows mirror themselves where the surrounding layout runs from the right.
bool prefers_right_to_left(const ui::Layout& layout) {
    return layout.main_dir == ui::Direction::RightToLeft ||
           (!layout.is_horizontal() && layout.cross_align == ui::Align::Max);
}

} // namespace

ui::TextLayout row_label_block(std::string_view label, std::string_view hint, float width) {
    ui::TextFormat title;
    title.family = "inter-semibold";
    title.size = 14;
    title.line_height = 17;
    title.color = theme::active()[8];
    ui::TextLayout layout = ui::TextLayout::single(std::string(label), title);
    if (!hint.empty()) {
        ui::TextFormat line;
        line.size = 13;
        line.line_height = 18;
        line.color = theme::active()[10];
        std::string text;
        text.reserve(hint.size() + 1);
        // The line break belongs to the hint's part, so a label without a hint gets no empty line
        // after it.
        text += '\n';
        text += hint;
        layout.append(std::move(text), line);
    }
    layout.wrap_width = width;
    return layout;
}

// For 600 points and a cap of 400 the room is 480, so the control gets 400 and the label 600 - 400
// - 16 = 184. For 300 points the room of 180 is below the cap, which leaves the label 104.
RowColumns card_row_columns(float available, float cap) {
    const float room = available - label_reserve;
    const float control = std::max(min_control_width, std::isnan(cap) ? room : std::min(room, cap));
    // The first argument first, so that a width that is no number gives 0.
    return {std::max(0.0f, available - control - column_gap), control};
}

void card_row(ui::Ui& ui, std::string_view label, std::string_view hint, std::optional<float> cap,
              const ui::Ui::Body& content) {
    row_separator(ui);
    const RowColumns columns = card_row_columns(ui.available_size().x, cap.value_or(CONTROL_COLUMN_CAP));
    const ui::TextLayout text = row_label_block(label, hint, columns.label_w);
    // One label line and one hint line come to 17 + 18 = 35, so the minimum still holds; wrapped
    // text makes the row taller.
    const float height = std::max(min_row_height, ui::Painter::text_size(text).y);
    const ui::Rect row = ui.allocate_space({columns.label_w + column_gap + columns.control_w, height});

    const bool mirrored = prefers_right_to_left(ui.layout());
    const float label_left = mirrored ? row.max.x - columns.label_w : row.min.x;
    ui.painter().text({label_left, row.center().y}, ui::Align2::left_center(), text);

    // Mirrored, the controls start at the row's left edge and the gap falls between them and the
    // label at the right.
    const float control_left = mirrored ? row.min.x : row.min.x + columns.label_w + column_gap;
    const ui::Rect column{{control_left, row.min.y}, {control_left + columns.control_w, row.max.y}};
    // Starts as the row itself and only grows, so a cell that stays inside the row leaves it equal
    // and nothing more is advanced.
    ui::Rect used = row;
    ui.child_at(column, ui::Layout::left_to_right(ui::Align::Center), [&](ui::Ui& cell) {
        ui::Style& style = cell.style_mut();
        style.item_spacing_x = 8;
        style.item_spacing_y = 0;
        style.slider_width = std::max(columns.control_w - 96, 80.0f);
        style.combo_width = columns.control_w;
        style.text_edit_width = columns.control_w;
        // Its controls answer to the row where they have no name of their own.
        const ui::ControlName name(cell.ctx(), std::string(label), false);
        if (content)
            content(cell);
        used = used.union_with(cell.min_rect());
    });
    // Controls taller than the row push what follows down.
    if (used != row)
        ui.advance_past(used);
}

void group_box(ui::Ui& ui, std::string_view label, float label_width, const ui::Ui::Body& content) {
    // `label_width` has no effect here: the card row works out its own columns.
    if (ui5::COMPACT_PANEL) {
        card_row(ui, label, "", std::nullopt, content);
        return;
    }
    const float cell_width = std::max(0.0f, label_width);
    // Running from the right places the label cell first, at the right end, with the controls
    // following to its left.
    const ui::Layout layout = prefers_right_to_left(ui.layout())
                                  ? ui::Layout::right_to_left(ui::Align::Center)
                                  : ui::Layout::left_to_right(ui::Align::Center);
    ui.horizontal([&](ui::Ui& line) {
        line.with_layout(layout, [&](ui::Ui& row) {
            const ui::Rect cell = row.allocate_space({cell_width, row.style().interact_y});
            row.child_at(cell, ui::Layout::left_to_right(ui::Align::Center), [&](ui::Ui& inside) {
                const ui::Color32 colour = contrast::readable_text_colour(inside.style());
                const ui::Response shown = ui::label(inside, label, colour, false);
                // The layer's label is in its body font; past the cell it ends in "…".
                if (ui::Painter::text_size(label, ui::FontId{"proportional", 14}).x > cell_width)
                    ui::on_hover_text(shown, label);
            });
            const ui::ControlName name(row.ctx(), std::string(label), false);
            if (content)
                content(row);
        });
    });
}

} // namespace zevo::ui2_widgets
