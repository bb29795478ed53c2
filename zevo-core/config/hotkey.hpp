// Key chords and what they trigger: the shared chord record of the settings,
// the actions a global hotkey can fire, and one registered binding.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace zevo {

struct Hotkey {
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
    std::uint32_t vk = 0; // Windows virtual-key code, kept as stored

    // "Ctrl+Alt+Shift+F"; keys outside 48..90 as "VK_" and upper-case hex.
    std::string label() const;

    bool operator==(const Hotkey&) const = default;
};

namespace hotkey_action {
struct Freeze {
    bool operator==(const Freeze&) const = default;
};
struct Blank {
    bool operator==(const Blank&) const = default;
};
struct Mute {
    bool operator==(const Mute&) const = default;
};
struct Countdown {
    bool operator==(const Countdown&) const = default;
};
struct LowerThird {
    bool operator==(const LowerThird&) const = default;
};
struct Scene {
    std::uint32_t index = 0; // position in the scene list, from 0
    bool operator==(const Scene&) const = default;
};
} // namespace hotkey_action

using HotkeyAction = std::variant<hotkey_action::Freeze, hotkey_action::Blank, hotkey_action::Mute,
                                  hotkey_action::Countdown, hotkey_action::LowerThird, hotkey_action::Scene>;

// "Freeze", "Blank", "Mute microphone", "Countdown", "Name card",
// "Switch to scene N" (N counted from 1).
std::string label(const HotkeyAction& action);

struct HotkeyBinding {
    std::uint32_t id = 0; // the registration identifier a press is reported by
    HotkeyAction action;
    Hotkey hotkey;

    bool operator==(const HotkeyBinding&) const = default;
};

} // namespace zevo
