// The style every widget of the program follows: the looks of the widget
// states, outlines, roundings, shadows, spacing, scroll bars, text styles and
// the animation time, all in points. Made from a theme table.
#pragma once

#include "zevo-app/ui/shape.hpp"
#include "zevo-app/ui/theme.hpp"

#include <array>
#include <string_view>

namespace zevo::ui {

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

enum class FontFamily { Proportional, Monospace, InterMedium, InterSemibold, InterBold };

struct TextStyle {
    std::string_view name;
    FontFamily family;
    float size;
};

struct Style {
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

    Vec2 item_spacing() const { return {item_spacing_x, item_spacing_y}; }
    // The weak text colour: the text colour faded half-way toward the fill
    // of non-interactive widgets.
    Color32 weak_text() const;
};

} // namespace zevo::ui

namespace zevo::theme {

// The style for a table; `reduced_motion` sets the animation time to 0.
ui::Style style_for(const Theme& table, bool reduced_motion);

// The stage editor's forced-dark copy of a style (the dark table's values
// whatever the current look; everything else kept).
ui::Style copy_style(const ui::Style& current);

} // namespace zevo::theme
