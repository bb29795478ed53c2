/*
 * Checks how a window is chosen by title and program, what the window list holds, and how a
 * capture worker follows real windows on an X display. The choice is tested on plain data, while
 * the list and capture tests open windows of one colour through a fixture, so that a picture can
 * be judged by its bytes. The worker runs beside the test, which therefore changes a window,
 * flushes the change to the server and polls until the picture or error agrees. The fixture keeps
 * its own display connection and destroys its windows after each test.
 */
#include <gtest/gtest.h>

#include "zevo-app/capture/tests/capture_test_util.hpp"
#include "zevo-app/capture/window_capture.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <filesystem>
#include <unistd.h>

namespace zevo::window_capture {
namespace {

using namespace std::chrono_literals;

TEST(Pick, TitleFirstThenProgramIgnoringCase) {
    std::vector<WindowInfo> windows = {
        {"Small", "editor", 100, 100},
        {"Notes", "Editor", 800, 600},
        {"Notes", "viewer", 400, 300},
        {"Big", "browser", 1920, 1080},
    };
    // The areas order the list as 2,073,600, 480,000, 120,000 and 10,000 pixels, so Editor's
    // "Notes" stands before viewer's. The indices that pick returns refer to this sorted list.
    sort_by_area(windows);
    ASSERT_EQ(windows.front().title, "Big");
    struct Case {
        const char* title;
        const char* exe;
        std::optional<std::string> expected_title;
        std::optional<std::string> expected_exe;
    };
    const Case cases[] = {
        {"Notes", "", "Notes", "Editor"},       // two windows share the title: the larger one
        {"notes", "", std::nullopt, {}},        // titles match exactly, case included
        {"notes", "EDITOR", "Notes", "Editor"}, // ... but the program still matches
        {"Gone", "editor", "Notes", "Editor"},  // a new title of the same program: its largest window
        {"Gone", "", std::nullopt, {}},
        {"Small", "browser", "Small", "editor"}, // the title wins over the program
    };
    for (const auto& c : cases) {
        const auto index = pick(windows, c.title, c.exe);
        // Must be fatal: the lines below dereference the expected values, which are empty in the
        // cases without a match.
        ASSERT_EQ(index.has_value(), c.expected_title.has_value()) << c.title << "/" << c.exe;
        if (index) {
            EXPECT_EQ(windows[*index].title, *c.expected_title);
            EXPECT_EQ(windows[*index].exe, *c.expected_exe);
        }
    }
}

// Test windows of our own on the shared display, filled with one colour each.
class TestWindows : public ::testing::Test {
protected:
    void SetUp() override {
        display_ = XOpenDisplay(nullptr);
        ASSERT_NE(display_, nullptr);
    }
    void TearDown() override {
        // A fatal failure in SetUp skips the test body but still runs TearDown, so the display can
        // be null here.
        if (!display_)
            return;
        for (Window w : windows_)
            XDestroyWindow(display_, w);
        XCloseDisplay(display_);
    }
    // Opens a window without a border, so its size is exactly w by h. The server paints the
    // background colour itself, which spares the test an event loop.
    Window make(const char* title, int x, int y, unsigned w, unsigned h, unsigned long colour) {
        XSetWindowAttributes attributes{};
        attributes.background_pixel = colour;
        Window window = XCreateWindow(display_, DefaultRootWindow(display_), x, y, w, h, 0, CopyFromParent,
                                      InputOutput, CopyFromParent, CWBackPixel, &attributes);
        XStoreName(display_, window, title);
        // Xlib reads format 32 property data as an array of long, even where long has 64 bits, so
        // the process id is widened before its address is passed.
        const unsigned long pid = static_cast<unsigned long>(::getpid());
        XChangeProperty(display_, window, XInternAtom(display_, "_NET_WM_PID", False), XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
        // Raising puts each new window above the earlier ones; the capture test relies on this to
        // cover its target.
        XMapRaised(display_, window);
        // Waits until the server has handled the requests, so that other connections can see the
        // window when make returns.
        XSync(display_, False);
        windows_.push_back(window);
        return window;
    }
    Display* display_ = nullptr;
    std::vector<Window> windows_;
};

// Gives the size and up to three sample pixels for failure messages. In the capture test the point
// 100,50 lies under the covering window, so a cover that leaked into the picture shows in the
// text.
std::string describe(const SharedImage& picture) {
    if (!picture)
        return " (no picture)";
    std::string out = " (" + std::to_string(picture->width) + "x" + std::to_string(picture->height);
    for (auto [x, y] : {std::pair{0u, 0u}, {100u, 50u}, {picture->width - 1, picture->height - 1}}) {
        // Also catches an empty picture, where width - 1 wraps round to the largest unsigned
        // value.
        if (x >= picture->width || y >= picture->height)
            continue;
        const std::uint8_t* p = picture->pixel(x, y);
        out += " " + std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
    }
    return out + ")";
}

// The windows carry this process's id, so this file name is the program that the list should
// report for them.
std::string own_program() {
    return std::filesystem::read_symlink("/proc/self/exe").filename().string();
}

TEST_F(TestWindows, ListsTitlesOwnersAndSizesAndLeavesOutSmallOnes) {
    make("Zevo list test big", 10, 10, 300, 200, 0xff0000);
    // Only the width of 79 is small here; the height equals that of the listed window.
    make("Zevo list test tiny", 10, 300, 79, 200, 0x00ff00);
    make("   ", 400, 10, 200, 200, 0x0000ff);
    const auto windows = list_windows();
    auto find = [&](const std::string& title) {
        return std::find_if(windows.begin(), windows.end(),
                            [&](const WindowInfo& w) { return w.title == title; });
    };
    const auto big = find("Zevo list test big");
    ASSERT_NE(big, windows.end());
    EXPECT_EQ(big->exe, own_program());
    EXPECT_EQ(big->width, 300u);
    EXPECT_EQ(big->height, 200u);
    EXPECT_EQ(find("Zevo list test tiny"), windows.end());
    EXPECT_EQ(find("   "), windows.end());
}

// The cover overlaps the target by 190 by 100 pixels, from 50,30 in the target's own coordinates.
// A picture copied from the visible screen would be blue there, so an all-red one proves that the
// window's own content was captured.
TEST_F(TestWindows, CoveredWindowIsCapturedWholeAndFollowsUnmapping) {
    const Window target = make("Zevo capture test red", 100, 100, 240, 160, 0xdd2211);
    make("Zevo capture test cover", 150, 130, 300, 100, 0x1122dd);
    const Window twin = make("Zevo capture test red", 600, 600, 100, 80, 0x00ff00); // same title, smaller

    auto worker = spawn("Zevo capture test red", "");
    auto all_red = [&] {
        const auto picture = worker->latest();
        // The size tells the target from its smaller twin, which has the same title.
        if (!picture || picture->width != 240 || picture->height != 160)
            return false;
        for (std::size_t i = 0; i < picture->pixels.size(); i += 4) {
            const std::uint8_t* p = &picture->pixels[i];
            if (p[0] != 0xdd || p[1] != 0x22 || p[2] != 0x11 || p[3] != 255)
                return false;
        }
        return true;
    };
    // A program repaints what it is asked to; the test window does so by its
    // background, once the capture keeps its rendering off screen.
    ASSERT_TRUE(test::wait_until([&] {
        // A width and height of 0 clear the window up to its far edges. The clear is repeated on
        // each try because the test cannot tell when the capture has begun.
        XClearArea(display_, target, 0, 0, 0, 0, False);
        XSync(display_, False);
        return all_red();
    })) << worker->error().value_or("no error")
        << describe(worker->latest());
    EXPECT_FALSE(worker->error());

    // Unmapping hides the window without destroying it, so the same one can be mapped again below.
    XUnmapWindow(display_, target);
    XSync(display_, False);
    EXPECT_TRUE(test::wait_until([&] {
        const auto picture = worker->latest();
        return picture && picture->width == 100 && picture->height == 80;
    })) << "with the larger one gone, the smaller window of that title is captured";

    XUnmapWindow(display_, twin);
    XSync(display_, False);
    ASSERT_TRUE(test::wait_until([&] { return worker->error().has_value(); }));
    EXPECT_EQ(*worker->error(),
              "\u201cZevo capture test red\u201d is not open. It will be picked up again when it is.");
    EXPECT_NE(worker->latest(), nullptr) << "the last good picture stays";

    XMapWindow(display_, target);
    XSync(display_, False);
    EXPECT_TRUE(test::wait_until([&] {
        // The picture kept from before is the twin's, 100 by 80, so all_red can only succeed on a
        // new picture of the target.
        XClearArea(display_, target, 0, 0, 0, 0, False);
        XSync(display_, False);
        return all_red();
    })) << describe(worker->latest());
    EXPECT_FALSE(worker->error());
}

TEST(WindowWorker, MissingWindowAndPromptStop) {
    auto worker = spawn("No such window anywhere", "");
    ASSERT_TRUE(test::wait_until([&] { return worker->error().has_value(); }));
    EXPECT_EQ(*worker->error(),
              "\u201cNo such window anywhere\u201d is not open. It will be picked up again when it is.");
    // Times the drop while no window matches, so a worker that slept through a long retry pause
    // would exceed the limit.
    const auto start = std::chrono::steady_clock::now();
    worker.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 300ms);
}

} // namespace
} // namespace zevo::window_capture
