// The transient message over the canvas: the newest toast, centred on the
// canvas area by the width it came out at last time, its top 72 points
// above the canvas's bottom, or above a first-use tip that shows there; it
// takes no pointer, stands under every window and goes after 4.5 s.
#pragma once

#include "zevo-app/ui/geometry.hpp"
#include "zevo-app/ui/id.hpp"

#include <optional>

namespace zevo {
class App;
}
namespace zevo::ui {
class Ctx;
}

namespace zevo::window {

// The width the first toast is centred for, before one was drawn.
inline constexpr float toast_first_width = 360;

ui::Id toast_id();
// The toast's width as last drawn, kept in the context's memory.
ui::Id toast_width_id();

// The gap it keeps above a tip, and the height it is placed for before it
// was drawn.
inline constexpr float toast_tip_gap = 8;
inline constexpr float toast_first_height = 42;

ui::Id toast_height_id();

// Step 15: clears a toast older than 4.5 s, else draws it clear of the
// `tip` drawn in this frame and asks for the next frame within 200 ms (at
// once when it came out at another size than it was placed for).
void show_toast(App& app, ui::Ctx& ctx, const std::optional<ui::Rect>& tip = std::nullopt);

} // namespace zevo::window
