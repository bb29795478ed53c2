// The two labelled rows of the kit. A card row is the row of a settings
// card: a wrapped label (with an optional muted hint under it) in a column
// at the left, the caller's controls in a capped column at the right, and a
// hairline across the whole card between one row and the next. A group box
// is a labelled field that suits where it is drawn: a card row inside a
// compact panel, elsewhere a label in a fixed cell followed by the controls.
#pragma once

#include "zevo-app/ui/ui.hpp"

#include <optional>
#include <string_view>

namespace zevo::ui2_widgets {

// The widths of a card row's two columns, never below 0.
struct RowColumns {
    float label_w = 0;
    float control_w = 0;
    bool operator==(const RowColumns&) const = default;
};

// The label block every labelled row shows: the label in "inter-semibold"
// 14 at a line height of 17 in theme colour 8 and, when `hint` is not
// empty, the hint under it at 13 and 18 in theme colour 10, wrapped at
// `width`.
ui::TextLayout row_label_block(std::string_view label, std::string_view hint, float width);

// The content column is max(40, min(available - 120, cap)) (a cap that is no
// number counts as none: available - 120), the label column what is left of
// the available width after it and a 16-point gap.
RowColumns card_row_columns(float available, float cap);

// One card row at the next place of a vertical layout: the separator step,
// then the label (and `hint` under it when not empty) wrapped in the label
// column, 16 points of gap, and the content column, always laid out left to
// right with its items centred on the row's height (at least 36). `cap`
// replaces CONTROL_COLUMN_CAP for this row. In the content column sliders
// are max(control_w - 96, 80) wide, drop-downs and text fields control_w.
void card_row(ui::Ui& ui, std::string_view label, std::string_view hint, std::optional<float> cap,
              const ui::Ui::Body& content);

// Inside a compact panel a card row without hint or cap of its own;
// elsewhere a row of the style's control height: the label on one line in
// a cell exactly `label_width` wide (cut with "…", the whole text as a tip
// while a cut label is hovered), then `content` in the same row. The plain
// look draws no separator and is not counted as a card's row.
void group_box(ui::Ui& ui, std::string_view label, float label_width, const ui::Ui::Body& content);

} // namespace zevo::ui2_widgets
