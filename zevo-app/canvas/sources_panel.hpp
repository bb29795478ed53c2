// The Sources panel: the source library and the pickers fed by the
// application's display, window and camera lists.
#pragma once

namespace zevo {
class App;
}

namespace zevo::ui {
class Ui;
}

namespace zevo::sources_panel {

// Draws the panel into `ui`; true when it changed the settings.
bool show(App& app, ui::Ui& ui);

} // namespace zevo::sources_panel
