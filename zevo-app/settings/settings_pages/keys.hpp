// The Shortcuts page: the global keys of the scenes and the live controls,
// each captured by its own row, the fixed in-window keys, a warning for
// every chord two actions share and for every chord another program holds,
// "Reset all to defaults", and the Stream Deck rows. An edit only sets the
// page's changed flag; the page's end saves once and registers the keys
// again. Nothing here pushes an undo step.
#pragma once

#include "zevo-app/app/app.hpp"
#include "zevo-core/config/hotkey.hpp"
#include "zevo-core/config/hotkeys.hpp"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zevo {
struct AppConfig;
}
namespace zevo::ui {
class Ui;
}

namespace zevo::settings_pages {

// ---- Row model (pure) --------------------------------------------------------

// One live-control row: its label and detail (English, translated where
// shown), what it captures and which key of the settings it edits.
struct LiveKeyRow {
    std::string_view label;
    std::string_view detail;
    RebindKind kind;
    Hotkey Hotkeys::*key;
};

// Freeze, Blank, Mute, Countdown and Name card, in that order.
const std::array<LiveKeyRow, 5>& live_key_rows();

// The chords that ship, in the rows' order.
std::array<Hotkey, 5> shipped_live_keys();

// One fixed row of the in-window keys.
struct WindowKeyRow {
    std::string_view label;
    std::string_view detail; // empty: none
    std::vector<std::string> caps;
};
const std::vector<WindowKeyRow>& window_key_rows();

// "Also Ctrl+Alt+{}" for scene `index` while its positional key is in the
// binding list (the first nine scenes, positional keys on, and no earlier
// binding already Ctrl+Alt with that digit); none otherwise. Translated.
std::optional<std::string> scene_row_detail(const AppConfig& config, std::size_t index);

// Whether the scene's "Remove this scene's own key" is offered.
bool scene_key_removable(const AppConfig& config, std::size_t index);

// "{} and {} both use {}" for every pair of actions that share a chord,
// in the settings' conflict order; untranslated.
std::vector<std::string> conflict_texts(const AppConfig& config);

// The five live-control keys as shipped, positional keys on and no scene
// with a key of its own.
void reset_all_keys(AppConfig& config);

// Whether a capture of `target` runs now.
bool captures(const std::optional<RebindTarget>& running, const RebindTarget& target);

// The name the "Set shortcut" window gives the target: the live control's
// translated label, the scene's name, or "" for a scene no longer there.
std::string target_label(const AppConfig& config, const RebindTarget& target);

// ---- Drawing -------------------------------------------------------------------

// The seven rows of keys that work in the program's windows; changes nothing.
void window_keys_page(ui::Ui& ui);

// The five live-control rows over `defaults` (in the rows' order); an edit
// sets `changed`.
void live_keys_page(App& app, ui::Ui& ui, const std::array<Hotkey, 5>& defaults, bool& changed);

// The positional keys' row with its switch, then one row per scene.
void scene_keys_page(App& app, bool& changed, ui::Ui& ui);

// The warning banners: one per shared chord, then one per chord the hotkey
// thread could not register, each followed by 12 points.
void hotkey_banners(App& app, ui::Ui& ui);

// 4 points, then "Reset all to defaults"; a click sets `changed`.
void reset_all_button(App& app, ui::Ui& ui, bool& changed);

// What the page's end does with its flag: once saved and registered again.
void finish_keys_page(App& app, bool changed);

// Plugin, Icon pack and Ready-made profile: bundles beside the program go
// to the desktop, the profile page opens in the browser.
void stream_deck_page(App& app, ui::Ui& ui);

} // namespace zevo::settings_pages
