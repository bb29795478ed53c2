/*
 * Talks to the X11 window manager and server for what a window without a system title bar needs:
 * its native id, a move or resize led by the window manager, and the pointer's place on the
 * desktop. wm_move_resize ties the parts together, asking wm_supports first, then desktop_pointer,
 * then sending the message.
 */
#include "zevo-app/ui/x11_window.hpp"

#include "zevo-platform/x11.hpp"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>
#include <X11/Xatom.h>

#include <algorithm>
#include <vector>

namespace zevo::ui::x11 {

namespace {

// _NET_WM_MOVERESIZE's directions.
long direction(std::optional<Edge> edge) {
    // No edge means a move; the edges count clockwise from the top left corner.
    if (!edge)
        return 8; // move
    switch (*edge) {
    case Edge::NorthWest:
        return 0;
    case Edge::North:
        return 1;
    case Edge::NorthEast:
        return 2;
    case Edge::East:
        return 3;
    case Edge::SouthEast:
        return 4;
    case Edge::South:
        return 5;
    case Edge::SouthWest:
        return 6;
    case Edge::West:
        return 7;
    }
    return 8;
}

} // namespace

std::uint64_t window_id(GLFWwindow* window) {
    return window != nullptr ? static_cast<std::uint64_t>(glfwGetX11Window(window)) : 0;
}

bool wm_supports(const char* atom_name) {
    Display* display = glfwGetX11Display();
    if (display == nullptr)
        return false;
    const Atom supported = XInternAtom(display, "_NET_SUPPORTED", False);
    const Atom wanted = XInternAtom(display, atom_name, False);
    // Read from the root window on each call, so a window manager started later is noticed.
    const std::vector<unsigned long> atoms =
        platform::x11::long_property(display, DefaultRootWindow(display), supported, XA_ATOM);
    return std::ranges::find(atoms, wanted) != atoms.end();
}

// `window` must not be null here, unlike in window_id. True means the request was sent, not that
// the window manager acted on it.
bool wm_move_resize(GLFWwindow* window, std::optional<Edge> edge) {
    Display* display = glfwGetX11Display();
    if (display == nullptr || !wm_supports("_NET_WM_MOVERESIZE"))
        return false;
    const auto pointer = desktop_pointer();
    if (!pointer)
        return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = glfwGetX11Window(window);
    event.xclient.message_type = XInternAtom(display, "_NET_WM_MOVERESIZE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = pointer->x;
    event.xclient.data.l[1] = pointer->y;
    event.xclient.data.l[2] = direction(edge);
    event.xclient.data.l[3] = Button1;
    event.xclient.data.l[4] = 1; // from an application
    // The press's own grab would keep the pointer from the window manager.
    XUngrabPointer(display, CurrentTime);
    // Sent to the root window with these masks because that is where a window manager listens for
    // such requests.
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    // XSendEvent only queues the event, so without the flush it could wait in the client's buffer.
    XFlush(display);
    return true;
}

std::optional<DesktopPointer> desktop_pointer() {
    Display* display = glfwGetX11Display();
    if (display == nullptr)
        return std::nullopt;
    Window root = 0;
    Window child = 0;
    int root_x = 0;
    int root_y = 0;
    int x = 0;
    int y = 0;
    unsigned int mask = 0;
    // False means the pointer is on another screen of the display, where these coordinates would
    // have no meaning.
    if (XQueryPointer(display, DefaultRootWindow(display), &root, &child, &root_x, &root_y, &x, &y, &mask) ==
        False)
        return std::nullopt;
    return DesktopPointer{root_x, root_y, (mask & Button1Mask) != 0};
}

} // namespace zevo::ui::x11
