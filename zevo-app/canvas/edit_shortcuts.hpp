// The editor's keyboard shortcuts for one window's frame.
#pragma once

namespace zevo {
class App;
}

namespace zevo::ui {
class Ctx;
}

namespace zevo::canvas {

// Undo and redo everywhere, and the element clipboard's keys (copy, cut,
// paste) while no text field has the keys or the canvas has them. A chord
// that matches is taken from the widgets drawn after it.
void handle_edit_shortcuts(App& app, ui::Ctx& ctx);

} // namespace zevo::canvas
