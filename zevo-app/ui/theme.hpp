// The program's two looks, dark and light: 36 colour roles each, and the
// flag that says which one is installed. The style every widget follows is
// in style.hpp; theme_imgui.hpp installs a look into a UI context.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace zevo::theme {

// Four bytes with the colour already multiplied by alpha.
struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Color32&) const = default;
};

// Straight alpha, as the renderer blends; transparent stays (0, 0, 0, 0).
struct StraightColor {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const StraightColor&) const = default;
};
StraightColor to_straight(Color32 premultiplied);

inline constexpr std::size_t role_count = 36;

struct Theme {
    bool dark = true;
    Color32 track, bg, surface, surface_alt, surface_hover, divider, border, border_strong, text,
        text_secondary, text_muted, text_disabled, accent, accent_text, accent_deep, accent_soft, accent_line,
        on_accent, accent_fill, live, warning_soft, warning_line, focus, danger, danger_soft, danger_line,
        success, success_soft, success_line, warning, info, signal_green, signal_yellow, signal_red, tint,
        shade;

    // The role by its number; transparent past the last role.
    Color32 operator[](std::size_t index) const { return role(index).value_or(Color32{}); }
    // The role by its number (0 to 35) or its field name; nothing otherwise.
    std::optional<Color32> role(std::size_t index) const;
    std::optional<Color32> role(std::string_view name) const;
};

extern const Theme DARK;
extern const Theme LIGHT;

// The names of the 36 roles in number order.
extern const std::array<std::string_view, role_count> ROLE_NAMES;

// 1 while the light look is installed, 0 while the dark one is; starts at 0.
extern std::atomic<std::uint8_t> IS_LIGHT;
inline const Theme& active() {
    return IS_LIGHT.load() != 0 ? LIGHT : DARK;
}

// The mode of a theme preference: "system" 2, "light" 1, anything else 0.
int mode_for(std::string_view preference);

// Mode 0 dark, 1 light, 2 follows the system; `system_light` is what the
// window system reports (nothing: dark).
const Theme& table_for_mode(int mode, std::optional<bool> system_light);

// The window's clear colour as normalised floats: grey 12 at alpha 180,
// premultiplied.
std::array<float, 4> clear_color();

// Whether animations inside windows should be left out: true exactly when
// the desktop says its animations are off (GSettings enable-animations); no
// answer from the desktop is "no". The answer is at most a second old.
bool reduce_motion();

// Whether the desktop prefers the light look (GSettings color-scheme
// "prefer-light"); nothing when the desktop gives no answer. It is what
// table_for_mode's `system_light` takes. The answer is at most a second old.
std::optional<bool> system_prefers_light();

} // namespace zevo::theme
