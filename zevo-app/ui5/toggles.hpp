// The kit's two on/off widgets: the switch (a track with a sliding knob,
// optionally with a label at its left) and the small 20-point check box
// whose label only names it for accessibility.
#pragma once

#include "zevo-app/ui/interaction.hpp"

#include <string_view>

namespace zevo::ui {
class Ui;
}

namespace zevo::ui5 {

// 40 x 32 without a label; with one, the whole available width (at least
// 40) x 36, the label at the left and the 40 x 24 track at the right. A
// click flips `value` and marks the response changed in the same frame;
// the knob slides over 0.16 s (at once when the desktop asks for reduced
// motion) while its colour follows the new state at once.
ui::Response toggle(ui::Ui& ui, bool& value, std::string_view label);
// The 40 x 32 switch without a drawn label, named `name` for accessibility:
// the switch of a row that draws its label itself.
ui::Response named_toggle(ui::Ui& ui, bool& value, std::string_view name);

// A 20 x 20 box inside a 32 x 32 hit area; a click on either flips `value`
// once. `label` is not drawn: callers put their own text beside the box.
ui::Response check_box(ui::Ui& ui, bool& value, std::string_view label);

} // namespace zevo::ui5
