// The settings switch row: a label (with an optional help line under it)
// at the left and a switch at the right, in the card row look wherever it
// is drawn; and the chooser that picks the on/off control that suits the
// panel being drawn.
#pragma once

#include "zevo-app/ui/interaction.hpp"

#include <string_view>

namespace zevo::ui {
class Ui;
}

namespace zevo::ui2_widgets {

// A card row: the separator step first, then the label column (the
// available width minus 56) and, 16 points after it, the 40-point value
// column holding the switch, both centred on the row's height (at least
// 36). `help` empty for none. The switch's response.
ui::Response toggle_row(ui::Ui& ui, std::string_view label, std::string_view help, bool& value);

} // namespace zevo::ui2_widgets

namespace zevo::ui5 {

// In a compact panel a labelled value gets the switch row; a compact panel
// or the floating inspector otherwise gets the bare switch; any other panel
// the layer's check box.
ui::Response toggle_or_row(ui::Ui& ui, bool& value, std::string_view label);

} // namespace zevo::ui5
