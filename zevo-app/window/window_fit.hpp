// The main window's own frame work: it has no system frame, so it resizes
// from its edges here; its height follows its width so that the canvas
// keeps a 16:9 picture above the strip; and it narrows or widens by the
// rail's width when the tool rail floats or docks. Moving and resizing
// themselves are the toolkit window's; these steps only ask for them.
#pragma once

#include "zevo-app/app/panel_state.hpp"
#include "zevo-app/ui/geometry.hpp"
#include "zevo-app/ui/window.hpp"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace zevo {
class App;
}
namespace zevo::ui {
class Ctx;
}

namespace zevo::window {

// The rail's width, and the least width the window snaps at.
inline constexpr float rail_width = 92;
inline constexpr float snap_least_width = 1009;
inline constexpr float snap_least_target = 656;
// What a float request never narrows the window below (the window
// manager keeps it at its own minimum anyway).
inline constexpr float float_least_width = 918;

// The edge or corner within 5 points of the pointer; none in the middle,
// or near both left and right (or top and bottom) at once.
std::optional<ui::Edge> edge_at(ui::Vec2 pointer, const ui::Rect& window);
ui::Cursor cursor_for(ui::Edge edge);
std::string_view edge_name(ui::Edge edge);

// Step 11: over an edge the resize cursor shows; a press there starts the
// window's resize drag, but only when the pointer was over that edge in the
// last frame already. Nothing while a window over the main one is open or
// the window is maximised.
void edge_resize(App& app, ui::Ctx& ctx);

// What snapping sees of this frame.
struct SnapView {
    std::chrono::steady_clock::time_point now{};
    // The first pass's instant: snapping waits through the start.
    std::chrono::steady_clock::time_point started{};
    // ZEVO_NO_SNAP; unset: none.
    std::optional<std::string> no_snap{};
    bool maximized = false;
    bool minimized = false;
    bool canvas_floating = false;
    bool rail_floating = false;
    bool strip_compact = false;
    bool pointer_held = false;
    std::optional<ui::Vec2> outer_position{};
    ui::Vec2 size{};
    float pixels_per_point = 1;
    float zoom = 1;
    float native = 1;
    bool inner_known = false;
};

// What snapping asks for.
struct SnapAnswer {
    std::optional<double> repaint_after{};
    std::optional<ui::Vec2> inner_size{};
    std::optional<std::string> log{};
    bool operator==(const SnapAnswer&) const = default;
};

// ZEVO_NO_SNAP turns snapping off only when it is exactly "1".
bool snapping_off(const std::optional<std::string>& no_snap);
// The canvas height for a window `width` wide: 16:9 beside the rail
// actually shown.
float canvas_height(float width, bool rail_floating);

// Step 25 over plain values: reads and keeps its timers in `state`.
SnapAnswer snap(PanelState& state, const SnapView& view);
void snap_height(App& app, ui::Ctx& ctx);

// Step 26 over plain values: when the rail floated or docked since the last
// pass (and the window is not maximised and its size known), the size to
// ask for (92 narrower or wider, at least 918 wide) and the log line; the
// three floating flags are kept for the next pass either way.
struct RailResize {
    ui::Vec2 inner_size{};
    std::string log{};
    bool operator==(const RailResize&) const = default;
};
std::optional<RailResize> rail_float_resize(PanelState& state, const PanelState::Floating& now,
                                            bool maximized, std::optional<ui::Vec2> inner_size);
void rail_float_or_dock(App& app, ui::Ctx& ctx);

} // namespace zevo::window
