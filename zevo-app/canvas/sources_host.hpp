// The sources panel placed into a part of a window's frame.
#pragma once

#include "zevo-app/app/app.hpp"

namespace zevo::ui {
class Ui;
}

namespace zevo::canvas {

// Draws the sources panel into `ui`, publishing the scene (which saves it)
// when it changed the settings; the display and window lists are refreshed
// first when more than 2 s have passed since the last refresh.
void show_sources_panel(App& app, ui::Ui& ui, App::Clock::time_point now = App::Clock::now());

} // namespace zevo::canvas
