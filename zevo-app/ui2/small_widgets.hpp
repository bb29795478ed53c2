// Two small pieces of the kit: the spacing and text sizes of its dialogs,
// and a slider that edits a fraction as a percentage.
#pragma once

#include "zevo-app/ui/widgets.hpp"

namespace zevo::ui {
class Ui;
}

namespace zevo::ui2_widgets {

// For everything added to `ui` from now on: item spacing 6 by 5, button
// padding 10 by 4, the standard control 52 by 26, and the small, body and
// button text styles in the proportional font at 13 points.
void apply_dialog_style(ui::Ui& ui);

// The layer's slider over `value` × 100 on `range` × 100, shown with "%" and
// one decimal place (0.5 shows as 50.0%), as wide as the style's slider
// width. Writes `value` back only in a frame in which the slider changed it;
// true then.
bool percent_slider(ui::Ui& ui, float& value, ui::Range range);

} // namespace zevo::ui2_widgets
