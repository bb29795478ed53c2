// Where the property inspector sits over the stage area: docked at its
// right or left edge, or free at a remembered share of the room it can
// travel, and how a drag of its header and the More menu's dock row change
// that. Pure: the window calls it, and tests check the numbers.
#pragma once

#include "zevo-app/ui/geometry.hpp"

#include <optional>
#include <string_view>
#include <utility>

namespace zevo {
struct UiPrefs;
}

namespace zevo::palette {

inline constexpr float inspector_width = 360;
inline constexpr float header_height = 68;
// A free window is never shorter than this, even past the stage's bottom.
inline constexpr float free_min_height = 108;
inline constexpr float dock_margin = 12;

struct InspectorPlace {
    ui::Vec2 pos;
    float height = 0;
    bool operator==(const InspectorPlace&) const = default;
};

// The window's top-left corner and height over the stage area `stage`.
InspectorPlace inspector_place(const ui::Rect& stage, const UiPrefs& prefs);

// The free position after the header at `window_pos` moved by `delta`:
// fractions of the travel across and down, each within 0..1.
std::pair<float, float> dragged_position(const ui::Rect& stage, ui::Vec2 window_pos, ui::Vec2 delta);

// The More menu's dock row: docked left goes right, docked right goes left,
// a free window docks right.
void dock_cycle(UiPrefs& prefs);

// The dock row's icon and label for the placement in force.
struct DockRow {
    std::string_view icon;
    std::string_view label;
};
DockRow dock_row(const UiPrefs& prefs);

} // namespace zevo::palette
