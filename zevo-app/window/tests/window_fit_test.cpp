// The main window's frame work: which edge the pointer is over and the
// cursor it shows, when a press starts a resize, the height snapping's
// waits and target, and the width change when the rail floats or docks.
#include "zevo-app/window/window_fit.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/tests/app_fixture.hpp"
#include "zevo-app/ui/testing/harness.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace zevo::window {
namespace {

using namespace std::chrono_literals;
using ui::Cursor;
using ui::Edge;
using ui::Vec2;

TEST(WindowEdges, ThePointerNearAnEdgeOrCornerNamesItAndItsCursor) {
    const ui::Rect window{{0, 0}, {1200, 800}};
    struct Case {
        Vec2 at;
        std::optional<Edge> edge;
        Cursor cursor;
    };
    const Case cases[] = {
        {{600, 2}, Edge::North, Cursor::ResizeVertical},
        {{600, 797}, Edge::South, Cursor::ResizeVertical},
        {{1196, 400}, Edge::East, Cursor::ResizeHorizontal},
        {{5, 400}, Edge::West, Cursor::ResizeHorizontal},
        {{1199, 0}, Edge::NorthEast, Cursor::ResizeNeSw},
        {{0, 800}, Edge::SouthWest, Cursor::ResizeNeSw},
        {{3, 3}, Edge::NorthWest, Cursor::ResizeNwSe},
        {{1195, 795}, Edge::SouthEast, Cursor::ResizeNwSe},
        {{6, 400}, std::nullopt, Cursor::Default},
        {{600, 400}, std::nullopt, Cursor::Default},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.at.x << "," << c.at.y);
        EXPECT_EQ(edge_at(c.at, window), c.edge);
        if (c.edge)
            EXPECT_EQ(cursor_for(*c.edge), c.cursor);
    }
    // A window so narrow that the pointer is near left and right at once.
    EXPECT_EQ(edge_at({4, 400}, ui::Rect{{0, 0}, {8, 800}}), std::nullopt);
    EXPECT_EQ(edge_at({4, 4}, ui::Rect{{0, 0}, {8, 8}}), std::nullopt);
}

class EdgeResize : public testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        config.ui.tour_done = true;
        app = make_app(fake_parts());
    }
    void TearDown() override { app->on_exit(); }
    void frame() {
        h.frame([this](ui::Ui& ui) { edge_resize(*app, ui.ctx()); });
    }
    ui::testing::Harness h{{1200, 800}};
    std::unique_ptr<App> app;
};

TEST_F(EdgeResize, TheWindowShowsTheCursorOfTheEdgeUnderThePointer) {
    const std::pair<Vec2, Cursor> cases[] = {
        {{600, 1}, Cursor::ResizeVertical},
        {{600, 799}, Cursor::ResizeVertical},
        {{1199, 400}, Cursor::ResizeHorizontal},
        {{1, 400}, Cursor::ResizeHorizontal},
        {{1199, 1}, Cursor::ResizeNeSw},
        {{1, 799}, Cursor::ResizeNeSw},
        {{1, 1}, Cursor::ResizeNwSe},
        {{1199, 799}, Cursor::ResizeNwSe},
        {{600, 400}, Cursor::Default},
    };
    for (const auto& [at, cursor] : cases) {
        SCOPED_TRACE(::testing::Message() << at.x << "," << at.y);
        h.move_to(at);
        frame();
        EXPECT_EQ(h.window_requests().cursor, cursor);
    }
    // So narrow that the pointer is near left and right at once: no edge.
    h.window_state().inner_size = {8, 800};
    h.move_to({4, 400});
    frame();
    EXPECT_EQ(h.window_requests().cursor, Cursor::Default);
    EXPECT_EQ(app->panels().hover_edge, std::nullopt);
}

TEST_F(EdgeResize, APressResizesOnlyOverTheEdgeOfTheFrameBefore) {
    // The pointer arrives on the right edge and presses in the same frame:
    // the edge was not under it before, so nothing resizes yet.
    h.move_to({1198, 400});
    h.press();
    frame();
    EXPECT_EQ(h.window_requests().cursor, Cursor::ResizeHorizontal);
    EXPECT_FALSE(h.window_requests().begin_resize);
    h.release();
    frame();
    h.press();
    frame();
    EXPECT_EQ(h.window_requests().begin_resize, Edge::East);
    EXPECT_NE(new_log().find("edge resize East at (1198, 400)"), std::string::npos) << new_log();
    h.release();
    frame();
    // Moved to a corner and pressed at once: the last frame's edge was East.
    h.move_to({1198, 798});
    h.press();
    frame();
    EXPECT_FALSE(h.window_requests().begin_resize);
    EXPECT_EQ(h.window_requests().cursor, Cursor::ResizeNwSe);
    h.release();
    h.move_to({600, 400});
    frame();
    EXPECT_EQ(h.window_requests().cursor, Cursor::Default);
    EXPECT_EQ(app->panels().hover_edge, std::nullopt);
}

