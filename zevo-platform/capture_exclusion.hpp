// Keeps one of the program's own windows out of screen captures and screen
// shares, so that a presenter who shares the screen never shares the
// windows meant only for them. The window is named by the handle the window
// host made for it, never looked up by its title, so that no other
// program's window of the same name is ever touched.
#pragma once

#include <cstdint>

namespace zevo::platform {

// The native handle of a window the program made (an X11 window id); 0
// stands for no window.
using NativeWindowHandle = std::uint64_t;

// True once the window is kept out of captures. X11 has no such thing: a
// compositor or a capture program sees every window, so this stand-in does
// nothing and answers true for every window the program made; false for
// none (0).
bool exclude_from_capture(NativeWindowHandle window);

} // namespace zevo::platform
