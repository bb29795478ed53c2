/*
 * Carries a native window's state into a frame and the frame's requests back out to the window.
 * window_state divides desktop pixels by the context's pixels per point and apply_requests
 * multiplies by them through window_pixels, so both rest on the scale that apply_density sets.
 * Moves, resizes and maximising go to the window manager where it takes them. Otherwise begin_drag
 * and set_maximized record the starting geometry in the NativeWindow, and follow_drag moves the
 * window on from there, one step a call.
 */
#include "zevo-app/ui/host_window.hpp"

#include "zevo-app/ui/cursor_images.hpp"
#include "zevo-app/ui/switches.hpp"
#include "zevo-app/ui/x11_window.hpp"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cmath>

namespace zevo::ui {

namespace {

// Grab and Grabbing share the hand because the standard shapes have no grabbing one; a cursor
// without a case of its own becomes the arrow.
int standard_shape(Cursor cursor) {
    switch (cursor) {
    case Cursor::Text:
        return GLFW_IBEAM_CURSOR;
    case Cursor::Hand:
    case Cursor::Grab:
    case Cursor::Grabbing:
        return GLFW_HAND_CURSOR;
    case Cursor::ResizeHorizontal:
        return GLFW_HRESIZE_CURSOR;
    case Cursor::ResizeVertical:
        return GLFW_VRESIZE_CURSOR;
    case Cursor::Crosshair:
        return GLFW_CROSSHAIR_CURSOR;
    default:
        return GLFW_ARROW_CURSOR;
    }
}

// The monitor under the window's centre; the primary one when none is.
GLFWmonitor* monitor_of(GLFWwindow* window) {
    int x = 0, y = 0, width = 0, height = 0;
    glfwGetWindowPos(window, &x, &y);
    glfwGetWindowSize(window, &width, &height);
    // The centre decides, not the corner: a window at x 1800 that is 400 wide has its centre at
    // 2000, so with two monitors of 1920 side by side it belongs to the second.
    const int cx = x + width / 2;
    const int cy = y + height / 2;
    int count = 0;
    GLFWmonitor** monitors = glfwGetMonitors(&count);
    for (int i = 0; i < count; ++i) {
        int mx = 0, my = 0;
        glfwGetMonitorPos(monitors[i], &mx, &my);
        const GLFWvidmode* mode = glfwGetVideoMode(monitors[i]);
        // The far edges are exclusive, so a centre on the border of two adjoining monitors matches
        // only one of them.
        if (mode != nullptr && cx >= mx && cx < mx + mode->width && cy >= my && cy < my + mode->height)
            return monitors[i];
    }
    return glfwGetPrimaryMonitor();
}

} // namespace

// Has to run while the window library is still up: its shutdown destroys the remaining cursors
// itself, and these pointers would then dangle.
CursorSet::~CursorSet() {
    for (const auto& [cursor, made] : made_)
        if (made != nullptr)
            glfwDestroyCursor(made);
}

GLFWcursor* CursorSet::get(Cursor cursor) {
    if (cursor == Cursor::Default)
        return nullptr;
    if (const auto found = made_.find(cursor); found != made_.end())
        return found->second;
    GLFWcursor* made = nullptr;
    if (std::optional<CursorImage> drawn = drawn_cursor(cursor)) {
        // The window library copies the pixels during the call, so the drawn image may go at the
        // end of this block.
        const GLFWimage image{static_cast<int>(drawn->image.width), static_cast<int>(drawn->image.height),
                              drawn->image.pixels.data()};
        made = glfwCreateCursor(&image, drawn->hot_x, drawn->hot_y);
    }
    // Without cursor images (no cursor library) the nearest standard shape.
    if (made == nullptr)
        made = glfwCreateStandardCursor(standard_shape(cursor));
    // A null is stored as well, so a cursor that could not be made is not tried again on each
    // request.
    made_[cursor] = made;
    return made;
}

// Uses the horizontal scale for both directions. The native scale is set first because the zoom
// divides by it: a scale switch of 1.5 on a desktop of 2 gives a zoom of 0.75.
void apply_density(NativeWindow& w) {
    float x_scale = 1.0f;
    float y_scale = 1.0f;
    glfwGetWindowContentScale(w.window, &x_scale, &y_scale);
    w.ctx->set_native_pixels_per_point(x_scale);
    if (const UiScale scale = ui_scale(); scale.valid)
        w.ctx->set_zoom_factor(scale.scale / w.ctx->native_pixels_per_point());
}

// Rounds to the nearest pixel and never goes below 1, as X11 refuses a window without width or
// height: 300.3 points at 1.5 become 450, and 0 points become 1.
std::array<int, 2> window_pixels(const NativeWindow& w, Vec2 points) {
    const float ppp = w.ctx->pixels_per_point();
    return {std::max(1, static_cast<int>(std::lround(points.x * ppp))),
            std::max(1, static_cast<int>(std::lround(points.y * ppp)))};
}

WindowState window_state(const NativeWindow& w) {
    const float ppp = w.ctx->pixels_per_point();
    WindowState s;
    s.close_requested = glfwWindowShouldClose(w.window) != 0;
    // Either kind of maximising counts: the window manager's state, or geometry saved by
    // set_maximized when the host did it itself.
    s.maximized = glfwGetWindowAttrib(w.window, GLFW_MAXIMIZED) != 0 || w.unmaximized.has_value();
    s.minimized = glfwGetWindowAttrib(w.window, GLFW_ICONIFIED) != 0;
    s.focused = glfwGetWindowAttrib(w.window, GLFW_FOCUSED) != 0;
    int x = 0, y = 0, width = 0, height = 0;
    glfwGetWindowPos(w.window, &x, &y);
    glfwGetWindowSize(w.window, &width, &height);
    int left = 0, top = 0, right = 0, bottom = 0;
    glfwGetWindowFrameSize(w.window, &left, &top, &right, &bottom);
    s.inner_position = Vec2{static_cast<float>(x), static_cast<float>(y)} / ppp;
    // The position read above is that of the content, so the borders come off: content at 104, 130
    // with a left border of 4 and a title bar of 30 has its outer corner at 100, 100, before the
    // division into points.
    s.outer_position = Vec2{static_cast<float>(x - left), static_cast<float>(y - top)} / ppp;
    s.inner_size = Vec2{static_cast<float>(width), static_cast<float>(height)} / ppp;
    s.native_pixels_per_point = w.ctx->native_pixels_per_point();
    s.native_handle = x11::window_id(w.window);
    return s;
}

void set_maximized(NativeWindow& w, bool on) {
    // With a window manager the old geometry is left to it, and `unmaximized` stays empty.
    if (x11::wm_supports("_NET_WM_STATE_MAXIMIZED_VERT")) {
        if (on)
            glfwMaximizeWindow(w.window);
        else
            glfwRestoreWindow(w.window);
        return;
    }
    // No window manager to ask: the window takes its monitor's work area
    // and gives it back.
    if (on == w.unmaximized.has_value())
        return;
    // Reached only when the state really changes, so a second request to maximise cannot overwrite
    // the saved geometry with the maximised one.
    if (on) {
        std::array<int, 4> before{};
        glfwGetWindowPos(w.window, &before[0], &before[1]);
        glfwGetWindowSize(w.window, &before[2], &before[3]);
        int x = 0, y = 0, width = 0, height = 0;
        glfwGetMonitorWorkarea(monitor_of(w.window), &x, &y, &width, &height);
        // Without a usable work area nothing is saved or moved, and the window goes on counting as
        // not maximised.
        if (width <= 0 || height <= 0)
            return;
        w.unmaximized = before;
        glfwSetWindowPos(w.window, x, y);
        glfwSetWindowSize(w.window, width, height);
        return;
    }
    // Copied out before the reset, which ends the life of the value inside the optional.
    const std::array<int, 4> before = *w.unmaximized;
    w.unmaximized.reset();
    glfwSetWindowPos(w.window, before[0], before[1]);
    glfwSetWindowSize(w.window, before[2], before[3]);
}

namespace {

void begin_drag(NativeWindow& w, std::optional<Edge> edge) {
    if (x11::wm_move_resize(w.window, edge))
        return;
    // Without a window manager that does it, the host follows the pointer
    // itself while the button stays down: the window's start plus how far
    // the pointer went on the desktop since.
    const auto pointer = x11::desktop_pointer();
    // When the button is already up again, or the pointer cannot be read, no drag starts.
    if (!pointer || !pointer->primary_down)
        return;
    // Pointer and window are recorded together at the start; follow_drag measures from this fixed
    // point, so rounding or a late window move does not add up over the steps.
    HostDrag drag{edge, pointer->x, pointer->y};
    glfwGetWindowPos(w.window, &drag.x, &drag.y);
    glfwGetWindowSize(w.window, &drag.width, &drag.height);
    w.drag = drag;
}

// A corner passes one horizontal and one vertical test among these four, so follow_drag moves two
// sides for it; a plain edge moves one.
bool moves_left(Edge e) {
    return e == Edge::West || e == Edge::NorthWest || e == Edge::SouthWest;
}
bool moves_right(Edge e) {
    return e == Edge::East || e == Edge::NorthEast || e == Edge::SouthEast;
}
bool moves_top(Edge e) {
    return e == Edge::North || e == Edge::NorthEast || e == Edge::NorthWest;
}
bool moves_bottom(Edge e) {
    return e == Edge::South || e == Edge::SouthEast || e == Edge::SouthWest;
}

} // namespace

void follow_drag(NativeWindow& w) {
    if (!w.drag)
        return;
    const auto pointer = x11::desktop_pointer();
    // The end of the drag is found by asking for the button's state at each step, not from a
    // release event.
    if (!pointer || !pointer->primary_down) {
        w.drag.reset();
        return;
    }
    const HostDrag& d = *w.drag;
    const int dx = pointer->x - d.pointer_x;
    const int dy = pointer->y - d.pointer_y;
    int x = 0, y = 0, width = 0, height = 0;
    glfwGetWindowPos(w.window, &x, &y);
    glfwGetWindowSize(w.window, &width, &height);
    // A move sets the start plus the pointer's whole travel, and only when the window is not there
    // yet, so a resting pointer sends no requests.
    if (!d.edge) {
        if (x != d.x + dx || y != d.y + dy)
            glfwSetWindowPos(w.window, d.x + dx, d.y + dy);
        return;
    }
    const auto [min_width, min_height] = window_pixels(w, w.min_size);
    // Works on the four sides rather than on position and size, so the sides that are not dragged
    // keep their starting place.
    int left = d.x;
    int top = d.y;
    int right = d.x + d.width;
    int bottom = d.y + d.height;
    // The opposite side limits the dragged one. With left 100, right 500 and a minimum width of
    // 200, a pointer 300 to the right asks for 400 but gets 300, so the window stops shrinking
    // instead of being pushed along.
    if (moves_left(*d.edge))
        left = std::min(left + dx, right - min_width);
    if (moves_right(*d.edge))
        right = std::max(right + dx, left + min_width);
    if (moves_top(*d.edge))
        top = std::min(top + dy, bottom - min_height);
    if (moves_bottom(*d.edge))
        bottom = std::max(bottom + dy, top + min_height);
    if (x != left || y != top)
        glfwSetWindowPos(w.window, left, top);
    if (width != right - left || height != bottom - top)
        glfwSetWindowSize(w.window, right - left, bottom - top);
}

bool apply_requests(NativeWindow& w, const WindowRequests& r, CursorSet& cursors) {
    // Read before the flag is changed below: a close asked for in this frame still returns true,
    // and the next frame sees it as a close request that it may cancel.
    const bool closing = glfwWindowShouldClose(w.window) != 0 && !r.cancel_close;
    if (r.cancel_close)
        glfwSetWindowShouldClose(w.window, GLFW_FALSE);
    if (r.close)
        glfwSetWindowShouldClose(w.window, GLFW_TRUE);
    if (r.maximized)
        set_maximized(w, *r.maximized);
    if (r.minimized) {
        if (*r.minimized)
            glfwIconifyWindow(w.window);
        else
            glfwRestoreWindow(w.window);
    }
    // The host's own maximising is undone first, since the window library knows nothing of it; its
    // restore then handles a minimised window or one the window manager maximised.
    if (r.restore) {
        if (w.unmaximized)
            set_maximized(w, false);
        glfwRestoreWindow(w.window);
    }
    if (r.focus)
        glfwFocusWindow(w.window);
    if (r.begin_move)
        begin_drag(w, std::nullopt);
    if (r.begin_resize)
        begin_drag(w, *r.begin_resize);
    // Comes after the maximise and restore steps, so a size asked for in the same frame is sent
    // last.
    if (r.inner_size) {
        const auto [width, height] = window_pixels(w, *r.inner_size);
        glfwSetWindowSize(w.window, width, height);
    }
    if (r.capture_excluded)
        w.capture_excluded = *r.capture_excluded;
    // Set only on a change. The record starts at Default, which is also what a new window shows.
    if (r.cursor != w.cursor) {
        w.cursor = r.cursor;
        glfwSetCursor(w.window, cursors.get(r.cursor));
    }
    return !closing;
}

} // namespace zevo::ui
