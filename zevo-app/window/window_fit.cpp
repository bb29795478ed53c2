/*
 * Turns the pointer position, the window's state and the panel flags into size requests for the
 * main window. The entry points that take App and Ctx gather live values and pass requests on to
 * the window link; for the height and the rail, the decision itself sits in a function over plain
 * values and PanelState. PanelState also carries what must outlast a call, such as the hovered
 * edge, the last size and the timers, so a call can compare the present with what an earlier one
 * saw.
 */
#include "zevo-app/window/window_fit.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/input.hpp"
#include "zevo-app/ui/layers.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/log.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace zevo::window {

namespace {

using namespace std::chrono_literals;

// How near an edge the pointer must be for a resize, in points.
constexpr float edge_reach = 5;
// Taken off the window's height in snap to find the strip's room, and added back to build the
// target.
constexpr float title_bar_height = 48;

// Looks for a press event and not for a held button, so a drag begun elsewhere does not start a
// resize when it crosses an edge.
bool primary_pressed(ui::Ctx& ctx) {
    for (const ui::InputEvent& e : ctx.input().events())
        if (e.kind == ui::InputEvent::Kind::PointerButton && e.button == ui::PointerButton::Primary &&
            e.pressed)
            return true;
    return false;
}

// A window over the main one, or a maximised window, leaves its edges alone.
bool edges_resting(const App& app, const ui::Ctx& ctx) {
    const PanelState& p = app.panels();
    return p.settings_open || app.pending_confirm() || p.new_scene_open || p.remote_window_open ||
           p.palette_category < 6 || ctx.window().maximized();
}

} // namespace

// Corners win over sides: in a window from (0, 0) to (800, 600), a pointer at (3, 4) gives
// NorthWest and one at (3, 300) gives West. The tests have no outer bound, so a pointer just past
// the border still counts.
std::optional<ui::Edge> edge_at(ui::Vec2 pointer, const ui::Rect& window) {
    const bool left = pointer.x <= window.min.x + edge_reach;
    const bool right = pointer.x >= window.max.x - edge_reach;
    const bool top = pointer.y <= window.min.y + edge_reach;
    const bool bottom = pointer.y >= window.max.y - edge_reach;
    // Happens only when the window is at most 10 points across in that direction; without this,
    // left would win over right and top over bottom.
    if ((left && right) || (top && bottom))
        return std::nullopt;
    using ui::Edge;
    if (left)
        return top ? Edge::NorthWest : bottom ? Edge::SouthWest : Edge::West;
    if (right)
        return top ? Edge::NorthEast : bottom ? Edge::SouthEast : Edge::East;
    if (top)
        return Edge::North;
    if (bottom)
        return Edge::South;
    return std::nullopt;
}

ui::Cursor cursor_for(ui::Edge edge) {
    switch (edge) {
    case ui::Edge::East:
    case ui::Edge::West:
        return ui::Cursor::ResizeHorizontal;
    case ui::Edge::North:
    case ui::Edge::South:
        return ui::Cursor::ResizeVertical;
    case ui::Edge::NorthEast:
    case ui::Edge::SouthWest:
        return ui::Cursor::ResizeNeSw;
    case ui::Edge::NorthWest:
    case ui::Edge::SouthEast:
        // Leaves for the return after the switch, which also gives a value outside the enumerators
        // a cursor.
        break;
    }
    return ui::Cursor::ResizeNwSe;
}

// The views point at string literals, so they stay valid after the call.
std::string_view edge_name(ui::Edge edge) {
    switch (edge) {
    case ui::Edge::North:
        return "North";
    case ui::Edge::South:
        return "South";
    case ui::Edge::East:
        return "East";
    case ui::Edge::West:
        return "West";
    case ui::Edge::NorthEast:
        return "NorthEast";
    case ui::Edge::NorthWest:
        return "NorthWest";
    case ui::Edge::SouthEast:
        return "SouthEast";
    case ui::Edge::SouthWest:
        break;
    }
    return "SouthWest";
}

void edge_resize(App& app, ui::Ctx& ctx) {
    PanelState& panels = app.panels();
    const std::optional<ui::Vec2> pointer = ctx.pointer_pos();
    if (edges_resting(app, ctx) || !pointer) {
        // Forgetting the edge means the pointer must be seen on it afresh before a press counts
        // again.
        panels.hover_edge.reset();
        return;
    }
    const std::optional<ui::Edge> edge = edge_at(*pointer, ctx.layers().screen);
    std::optional<std::uint8_t> number;
    if (edge) {
        number = static_cast<std::uint8_t>(*edge);
        ctx.set_cursor(cursor_for(*edge));
        // Only an edge the pointer already rested on: a press that lands
        // on the window's border on its way in clicks what lies there.
        if (number == panels.hover_edge && primary_pressed(ctx)) {
            log::write("window",
                       fmt::format("edge resize {} at ({}, {})", edge_name(*edge), pointer->x, pointer->y));
            ctx.window().begin_resize(*edge);
        }
    }
    // Stored after the comparison above; set any earlier, it would match at once and the first
    // press on arrival would start a resize.
    panels.hover_edge = number;
}

bool snapping_off(const std::optional<std::string>& no_snap) {
    return no_snap == "1";
}

// A docked rail takes its 92 first: 1372 wide gives 1280 * 9 / 16 = 720, and with the rail
// floating 771.75, rounded to 772.
float canvas_height(float width, bool rail_floating) {
    const float rail = rail_floating ? 0.0f : rail_width;
    return std::round((width - rail) * 9.0f / 16.0f);
}

