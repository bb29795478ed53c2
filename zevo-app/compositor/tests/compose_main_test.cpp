/*
 * Draws whole scenes into a 1920x1080 canvas and probes single pixels to show where the picture,
 * the letterbox and the camera effects end up. A test adds a source through scene_with, puts
 * pictures into the fake feed, changes the library entry where needed and then composes. The
 * canvas, feed and resize cache live on between the composes of one test, so a later step sees
 * what earlier ones left. Two free functions, contained_rect and scene_needs_segmenter, are tested
 * without the fixture.
 */
#include "zevo-app/compositor/compose_main.hpp"
#include "zevo-app/compositor/compose_pixels.hpp"
#include "zevo-app/compositor/tests/compose_fixtures.hpp"

#include <gtest/gtest.h>

namespace zevo::publisher {
namespace {

using testing::FakeFeed;
using testing::halves;
using testing::rgb_at;
using testing::shared;
using testing::solid;

constexpr Rgb red{255, 0, 0};
constexpr Rgb blue{0, 0, 255};
constexpr Rgb green{0, 255, 0};
constexpr Rgb black{0, 0, 0};

class MainSource : public ::testing::Test {
protected:
    // Starts transparent and in a colour no test expects, so a pixel the compositor leaves undrawn
    // fails both the colour and the alpha checks.
    RgbaImage canvas = solid(1920, 1080, Rgb{9, 9, 9}, 0);
    SourceLibrary library;
    FakeFeed feed;
    scale::ResizeCache cache;
    FontCache fonts;
    RenderSettings settings;

