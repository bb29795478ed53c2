// The windows the main window's pass shows, each through its own host:
// the output pop-outs, every window over the main window in the order they
// stack, and the Tools, Parameters, Canvas and Interact pop-outs.
//
// Over the main window, topmost first: the confirmation, "Set shortcut",
// the update prompt, the tour, support, New scene, Remote Control, the
// settings, Scene sets, Rename, streaming, Load from template and Choose
// what fills, then the element palette. Several open from inside the
// settings (support, the tour, "Set shortcut", a confirmation), so the
// pass draws them later than the settings: areas of one layer stack in
// the order a frame draws them. One Escape press goes to the topmost
// window that offers to take it (the toolkit chooses from the last frame).
#pragma once

namespace zevo {
class App;
}
namespace zevo::ui {
class Ctx;
}

namespace zevo::window {

// The Switcher with its monitor, then the Preview.
void output_windows(App& app, ui::Ctx& ctx);

// Every window over the main window but the confirmation (which the pass
// draws after them, on top), bottom first; before them, the automatic New
// scene and the guide opener's message to the status line, which happens
// on every pass, the settings open or not.
void stacked_windows(App& app, ui::Ctx& ctx);

// Tools, Parameters and Canvas.
void tool_windows(App& app, ui::Ctx& ctx);
// The web page's Interact window.
void interact_window(App& app, ui::Ctx& ctx);

} // namespace zevo::window
