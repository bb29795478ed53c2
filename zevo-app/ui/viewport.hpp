// Pop-out windows: native windows of their own beside the main one, each
// with its own context, whose whole frame runs inside the main window's
// pass when a frame asks for it. A pop-out lives while every pass shows it;
// the first pass that does not show it closes it.
#pragma once

#include "zevo-app/ui/geometry.hpp"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zevo::ui {

class Ctx;

struct ViewportSetup {
    std::string title;
    // The inner size, in points, to give the window; a size is applied when
    // the window opens and then only when it differs from the last one
    // given, so that giving the same size on every pass leaves the user's
    // own resizing alone.
    std::optional<Vec2> first_size{};
    Vec2 min_size{};
    bool on_top = false;
    // With the system's title bar and borders.
    bool decorated = true;
};

// One frame of a pop-out: its own context, and whether the user asked in
// this pass to close the window. A body that keeps the window calls
// `ctx.window().cancel_close()`; one that lets it go stops showing it.
using ViewportBody = std::function<void(Ctx& ctx, bool close)>;

// Whoever opens the native windows: the window host, or the test harness,
// which runs the bodies on contexts without a window.
class ViewportHost {
public:
    virtual ~ViewportHost() = default;
    // Runs `body` now, as the frame of pop-out `id` for this pass, from a
    // frame of `parent` (which is current again afterwards).
    virtual void show(Ctx& parent, std::string_view id, const ViewportSetup& setup,
                      const ViewportBody& body) = 0;
};

// What a context knows of pop-outs: the host that opens them (none when
// this context cannot open windows) and the viewport id of its own window
// (empty for a main window).
struct ViewportLink {
    ViewportHost* host = nullptr;
    std::string id;
};

// The inner size to give a pop-out's window now: the setup's first size
// when it differs from the last one given, which it then becomes.
std::optional<Vec2> first_size_to_apply(std::optional<Vec2>& last_given, const ViewportSetup& setup);

// Shows pop-out `id` for this pass. Without a host the body runs at once in
// `ctx` itself, inside the window being drawn, and is never asked to close.
void show_viewport(Ctx& ctx, std::string_view id, const ViewportSetup& setup, const ViewportBody& body);

} // namespace zevo::ui