    // Adds the source to the shared library and returns a scene that shows it. Calling it again in
    // one test adds another entry and leaves the earlier ones; entry() then means the newest.
    Profile scene_with(Source source, Rgb letterbox = green) {
        const std::uint64_t id = library.add(std::move(source), "main");
        library.sources.back().letterbox = letterbox;
        Profile scene;
        scene.source_id = id;
        return scene;
    }
    NamedSource& entry() { return library.sources.back(); }
    // The inputs are built anew on each call, so changes to the settings, feed or entry take
    // effect. The canvas is not cleared first.
    void compose(const Profile& scene, std::optional<capture::PointerMonitor> pointer = std::nullopt) {
        ScenePictureInputs in{library, feed, fonts, cache, pointer, nullptr, settings};
        draw_scene_picture(canvas, scene, in);
    }
};

TEST(ContainedRect, CentresTheLargestFittingSize) {
    struct Case {
        std::uint32_t w, h;
        ContainedRect expected;
    };
    // The tighter side sets the scale and the rest is split evenly. For 1280x1024 the height
    // limits: 1280 * 1080 / 1024 = 1350 wide, and (1920 - 1350) / 2 = 285. For 1080x1920 the width
    // of 607.5 rounds to 608. The 1x100000 picture would come out about 0.01 wide, so one pixel is
    // kept.
    const Case cases[] = {
        {2560, 1440, {0, 0, 1920, 1080}},   {1280, 1024, {285, 0, 1350, 1080}},
        {1920, 1440, {240, 0, 1440, 1080}}, {1080, 1920, {656, 0, 608, 1080}},
        {3840, 1000, {0, 290, 1920, 500}},  {1, 100000, {959, 0, 1, 1080}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(contained_rect(1920, 1080, c.w, c.h), c.expected) << c.w << "x" << c.h;
}

TEST_F(MainSource, MissingSourceIsOpaqueBlack) {
    Profile none;
    compose(none);
    EXPECT_EQ(rgb_at(canvas, 5, 5), black);
    EXPECT_EQ(canvas.pixel(5, 5)[3], 255);

    Profile dangling;
    dangling.source_id = 77;
    // Painted over again because the first compose already left the canvas black, which would let
    // this check pass without any drawing.
    canvas = solid(1920, 1080, red, 0);
    compose(dangling);
    EXPECT_EQ(rgb_at(canvas, 1900, 1000), black);
    EXPECT_EQ(canvas.pixel(1900, 1000)[3], 255);
}

TEST_F(MainSource, ScreenOf2560x1440FillsTheCanvas) {
    const Profile scene = scene_with(ScreenTarget{});
    feed.screens[{std::nullopt, false}] = shared(solid(2560, 1440, red));
    compose(scene);
    EXPECT_EQ(rgb_at(canvas, 0, 0), red);
    EXPECT_EQ(rgb_at(canvas, 1919, 1079), red);
}

TEST_F(MainSource, ScreenOf1280x1024IsContainedOnTheLetterbox) {
    const Profile scene = scene_with(ScreenTarget{std::string("HDMI-1"), true});
    feed.screens[{std::string("HDMI-1"), true}] = shared(solid(1280, 1024, red));
    compose(scene);
    // The picture covers columns 285 to 1634 (285 + 1350 - 1), so these four probes sit on both
    // sides of each edge.
    EXPECT_EQ(rgb_at(canvas, 284, 540), green);
    EXPECT_EQ(rgb_at(canvas, 285, 540), red);
    EXPECT_EQ(rgb_at(canvas, 1634, 540), red);
    EXPECT_EQ(rgb_at(canvas, 1635, 540), green);
    EXPECT_EQ(canvas.pixel(0, 0)[3], 255);
}

TEST_F(MainSource, KindsWithoutAPictureShowTheLetterbox) {
    const Source sources[] = {ScreenTarget{},        WindowTarget{"Notes", "notes"},
                              WebSource{" \t ", {}}, ImageSource{std::string("/pics/a.png")},
                              ImageSource{},         PowerPointSource{std::string("/talk.pptx"), 2},
                              CameraSource{}};
    for (const Source& s : sources) {
        // Red and transparent again before each kind, or the blue left by the kind before would
        // pass for a letterbox.
        canvas = solid(1920, 1080, red, 0);
        const Profile scene = scene_with(s, blue);
        compose(scene);
        EXPECT_EQ(rgb_at(canvas, 960, 540), blue) << source::describe(s);
        EXPECT_EQ(canvas.pixel(960, 540)[3], 255);
    }
    // A blank address never asks for a page.
    EXPECT_TRUE(feed.web_keys.empty());
}

TEST_F(MainSource, EachKindShowsItsPicture) {
    feed.windows[{"Notes", "notes"}] = shared(solid(1920, 1080, red));
    feed.webs["https://example.org"] = shared(solid(1920, 1080, blue));
    feed.images["/pics/a.png"] = shared(solid(1920, 1080, green));
    feed.slides[{"/talk.pptx", 2}] = shared(solid(1920, 1080, Rgb{1, 2, 3}));
    // Neighbouring cases have different colours, since the canvas is not reset between them. The
    // web address carries blanks that must be trimmed to match the feed's key.
    const std::pair<Source, Rgb> cases[] = {
        {WindowTarget{"Notes", "notes"}, red},
        {WebSource{"  https://example.org ", Orientation::Landscape}, blue},
        {ImageSource{std::string("/pics/a.png")}, green},
        {PowerPointSource{std::string("/talk.pptx"), 2}, Rgb{1, 2, 3}},
        {Rgb{7, 8, 9}, Rgb{7, 8, 9}},
    };
    for (const auto& [s, colour] : cases) {
        const Profile scene = scene_with(s, black);
        compose(scene);
        EXPECT_EQ(rgb_at(canvas, 960, 540), colour) << source::describe(s);
    }
    ASSERT_EQ(feed.web_keys.size(), 1u);
    EXPECT_EQ(feed.web_keys[0].url, "https://example.org");
    EXPECT_EQ(feed.web_keys[0].width, 1920u);
    EXPECT_FALSE(feed.web_keys[0].transparent);
}

TEST_F(MainSource, CropAndTurnApplyBeforeTheContainedDraw) {
    const Profile scene = scene_with(ImageSource{std::string("/p.png")}, black);
    // Left half red, right half blue; cutting the left half away leaves blue,
    // a 960x1080 picture shown 960 wide in the middle.
    feed.images["/p.png"] = shared(halves(1920, 1080, red, blue));
    entry().crop.left = 0.5f;
    compose(scene);
    EXPECT_EQ(rgb_at(canvas, 479, 540), black);
    EXPECT_EQ(rgb_at(canvas, 480, 540), blue);
    EXPECT_EQ(rgb_at(canvas, 1439, 540), blue);
    EXPECT_EQ(rgb_at(canvas, 1440, 540), black);
    // The next frame of the same picture reuses the cut-out and its scaling.
    cache.prune();
    compose(scene);
    // A second entry would mean the frame had made a cut-out of its own and scaled it afresh.
    EXPECT_EQ(cache.entry_count(), 1u);
    EXPECT_EQ(rgb_at(canvas, 480, 540), blue);

    // A quarter turn makes the 1920x1080 picture 1080x1920: shown 608x1080.
    entry().crop = {};
    entry().rotate = 1;
    compose(scene);
    // 1080 * 1080 / 1920 rounds to 608 and (1920 - 608) / 2 = 656, so 655 is the last letterbox
    // column on the left.
    EXPECT_EQ(rgb_at(canvas, 655, 540), black);
    EXPECT_EQ(rgb_at(canvas, 700, 100), red); // the left half turned to the top
    EXPECT_EQ(rgb_at(canvas, 700, 1000), blue);
}

TEST_F(MainSource, FlipsTurnTheWholeComposedPicture) {
    const Profile scene = scene_with(ScreenTarget{});
    feed.screens[{std::nullopt, false}] = shared(halves(1920, 1080, red, blue));
    entry().flip_h = true;
    compose(scene);
    EXPECT_EQ(rgb_at(canvas, 10, 10), blue);
    EXPECT_EQ(rgb_at(canvas, 1910, 10), red);

    RgbaImage top_bottom = solid(1920, 1080, red);
    for (std::uint32_t x = 0; x < 1920; ++x)
        top_bottom.pixel(x, 0)[2] = 200;
    feed.screens[{std::nullopt, false}] = shared(std::move(top_bottom));
    entry().flip_h = false;
    entry().flip_v = true;
    compose(scene);
    EXPECT_EQ(canvas.pixel(5, 1079)[2], 200);
    EXPECT_EQ(canvas.pixel(5, 0)[2], 0);
}

TEST_F(MainSource, CameraIsStretchedUnlessTurnedAQuarter) {
    const Profile scene = scene_with(CameraSource{}, blue);
    feed.camera = shared(halves(640, 480, red, green));
    compose(scene);
    // Contained, a 640x480 picture would be 1440 wide and start at column 240; red at column 0
    // shows it was stretched.
    EXPECT_EQ(rgb_at(canvas, 0, 540), red);
    EXPECT_EQ(rgb_at(canvas, 1919, 540), green);

    entry().rotate = 1; // 480x640 on the letterbox
    compose(scene);
    // 480x640 is shown 810x1080 from column 555, so column 10 is letterbox while 960 lies in the
    // picture.
    EXPECT_EQ(rgb_at(canvas, 10, 540), blue);
    EXPECT_EQ(rgb_at(canvas, 960, 100), red);

    entry().rotate = 2; // turned half and stretched again
    compose(scene);
    EXPECT_EQ(rgb_at(canvas, 0, 540), green);
    EXPECT_EQ(rgb_at(canvas, 1919, 540), red);
}

TEST_F(MainSource, CameraBackgroundEffectOnlyWhenNotTurned) {
    CameraSource camera;
    camera.blur.enabled = true;
    camera.blur.mode = BackgroundMode::Colour;
    camera.blur.colour = blue;
    const Profile scene = scene_with(camera, black);
    feed.camera = shared(solid(640, 360, red));
    compose(scene);
    EXPECT_EQ(rgb_at(canvas, 960, 540), red) << "no mask yet";

    // A mask without a person: everything is background.
    feed.mask = std::make_shared<const PersonMask>(segment::mask_values, 0.0f);
    compose(scene);
    EXPECT_EQ(rgb_at(canvas, 960, 540), blue);

    // The mask stays in the feed, so red here comes from the turn alone switching the effect off.
    entry().rotate = 1;
    compose(scene);
    EXPECT_EQ(rgb_at(canvas, 960, 540), red);
}

TEST_F(MainSource, CameraSmartZoomAndMirror) {
    CameraSource camera;
    camera.smart_zoom = true;
    const Profile scene = scene_with(camera, black);
    feed.camera = shared(halves(640, 360, red, green));
    compose(scene);
    EXPECT_EQ(rgb_at(canvas, 500, 540), red) << "no person: unzoomed";
    EXPECT_EQ(rgb_at(canvas, 1919, 540), green);

    // A person on the right: the crop is 1200 wide against the right edge,
    // so the green half starts 384 pixels in once enlarged again.
    feed.box = PersonBox{0.75f, 0.3f, 0.95f, 0.7f};
    // The crop covers columns 720 to 1919 of the full-width picture. The halves meet at 960, which
    // is 240 into the crop, and 240 * 1920 / 1200 = 384. Column 500 therefore changes from red to
    // green.
    compose(scene);
    EXPECT_EQ(rgb_at(canvas, 0, 540), red);
    EXPECT_EQ(rgb_at(canvas, 500, 540), green);

    // Without a person the zoom is off again, so the swapped halves come from the mirror alone.
    feed.box.reset();
    settings.mirror = true;
    compose(scene);
    EXPECT_EQ(rgb_at(canvas, 0, 540), green);
    EXPECT_EQ(rgb_at(canvas, 1919, 540), red);
}

TEST(SceneSegmenter, OnlyCamerasWithAnEffectOrZoomNeedIt) {
    SourceLibrary library;
    CameraSource plain;
    CameraSource blurred;
    blurred.blur.enabled = true;
    CameraSource zoomed;
    zoomed.smart_zoom = true;
    const auto plain_id = library.add(plain, "a");
    const auto blurred_id = library.add(blurred, "b");
    const auto zoomed_id = library.add(zoomed, "c");

    Profile scene;
    scene.source_id = plain_id;
    EXPECT_FALSE(scene_needs_segmenter(scene, library));
    scene.source_id = zoomed_id;
    EXPECT_TRUE(scene_needs_segmenter(scene, library));

    // Under a split screen the main source still counts, and so do the slots.
    scene.source_id = blurred_id;
    scene.dual = SplitScreen{};
    EXPECT_TRUE(scene_needs_segmenter(scene, library));
    // With no main source left, only the slots can ask for the segmenter, and a slot without a
    // source does not.
    scene.source_id.reset();
    scene.dual->slots.push_back(Slot{});
    EXPECT_FALSE(scene_needs_segmenter(scene, library));
    scene.dual->slots.back().source_id = blurred_id;
    EXPECT_TRUE(scene_needs_segmenter(scene, library));

    // Source layers count while enabled, whatever their visibility.
    scene.dual.reset();
    Layer layer;
    layer.kind = SourceLayer{zoomed_id, {}};
    layer.visibility = Visibility{false, false, false};
    layer.enabled = false;
    // The scene now has neither main source nor split screen, so the answer rests on this layer
    // alone.
    scene.layers.push_back(layer);
    EXPECT_FALSE(scene_needs_segmenter(scene, library));
    scene.layers.back().enabled = true;
    EXPECT_TRUE(scene_needs_segmenter(scene, library));
}

} // namespace
} // namespace zevo::publisher
