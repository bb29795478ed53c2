// The program's main window and the App's pass on its frames, shared by the
// program and by zevo-ui-shot, which runs the real program in-process.
#pragma once

#include "zevo-app/ui/host.hpp"

namespace zevo {
class App;
}

namespace zevo::ui {
class Ctx;
}

namespace zevo::app {

inline constexpr const char* app_name = "Zevo Studio";

// Title, size, minimum size, no system frame, the icon.
ui::MainWindowSetup main_window_setup();

// One frame of the main window: the window's per-frame pass.
void app_frame(App& app, ui::Ctx& ctx);

} // namespace zevo::app
