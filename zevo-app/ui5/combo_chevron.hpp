// The arrow every combo box of the program draws at its right end: the
// icon set's chevron instead of the layer's plain one.
#pragma once

#include "zevo-app/ui/combo.hpp"

namespace zevo::ui5 {

// "chevup" while the list is open, whichever side of the button it opened
// on, else "chevdown": 16 points square on the slot's centre, in the
// look's text colour. Hand it to the layer's combo as its arrow.
void combo_chevron(ui::Ui& ui, const ui::Rect& slot, const ui::WidgetLook& look, bool open, bool above);

// A combo setup with that arrow.
ui::ComboSetup chevron_combo(ui::ComboSetup setup = {});

} // namespace zevo::ui5
