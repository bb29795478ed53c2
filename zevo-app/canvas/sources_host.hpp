// The sources panel placed into a region of a window's frame.
#pragma once

#include "zevo-app/app/app.hpp"

namespace zevo {
struct UiRegion;
}

namespace zevo::canvas {

// Draws the sources panel into the region, publishing and saving the scene
// when it changed the settings; the display and window lists are refreshed
// first when more than 2 s have passed since the last refresh.
void show_sources_panel(App& app, const UiRegion& region, App::Clock::time_point now = App::Clock::now());

} // namespace zevo::canvas
