/*
 * Checks how displays are ordered and labelled, and that a screen worker delivers true colours
 * from the test display. For the colours a window of one known colour covers the screen, and the
 * worker's pictures are polled until that colour shows. A display that does not exist has to give
 * an error text and no picture.
 */
#include <gtest/gtest.h>

#include "zevo-app/capture/screen.hpp"
#include "zevo-app/capture/tests/capture_test_util.hpp"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace zevo::screen {
namespace {

// After the primary display the order goes by x and then by y: B is at -1920, while D and C share
// 1920 and D comes first with its y of -500. The number in a label is the place in the sorted
// list, so C, in fourth place, is "Display 4".
TEST(SortAndLabel, PrimaryFirstThenByPosition) {
    std::vector<DisplayInfo> displays = {
        {"B", "", -1920, 0, 1920, 1080, false},
        {"C", "", 1920, 0, 1280, 1024, false},
        {"A", "", 0, 0, 2560, 1440, true},
        {"D", "", 1920, -500, 800, 600, false},
    };
    sort_and_label(displays);
    ASSERT_EQ(displays.size(), 4u);
    EXPECT_EQ(displays[0].device, "A");
    EXPECT_EQ(displays[0].label, "Primary \u2014 2560x1440");
    EXPECT_EQ(displays[1].device, "B");
    EXPECT_EQ(displays[1].label, "Display 2 \u2014 1920x1080");
    EXPECT_EQ(displays[2].device, "D");
    EXPECT_EQ(displays[3].device, "C");
    EXPECT_EQ(displays[3].label, "Display 4 \u2014 1280x1024");
}

// Covers the whole test display with one colour, the way a full-screen
// program would.
class ColouredScreen : public ::testing::Test {
protected:
    // If the display cannot be opened, the assertion ends SetUp with display_ still null, and
    // TearDown, which runs even then, relies on that.
    void SetUp() override {
        display_ = XOpenDisplay(nullptr);
        ASSERT_NE(display_, nullptr) << "tests need the test display";
        const int screen = DefaultScreen(display_);
        XSetWindowAttributes attributes{};
        // Keeps a window manager from moving, resizing or framing the window, so that it covers
        // the display from corner to corner.
        attributes.override_redirect = True;
        attributes.background_pixel = 0x3366cc; // R 0x33, G 0x66, B 0xcc
        window_ = XCreateWindow(display_, DefaultRootWindow(display_), 0, 0, DisplayWidth(display_, screen),
                                DisplayHeight(display_, screen), 0, CopyFromParent, InputOutput,
                                CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
        XMapRaised(display_, window_);
        // Waits until the server has handled the requests; otherwise they could still sit in the
        // client's buffer when the test starts.
        XSync(display_, False);
    }
    void TearDown() override {
        if (display_) {
            XDestroyWindow(display_, window_);
            XCloseDisplay(display_);
        }
    }
    Display* display_ = nullptr;
    Window window_ = 0;
};

TEST_F(ColouredScreen, FirstDisplayIsCapturedOpaqueInItsColours) {
    const auto displays = list_displays();
    ASSERT_FALSE(displays.empty());
    EXPECT_TRUE(displays[0].primary);
    EXPECT_EQ(displays[0].label.rfind("Primary \u2014 ", 0), 0u) << displays[0].label;

    ScreenWorker worker(std::nullopt, false);
    SharedImage picture;
    // Waits for the window's blue in the middle of the picture, since a picture taken before the
    // window was drawn would show something else.
    ASSERT_TRUE(test::wait_until([&] {
        picture = worker.latest();
        return picture && picture->pixel(picture->width / 2, picture->height / 2)[2] == 0xcc;
    })) << worker.error().value_or("no error");
    EXPECT_EQ(picture->width, displays[0].width);
    EXPECT_EQ(picture->height, displays[0].height);
    EXPECT_EQ(picture->pixels.size(), RgbaImage::byte_size(picture->width, picture->height));
    // The two opposite corners show that the window's colour fills the whole picture; the third
    // point lies near the left edge, further down.
    for (auto [x, y] : {std::pair{0u, 0u}, {picture->width - 1, picture->height - 1}, {17u, 400u}}) {
        const std::uint8_t* px = picture->pixel(x, y);
        EXPECT_EQ(px[0], 0x33);
        EXPECT_EQ(px[1], 0x66);
        EXPECT_EQ(px[2], 0xcc);
        EXPECT_EQ(px[3], 255);
    }
    EXPECT_FALSE(worker.error());

    // The same display asked for by name gives the same picture size.
    ScreenWorker named(displays[0].device, true);
    ASSERT_TRUE(test::wait_until([&] { return named.latest() != nullptr; }));
    EXPECT_EQ(named.latest()->width, displays[0].width);
}

TEST(ScreenWorker, MissingDisplayNamesItAndDropIsPrompt) {
    auto worker = std::make_unique<ScreenWorker>("NO-SUCH-OUTPUT", false);
    ASSERT_TRUE(test::wait_until([&] { return worker->error().has_value(); }));
    EXPECT_EQ(*worker->error(), "Display NO-SUCH-OUTPUT is not connected.");
    EXPECT_EQ(worker->latest(), nullptr);

    // A share of the slots, taken before the worker goes, so that they can be read afterwards.
    auto slots = worker->slots();
    const auto start = std::chrono::steady_clock::now();
    worker.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    EXPECT_TRUE(slots->stop.requested());
    EXPECT_EQ(slots->error.read(), "Display NO-SUCH-OUTPUT is not connected.") << "slots outlive the worker";
}

} // namespace
} // namespace zevo::screen
