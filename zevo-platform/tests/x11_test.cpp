// Google Test first: Xlib defines macros (None, Bool) that its headers use as names.
#include <gtest/gtest.h>

#include "zevo-platform/x11.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <string>

namespace x11 = zevo::platform::x11;

namespace {

// A connection of the test's own and an unmapped window on the test display.
class TestWindow : public ::testing::Test {
protected:
    // A failed ASSERT here skips the test body, but TearDown still runs, which is why it checks
    // display_ first.
    void SetUp() override {
        display_ = x11::open_display();
        ASSERT_TRUE(display_) << "tests need the test display";
        Display* d = display_.get();
        window_ = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 100, 80, 0, 0, 0);
        // Xlib only queues requests; XSync sends them and waits until the server has handled them.
        // The tests do this after each change so that a later query sees it.
        XSync(d, False);
    }
    void TearDown() override {
        if (display_)
            XDestroyWindow(display_.get(), window_);
    }
    // Format 8 means the property is counted in bytes, so the length is the size of the UTF-8 text
    // and not its number of characters.
    void set_utf8_name(const std::string& name) {
        Display* d = display_.get();
        XChangeProperty(d, window_, XInternAtom(d, "_NET_WM_NAME", False),
                        XInternAtom(d, "UTF8_STRING", False), 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(name.data()), static_cast<int>(name.size()));
        XSync(d, False);
    }

    x11::DisplayPtr display_;
    Window window_ = 0;
};

TEST_F(TestWindow, TitleIsTheUtf8NameElseThePlainName) {
    Display* d = display_.get();
    // A window with neither name gives an empty title and not an error.
    EXPECT_EQ(x11::window_title(d, window_), "");
    XStoreName(d, window_, "plain name");
    XSync(d, False);
    EXPECT_EQ(x11::window_title(d, window_), "plain name");
    set_utf8_name("Zevo Studio \u2014 caf\u00e9");
    EXPECT_EQ(x11::window_title(d, window_), "Zevo Studio \u2014 caf\u00e9");
    set_utf8_name(""); // an empty UTF-8 name leaves the plain one
    EXPECT_EQ(x11::window_title(d, window_), "plain name");
}

TEST_F(TestWindow, LongPropertiesAndChildren) {
    Display* d = display_.get();
    const Atom pid = XInternAtom(d, "_NET_WM_PID", False);
    EXPECT_TRUE(x11::long_property(d, window_, pid, XA_CARDINAL).empty());
    // Xlib expects format 32 data as an array of long, even where long has 64 bits; an array of
    // int would be misread.
    const long values[] = {4242, 7};
    XChangeProperty(d, window_, pid, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(values), 2);
    XSync(d, False);
    EXPECT_EQ(x11::long_property(d, window_, pid, XA_CARDINAL), (std::vector<unsigned long>{4242, 7}));
    EXPECT_TRUE(x11::long_property(d, window_, pid, XA_ATOM).empty()) << "another type gives nothing";

    // Needs no cleaning up of its own, as destroying window_ destroys its children too.
    const Window child = XCreateSimpleWindow(d, window_, 0, 0, 10, 10, 0, 0, 0);
    XSync(d, False);
    EXPECT_EQ(x11::child_windows(d, window_), (std::vector<x11::WindowId>{child}));
    const auto top = x11::child_windows(d, DefaultRootWindow(d));
    // Searched for and not compared with the whole list, since the root window may have other
    // children.
    EXPECT_NE(std::find(top.begin(), top.end(), window_), top.end());
}

TEST_F(TestWindow, ErrorsAreNotedForTheThreadInsteadOfEndingTheProcess) {
    Display* d = display_.get();
    // Clears a code that an earlier call may have left, so that the one read below belongs to this
    // test.
    x11::take_error();
    XMapWindow(d, 0x7fffffff); // no such window
    // Mapping has no reply, so the error only arrives once the server has been waited for. Xlib's
    // default handler would end the process at this point.
    XSync(d, False);
    const int code = x11::take_error();
    EXPECT_EQ(code, BadWindow);
    // Taking the code also resets it.
    EXPECT_EQ(x11::take_error(), 0);
    EXPECT_NE(x11::error_text(d, code).find("BadWindow"), std::string::npos) << x11::error_text(d, code);
}

// The primary monitor is expected first in the list, and no other may be marked as primary.
TEST_F(TestWindow, MonitorsCoverTheScreenWithOnePrimary) {
    Display* d = display_.get();
    const auto monitors = x11::monitors(d);
    ASSERT_FALSE(monitors.empty());
    EXPECT_TRUE(monitors.front().primary);
    EXPECT_EQ(std::count_if(monitors.begin(), monitors.end(), [](const auto& m) { return m.primary; }), 1);
    const int screen = DefaultScreen(d);
    int right = 0, bottom = 0;
    for (const auto& m : monitors) {
        EXPECT_FALSE(m.device.empty());
        // The farthest edges must meet the size of the screen: two monitors 1920 wide side by side
        // give 1920 + 1920 = 3840.
        right = std::max(right, m.x + m.width);
        bottom = std::max(bottom, m.y + m.height);
    }
    EXPECT_EQ(right, DisplayWidth(d, screen));
    EXPECT_EQ(bottom, DisplayHeight(d, screen));
}

TEST_F(TestWindow, AWindowIsBroughtToTheFrontOnlyWhereTheManagerHonoursTheRequest) {
    Display* d = display_.get();
    const Window root = DefaultRootWindow(d);
    EXPECT_TRUE(x11::is_minimised(d, window_)) << "never mapped";
    // No window manager runs here: the request goes out, but nobody says
    // it is understood. The minimised window is mapped all the same.
    XDeleteProperty(d, root, XInternAtom(d, "_NET_SUPPORTED", False));
    // False reports only that no manager announces support for the request; the mapping has still
    // taken place, as the check below shows.
    EXPECT_FALSE(x11::activate_window(d, window_));
    XSync(d, False);
    EXPECT_FALSE(x11::is_minimised(d, window_));

    // Normally a window manager keeps this property. The window stays mapped here, so only the
    // property can make it count as minimised.
    const Atom wm_state = XInternAtom(d, "WM_STATE", False);
    const long iconic[] = {IconicState, 0};
    XChangeProperty(d, window_, wm_state, wm_state, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(iconic), 2);
    XSync(d, False);
    EXPECT_TRUE(x11::is_minimised(d, window_));

    // The atom that matters stands second, so a look at the first entry alone would not find it.
    const long supported[] = {static_cast<long>(XInternAtom(d, "_NET_WM_NAME", False)),
                              static_cast<long>(XInternAtom(d, "_NET_ACTIVE_WINDOW", False))};
    XChangeProperty(d, root, XInternAtom(d, "_NET_SUPPORTED", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(supported), 2);
    XSync(d, False);
    EXPECT_TRUE(x11::activate_window(d, window_));
    // Properties of the root window outlive this test's window and connection; left in place, this
    // one would promise later tests a manager that is not there.
    XDeleteProperty(d, root, XInternAtom(d, "_NET_SUPPORTED", False));
    XSync(d, False);
}

} // namespace
