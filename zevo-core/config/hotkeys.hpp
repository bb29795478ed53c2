// The global hotkeys of the settings: five chords that work while another
// program is in front, and the switch for Ctrl+Alt+1..9 scene switching.
#pragma once

#include "zevo-core/config/hotkey.hpp"

namespace zevo {

struct Hotkeys {
    // Ctrl+Alt with F, B, M, C and L.
    Hotkey freeze{true, true, false, 70};
    Hotkey blank{true, true, false, 66};
    Hotkey mute{true, true, false, 77};
    Hotkey countdown{true, true, false, 67};
    Hotkey lower_third{true, true, false, 76};
    bool positional_profiles = true;

    bool operator==(const Hotkeys&) const = default;
};

} // namespace zevo
