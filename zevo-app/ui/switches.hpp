// The diagnostic switches of the environment, read once on first use.
#pragma once

namespace zevo::ui {

// ZEVO_DEBUG_HIT and ZEVO_ICON_GRID: on exactly when the value is "1".
bool debug_hit_enabled();
bool icon_grid_enabled();

struct UiScale {
    bool valid = false;
    float scale = 0.0f;
};

// ZEVO_UI_SCALE as a decimal number; valid strictly between 0.2 and 5.
UiScale ui_scale();

// What the switches read, for the first-use builders and their tests.
bool switch_is_on(const char* value);
UiScale parse_ui_scale(const char* value);

} // namespace zevo::ui
