// The main window's per-frame pass: everything the interface does in one
// frame, in one fixed order. It keeps the loop ticking, guards the close
// button, applies the theme, runs the App's queued work, lays out the
// panels and draws whatever is open; every step is one function here, and
// the App's own steps take plain values.
#pragma once

namespace zevo {
class App;
}
namespace zevo::ui {
class Ctx;
}

namespace zevo::window {

// The one entry: one frame of the main window.
void update(App& app, ui::Ctx& ctx);

} // namespace zevo::window
