#include "zevo-app/compositor/compose_halo.hpp"
#include "zevo-app/compositor/compose_main.hpp"
#include "zevo-app/compositor/tests/compose_fixtures.hpp"

#include <gtest/gtest.h>

namespace zevo::publisher {
namespace {

using capture::PointerMonitor;
using testing::FakeFeed;
using testing::shared;
using testing::solid;

// A monitor at (left, top) of w x h with the pointer at (x, y) on the desktop.
PointerMonitor monitor(std::int64_t left, std::int64_t top, std::int64_t w, std::int64_t h, std::int64_t x,
                       std::int64_t y, bool primary = true, std::string device = "DP-1") {
    return PointerMonitor{x, y, left, top, left + w, top + h, primary, std::move(device)};
}

struct HaloScene {
    SourceLibrary library;
    Profile scene;

    std::uint64_t add(Source s) { return library.add(std::move(s), "s"); }
    std::optional<HaloPoint> at(const PointerMonitor& m) {
        return halo_position(m, 1920, 1080, scene, library);
    }
};

TEST(HaloPosition, FollowsTheDisplayedMainScreen) {
    HaloScene s;
    s.scene.source_id = s.add(ScreenTarget{});
    // A 2560x1440 screen fills the frame: its centre is the frame's centre.
    EXPECT_EQ(s.at(monitor(0, 0, 2560, 1440, 1280, 720)), (HaloPoint{960, 540}));
    // A 1280x1024 screen is drawn 1350x1080 at x 285.
    EXPECT_EQ(s.at(monitor(0, 0, 1280, 1024, 0, 0)), (HaloPoint{285, 0}));
    EXPECT_EQ(s.at(monitor(0, 0, 1280, 1024, 640, 512)), (HaloPoint{960, 540}));
    // The monitor's own origin on the desktop is taken off first.
    EXPECT_EQ(s.at(monitor(2560, 200, 1280, 1024, 2560, 200)), (HaloPoint{285, 0}));
}

TEST(HaloPosition, OtherMonitorsAndSourcesKeepTheRelativePlace) {
    HaloScene s;
    s.scene.source_id = s.add(ScreenTarget{std::string("HDMI-1"), false});
    // The scene shows HDMI-1; the pointer is on DP-1 (1280x1024 at its quarter).
    EXPECT_EQ(s.at(monitor(0, 0, 1280, 1024, 320, 256)), (HaloPoint{480, 270}));
    // A named screen matches by name, primary or not.
    EXPECT_EQ(s.at(monitor(0, 0, 1280, 1024, 0, 0, false, "HDMI-1")), (HaloPoint{285, 0}));
    // A screen source without a device stands for the primary monitor only.
    s.scene.source_id = s.add(ScreenTarget{});
    EXPECT_EQ(s.at(monitor(0, 0, 1280, 1024, 0, 0, false, "HDMI-1")), (HaloPoint{0, 0}));
    // A camera: the pointer's share of its monitor.
    s.scene.source_id = s.add(CameraSource{});
    EXPECT_EQ(s.at(monitor(0, 0, 1280, 1024, 1280, 1024)), (HaloPoint{1920, 1080}));
    // A pointer outside its monitor's rectangle is held to the edge; a
    // monitor without area gives no halo.
    EXPECT_EQ(s.at(monitor(0, 0, 1000, 1000, -50, 2000)), (HaloPoint{0, 1080}));
    EXPECT_FALSE(s.at(monitor(0, 0, 0, 1000, 0, 0)));
}

TEST(HaloPosition, MapsIntoTheLastMatchingSlot) {
    HaloScene s;
    const auto screen = s.add(ScreenTarget{});
    const auto camera = s.add(CameraSource{});
    SplitScreen layout;
    Slot left;
    left.source_id = screen;
    left.rect = LayerRect{0.0f, 0.0f, 0.5f, 0.5f};
    left.fit = Fit::Stretch;
    Slot right = left;
    right.source_id = camera;
    right.rect = LayerRect{0.5f, 0.5f, 0.5f, 0.5f};
    layout.slots = {left, right};
    s.scene.dual = layout;
    const PointerMonitor m = monitor(0, 0, 1920, 1080, 960, 540);
    EXPECT_EQ(s.at(m), (HaloPoint{480, 270}));

    // A second slot of the same screen wins.
    s.scene.dual->slots[1].source_id = screen;
    EXPECT_EQ(s.at(m), (HaloPoint{1440, 810}));

    // With Fill the screen is cut to the slot's shape: a pointer on a cut-off
    // part stays at its place on the frame.
    s.scene.dual->slots = {left};
    s.scene.dual->slots[0].rect = LayerRect{0.0f, 0.0f, 0.25f, 1.0f};
    s.scene.dual->slots[0].fit = Fit::Fill;
    EXPECT_EQ(s.at(monitor(0, 0, 1920, 1080, 10, 540)), (HaloPoint{10, 540}));
    const auto inside = s.at(monitor(0, 0, 1920, 1080, 960, 540));
    ASSERT_TRUE(inside);
    EXPECT_NEAR(inside->x, 240.0f, 0.5f);
    EXPECT_NEAR(inside->y, 540.0f, 0.5f);
}

TEST(PointerHaloDrawing, IsFlippedWithTheMainScreen) {
    SourceLibrary library;
    FakeFeed feed;
    scale::ResizeCache cache;
    FontCache fonts;
    Profile scene;
    scene.source_id = library.add(ScreenTarget{}, "screen");
    feed.screens[{std::nullopt, false}] = shared(solid(1920, 1080, Rgb{0, 0, 0}));
    scene.halo.enabled = true;
    scene.halo.color = Rgb{255, 255, 255};
    scene.halo.opacity = 1.0f;
    scene.halo.radius = 0.02f;
    const PointerMonitor m = monitor(0, 0, 1920, 1080, 200, 300);

    RgbaImage canvas = RgbaImage::make(1920, 1080);
    ScenePictureInputs in{library, feed, fonts, cache, m, nullptr, RenderSettings{}};
    draw_scene_picture(canvas, scene, in);
    EXPECT_GT(canvas.pixel(200, 300)[0], 200);
    EXPECT_EQ(canvas.pixel(1719, 300)[0], 0);

    library.sources.back().flip_h = true;
    draw_scene_picture(canvas, scene, in);
    EXPECT_EQ(canvas.pixel(200, 300)[0], 0);
    EXPECT_GT(canvas.pixel(1719, 300)[0], 200);

    // Switched off, or without a known monitor, nothing is drawn.
    in.pointer.reset();
    draw_scene_picture(canvas, scene, in);
    EXPECT_EQ(canvas.pixel(1719, 300)[0], 0);
    in.pointer = m;
    scene.halo.enabled = false;
    draw_scene_picture(canvas, scene, in);
    EXPECT_EQ(canvas.pixel(1719, 300)[0], 0);
}

} // namespace
} // namespace zevo::publisher
