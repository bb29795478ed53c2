#include "zevo-app/capture/pointer.hpp"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <vector>

namespace zevo::screen {
namespace {

struct Monitor {
    std::int64_t x = 0, y = 0, w = 0, h = 0;
    bool primary = false;
    std::string device;
};

std::vector<Monitor> monitors_of(Display* display) {
    std::vector<Monitor> out;
    const Window root = DefaultRootWindow(display);
    int event_base = 0, error_base = 0;
    if (XRRQueryExtension(display, &event_base, &error_base)) {
        int count = 0;
        XRRMonitorInfo* list = XRRGetMonitors(display, root, True, &count);
        for (int i = 0; i < count; ++i) {
            Monitor m{list[i].x, list[i].y, list[i].width, list[i].height, list[i].primary != 0, {}};
            if (char* name = XGetAtomName(display, list[i].name)) {
                m.device = name;
                XFree(name);
            }
            out.push_back(std::move(m));
        }
        if (list)
            XRRFreeMonitors(list);
        // As in the display list: without a flagged primary the first monitor is it.
        bool any_primary = false;
        for (const Monitor& m : out)
            any_primary = any_primary || m.primary;
        if (!out.empty() && !any_primary)
            out.front().primary = true;
    }
    if (out.empty()) {
        const int screen = DefaultScreen(display);
        out.push_back(
            Monitor{0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen), true, "screen"});
    }
    return out;
}

} // namespace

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
    for (const Monitor& m : monitors_of(display)) {
        if (rx >= m.x && rx < m.x + m.w && ry >= m.y && ry < m.y + m.h) {
            PointerMonitor out;
            out.cursor_x = rx;
            out.cursor_y = ry;
            out.left = m.x;
            out.top = m.y;
            out.right = m.x + m.w;
            out.bottom = m.y + m.h;
            out.primary = m.primary;
            out.device = m.device;
            return out;
        }
    }
    return std::nullopt;
}

} // namespace zevo::screen
