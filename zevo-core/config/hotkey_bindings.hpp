// Turns the global hotkeys and the scenes' own chords into the bindings the
// hotkey thread registers, finds chords that two bindings share, and names a
// scene's key. Everything is derived from the settings on demand.
#pragma once

#include "zevo-core/config/hotkey.hpp"
#include "zevo-core/config/hotkeys.hpp"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zevo {

struct HotkeyConflict {
    HotkeyAction first;  // the binding that comes first in the list
    HotkeyAction second; // the later one
    Hotkey hotkey;       // the shared chord

    bool operator==(const HotkeyConflict&) const = default;
};

namespace config {

// Registration identifiers: 1..5 the fixed actions, 100 + j the positional
// key of scene j, 200 + i scene i's own chord.
inline constexpr std::uint32_t kPositionalHotkeyBase = 100;
inline constexpr std::uint32_t kSceneHotkeyBase = 200;

// `scene_hotkeys` holds each scene's own chord, in scene order.
std::vector<HotkeyBinding> hotkey_bindings(const Hotkeys& hotkeys,
                                           std::span<const std::optional<Hotkey>> scene_hotkeys);
std::vector<HotkeyConflict> hotkey_conflicts(const Hotkeys& hotkeys,
                                             std::span<const std::optional<Hotkey>> scene_hotkeys);
std::optional<std::string> scene_hotkey_label(const Hotkeys& hotkeys,
                                              std::span<const std::optional<Hotkey>> scene_hotkeys,
                                              std::size_t scene);

} // namespace config
} // namespace zevo
