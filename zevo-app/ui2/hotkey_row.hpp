// The shortcut row: an action's name and an optional description at the
// left, the keys that trigger it in the middle (fixed chips, or the capture
// button that takes a new combination) and an optional control at the right
// end (a Reset icon or a switch). The row only draws and reports clicks; its
// page arms and ends the capture and changes the settings.
#pragma once

#include "zevo-core/config/hotkey.hpp"

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zevo::ui {
class Ui;
}

namespace zevo::ui2_widgets {

namespace hotkey_row {

// The capture button over `keys`; armed while this row's action is the one
// being captured.
struct Capture {
    std::vector<std::string> keys{};
    bool armed = false;
};

// Keys that cannot be changed here, faded while `dimmed`.
struct Fixed {
    std::vector<std::string> keys{};
    bool dimmed = false;
};

struct None {};

// The "reload" icon with its (translated) tooltip.
struct Reset {
    bool enabled = false;
    std::string tooltip{};
};

// A switch drawn over a copy of `on`: the caller flips its own value when
// the row reports the trailing control as activated.
struct Switch {
    bool on = false;
};

} // namespace hotkey_row

using HotkeyRowKeys = std::variant<hotkey_row::Capture, hotkey_row::Fixed>;
using HotkeyRowTrailing = std::variant<hotkey_row::None, hotkey_row::Reset, hotkey_row::Switch>;

struct HotkeyRowResult {
    // A click on the capture button (a fixed key area never reports one).
    bool key_clicked = false;
    // A click on an enabled Reset icon, or the switch changed.
    bool trailing = false;
};

// One row across the available width: a hairline across the card above
// every row but a card's first, then max(text height + 16, 52) points with
// the label and description (already translated) wrapping at the width
// less 272.
HotkeyRowResult hotkey_capture(ui::Ui& ui, std::string_view label, std::string_view description,
                               HotkeyRowKeys keys, HotkeyRowTrailing trailing);

// The chips of a combination: its label cut at every "+" (Ctrl+Alt+F gives
// "Ctrl", "Alt", "F"; Ctrl+Alt+F1 gives "Ctrl", "Alt", "VK_70").
std::vector<std::string> key_names(const Hotkey& hotkey);

// Reset offers itself while the combination differs from its default in
// the key or in any modifier.
bool reset_enabled(const Hotkey& current, const Hotkey& default_key);

} // namespace zevo::ui2_widgets
