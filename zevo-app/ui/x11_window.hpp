// What the window host asks of the X server beyond the window library:
// which protocols the window manager speaks, its move and resize drags,
// and the pointer on the desktop. Xlib stays in the .cpp file.
#pragma once

#include "zevo-app/ui/window.hpp"

#include <cstdint>
#include <optional>

struct GLFWwindow;

namespace zevo::ui::x11 {

// The X window id of a window of the window library.
std::uint64_t window_id(GLFWwindow* window);

// The root window's _NET_SUPPORTED lists the atom of that name. A bare X
// server has the atom but lists nothing.
bool wm_supports(const char* atom_name);

// Asks the window manager to move the window with the pointer (no edge) or
// to resize it from `edge`, as its own title bar and borders do; false when
// it does not support that.
bool wm_move_resize(GLFWwindow* window, std::optional<Edge> edge);

// The pointer on the desktop, in desktop pixels, and whether the primary
// button is held.
struct DesktopPointer {
    int x = 0;
    int y = 0;
    bool primary_down = false;
};
std::optional<DesktopPointer> desktop_pointer();

} // namespace zevo::ui::x11
