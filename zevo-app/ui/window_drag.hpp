// Moving a window that has no system title bar.
#pragma once

#include <string_view>

namespace zevo::ui {

class Ui;

// Lays an invisible, drag-sensing item over the whole of the Ui's room and
// asks the window to start a system move when a drag starts on it. Items
// laid over it later keep their presses, so it goes first; `name` tells
// apart the handles of one window.
void drag_window(Ui& ui, std::string_view name);

} // namespace zevo::ui
