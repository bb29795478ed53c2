// Aids for looking into the interface, each switched on from the
// environment and silent otherwise: a log of what lies under the pointer
// (ZEVO_DEBUG_HIT=1), to find out why a click lands on the wrong thing, and
// a window showing every icon of the set at two sizes (ZEVO_ICON_GRID=1).
// The fixed interface scale (ZEVO_UI_SCALE) is the window host's.
#pragma once

#include "zevo-app/ui/area.hpp"
#include "zevo-app/ui/geometry.hpp"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zevo::theme {
struct Theme;
}
namespace zevo::ui {
class Ctx;
class Ui;
} // namespace zevo::ui

namespace zevo::ui_diagnostics {

// Which aids run, as the environment says.
struct Switches {
    bool pointer_log = false;
    bool icon_grid = false;
};
Switches switches();

// Once a frame of the main window, with the environment's switches.
void run(ui::Ctx& ctx);
void run(ui::Ctx& ctx, const Switches& on);

// The log line of the pointer at `pointer`, over the area `under` (none:
// no area), among `areas` (bottom first): "pointer [x y] layer {order} {id}
// areas [{order}@[x y]:[w h], ...]".
std::string pointer_line(ui::Vec2 pointer, const ui::AreaInfo* under, std::span<const ui::AreaInfo> areas);

// The "Icon grid" window's body: every icon of the set in its order, eight
// to a row, scrolling within the window's fixed size.
void icon_grid_body(ui::Ui& ui, const theme::Theme& theme);
void icon_grid_cells(ui::Ui& ui, const theme::Theme& theme);
// One icon: its two samples, then its name.
void icon_cell(ui::Ui& ui, std::string_view name, const theme::Theme& theme);
// The icon at 20 points in the main text colour and at 40 in the light
// accent, side by side from `top_left`.
void icon_samples(ui::Ui& ui, ui::Vec2 top_left, std::string_view name, const theme::Theme& theme);

} // namespace zevo::ui_diagnostics
