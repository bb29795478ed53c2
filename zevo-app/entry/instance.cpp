#include "zevo-app/entry/instance.hpp"

#include "zevo-platform/paths.hpp"
#include "zevo-platform/x11.hpp"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <X11/Xlib.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace zevo::instance {

bool acquire() {
    const auto folder = platform::program_data_dir();
    if (!folder)
        return false;
    const std::string path = (*folder / (std::string(lock_name) + ".lock")).string();
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        // Held, never closed: the lock ends with the process, however it ends.
        return false;
    }
    const bool held_elsewhere = errno == EWOULDBLOCK;
    ::close(fd);
    return held_elsewhere;
}

namespace {

namespace x11 = platform::x11;

// Depth-first over the window tree: a window manager puts the program's
// window inside its own frame, so top-level children are not enough.
std::optional<Window> find_titled(Display* display, Window parent, int depth) {
    const std::vector<x11::WindowId> children = x11::child_windows(display, parent);
    std::optional<Window> found;
    for (std::size_t i = 0; i < children.size() && !found; ++i)
        if (x11::window_title(display, children[i]) == window_title)
            found = children[i];
    for (std::size_t i = 0; i < children.size() && !found && depth < 3; ++i)
        found = find_titled(display, children[i], depth + 1);
    return found;
}

} // namespace

void activate_existing_window() {
    x11::DisplayPtr display(XOpenDisplay(nullptr));
    if (!display)
        return;
    Display* d = display.get();
    const Window root = DefaultRootWindow(d);
    const auto window = find_titled(d, root, 0);
    if (!window)
        return;
    x11::activate_window(d, *window);
}

} // namespace zevo::instance
