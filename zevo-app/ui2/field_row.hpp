// A label at the left and the caller's widget at the right, in the look of
// the panel it is drawn in: a card row inside the compact settings and
// Remote Control windows, a plain row with a 148-point label cell elsewhere
// (the floating inspector, the stage editor's panels). An editor written
// once with field rows looks right in both.
#pragma once

#include "zevo-app/ui/ui.hpp"

#include <string_view>

namespace zevo::ui2_widgets {

// The label cell of the plain look.
inline constexpr float field_label_width = 148;

// With ui5::COMPACT_PANEL set: a card row of `label` (no hint, the cap of
// CONTROL_COLUMN_CAP) holding `add_contents` in its value column. Otherwise
// the label in the readable secondary colour, on one line in a cell of
// field_label_width (cut with "…", the whole text as a tip while a cut label
// is hovered), then `add_contents` after the style's item spacing; no
// separator, and the card's row count stays as it was.
void field_row(ui::Ui& ui, std::string_view label, const ui::Ui::Body& add_contents);

} // namespace zevo::ui2_widgets
