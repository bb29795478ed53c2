// The "Set shortcut" window: while a capture of a new global key runs, it
// names the action whose key is being taken and says what to press, with a
// "Cancel" button beside "or press Escape". It is shown for every capture,
// wherever it was started.
#pragma once

#include <string_view>

namespace zevo {
class App;
}
namespace zevo::ui {
class Ctx;
class Ui;
} // namespace zevo::ui

namespace zevo::shortcuts {

// The window's body: `label` in curly quotes, the instruction, and the
// cancel row; a click on "Cancel" sets `cancel`.
void rebind_prompt(ui::Ui& ui, std::string_view label, bool& cancel);

// The "Cancel" button and "or press Escape" in a muted colour that stays
// readable (4.5:1) on the window's fill.
void rebind_cancel_hint(ui::Ui& ui, bool& cancel);

// Every frame while the App captures: the window, 340 points wide, centred
// 40 points above the middle of the screen; "Cancel" ends the capture.
void show_rebind_window(App& app, ui::Ctx& ctx);

} // namespace zevo::shortcuts