TEST_F(EdgeResize, AWindowOverTheMainOneOrAMaximisedWindowLeavesTheEdgesAlone) {
    struct Case {
        const char* what;
        std::function<void(App&, ui::WindowState&, bool)> set;
    };
    const Case cases[] = {
        {"confirmation",
         [](App& a, ui::WindowState&, bool on) {
             if (on)
                 a.request_confirm(ConfirmKind::DeleteScene, 0);
             else
                 a.clear_confirm();
         }},
        {"settings", [](App& a, ui::WindowState&, bool on) { a.panels().settings_open = on; }},
        {"new scene", [](App& a, ui::WindowState&, bool on) { a.panels().new_scene_open = on; }},
        {"remote control", [](App& a, ui::WindowState&, bool on) { a.panels().remote_window_open = on; }},
        {"palette", [](App& a, ui::WindowState&, bool on) { a.panels().palette_category = on ? 0 : 6; }},
        {"maximised", [](App&, ui::WindowState& w, bool on) { w.maximized = on; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.move_to({2, 400});
        frame();
        ASSERT_EQ(app->panels().hover_edge, static_cast<std::uint8_t>(Edge::West));
        c.set(*app, h.window_state(), true);
        frame();
        EXPECT_EQ(app->panels().hover_edge, std::nullopt);
        h.press();
        frame();
        EXPECT_FALSE(h.window_requests().begin_resize);
        EXPECT_EQ(h.window_requests().cursor, Cursor::Default);
        h.release();
        frame();
        c.set(*app, h.window_state(), false);
        h.move_to({600, 400});
        frame();
    }
}

// Snapping over plain values on a made-up clock.
class Snapping : public ::testing::Test {
protected:
    using Clock = std::chrono::steady_clock;
    SnapView at(Clock::duration since_start, Vec2 size) {
        SnapView v = view;
        v.now = start + since_start;
        v.started = start;
        v.size = size;
        return v;
    }
    // Runs snapping until it settles or asks for a size; that size.
    std::optional<Vec2> settle(Vec2 size, Clock::duration& t) {
        for (int i = 0; i < 20; ++i) {
            const SnapAnswer a = snap(state, at(t, size));
            if (a.inner_size)
                return a.inner_size;
            if (!a.repaint_after)
                return std::nullopt;
            t += std::chrono::milliseconds(static_cast<int>(*a.repaint_after * 1000));
        }
        return std::nullopt;
    }
    Clock::time_point start = Clock::now();
    SnapView view{.outer_position = Vec2{100, 100}, .inner_known = true};
    PanelState state;
};

TEST_F(Snapping, TheHeightFollowsTheWidthOnceTheSizeHasSettled) {
    // 1600 wide: canvas round(1508 × 9 / 16) = 848; the strip 1000 − 48 −
    // 848 = 104 fits, so 1000 stays.
    Clock::duration t = 2s;
    EXPECT_EQ(settle({1600, 1000}, t), std::nullopt);
    // Narrowed to 1400: canvas round(1308 × 9 / 16) = 736, strip 1000 − 48 − 736
    // = 216 → 150.
    t += 1s;
    const SnapAnswer changed = snap(state, at(t, {1400, 1000}));
    EXPECT_EQ(changed.repaint_after, 0.26) << "a new size waits";
    EXPECT_FALSE(changed.inner_size);
    t += 249ms;
    EXPECT_EQ(snap(state, at(t, {1400, 1000})).repaint_after, 0.1) << "less than 250 ms after the resize";
    t += 1ms;
    const SnapAnswer snapped = snap(state, at(t, {1400, 1000}));
    EXPECT_EQ(snapped.inner_size, (Vec2{1400, 150 + 48 + 736}));
    ASSERT_TRUE(snapped.log);
    EXPECT_EQ(*snapped.log, "snap 1400x1000 -> 1400x934 (ppp 1.00 zoom 1.00 native 1 inner true)");
}

TEST_F(Snapping, WaitsForTheStartADragAndAMove) {
    // The window's place becoming known counts as a move; the first 1.5 s
    // of the run only keep the size.
    EXPECT_EQ(snap(state, at(0ms, {1400, 1000})).repaint_after, 0.12);
    Clock::duration t = 1499ms;
    EXPECT_EQ(snap(state, at(t, {1400, 1000})), SnapAnswer{});
    EXPECT_EQ(state.last_size, (PanelState::WindowSize{1400, 1000}));
    // A held button: the size is kept and the next look is in 120 ms.
    view.pointer_held = true;
    t = 3s;
    EXPECT_EQ(snap(state, at(t, {1400, 990})).repaint_after, 0.12);
    EXPECT_EQ(state.last_size, (PanelState::WindowSize{1400, 990}));
    view.pointer_held = false;
    // The window moved: 400 ms of rest first.
    view.outer_position = Vec2{300, 100};
    EXPECT_EQ(snap(state, at(t, {1400, 990})).repaint_after, 0.12);
    EXPECT_EQ(snap(state, at(t + 399ms, {1400, 990})).repaint_after, 0.12);
    const SnapAnswer rested = snap(state, at(t + 400ms, {1400, 990}));
    EXPECT_EQ(rested.inner_size, (Vec2{1400, 934})) << "the size was kept during the wait";
}

TEST_F(Snapping, SwitchesAndLimitsThatKeepTheHeight) {
    struct Case {
        const char* what;
        std::optional<std::string> no_snap;
        Vec2 size;
        bool snaps;
    };
    const Case cases[] = {
        {"ZEVO_NO_SNAP=1", "1", {1400, 1000}, false},    {"ZEVO_NO_SNAP=yes", "yes", {1400, 1000}, true},
        {"1008 wide", std::nullopt, {1008, 900}, false}, {"1009 wide", std::nullopt, {1009, 900}, true},
        {"199 high", std::nullopt, {1400, 199}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        state = {};
        view.no_snap = c.no_snap;
        Clock::duration t = 2s;
        EXPECT_EQ(settle(c.size, t).has_value(), c.snaps);
    }
    view.no_snap.reset();
    for (bool SnapView::*flag : {&SnapView::maximized, &SnapView::minimized, &SnapView::canvas_floating}) {
        state = {};
        view.*flag = true;
        Clock::duration t = 2s;
        EXPECT_EQ(settle({1400, 1000}, t), std::nullopt);
        view.*flag = false;
    }
}

TEST_F(Snapping, TheTargetUsesTheRailShownTheStripRequestOnceAndAtLeast656) {
    // 1009 wide, compact strip: 55 + 48 + round(917 × 9 / 16) = 619 → 656.
    view.strip_compact = true;
    Clock::duration t = 2s;
    EXPECT_EQ(settle({1009, 900}, t), (Vec2{1009, 656}));
    // The rail floating: the canvas takes the whole width, 1600 → 900.
    state = {};
    view.strip_compact = false;
    view.rail_floating = true;
    t = 2s;
    EXPECT_EQ(settle({1600, 1000}, t), (Vec2{1600, 92 + 48 + 900}));
    // The strip's own request, taken once.
    state = {};
    view.rail_floating = false;
    state.strip_height_request = 130;
    t = 2s;
    EXPECT_EQ(settle({1600, 1000}, t), (Vec2{1600, 130 + 48 + 848}));
    EXPECT_EQ(state.strip_height_request, std::nullopt) << "used once";
    // Compact again with no request: the strip's own 55.
    view.strip_compact = true;
    t += 1s;
    EXPECT_EQ(settle({1600, 1026}, t), (Vec2{1600, 55 + 48 + 848}));
}

TEST(RailFloat, TheWindowNarrowsOrWidensByTheRailOnlyWhenNotMaximised) {
    PanelState state;
    const PanelState::Floating floated{.rail = true};
    const PanelState::Floating docked{};
    auto resize = rail_float_resize(state, floated, false, Vec2{1600, 1000});
    ASSERT_TRUE(resize);
    EXPECT_EQ(resize->inner_size, (Vec2{1508, 1000}));
    EXPECT_EQ(resize->log, "rail float true -> dw -92");
    EXPECT_EQ(rail_float_resize(state, floated, false, Vec2{1508, 1000}), std::nullopt) << "once per change";
    resize = rail_float_resize(state, docked, false, Vec2{1508, 1000});
    ASSERT_TRUE(resize);
    EXPECT_EQ(resize->inner_size, (Vec2{1600, 1000}));
    EXPECT_EQ(resize->log, "rail float false -> dw 92");
    // At least 918 wide.
    EXPECT_EQ(rail_float_resize(state, floated, false, Vec2{1000, 700})->inner_size, (Vec2{918, 700}));
    // Maximised, or with no known size: no request, but the flags are kept.
    EXPECT_EQ(rail_float_resize(state, docked, true, Vec2{1600, 1000}), std::nullopt);
    EXPECT_EQ(state.last_floating, docked);
    EXPECT_EQ(rail_float_resize(state, floated, false, std::nullopt), std::nullopt);
    EXPECT_EQ(state.last_floating, floated);
}

} // namespace
} // namespace zevo::window
