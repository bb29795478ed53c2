// The program's two looks, dark and light: 36 colour roles each, the flag
// that says which one is installed, and the style values every widget of the
// program follows (outlines, roundings, shadows, spacing, text styles,
// animation time). Independent of the UI toolkit; theme_imgui.hpp puts a
// style into the toolkit.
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

// One widget state's look.
struct WidgetLook {
    Color32 fill;
    float outline_width = 1.0f;
    Color32 outline;
    float text_width = 1.0f;
    Color32 text;
    float rounding = 8.0f;
    float expansion = 0.0f;
};

struct Shadow {
    float offset_x = 0, offset_y = 0, blur = 0, spread = 0;
    StraightColor color;
};

enum class FontFamily { Proportional, Monospace, InterMedium, InterSemibold, InterBold };

struct TextStyle {
    std::string_view name;
    FontFamily family;
    float size;
};

// Everything the style installs, in points.
struct StyleValues {
    bool dark = true;
    WidgetLook noninteractive, inactive, hovered, active, open;
    Color32 selection_fill;
    float selection_outline_width = 1.5f;
    Color32 selection_outline;
    float cursor_width = 2.0f;
    Color32 cursor;
    Color32 hyperlink, faint_bg, extreme_bg, code_bg, warning_text, error_text;
    Color32 window_fill, window_outline, panel_fill;
    float window_outline_width = 1.0f;
    float window_rounding = 14.0f, menu_rounding = 12.0f;
    Shadow window_shadow, popup_shadow;
    float resize_corner = 10.0f;
    bool topmost_highlight = false, button_frame = true, collapsing_header_frame = false, indent_line = false;
    bool striped = false, slider_trailing_fill = true;
    float item_spacing_x = 8, item_spacing_y = 8, button_padding_x = 14, button_padding_y = 7;
    float interact_x = 40, interact_y = 34, indent = 20, window_margin = 20, menu_margin = 6;
    float slider_width = 190, slider_rail_height = 6, combo_width = 220, combo_height = 320,
          text_edit_width = 240;
    float icon_width = 20, icon_width_inner = 12, icon_spacing = 8, tooltip_width = 280;
    // Floating scroll bars with a plain background.
    float bar_width = 8, handle_min_length = 24, bar_inner_margin = 4, bar_outer_margin = 2;
    float floating_width = 2, floating_allocated_width = 0;
    float dormant_background_opacity = 0, active_background_opacity = 0.4f,
          interact_background_opacity = 0.7f;
    float dormant_handle_opacity = 0, active_handle_opacity = 0.6f, interact_handle_opacity = 1.0f;
    float tooltip_delay = 0.35f;
    bool labels_selectable = false;
    float animation_time = 0.16f;
    std::array<TextStyle, 7> text_styles{};
};

// The style for a table; `reduced_motion` sets the animation time to 0.
StyleValues style_for(const Theme& table, bool reduced_motion);

// The stage editor's forced-dark copy of a style (the dark table's values
// whatever the current look; everything else kept).
StyleValues copy_style(const StyleValues& current);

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
