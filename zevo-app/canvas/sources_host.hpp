// The sources panel placed into a part of a window's frame.
#pragma once

#include "zevo-app/app/app.hpp"

namespace zevo::ui {
class Ui;
}

namespace zevo::canvas {

// Draws the guide's link and the sources panel into `ui` inside a group
// frame, after the App's display and window lists are brought up to date
// (App::refresh_source_lists, at `now` or on the App's clock). A frame in
// which the panel changed the settings publishes the scene once, which
// saves them; no undo step is made.
void show_sources_panel(App& app, ui::Ui& ui);
void show_sources_panel(App& app, ui::Ui& ui, App::Clock::time_point now);

} // namespace zevo::canvas
