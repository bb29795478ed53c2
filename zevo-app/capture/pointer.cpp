/*
 * Asks the X server for the pointer's root position, then walks the monitor list for the rectangle
 * holding it. The connection opens on the first successful attempt and is reused by later calls.
 */
#include "zevo-app/capture/pointer.hpp"

#include <X11/Xlib.h>

namespace zevo::capture {

namespace x11 = platform::x11;

std::optional<PointerMonitor> PointerLocator::locate() {
    if (!display_) {
        // Without a display, ask again only now and then: opening costs a
        // connection attempt.
        if (failed_opens_++ % 150 != 0)
            return std::nullopt;
        display_ = x11::open_display();
        if (!display_)
            return std::nullopt;
    }
    Display* display = display_.get();
    Window root_return = 0, child = 0;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned int mask = 0;
    if (!XQueryPointer(display, DefaultRootWindow(display), &root_return, &child, &rx, &ry, &wx, &wy, &mask))
        return std::nullopt;
    if (x11::take_error() != 0)
        return std::nullopt;
    for (const x11::Monitor& monitor : x11::monitors(display)) {
        const std::int64_t x = monitor.x, y = monitor.y, w = monitor.width, h = monitor.height;
        // Right and bottom edges are exclusive: with two 1920-wide monitors at x 0 and 1920, rx
        // 1920 matches just the second.
        if (rx >= x && rx < x + w && ry >= y && ry < y + h) {
            PointerMonitor out;
            out.cursor_x = rx;
            out.cursor_y = ry;
            out.left = x;
            out.top = y;
            out.right = x + w;
            out.bottom = y + h;
            out.primary = monitor.primary;
            out.device = monitor.device;
            return out;
        }
    }
    return std::nullopt;
}

} // namespace zevo::capture
