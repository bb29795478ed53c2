// The composition as the render loop runs it: split-screen slots with their
// own transitions, layers by the kind of tick, the playing name card and
// the border, the pointer halo, the camera segmenter's switch and error,
// the font cache's reset and the temperature text; and the feed that reads
// the real worker set.
#include "zevo-app/compositor/tests/publisher_test_util.hpp"
#include "zevo-app/compositor/worker_feed.hpp"
#include "zevo-app/net/weather.hpp"
#include "zevo-app/segment/segmenter.hpp"

#include <atomic>
#include <thread>

namespace zevo::publisher {
namespace {

using testing::colour_scene;
using testing::pixel_at;

// The channels are chosen so that blends can be read off: green has no blue part and blue has no
// green part, so a pixel with both must be a mix of the two.
constexpr Rgb red{200, 0, 0};
constexpr Rgb blue{0, 0, 200};
constexpr Rgb green{0, 160, 0};
constexpr Rgb grey{90, 90, 90};

// Steps through the bytes four at a time, one RGBA pixel each, and sets alpha to 255 so the
// picture is fully opaque.
RgbaImage flat(std::uint32_t w, std::uint32_t h, Rgb c) {
    RgbaImage picture = RgbaImage::make(w, h);
    for (std::size_t i = 0; i < picture.pixels.size(); i += 4) {
        picture.pixels[i] = c.r;
        picture.pixels[i + 1] = c.g;
        picture.pixels[i + 2] = c.b;
        picture.pixels[i + 3] = 255;
    }
    return picture;
}

// Counts the pixels of the rectangle that differ between two pictures.
std::size_t differing(const RgbaImage& a, const RgbaImage& b, std::uint32_t x0, std::uint32_t y0,
                      std::uint32_t x1, std::uint32_t y1) {
    // The right and bottom limits are not included, so 0, 0, 1920, 1080 covers a full picture.
    // Both pictures must contain the rectangle. Each comparison adds 0 or 1, and alpha is not
    // looked at because pixel_at() returns the three colours only.
    std::size_t count = 0;
    for (std::uint32_t y = y0; y < y1; ++y)
        for (std::uint32_t x = x0; x < x1; ++x)
            count += pixel_at(a, x, y) != pixel_at(b, x, y);
    return count;
}

class Compose : public testing::RenderFixture {
protected:
    // Each call makes a loop with state of its own over the fixture's shared scene, preview and
    // frame file. The test runs the ticks itself, so it may change the shared state between two
    // ticks without a render thread in the way.
    RenderLoop make_loop(RenderOptions options = testing::quiet_options()) {
        return RenderLoop(context(), std::move(options));
    }
    // Runs exactly one tick and returns a copy of the preview, so a picture taken earlier can
    // still be compared after later ticks. The preview must hold a picture by then, as the pointer
    // is used unchecked.
    RgbaImage render(RenderLoop& loop) {
        loop.tick();
        return *preview->read();
    }
};

// Left half red, right half blue, each a Colour slot.
SceneRuntime split_scene() {
    // The two slots share the width without a gap, 960 pixels each, so slot 0 covers x from 0 to
    // 959 and slot 1 the rest. The grey backdrop would show only if a slot failed to draw.
    SceneRuntime scene;
    scene.profile = Profile::make("Split");
    SplitScreen layout;
    layout.backdrop = grey;
    Slot left;
    left.source_id = scene.sources.add(red, "red");
    left.rect = LayerRect{0.0f, 0.0f, 0.5f, 1.0f};
    Slot right;
    right.source_id = scene.sources.add(blue, "blue");
    right.rect = LayerRect{0.5f, 0.0f, 0.5f, 1.0f};
    layout.slots = {left, right};
    scene.profile.dual = layout;
    return scene;
}

TEST_F(Compose, ASlotBlendsItsOwnTransitionUntilItIsOver) {
    put_scene(split_scene());
    Transition fade;
    fade.kind = TransitionKind::Fade;
    fade.duration_ms = 5000;
    // Dating the start back by 2500 of 5000 ms puts the first tick about half way without any
    // waiting. The pixel is then a mix of green (0, 160, 0) and blue (0, 0, 200), roughly (0, 80,
    // 100); the test asks only for a mix, as the exact share depends on when the tick runs.
    const auto half_way = PublisherClock::now() - std::chrono::milliseconds(2500);
    shared->box_transitions.push_back(BoxTransition{flat(960, 1080, green), fade, half_way, 1});
    // The split scene has slots 0 and 1 only, so nothing draws this transition for slot 7. It is
    // as old as the other one and shows what happens to an entry without a slot.
    shared->box_transitions.push_back(BoxTransition{flat(960, 1080, green), fade, half_way, 7});
    RenderLoop loop = make_loop();

    RgbaImage picture = render(loop);
    EXPECT_EQ(pixel_at(picture, 100, 540), red) << "the other slot is left alone";
    const Rgb mid = pixel_at(picture, 1500, 540);
    EXPECT_GT(mid.g, 0);
    EXPECT_GT(mid.b, 0);
    EXPECT_LT(mid.b, 200);
    ASSERT_EQ(shared->box_transitions.size(), 2u);

    // Moves the start back by another 2600 ms, which makes at least 5100 ms in all and so passes
    // the 5000 ms length. The entry for slot 1 was pushed first and is therefore the one at the
    // front.
    shared->box_transitions.front().started -= std::chrono::milliseconds(2600);
    picture = render(loop);
    EXPECT_EQ(pixel_at(picture, 1500, 540), blue);
    ASSERT_EQ(shared->box_transitions.size(), 1u) << "the finished one is dropped";
    EXPECT_EQ(shared->box_transitions.front().slot, 7u) << "one for a slot the scene lacks stays";
}

// The slot is 960 x 1080 pixels and the stored picture 10 x 10. The transition has only just begun
// and would run for 2 s, so its size is the one reason for it to end in the first tick, which
// already shows the slot's own red.
TEST_F(Compose, ASlotTransitionWhosePictureNoLongerFitsEndsAtOnce) {
    put_scene(split_scene());
    Transition fade;
    fade.kind = TransitionKind::Fade;
    fade.duration_ms = 2000;
    shared->box_transitions.push_back(BoxTransition{flat(10, 10, green), fade, PublisherClock::now(), 0});
    RenderLoop loop = make_loop();
    const RgbaImage picture = render(loop);
    EXPECT_EQ(pixel_at(picture, 100, 540), red);
    EXPECT_TRUE(shared->box_transitions.empty());
}

// A red scene with a green Colour layer (a quarter of the width, centred)
// shown only over the blank screen, and a white border.
SceneRuntime layered_scene() {
    // Turning off live visibility hides the layer on scene ticks but not over the blank screen.
    // The scale of 0.25 makes it 480 x 270 pixels, and the corner radius of 0 keeps the border's
    // edges straight, so single pixels can be checked near them.
    SceneRuntime scene = colour_scene(red);
    scene.profile.blank.color = Rgb{10, 20, 30};
    Layer layer;
    layer.visibility.live = false;
    layer.placement.anchor = Anchor::Center;
    SourceLayer source;
    source.source_id = scene.sources.add(green, "green");
    source.media.scale = 0.25f;
    layer.kind = source;
    scene.profile.layers.push_back(layer);
    scene.profile.border.enabled = true;
    scene.profile.border.thickness = 6;
    scene.profile.border.corner_radius = 0;
    return scene;
}

TEST_F(Compose, LayersFollowTheTickKindAndTheBorderIsDrawnOverEveryComposedTick) {
    put_scene(layered_scene());
    RenderLoop loop = make_loop();

    RgbaImage picture = render(loop);
    EXPECT_EQ(pixel_at(picture, 960, 540), red) << "hidden on scene ticks";
    // A thickness of 6 comes out as 9 pixels in the 1080-line picture, covering x from 0 to 8.
    // Pixel 4 is well inside it and pixel 10 just beyond.
    EXPECT_EQ(pixel_at(picture, 4, 540), (Rgb{255, 255, 255})) << "border, 9 pixels wide";
    EXPECT_EQ(pixel_at(picture, 10, 540), red);

    shared->blanked = true;
    picture = render(loop);
    EXPECT_EQ(pixel_at(picture, 960, 540), green) << "shown over the blank screen";
    // Centred, the layer covers x from 720 to 1199 and y from 405 to 674. The checks at (722, 407)
    // and (1197, 672) lie two pixels inside opposite corners; x = 716 and y = 679 lie a few pixels
    // outside and must show the blank colour.
    EXPECT_EQ(pixel_at(picture, 722, 407), green) << "480x270 in the middle";
    EXPECT_EQ(pixel_at(picture, 1197, 672), green);
    EXPECT_EQ(pixel_at(picture, 716, 540), (Rgb{10, 20, 30}));
    EXPECT_EQ(pixel_at(picture, 960, 679), (Rgb{10, 20, 30}));
    EXPECT_EQ(pixel_at(picture, 1915, 540), (Rgb{255, 255, 255}));
}

TEST_F(Compose, ThePlayingCardIsDrawnAndEndedOnComposingTicksOnly) {
    put_scene(colour_scene(red));
    RenderLoop loop = make_loop();
    const RgbaImage plain = render(loop);

    // With no time for coming in or going out and a hold of one minute, the card is fully drawn on
    // the very next tick and can't end by itself during the test.
    LowerThird card;
    card.in_ms = 0;
    card.hold_ms = 60000;
    card.out_ms = 0;
    card.panel_colour = blue;
    card.panel_opacity = 1.0f;
    {
        std::lock_guard lock(shared->lower_third_lock);
        shared->lower_third = PlayingLowerThird{card, 0};
    }
    const RgbaImage with_card = render(loop);
    EXPECT_GT(differing(plain, with_card, 0, 540, 960, 1080), 1000u) << "bottom left";
    EXPECT_EQ(differing(plain, with_card, 960, 0, 1920, 540), 0u) << "nothing at the top right";

    shared->frozen = true;
    // The first frozen tick takes the picture that later ones repeat, so it has to run before the
    // card's time is cut short.
    loop.tick(); // captures the held picture
    {
        std::lock_guard lock(shared->lower_third_lock);
        // Cuts the hold to 200 ms and the sleep then lasts 250, so the card is overdue when the
        // next held tick runs. That it is still stored afterwards shows that held ticks leave it
        // alone; the first composing tick removes it and draws the plain scene again.
        shared->lower_third->card.hold_ms = 200;
        shared->lower_third->started_ms = 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    loop.tick();
    {
        std::lock_guard lock(shared->lower_third_lock);
        EXPECT_TRUE(shared->lower_third.has_value()) << "held ticks neither draw nor end the card";
    }
    shared->frozen = false;
    const RgbaImage after = render(loop);
    EXPECT_EQ(differing(plain, after, 0, 0, 1920, 1080), 0u);
    std::lock_guard lock(shared->lower_third_lock);
    EXPECT_FALSE(shared->lower_third.has_value());
}

// The same loop runs through both scenes, so the halo setting is read from the scene of the tick
// and not fixed when the loop is made. The pointer is asked for zero times in the first tick and
// once in the second.
TEST_F(Compose, TheHaloAsksForThePointerOnlyWhileItIsOn) {
    SceneRuntime scene = colour_scene(blue);
    put_scene(scene);
    std::atomic<int> asked{0};
    RenderOptions options = testing::quiet_options();
    options.locate_pointer = [&]() -> std::optional<capture::PointerMonitor> {
        ++asked;
        capture::PointerMonitor monitor;
        // The pointer is 320 pixels into a monitor 1280 wide, which is 0.25, so it lands at x =
        // 0.25 * 1920 = 480 in the picture. Its height of 540 out of 1080 stays 540. Using the
        // desktop position 1600 directly would put the halo in the wrong half.
        monitor.cursor_x = 1280 + 320; // a quarter across the second monitor
        monitor.cursor_y = 540;
        monitor.left = 1280;
        monitor.right = 1280 + 1280;
        monitor.bottom = 1080;
        monitor.device = "HDMI-1";
        return monitor;
    };
    RenderLoop loop = make_loop(options);
    render(loop);
    EXPECT_EQ(asked.load(), 0);

    scene.profile.halo.enabled = true;
    scene.profile.halo.color = Rgb{255, 255, 0};
    scene.profile.halo.opacity = 1.0f;
    put_scene(scene);
    const RgbaImage picture = render(loop);
    EXPECT_EQ(asked.load(), 1);
    EXPECT_NE(pixel_at(picture, 480, 540), blue) << "at the pointer's place on its monitor";
    EXPECT_EQ(pixel_at(picture, 1440, 540), blue);
}

TEST_F(Compose, TheSegmenterRunsOnlyForACameraThatNeedsItAndPublishesItsError) {
    SceneRuntime scene;
    scene.profile = Profile::make("Camera");
    CameraSource camera;
    camera.blur.enabled = true;
    scene.sources.add(red, "red");
    const auto camera_id = scene.sources.add(camera, "camera");
    scene.profile.source_id = camera_id;
    put_scene(scene);

    // Only records that the starter was called; the handle itself goes to the loop, which owns it
    // from then on. The check right after make_loop() shows that the segmenter is started while
    // the loop is built, before any tick.
    segment::SegmenterHandle* started = nullptr;
    RenderOptions options = testing::quiet_options();
    options.start_segmenter = [&](std::shared_ptr<CameraFrameSlot> slot) {
        segment::LoopTimings fast;
        // The model loader fails on every try, and the short retry time keeps the segmenter's own
        // thread from holding up the test.
        fast.load_retry = std::chrono::milliseconds(5);
        auto handle = std::make_unique<segment::SegmenterHandle>(
            [slot] { return slot->read(); },
            []() -> Result<std::unique_ptr<segment::Model>> { return fail("no person model here"); }, fast);
        started = handle.get();
        return handle;
    };
    RenderLoop loop = make_loop(options);
    ASSERT_NE(started, nullptr);
    const auto deadline = PublisherClock::now() + std::chrono::seconds(5);
    // The error arises outside the loop and reaches the shared state through a tick, so the test
    // ticks until it appears, for 5 s at most. The lock lasts for one round only and is free again
    // before the next tick.
    while (PublisherClock::now() < deadline) {
        loop.tick();
        std::lock_guard lock(shared->blur_error_lock);
        if (shared->blur_error)
            break;
    }
    {
        std::lock_guard lock(shared->blur_error_lock);
        EXPECT_EQ(shared->blur_error, "no person model here");
        // A marker that no tick would write itself. If the blank tick below published or cleared
        // the segmenter's error, the marker would be gone.
        shared->blur_error = "kept";
    }

    shared->blanked = true;
    loop.tick();
    {
        std::lock_guard lock(shared->blur_error_lock);
        EXPECT_EQ(shared->blur_error, "kept") << "blank ticks leave the error alone";
    }
}

TEST_F(Compose, AHandOverEmptiesTheFontCache) {
    SceneRuntime scene = colour_scene(red);
    Layer text;
    text.kind = TextLayer{"Hello", TextStyle{}};
    scene.profile.layers.push_back(text);
    put_scene(scene);
    RenderLoop loop = make_loop();
    loop.tick();
    EXPECT_EQ(loop.state().fonts.size(), 1u);

    // This put_scene() swaps only the scene and does not set reset_caches, so the font loaded for
    // the text stays. The new scene has no text, so after the flag is set nothing loads a font
    // again and the size can be seen to drop to 0.
    put_scene(colour_scene(red));
    loop.tick();
    EXPECT_EQ(loop.state().fonts.size(), 1u) << "kept until a hand-over asks";
    shared->reset_caches = true;
    loop.tick();
    EXPECT_EQ(loop.state().fonts.size(), 0u);
}

TEST_F(Compose, ATemperatureLayerShowsTheReadingKeptForItsPlace) {
    TemperatureLayer temperature;
    temperature.format = "%t°%u";
    temperature.style.size_px = 40.0f;
    Layer layer;
    layer.kind = temperature;

    auto weather_shared = std::make_shared<weather::Shared>();
    // The reading is stored under a key made of the layer's own latitude, longitude and unit,
    // which is how the layer finds it when drawn.
    auto& entry =
        weather_shared
            ->readings[weather::make_key(temperature.latitude, temperature.longitude, temperature.unit)];
    entry.reading = weather::WeatherReading{21.4f, 0};
    shared->weather = std::make_shared<const weather::WeatherState>(weather_shared);

    // The same text drawn by a Text layer of the same style.
    auto as_text = [&](const std::string& text) {
        SceneRuntime scene = colour_scene(red);
        // Copies the whole layer and swaps only its kind, so placement and style are the same and
        // the text is the one thing that can differ. A match over all 1920 x 1080 pixels then
        // proves that the layer showed exactly this text.
        Layer plain = layer;
        plain.kind = TextLayer{text, temperature.style};
        scene.profile.layers.push_back(plain);
        put_scene(std::move(scene));
        RenderLoop loop = make_loop();
        return render(loop);
    };
    const auto with_layer = [&] {
        SceneRuntime scene = colour_scene(red);
        scene.profile.layers.push_back(layer);
        put_scene(std::move(scene));
        RenderLoop loop = make_loop();
        return render(loop);
    };

    const RgbaImage read = with_layer();
    EXPECT_EQ(differing(read, as_text(weather::layer_text(temperature, entry.reading)), 0, 0, 1920, 1080),
              0u);
    EXPECT_GT(differing(read, as_text(temperature.placeholder), 0, 0, 1920, 1080), 0u);

    // Without any weather state the layer still draws, using the text that layer_text() gives for
    // a missing reading.
    shared->weather = nullptr;
    EXPECT_EQ(
        differing(with_layer(), as_text(weather::layer_text(temperature, std::nullopt)), 0, 0, 1920, 1080),
        0u);
}

TEST(WorkerFeed, ReadsTheWorkerSetTheCameraAndItsSegmenter) {
    screen::SourceWorkers workers;
    auto screen_slots = std::make_shared<WorkerSlots>();
    screen_slots->latest.publish(flat(4, 4, red));
    workers.screens.emplace(screen::ScreenKey{std::string("DP-1"), true},
                            std::make_shared<const screen::CaptureHandle>(screen_slots, nullptr));
    auto window_slots = std::make_shared<WorkerSlots>();
    window_slots->latest.publish(flat(4, 4, blue));
    workers.windows.emplace(screen::WindowKey{" Notes ", "notes"},
                            std::make_shared<const screen::CaptureHandle>(window_slots, nullptr));
    const auto picture = std::make_shared<const RgbaImage>(flat(2, 2, green));
    workers.images.emplace("logo.png", screen::picture_read(picture));
    // An entry whose read gave no picture. It counts as an image of the set, yet image() returns
    // null for it just as for a path that is not there.
    workers.images.emplace("broken.png", screen::picture_read(nullptr));
    auto camera = std::make_shared<CameraFrameSlot>();

    // The feed gets a plain pointer to the camera slot, so the slot must outlive it. It reads the
    // slot at each call: the frame stored further down is found although the feed was made before
    // it.
    const WorkerFeed feed(workers, camera.get(), nullptr);
    EXPECT_EQ(pixel_at(*feed.screen_frame(std::string("DP-1"), true), 0, 0), red);
    EXPECT_EQ(feed.screen_frame(std::string("DP-1"), false), nullptr) << "the cursor choice is a key too";
    EXPECT_EQ(pixel_at(*feed.window_frame(" Notes ", "notes"), 0, 0), blue);
    EXPECT_EQ(feed.window_frame("Notes", "notes"), nullptr) << "titles are keyed as stored";
    EXPECT_TRUE(feed.has_images());
    EXPECT_EQ(feed.image("logo.png"), picture) << "shared, not copied";
    EXPECT_EQ(feed.image("broken.png"), nullptr);
    EXPECT_EQ(feed.image("other.png"), nullptr);
    EXPECT_EQ(feed.video_frame("clip.mp4"), nullptr);
    EXPECT_EQ(feed.video_mask("clip.mp4"), nullptr);
    EXPECT_EQ(feed.web_frame(screen::web_key("https://example.test", Orientation::Landscape, false)),
              nullptr);
    EXPECT_EQ(feed.slide_image("talk.pptx", 0), nullptr);

    EXPECT_EQ(feed.camera_frame(), nullptr) << "no frame yet";
    camera->store(flat(8, 6, red));
    const SharedImage frame = feed.camera_frame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->width, 8u);
    EXPECT_EQ(frame, feed.camera_frame()) << "shared, not copied";
    EXPECT_EQ(feed.camera_mask(), nullptr);
    EXPECT_EQ(feed.camera_person_box(), std::nullopt);

    // An empty worker set and no camera at all must be as usable as a full one: the queries answer
    // with false or null.
    const screen::SourceWorkers none;
    const WorkerFeed without(none, nullptr, nullptr);
    EXPECT_FALSE(without.has_images());
    EXPECT_EQ(without.camera_frame(), nullptr);
}

} // namespace
} // namespace zevo::publisher
