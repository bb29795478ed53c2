// The stage's own tools in two places: the small dark bar that floats in
// the top right corner of the docked canvas while the pointer is over it
// (Undo and Redo, and in Expert mode the grid and outline switches, the
// layout-guide button and floating the canvas into a window of its own),
// and the canvas menu of a right-click on the empty stage (the same tools
// as rows, the element palette's opener and, in Starter mode, a word that
// Expert mode has more). Also the 34-point button of the bar and the
// 32-point button of the property inspector's title row.
#pragma once

#include "zevo-app/ui/color.hpp"
#include "zevo-app/ui/geometry.hpp"
#include "zevo-app/ui/interaction.hpp"

#include <chrono>
#include <optional>
#include <string_view>

namespace zevo {
class App;
}
namespace zevo::theme {
struct Theme;
}
namespace zevo::ui {
class Ctx;
class Ui;
} // namespace zevo::ui

namespace zevo::canvas {

// The bar is dark in both themes: its hover fill and the colour of its
// icons and text.
inline constexpr ui::Color32 toolbar_hover_fill{31, 31, 31, 31};
inline constexpr ui::Color32 toolbar_ink{213, 216, 224, 255};

// The bar's width with its frame: 78 in Starter mode (Undo and Redo), 307
// in Expert mode (five buttons, the guide button, three separators).
float toolbar_width(bool expert);

// Where the bar's top-left corner goes over the central area `canvas`: its
// right edge 12 points inside the area's (384 while the property inspector
// is open docked at that edge), its top 12 below the area's, or 8 below a
// preview notice whose bottom lies below the area's top.
ui::Vec2 toolbar_position(const ui::Rect& canvas, bool expert, bool inspector_docked_right,
                          const std::optional<ui::Rect>& notice);

// The bar's visibility: `active` (the pointer over the central area, or a
// control of the bar holding the focus) notes `now` in `active_at`; the bar
// shows until 400 whole milliseconds have passed since the last such
// instant.
bool toolbar_lingers(std::optional<std::chrono::steady_clock::time_point>& active_at,
                     std::chrono::steady_clock::time_point now, bool active);

// Once a frame, after the central area is laid out: the bar in its own
// foreground area "canvas-toolbar" while it lingers, never while the canvas
// floats or `covered` (one of the program's windows is open over the main
// window). `notice` is where the preview notice lies this frame.
void show_toolbar(App& app, ui::Ctx& ctx, bool covered, const std::optional<ui::Rect>& notice);

// The bar's row; the Expert part drawn faded by `reveal` (0 to 1). True
// while one of its controls has the keyboard focus.
bool toolbar(App& app, ui::Ui& ui, bool expert, float reveal);

struct ToolButton {
    ui::Response response;
    bool clicked = false;
};

// The 34 x 34 button of the bar: the label as its tip's title and its
// name, the shortcut as the tip's key hint. A disabled one only senses
// hovering: it takes no focus and no click.
ToolButton tool_button(ui::Ui& ui, std::string_view icon, std::string_view label,
                       std::optional<std::string_view> shortcut, bool selected, bool enabled);

// The canvas menu's rows; a chosen row does its work and closes the menu.
void tools_menu(App& app, ui::Ui& ui);

// A 32 x 32 button of a title row, laid right to left: its right edge at
// `right`, centred on `row`, after which `right` moves 36 points left. Its
// id comes from "insp-btn" and `tip`, so the buttons of one row need
// different tips. Colours from `theme`.
ui::Response inspector_button(ui::Ui& ui, const ui::Rect& row, const theme::Theme& theme, float& right,
                              std::string_view icon, std::string_view tip, bool selected);

} // namespace zevo::canvas
