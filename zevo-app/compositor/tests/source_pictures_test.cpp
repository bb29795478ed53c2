/*
 * Checks which picture a source yields on a tick, with a fake feed in the place of the workers
 * that deliver frames, slides and pages. A test fills the feed by key, calls the drawing function
 * and compares single pixels or the shared pointer itself. An entry absent from the feed means a
 * picture that has not arrived, and the tests pin what shows then: nothing, the plain camera frame
 * or the backdrop colour. Plain red, green and blue let one pixel tell which input, and which half
 * of it, came through.
 */
#include "zevo-app/compositor/source_pictures.hpp"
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

// The settings of the tick: not mirrored, the default person threshold.
const RenderSettings settings;
// Read from `settings`, so it has to stay below it: namespace variables of one file are
// initialised in the order they are written.
const float person = settings.background_threshold;

TEST(PageKey, SizeFollowsTheOrientation) {
    const cdp::WebKey landscape = page_key("  https://a.example\n", Orientation::Landscape, false);
    EXPECT_EQ(landscape.url, "https://a.example");
    EXPECT_EQ(landscape.width, 1920u);
    EXPECT_EQ(landscape.height, 1080u);
    const cdp::WebKey portrait = page_key("https://a.example", Orientation::Portrait, true);
    EXPECT_EQ(portrait.width, 1080u);
    EXPECT_EQ(portrait.height, 1920u);
    EXPECT_TRUE(portrait.transparent);
    // Both addresses are equal once trimmed, so the keys differ by size and transparency alone.
    EXPECT_FALSE(portrait == landscape);
}

TEST(DrawSource, WebPagesAreAskedForByTheirKey) {
    FakeFeed feed;
    // The address holds a no-break space between plain ones, so trimming has to know more than
    // ASCII blanks. A blank address must not even reach the feed.
    EXPECT_FALSE(draw_source(WebSource{" \u00a0 ", Orientation::Landscape}, feed, settings));
    EXPECT_TRUE(feed.web_keys.empty());
    draw_source(WebSource{"https://a.example", Orientation::Portrait}, feed, settings);
    ASSERT_EQ(feed.web_keys.size(), 1u);
    EXPECT_EQ(feed.web_keys[0].width, 1080u);
    EXPECT_EQ(feed.web_keys[0].height, 1920u);
    EXPECT_FALSE(feed.web_keys[0].transparent);
}

TEST(DrawSource, PicturesComeFromTheirWorker) {
    FakeFeed feed;
    const SharedImage picture = shared(solid(4, 4, red));
    feed.images["/a.png"] = picture;
    feed.slides[{"/d.pptx", 3}] = picture;
    feed.screens[{std::string("DP-2"), true}] = picture;
    EXPECT_EQ(draw_source(ImageSource{std::string("/a.png")}, feed, settings), picture)
        << "shared, not copied";
    EXPECT_FALSE(draw_source(ImageSource{std::string("/b.png")}, feed, settings));
    EXPECT_FALSE(draw_source(ImageSource{}, feed, settings));
    EXPECT_EQ(draw_source(PowerPointSource{std::string("/d.pptx"), 3}, feed, settings), picture);
    // Slide 3 of a deck is in the feed, but without a path there is no key to look it up by.
    EXPECT_FALSE(draw_source(PowerPointSource{std::nullopt, 3}, feed, settings));
    EXPECT_EQ(draw_source(ScreenTarget{std::string("DP-2"), true}, feed, settings), picture);
    // The flag is part of the key, so the entry stored under true is not found.
    EXPECT_FALSE(draw_source(ScreenTarget{std::string("DP-2"), false}, feed, settings));
    EXPECT_FALSE(draw_source(Rgb{1, 2, 3}, feed, settings));
}

TEST(DrawSource, CameraGetsItsEffectZoomAndMirror) {
    FakeFeed feed;
    CameraSource camera;
    EXPECT_FALSE(draw_source(camera, feed, settings)) << "no frame yet";

    feed.camera = shared(halves(640, 360, red, green));
    camera.blur.enabled = true;
    camera.blur.mode = BackgroundMode::Colour;
    camera.blur.colour = blue;
    SharedImage picture = draw_source(camera, feed, settings);
    ASSERT_TRUE(picture);
    EXPECT_EQ(rgb_at(*picture, 10, 10), red) << "no mask yet: the plain picture";
    // A mask of 0 everywhere means no person at all, so each pixel gives way to the blue
    // background.
    feed.mask = std::make_shared<const PersonMask>(segment::mask_values, 0.0f);
    EXPECT_EQ(rgb_at(*draw_source(camera, feed, settings), 10, 10), blue);

    camera.blur.enabled = false;
    camera.smart_zoom = true;
    EXPECT_EQ(draw_source(camera, feed, settings)->width, 640u) << "no person: the whole frame";
    feed.box = PersonBox{0.4f, 0.3f, 0.6f, 0.7f};
    picture = draw_source(camera, feed, settings);
    // 640 x 0.625 = 400 and 360 x 0.625 = 225: both sides shrink alike and the 16:9 shape stays.
    EXPECT_EQ(picture->width, 400u); // 0.625 of the frame, not scaled back
    EXPECT_EQ(picture->height, 225u);

    // Without a box the zoom shows the whole frame again, so pixel (0, 0) is the frame's own
    // corner: red as delivered, green once mirrored.
    feed.box.reset();
    RenderSettings mirrored;
    mirrored.mirror = true;
    picture = draw_source(camera, feed, mirrored);
    feed.screens[{std::nullopt, false}] = shared(halves(8, 8, red, green));
    const SharedImage screen = draw_source(ScreenTarget{}, feed, mirrored);
    EXPECT_EQ(rgb_at(*picture, 0, 0), green);
    EXPECT_EQ(rgb_at(*screen, 0, 0), red) << "only cameras are mirrored";
}

