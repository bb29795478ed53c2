// What a frame knows of its native window and what it asks of it. The
// window host fills the state before each frame and carries out the
// requests after it; the test harness sets the state by hand and reads the
// requests back, so that panels never touch the window layer themselves.
#pragma once

#include "zevo-app/ui/geometry.hpp"

#include <cstdint>
#include <optional>
#include <utility>

namespace zevo::ui {

// A window edge or corner a resize drag starts from.
enum class Edge { North, South, East, West, NorthEast, NorthWest, SouthEast, SouthWest };

enum class Cursor {
    Default,
    Text,
    Hand,
    Grab,
    Grabbing,
    ResizeHorizontal,
    ResizeVertical,
    ResizeNeSw, // the diagonal rising to the right
    ResizeNwSe,
    Crosshair,
};

// The window as the host saw it before the frame. Positions and sizes are
// in points of this window; positions are on the desktop.
struct WindowState {
    bool close_requested = false;
    bool maximized = false;
    bool minimized = false;
    bool focused = true;
    std::optional<Vec2> inner_position{};
    std::optional<Vec2> outer_position{};
    Vec2 inner_size{};
    float native_pixels_per_point = 1.0f;
    // The native window's handle as the platform names it (an X11 window
    // id); 0 where the frame has no native window.
    std::uint64_t native_handle = 0;
};

// What the frame asks of the window; done by the host after the frame.
struct WindowRequests {
    bool cancel_close = false;
    // Asks the window to close, as its system close button would: the next
    // frame sees the close request and may still cancel it.
    bool close = false;
    std::optional<bool> maximized{};
    std::optional<bool> minimized{};
    bool restore = false;
    bool focus = false;
    bool begin_move = false;
    std::optional<Edge> begin_resize{};
    std::optional<Vec2> inner_size{};
    std::optional<bool> capture_excluded{};
    Cursor cursor = Cursor::Default;
};

class WindowLink {
public:
    const WindowState& state() const { return state_; }
    void set_state(const WindowState& state) { state_ = state; }
    const WindowRequests& requests() const { return requests_; }
    // The host takes the requests after a frame; the next frame starts
    // with none.
    WindowRequests take_requests() { return std::exchange(requests_, WindowRequests{}); }

    bool close_requested() const { return state_.close_requested && !requests_.cancel_close; }
    void cancel_close() { requests_.cancel_close = true; }
    void request_close() { requests_.close = true; }
    bool maximized() const { return state_.maximized; }
    bool minimized() const { return state_.minimized; }
    void set_maximized(bool on) { requests_.maximized = on; }
    void set_minimized(bool on) { requests_.minimized = on; }
    void restore() { requests_.restore = true; }
    void focus() { requests_.focus = true; }
    void begin_move() { requests_.begin_move = true; }
    void begin_resize(Edge edge) { requests_.begin_resize = edge; }
    void set_inner_size(Vec2 size) { requests_.inner_size = size; }
    std::optional<Vec2> inner_position() const { return state_.inner_position; }
    std::optional<Vec2> outer_position() const { return state_.outer_position; }
    Vec2 inner_size() const { return state_.inner_size; }
    float native_pixels_per_point() const { return state_.native_pixels_per_point; }
    std::uint64_t native_handle() const { return state_.native_handle; }
    // Tells the host the window is now kept out of screen captures (the
    // platform's call is the caller's); the host only records it.
    void set_capture_excluded(bool on) { requests_.capture_excluded = on; }
    // The context fills this in at the end of each frame from what the
    // frame asked through `Ctx::set_cursor`; frames call that one.
    void set_cursor(Cursor cursor) { requests_.cursor = cursor; }

private:
    WindowState state_;
    WindowRequests requests_;
};

} // namespace zevo::ui
