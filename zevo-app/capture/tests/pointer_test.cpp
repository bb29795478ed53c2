#include <gtest/gtest.h>

#include "zevo-app/capture/pointer.hpp"
#include "zevo-app/capture/screen.hpp"

#include <X11/Xlib.h>

namespace zevo::capture {
namespace {

// Moves the test display's pointer and reads it back with its monitor.
TEST(PointerLocator, FindsThePointerAndItsMonitor) {
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr) << "tests need the test display";
    const std::vector<screen::DisplayInfo> displays = screen::list_displays();
    ASSERT_FALSE(displays.empty());
    const screen::DisplayInfo& first = displays.front();

    const int x = first.x + static_cast<int>(first.width) / 4;
    const int y = first.y + static_cast<int>(first.height) / 3;
    XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, x, y);
    XSync(display, False);

    PointerLocator locator;
    const std::optional<PointerMonitor> found = locator.locate();
    XCloseDisplay(display);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->cursor_x, x);
    EXPECT_EQ(found->cursor_y, y);
    EXPECT_EQ(found->left, first.x);
    EXPECT_EQ(found->top, first.y);
    EXPECT_EQ(found->right, first.x + static_cast<std::int64_t>(first.width));
    EXPECT_EQ(found->bottom, first.y + static_cast<std::int64_t>(first.height));
    // The display list and the locator agree on names and on the primary one.
    EXPECT_EQ(found->device, first.device);
    EXPECT_EQ(found->primary, first.primary);
    // A second read on the kept connection gives the same.
    EXPECT_EQ(locator.locate(), found);
}

} // namespace
} // namespace zevo::capture
