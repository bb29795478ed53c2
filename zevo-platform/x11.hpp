// What the program asks of the X server in more than one place: a connection
// of its own, X protocol errors kept from ending the process, the monitor
// list and the windows' names and properties. Xlib's headers stay in the
// .cpp file; window and atom ids are Xlib's own integers.
#pragma once

#include <memory>
#include <string>
#include <vector>

struct _XDisplay; // Xlib's Display, kept out of this header

namespace zevo::platform::x11 {

using WindowId = unsigned long; // Xlib's Window
using AtomId = unsigned long;   // Xlib's Atom

struct DisplayCloser {
    void operator()(_XDisplay* display) const;
};
using DisplayPtr = std::unique_ptr<_XDisplay, DisplayCloser>;

// A connection of its own to the default display, with the quiet handler
// installed; null when there is no display.
DisplayPtr open_display();

// Installs the quiet handler once for the whole process: X errors are noted
// per thread instead, so that a capture worker can turn them into its error
// text.
void install_error_handler();

// The code of the last X error seen on this thread since the previous call, 0 for none.
int take_error();

// A short text for an X error code ("BadMatch (invalid parameter attributes)").
std::string error_text(_XDisplay* display, int code);

// One monitor of the display's default screen, in desktop pixels.
struct Monitor {
    std::string device; // the output's name; "screen" for a server without monitor information
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool primary = false;
};

// The monitors in the order the server lists them. X servers often name no
// primary output; the first monitor then serves as the primary, as it does
// for the server itself. A server without monitor information still has its
// one screen.
std::vector<Monitor> monitors(_XDisplay* display);

// A property of 32-bit items (windows, atoms, cardinals) of that type; empty
// when the window has no such property.
std::vector<unsigned long> long_property(_XDisplay* display, WindowId window, AtomId property, AtomId type);

// The window's title: its UTF-8 _NET_WM_NAME, else its WM_NAME, else empty.
std::string window_title(_XDisplay* display, WindowId window);

// The window's children, bottom to top; empty when the server has none to give.
std::vector<WindowId> child_windows(_XDisplay* display, WindowId window);

// Whether the window is minimised: its WM_STATE says iconic, or it is not
// mapped at all.
bool is_minimised(_XDisplay* display, WindowId window);

// Brings the window to the front: a minimised one is mapped and raised
// first, then the window manager is asked to make it the active window.
// True when the manager says it honours that request (_NET_ACTIVE_WINDOW in
// its _NET_SUPPORTED) and the request went out.
bool activate_window(_XDisplay* display, WindowId window);

} // namespace zevo::platform::x11
