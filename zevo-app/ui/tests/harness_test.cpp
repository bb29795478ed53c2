// The harness's fake window: the state its frames see, the requests they
// leave, and two harnesses side by side as two windows of one program.
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace zevo::ui {
namespace {

using testing::Harness;

// State goes in through window_state() before a frame, and requests come out through
// window_requests() after it. The same lambda serves both frames; the ask flag switches its
// requests off for the second.
TEST(FakeWindow, FramesSeeTheStateSetAndLeaveTheirRequests) {
    Harness h({640, 360});
    h.window_state().inner_position = Vec2{120, 80};
    h.window_state().close_requested = true;
    h.window_state().maximized = true;
    WindowState seen;
    bool ask = true;
    h.frame([&](Ui& ui) {
        seen = ui.ctx().window().state();
        if (ask) {
            ui.ctx().window().cancel_close();
            ui.ctx().window().begin_resize(Edge::SouthEast);
            ui.ctx().window().set_inner_size({700, 400});
        }
    });
    EXPECT_EQ(seen.inner_position, (Vec2{120, 80}));
    EXPECT_TRUE(seen.close_requested);
    EXPECT_TRUE(seen.maximized);
    // Nobody set inner_size in this test, so the value comes from the size given to the harness.
    EXPECT_EQ(seen.inner_size, (Vec2{640, 360})) << "the window's inner size is the frames' size";
    EXPECT_TRUE(h.window_requests().cancel_close);
    EXPECT_EQ(h.window_requests().begin_resize, Edge::SouthEast);
    EXPECT_EQ(h.window_requests().inner_size, (Vec2{700, 400}));

    // Taken after each frame: a frame that asks nothing leaves nothing.
    ask = false;
    // The state persists between frames, so the close request has to be cleared by hand before the
    // next one.
    h.window_state().close_requested = false;
    // Writing the inner size is what changes the size of the frames, as the check on h.size()
    // shows.
    h.window_state().inner_size = {700, 400};
    h.frame();
    EXPECT_FALSE(seen.close_requested);
    EXPECT_EQ(h.size(), (Vec2{700, 400}));
    EXPECT_FALSE(h.window_requests().cancel_close);
    // Requests hold the latest frame's answers alone. An old resize left in place would read as a
    // new one.
    EXPECT_EQ(h.window_requests().begin_resize, std::nullopt);
    EXPECT_EQ(h.window_requests().inner_size, std::nullopt);
}

TEST(FakeWindow, TwoHarnessesRunSideBySide) {
    Harness main_window;
    Harness tools({200, 300});
    int main_clicks = 0;
    int tools_clicks = 0;
    main_window.frame([&](Ui& ui) {
        if (button(ui, "Main").clicked)
            ++main_clicks;
    });
    tools.frame([&](Ui& ui) {
        if (button(ui, "Tools").clicked)
            ++tools_clicks;
    });
    // Frames of the two alternate, as the program's pass runs its windows.
    const TreeNode* main_button = main_window.find("Main");
    const TreeNode* tools_button = tools.find("Tools");
    ASSERT_NE(main_button, nullptr);
    ASSERT_NE(tools_button, nullptr);
    const Vec2 on_main = main_button->rect.center();
    main_window.move_to(on_main);
    tools.move_to(tools_button->rect.center());
    // Each round runs its frames before it changes the buttons. The first round shows the hover
    // and then presses; the second shows the press and then releases the main window alone. That
    // release is seen in the frames after the loop, where the main button counts its click.
    for (const bool down : {true, false}) {
        main_window.frame();
        tools.frame();
        if (down) {
            main_window.press();
            tools.press();
        } else {
            main_window.release();
        }
    }
    main_window.frame();
    tools.frame();
    EXPECT_EQ(main_clicks, 1);
    EXPECT_EQ(tools_clicks, 0) << "the tools window's press is still held";
    // The held press completes on its own window, and the main count stays at 1, so the two share
    // no pointer state.
    tools.release();
    tools.frame();
    EXPECT_EQ(tools_clicks, 1);
    EXPECT_EQ(main_clicks, 1);

    // Each has its own clock.
    const double main_time = main_window.ctx().time();
    const double tools_time = tools.ctx().time();
    // Only the tools clock is moved. Its difference is expected to be exactly the 2.0 advanced, so
    // the frame that follows must add no time of its own.
    tools.advance(2.0);
    tools.frame();
    EXPECT_EQ(main_window.ctx().time(), main_time);
    EXPECT_DOUBLE_EQ(tools.ctx().time() - tools_time, 2.0);
}

} // namespace
} // namespace zevo::ui
