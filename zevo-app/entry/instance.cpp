#include "zevo-app/entry/instance.hpp"

#include "zevo-platform/paths.hpp"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>
#include <optional>
#include <string>

namespace zevo::instance {

bool acquire() {
    const auto folder = platform::program_data_dir();
    if (!folder) {
        return false;
    }
    const std::string path = (*folder / (std::string(lock_name) + ".lock")).string();
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        // Held, never closed: the lock ends with the process, however it ends.
        return false;
    }
    const bool held_elsewhere = errno == EWOULDBLOCK;
    ::close(fd);
    return held_elsewhere;
}

namespace {

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

std::optional<std::string> window_name(Display* display, Window window) {
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const Atom net_name = XInternAtom(display, "_NET_WM_NAME", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, net_name, 0, 1024, False, utf8, &type, &format, &count, &after,
                           &data) == Success &&
        data != nullptr) {
        std::string name(reinterpret_cast<const char*>(data), count);
        XFree(data);
        if (type == utf8) {
            return name;
        }
    }
    char* plain = nullptr;
    if (XFetchName(display, window, &plain) != 0 && plain != nullptr) {
        std::string name(plain);
        XFree(plain);
        return name;
    }
    return std::nullopt;
}

// Depth-first over the window tree: a window manager puts the program's
// window inside its own frame, so top-level children are not enough.
std::optional<Window> find_titled(Display* display, Window parent, int depth) {
    Window root = 0;
    Window up = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, parent, &root, &up, &children, &count) == 0) {
        return std::nullopt;
    }
    std::optional<Window> found;
    for (unsigned int i = 0; i < count && !found; ++i) {
        if (window_name(display, children[i]) == std::string(window_title)) {
            found = children[i];
        }
    }
    for (unsigned int i = 0; i < count && !found && depth < 3; ++i) {
        found = find_titled(display, children[i], depth + 1);
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

bool is_minimised(Display* display, Window window) {
    const Atom wm_state = XInternAtom(display, "WM_STATE", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    bool iconic = false;
    if (XGetWindowProperty(display, window, wm_state, 0, 2, False, wm_state, &type, &format, &count, &after,
                           &data) == Success &&
        data != nullptr) {
        iconic = format == 32 && count >= 1 && reinterpret_cast<long*>(data)[0] == IconicState;
        XFree(data);
    }
    if (!iconic) {
        XWindowAttributes attributes{};
        iconic =
            XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state == IsUnmapped;
    }
    return iconic;
}

} // namespace

void activate_existing_window() {
    DisplayPtr display(XOpenDisplay(nullptr));
    if (!display) {
        return;
    }
    Display* d = display.get();
    const Window root = DefaultRootWindow(d);
    const auto window = find_titled(d, root, 0);
    if (!window) {
        return;
    }
    if (is_minimised(d, *window)) {
        XMapRaised(d, *window);
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = *window;
    event.xclient.message_type = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 1; // from an application
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(d);
}

} // namespace zevo::instance
