/*
 * Parses environment strings with stateless functions and caches each result in a function-local
 * static, so changing a variable after the first call has no effect.
 */
#include "zevo-app/ui/switches.hpp"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace zevo::ui {

bool switch_is_on(const char* value) {
    return value != nullptr && std::strcmp(value, "1") == 0;
}

UiScale parse_ui_scale(const char* value) {
    if (value == nullptr)
        return {};
    const char* end = value + std::strlen(value);
    float scale = 0.0f;
    const auto [ptr, error] = std::from_chars(value, end, scale);
    // The number must end the string: "1.5x" and an empty value both give the invalid default.
    if (error != std::errc() || ptr != end)
        return {};
    // Out of range, 7 still comes back in `scale`, so check `valid` first.
    return {scale > 0.2f && scale < 5.0f, scale};
}

bool debug_hit_enabled() {
    static const bool on = switch_is_on(std::getenv("ZEVO_DEBUG_HIT"));
    return on;
}

bool icon_grid_enabled() {
    static const bool on = switch_is_on(std::getenv("ZEVO_ICON_GRID"));
    return on;
}

UiScale ui_scale() {
    static const UiScale scale = parse_ui_scale(std::getenv("ZEVO_UI_SCALE"));
    return scale;
}

} // namespace zevo::ui
