// The transient message over the canvas: the newest toast, centred on the
// canvas area by the width it came out at last time, its top 72 points
// above the canvas's bottom; it takes no pointer and goes after 4.5 s.
#pragma once

#include "zevo-app/ui/id.hpp"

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

// Step 15: clears a toast older than 4.5 s, else draws it and asks for the
// next frame within 200 ms (at once when it came out at another width
// than it was centred for).
void show_toast(App& app, ui::Ctx& ctx);

} // namespace zevo::window