TEST(DrawSource, TheCamerasCutOutFollowsTheSensitivityOfTheSettings) {
    FakeFeed feed;
    feed.camera = shared(solid(640, 360, red));
    feed.mask = std::make_shared<const PersonMask>(segment::mask_values, 0.5f);
    CameraSource camera;
    camera.blur.enabled = true;
    camera.blur.mode = BackgroundMode::Colour;
    camera.blur.colour = blue;
    // The mask is 0.5 everywhere: a threshold of 0.3 lies below it and keeps the camera's red, 0.9
    // and 0.95 lie above it and let the blue in.
    const struct {
        float threshold;
        Rgb shown;
    } cases[] = {{0.3f, red}, {0.9f, blue}, {5.0f, blue}}; // 5 counts as 0.95
    for (const auto& c : cases) {
        RenderSettings sensitivity;
        sensitivity.background_threshold = c.threshold;
        EXPECT_EQ(rgb_at(*draw_source(camera, feed, sensitivity), 320, 180), c.shown) << c.threshold;
    }
}

TEST(Backdrop, PictureModeContainsTheLoadedPicture) {
    FakeFeed feed;
    scale::ResizeCache cache;
    RgbaImage canvas = RgbaImage::make(1920, 1080);
    const std::optional<std::string> path = "/blank.png";
    draw_backdrop(canvas, true, blue, path, feed, cache);
    EXPECT_EQ(rgb_at(canvas, 960, 540), blue) << "not loaded yet";
    EXPECT_EQ(canvas.pixel(960, 540)[3], 255);

    // Fitting 1920x1440 into a height of 1080 scales it by 0.75 to 1440x1080. That leaves bars of
    // (1920 - 1440) / 2 = 240 columns, so the picture covers columns 240 to 1679.
    feed.images["/blank.png"] = shared(solid(1920, 1440, red));
    draw_backdrop(canvas, true, blue, path, feed, cache);
    EXPECT_EQ(rgb_at(canvas, 239, 540), blue);
    EXPECT_EQ(rgb_at(canvas, 240, 540), red);
    EXPECT_EQ(rgb_at(canvas, 1679, 540), red);
    EXPECT_EQ(rgb_at(canvas, 1680, 540), blue);

    // The canvas still holds the red picture, so green in the middle also proves that it was
    // painted over.
    draw_backdrop(canvas, false, green, path, feed, cache);
    EXPECT_EQ(rgb_at(canvas, 960, 540), green) << "colour mode ignores the picture";
}

TEST(BackgroundEffect, ReplacementsWaitForTheirPicture) {
    FakeFeed feed;
    // All background, so a replacement that was applied would change any pixel; red that stays red
    // shows the effect waited.
    const PersonMask background_only(segment::mask_values, 0.0f);
    BackgroundEffect effect;
    effect.enabled = true;
    const std::pair<BackgroundMode, std::optional<std::string>> waiting[] = {
        {BackgroundMode::Image, std::string("/bg.png")},
        {BackgroundMode::Image, std::nullopt},
        {BackgroundMode::Video, std::string("/bg.mp4")},
        {BackgroundMode::Video, std::nullopt}};
    for (const auto& [mode, path] : waiting) {
        effect.mode = mode;
        effect.image_path = effect.video_path = path;
        RgbaImage picture = solid(64, 36, red);
        apply_background_effect(picture, background_only, effect, feed, person, false);
        EXPECT_EQ(rgb_at(picture, 5, 5), red) << static_cast<int>(mode);
    }
    feed.images["/bg.png"] = shared(halves(64, 36, green, blue));
    feed.videos["/bg.mp4"] = shared(solid(64, 36, blue));
    effect.mode = BackgroundMode::Image;
    effect.image_path = "/bg.png";
    RgbaImage picture = solid(64, 36, red);
    // The image is green on the left and blue on the right, so blue at (5, 5) can come only from
    // its mirrored form.
    apply_background_effect(picture, background_only, effect, feed, person, true);
    EXPECT_EQ(rgb_at(picture, 5, 5), blue) << "the replacement mirrored";
    // The image path stays set. Its unmirrored left half is green, so blue here shows that the
    // mode picked the video.
    effect.mode = BackgroundMode::Video;
    effect.video_path = "/bg.mp4";
    picture = solid(64, 36, red);
    apply_background_effect(picture, background_only, effect, feed, person, false);
    EXPECT_EQ(rgb_at(picture, 5, 5), blue);
}

} // namespace
} // namespace zevo::publisher