SnapAnswer snap(PanelState& state, const SnapView& view) {
    if (snapping_off(view.no_snap) || view.maximized || view.minimized || view.canvas_floating)
        return {};
    std::optional<PanelState::WindowPoint> outer;
    if (view.outer_position)
        outer = PanelState::WindowPoint{view.outer_position->x, view.outer_position->y};
    // A position that becomes known or unknown counts as a move too, since the optionals then
    // differ.
    if (outer != state.last_outer_pos) {
        state.last_outer_pos = outer;
        state.last_move = view.now;
    }
    const PanelState::WindowSize size{view.size.x, view.size.y};
    // A drag (of the window or of its edge) settles before the height follows.
    if (view.pointer_held || (state.last_move && view.now - *state.last_move < 400ms)) {
        // Keeping up with the size during a drag means its final size is not taken for a new
        // change, which would add the 250 ms wait below.
        state.last_size = size;
        return {.repaint_after = 0.12};
    }
    if (view.now - view.started < 1500ms) {
        state.last_size = size;
        return {};
    }
    if (size.width < snap_least_width || size.height < 200)
        return {};
    // Both axes count as one distance: a drift of 0.2 by 0.3 is ignored, while a change of 1
    // restarts the wait. The repaint comes just after the 250 ms have passed.
    if (!state.last_size ||
        std::hypot(size.width - state.last_size->width, size.height - state.last_size->height) > 0.5f) {
        state.last_size = size;
        state.window_resized_at = view.now;
        return {.repaint_after = 0.26};
    }
    if (state.window_resized_at && view.now - *state.window_resized_at < 250ms)
        return {.repaint_after = 0.1};

    const float canvas = canvas_height(size.width, view.rail_floating);
    float strip = 0;
    // A requested strip height is used once, cleared by the exchange, and is not held to the 92 to
    // 150 range.
    if (state.strip_height_request)
        strip = *std::exchange(state.strip_height_request, std::nullopt);
    else if (view.strip_compact)
        strip = 55;
    else
        strip = std::clamp(size.height - title_bar_height - canvas, 92.0f, 150.0f);
    // With the docked canvas of 720, a height of 1000 leaves 232 for the strip, cut to 150, so the
    // target is 918. The floor matters for narrow windows: 1009 wide with a compact strip adds up
    // to 619 and is raised to 656.
    const float target = std::max(strip + title_bar_height + canvas, snap_least_target);
    if (std::abs(target - size.height) <= 1)
        return {};
    SnapAnswer answer;
    answer.log = fmt::format("snap {}x{} -> {}x{} (ppp {:.2f} zoom {:.2f} native {} inner {})", size.width,
                             size.height, size.width, target, view.pixels_per_point, view.zoom, view.native,
                             view.inner_known);
    // Records the size asked for, so that its arrival is not taken for another resize.
    state.last_size = PanelState::WindowSize{size.width, target};
    answer.inner_size = ui::Vec2{size.width, target};
    return answer;
}

void snap_height(App& app, ui::Ctx& ctx) {
    const ui::WindowLink& window = ctx.window();
    SnapView view;
    view.now = app.now();
    // With no first pass recorded, the elapsed time is zero and snap stays in its starting phase.
    view.started = app.panels().first_pass_at.value_or(view.now);
    if (const char* no_snap = std::getenv("ZEVO_NO_SNAP"))
        view.no_snap = no_snap;
    view.maximized = window.maximized();
    view.minimized = window.minimized();
    view.canvas_floating = app.canvas_floating();
    view.rail_floating = app.panels().rail_floating;
    view.strip_compact = app.config().ui.strip_compact;
    view.pointer_held = ctx.pointer_down();
    view.outer_position = window.outer_position();
    view.size = window.inner_size();
    // This value, the zoom, the native scale and inner_known only feed the log line; snap decides
    // without them.
    view.pixels_per_point = ctx.pixels_per_point();
    view.zoom = ctx.zoom_factor();
    view.native = ctx.native_pixels_per_point();
    view.inner_known = window.inner_position().has_value();
    const SnapAnswer answer = snap(app.panels(), view);
    if (answer.repaint_after)
        ctx.request_repaint_after(*answer.repaint_after);
    if (answer.log)
        log::write("window", *answer.log);
    if (answer.inner_size)
        ctx.window().set_inner_size(*answer.inner_size);
}

std::optional<RailResize> rail_float_resize(PanelState& state, const PanelState::Floating& now,
                                            bool maximized, std::optional<ui::Vec2> inner_size) {
    std::optional<RailResize> resize;
    if (now.rail != state.last_floating.rail && !maximized && inner_size) {
        // Floating at 1200 wide asks for 1108; at 950 it would be 858, so 918 is asked for.
        const float change = now.rail ? -rail_width : rail_width;
        resize = RailResize{{std::max(inner_size->x + change, float_least_width), inner_size->y},
                            fmt::format("rail float {} -> dw {}", now.rail, change)};
    }
    // Kept even when nothing was asked for, so a change made while maximised is not applied late.
    state.last_floating = now;
    return resize;
}

void rail_float_or_dock(App& app, ui::Ctx& ctx) {
    ui::WindowLink& window = ctx.window();
    // A known inner position is the sign that the size can be used; without it no resize is asked
    // for, but the flags are still recorded.
    std::optional<ui::Vec2> inner;
    if (window.inner_position())
        inner = window.inner_size();
    const PanelState::Floating now{app.panels().rail_floating, app.parameters_floating(),
                                   app.canvas_floating()};
    if (const auto resize = rail_float_resize(app.panels(), now, window.maximized(), inner)) {
        log::write("window", resize->log);
        window.set_inner_size(resize->inner_size);
    }
}

} // namespace zevo::window
