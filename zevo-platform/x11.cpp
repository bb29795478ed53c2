/*
 * Wraps Xlib so that callers get plain vectors, strings and bools, while the lists and names Xlib
 * allocates are freed on the way out. Protocol errors go to one process-wide handler that notes
 * them per thread, and take_error reads and clears the calling thread's note. open_display puts
 * that handler in place before it connects. long_property serves both the minimised test and
 * window activation, which maps a minimised window before asking for focus.
 */
#include "zevo-platform/x11.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <mutex>
#include <utility>

namespace zevo::platform::x11 {
namespace {

// Holds one code, so a second error overwrites the first until take_error resets it.
thread_local int last_error = 0;

// Xlib ignores the return value. What matters is that the handler returns at all: the default one
// prints the error and exits the process.
int on_error(Display*, XErrorEvent* event) {
    last_error = event->error_code;
    return 0;
}

} // namespace

void install_error_handler() {
    // XSetErrorHandler acts on the whole process, so running it once also keeps later connections
    // from displacing a handler set by other code in the meantime.
    static std::once_flag once;
    std::call_once(once, [] { XSetErrorHandler(on_error); });
}

// X requests are buffered and their errors arrive later. To test one request, call this first to
// drop an older code, then XSync, then call it again.
int take_error() {
    return std::exchange(last_error, 0);
}

std::string error_text(_XDisplay* display, int code) {
    char buffer[256] = {};
    XGetErrorText(display, code, buffer, sizeof buffer);
    return buffer;
}

void DisplayCloser::operator()(_XDisplay* display) const {
    XCloseDisplay(display);
}

DisplayPtr open_display() {
    install_error_handler();
    return DisplayPtr(XOpenDisplay(nullptr));
}

std::vector<Monitor> monitors(_XDisplay* display) {
    std::vector<Monitor> out;
    const Window root = DefaultRootWindow(display);
    int event_base = 0, error_base = 0;
    // Without RandR the list stays empty and the whole-screen entry below takes its place.
    if (XRRQueryExtension(display, &event_base, &error_base)) {
        int count = 0;
        XRRMonitorInfo* list = XRRGetMonitors(display, root, True, &count);
        for (int i = 0; i < count; ++i) {
            const XRRMonitorInfo& m = list[i];
            Monitor monitor{{}, m.x, m.y, m.width, m.height, m.primary != 0};
            if (char* name = XGetAtomName(display, m.name)) {
                monitor.device = name;
                XFree(name);
            }
            out.push_back(std::move(monitor));
        }
        if (list)
            XRRFreeMonitors(list);
        if (!out.empty() && std::none_of(out.begin(), out.end(), [](const Monitor& m) { return m.primary; }))
            out.front().primary = true;
    }
    // Also reached when RandR answers with no monitors, so the result is never empty and its first
    // use needs no check.
    if (out.empty()) {
        const int screen = DefaultScreen(display);
        out.push_back(
            Monitor{"screen", 0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen), true});
    }
    return out;
}

std::vector<unsigned long> long_property(_XDisplay* display, WindowId window, AtomId property, AtomId type) {
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> out;
    // The length is counted in 32-bit units, so at most 4096 items are read. If the property has
    // another type, the server reports zero items and the result is empty.
    if (XGetWindowProperty(display, window, property, 0, 4096, False, type, &actual, &format, &count, &after,
                           &data) == Success &&
        data && format == 32) {
        // Xlib returns format 32 items as C longs, which take 8 bytes each on 64-bit Linux.
        // Reading them through a 32-bit type would split every item in two.
        const auto* items = reinterpret_cast<const unsigned long*>(data);
        out.assign(items, items + count);
    }
    if (data)
        XFree(data);
    return out;
}

std::string window_title(_XDisplay* display, WindowId window) {
    const Atom net_name = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    // The same 4096 units are 16384 bytes here, and with format 8 the returned count is in bytes.
    if (XGetWindowProperty(display, window, net_name, 0, 4096, False, utf8, &actual, &format, &count, &after,
                           &data) == Success &&
        data && actual == utf8 && format == 8) {
        title.assign(reinterpret_cast<const char*>(data), count);
    }
    if (data)
        XFree(data);
    // Taken for an empty UTF-8 title as well as a missing one.
    if (title.empty()) {
        char* name = nullptr;
        if (XFetchName(display, window, &name) && name) {
            title = name;
            XFree(name);
        }
    }
    return title;
}

std::vector<WindowId> child_windows(_XDisplay* display, WindowId window) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    std::vector<WindowId> out;
    if (XQueryTree(display, window, &root, &parent, &children, &count) && children)
        out.assign(children, children + count);
    if (children)
        XFree(children);
    return out;
}

bool is_minimised(_XDisplay* display, WindowId window) {
    const Atom wm_state = XInternAtom(display, "WM_STATE", False);
    const std::vector<unsigned long> state = long_property(display, window, wm_state, wm_state);
    if (!state.empty() && state[0] == IconicState)
        return true;
    // A window whose attributes cannot be read counts as not minimised.
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state == IsUnmapped;
}

bool activate_window(_XDisplay* display, WindowId window) {
    const Window root = DefaultRootWindow(display);
    const Atom active = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    const std::vector<unsigned long> supported =
        long_property(display, root, XInternAtom(display, "_NET_SUPPORTED", False), XA_ATOM);
    if (is_minimised(display, window))
        XMapRaised(display, window);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = active;
    event.xclient.format = 32;
    event.xclient.data.l[0] = 1; // from an application
    event.xclient.data.l[1] = CurrentTime;
    // The message goes to the root window with the substructure masks because that is where a
    // window manager listens for such requests.
    const Status sent =
        XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    // Without the flush the map request and the message could wait in the client's buffer until a
    // later call.
    XFlush(display);
    return sent != 0 && std::find(supported.begin(), supported.end(), active) != supported.end();
}

} // namespace zevo::platform::x11
