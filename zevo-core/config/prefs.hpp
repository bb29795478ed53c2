// The remembered state of the interface: look, mode, hints already shown,
// the property inspector's sections and position, and the open windows.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace zevo {

struct UiPrefs {
    std::string theme; // "light", "system", anything else dark
    std::string mode;  // "expert", anything else Starter; the switch writes "expert" or "starter"
    bool strip_compact = false;
    bool coach_first_run_done = false;
    bool coach_after_add_done = false;
    std::map<std::string, bool> inspector_open; // keyed by section identifier
    bool inspector_left = false;
    bool inspector_min = false;
    std::optional<std::pair<float, float>> inspector_pos; // absent until the inspector is moved
    bool suggested = false;
    bool tour_done = false;
    bool preview_open = false;

    bool operator==(const UiPrefs&) const = default;
};

// The look a `theme` text selects; the values are the theme module's modes.
enum class UiTheme { Dark = 0, Light = 1, System = 2 };
enum class UiMode { Starter, Expert };

namespace config {
// Exact, case-sensitive matches: "Light" is the dark theme.
UiTheme ui_theme(std::string_view theme);
UiMode ui_mode(std::string_view mode);
// The text the mode switch stores.
std::string_view ui_mode_text(UiMode mode);
} // namespace config

} // namespace zevo
