#include "zevo-app/ui/window_drag.hpp"

#include "zevo-app/ui/native_window.hpp"
#include "zevo-app/ui/region.hpp"
#include "zevo-app/ui/tests/headless_ui.hpp"

#include <gtest/gtest.h>

namespace zevo {
namespace {

class FakeWindow final : public NativeWindow {
public:
    ScreenPoint position() const override { return corner; }
    void move_to(ScreenPoint to) override {
        corner = to;
        ++moves;
    }
    ScreenPoint corner{100, 100};
    int moves = 0;
};

TEST(WindowDrag, DraggingTheRegionMovesTheWindowWithThePointerOnTheDesktop) {
    testing::HeadlessUi ui;
    FakeWindow window;
    const UiRegion bar{ui.context(), 0, 0, 800, 40, &window};
    const auto drag = [&] { ui::drag_window(bar, "main"); };

    // A press below the region moves nothing.
    ui.pointer_frame(50, 300, false, drag);
    ui.pointer_frame(50, 300, true, drag);
    ui.pointer_frame(150, 350, true, drag);
    EXPECT_EQ(window.moves, 0);
    ui.pointer_frame(150, 350, false, drag);

    ui.pointer_frame(50, 20, false, drag);
    ui.pointer_frame(50, 20, true, drag);
    EXPECT_EQ(window.moves, 0);
    // The pointer moves 30 right and 15 down on the desktop: inside the
    // window it is at (80, 35) until the window follows it.
    ui.pointer_frame(80, 35, true, drag);
    EXPECT_EQ(window.corner, (ScreenPoint{130, 115}));
    // The window moved under the still pointer: it stays where it is.
    ui.pointer_frame(50, 20, true, drag);
    ui.pointer_frame(50, 20, true, drag);
    EXPECT_EQ(window.corner, (ScreenPoint{130, 115}));
    EXPECT_EQ(window.moves, 1);
    // Back by 60 on the desktop.
    ui.pointer_frame(-10, 20, true, drag);
    EXPECT_EQ(window.corner, (ScreenPoint{70, 115}));
    ui.pointer_frame(50, 20, false, drag);
    ui.pointer_frame(200, 30, false, drag);
    EXPECT_EQ(window.corner, (ScreenPoint{70, 115}));
}

} // namespace
} // namespace zevo
