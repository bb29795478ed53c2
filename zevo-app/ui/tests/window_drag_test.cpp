// The drag handle of a window without a system title bar: it asks for a
// system move when a drag starts on it, and leaves the items over it alone.
#include "zevo-app/ui/window_drag.hpp"

#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace zevo::ui {
namespace {

using testing::Harness;

// A 40-point bar along the top that moves the window, with a button on it.
struct Bar : ::testing::Test {
    Harness h;
    int clicks = 0;

    Bar() {
        h.frame([this](Ui& ui) {
            ui.child_at(Rect::from_min_size({0, 0}, {800, 40}), Layout::left_to_right(), [this](Ui& bar) {
                drag_window(bar, "main");
                if (button(bar, "Close").clicked)
                    ++clicks;
            });
        });
        h.frame();
    }

    // Presses at `at`, drags 30 points away over two frames and lets go:
    // whether each of the five frames asked for a move.
    std::vector<bool> moves_while_dragged_from(Vec2 at) {
        std::vector<bool> asked;
        const auto step = [&] {
            h.frame();
            asked.push_back(h.window_requests().begin_move);
        };
        h.move_to(at);
        step();
        h.press();
        step();
        h.move_to(at + Vec2{30, 15});
        step();
        h.move_to(at + Vec2{60, 30});
        step();
        h.release();
        step();
        return asked;
    }
};

TEST_F(Bar, AMoveIsAskedForOnceWhenADragStartsOnTheBar) {
    struct Case {
        const char* where;
        Vec2 at;
        std::vector<bool> asked;
    };
    const TreeNode* close = h.find("Close", WidgetRole::Button);
    ASSERT_NE(close, nullptr);
    const Case cases[] = {
        {"on the bar", {600, 20}, {false, true, false, false, false}},
        {"below the bar", {600, 300}, {false, false, false, false, false}},
        {"on the button over the bar", close->rect.center(), {false, false, false, false, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(moves_while_dragged_from(c.at), c.asked) << c.where;
    EXPECT_EQ(clicks, 0) << "dragged off, the button was not clicked";
}

TEST_F(Bar, TheButtonOverTheBarKeepsItsClicks) {
    ASSERT_TRUE(h.click("Close"));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(h.window_requests().begin_move);
    // The bar still moves the window right beside it.
    EXPECT_EQ(moves_while_dragged_from({600, 20}), (std::vector<bool>{false, true, false, false, false}));
}

} // namespace
} // namespace zevo::ui
