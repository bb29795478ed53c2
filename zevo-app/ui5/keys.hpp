// The widgets that show keyboard shortcuts: the capture button of a
// shortcut row, a row of light key chips for a stored combination, the one
// dark key cap of hover tips, and the light chip the first two share. They
// draw and report interaction; the shortcut row decides when capture is
// armed, listens for the keys and stores the binding.
#pragma once

#include "zevo-app/ui/interaction.hpp"

#include <span>
#include <string>
#include <string_view>

namespace zevo::ui {
class Ui;
}

namespace zevo::ui5 {

// The width of a light chip for `text`: its width in "inter-semibold" 12
// plus 10, at least 20.
float key_chip_width(std::string_view text);

// One light chip, 20 high, its left edge at `x` and its middle at
// `centre_y`, without taking layout room; its width.
float paint_key_chip(ui::Ui& ui, float x, float centre_y, std::string_view text);

// The chips of `keys` in one 20-high row, 4 points apart (0 wide for none);
// it only senses hovering.
ui::Response key_combo(ui::Ui& ui, std::span<const std::string> keys);

// The width of a dark cap for `text`: its width in "mono-semibold" 12
// plus 10, at least 20.
float key_cap_width(std::string_view text);

// One dark cap with white "mono-semibold" 12 text, dark in both looks.
ui::Response key_cap(ui::Ui& ui, std::string_view text);

// A `width` x 36 button: "Press a key…" in the accent look while armed,
// otherwise the chips of `keys`, or "set…" when none is bound. It reads to
// accessibility as the text it shows (keys joined with "+").
ui::Response key_capture(ui::Ui& ui, std::span<const std::string> keys, bool armed, float width);

} // namespace zevo::ui5
