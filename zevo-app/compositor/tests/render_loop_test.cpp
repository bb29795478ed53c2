// The render loop tick by tick, without its thread: what reaches the
// preview, the frame file, the recording and the stream in each kind of
// tick.
#include "testing/scoped_env.hpp"
#include "zevo-app/compositor/handover.hpp"
#include "zevo-app/compositor/stream_output.hpp"
#include "zevo-app/compositor/tests/publisher_test_util.hpp"
#include "zevo-app/segment/segmenter.hpp"
#include "zevo-core/overlay/orientation.hpp"
#include "zevo-core/watermark/i420.hpp"

#include <chrono>
#include <stdexcept>
#include <thread>

namespace zevo::publisher {
namespace {

using testing::colour_scene;
using testing::halves;
using testing::picture_scene;

// The channel values are part of the checks. Red and blue share no lit channel and neither has
// green, so a blend of them can be told from both, and a fade can be bounded by 0 < r < 200. The
// background-scaling test also writes r = 200, alpha 255 by hand and expects it to equal this red.
constexpr Rgb red{200, 0, 0};
constexpr Rgb blue{0, 0, 200};
constexpr Rgb green{0, 160, 0};

// Most tests here act as the render thread: they put a scene and set flags in shared, call tick()
// themselves, then look at the preview, the frame counter and the frame file. Each effect can so
// be tied to one known tick.
class Render : public testing::RenderFixture {
protected:
    // Returned as a prvalue, so the loop is built directly in the caller's variable without a copy
    // or move. Tests that need other options construct RenderLoop themselves.
    RenderLoop make_loop() { return RenderLoop(context(), testing::quiet_options()); }
};

TEST_F(Render, AColourSceneReachesThePreviewAndTheFrameFile) {
    put_scene(colour_scene(green));
    RenderLoop loop = make_loop();
    loop.tick();
    EXPECT_EQ(preview_pixel(0, 0), green);
    EXPECT_EQ(preview_pixel(1919, 1079), green);
    EXPECT_EQ(frames->load(), 1u);
    EXPECT_EQ(frame_file->header().frame_number, 1u);
    EXPECT_EQ(frame_file->header().width, 1920u);
    // Nothing changed since the first tick, yet the counter must still go from 1 to 2: frames
    // count ticks written, not new pictures.
    loop.tick();
    EXPECT_EQ(frames->load(), 2u);
}

TEST_F(Render, WithoutAMainSourceTheSceneIsOpaqueBlack) {
    SceneRuntime scene = colour_scene(green);
    // The profile names its main source by id. With an id that finds no source, the scene's green
    // must not show.
    scene.profile.source_id = 999;
    put_scene(std::move(scene));
    RenderLoop loop = make_loop();
    loop.tick();
    EXPECT_EQ(preview_pixel(500, 500), (Rgb{0, 0, 0}));
    // The Rgb comparison above ignores alpha, so opacity is checked on the fourth byte of the
    // pixel.
    EXPECT_EQ(preview->read()->pixel(500, 500)[3], 255);
}

TEST_F(Render, PreviewPicturesAreWrittenAgainOnlyOnceNobodyHoldsThem) {
    put_scene(colour_scene(red));
    RenderLoop loop = make_loop();
    loop.tick();
    // Only the address is kept. The shared pointer from read() is released at the end of the
    // statement, so the test itself does not hold the picture and the loop stays free to reuse it.
    const RgbaImage* first = preview->read().get();
    put_scene(colour_scene(green));
    loop.tick();
    const RgbaImage* second = preview->read().get();
    EXPECT_NE(first, second) << "the slot still held the first";
    put_scene(colour_scene(red));
    // By now the slot holds the second picture and nobody holds the first, so the addresses run
    // first, second, first.
    loop.tick();
    EXPECT_EQ(preview->read().get(), first) << "no tick allocates once two pictures take turns";
    const std::uint64_t published = preview->read_stamped().sequence;
    loop.tick();
    EXPECT_EQ(preview->read_stamped().sequence, published) << "a picture that repeats the last is kept";
    EXPECT_EQ(preview->read().get(), first);

    // Unlike the raw addresses above, this is a real reference. It marks the picture as in use, so
    // blue has to be composed into another one while red stays readable through held.
    const SharedImage held = preview->read();
    put_scene(colour_scene(blue));
    for (int i = 0; i < 4; ++i)
        loop.tick();
    EXPECT_EQ(testing::pixel_at(*held, 5, 5), red) << "a picture a reader holds is never written again";
    EXPECT_EQ(preview_pixel(5, 5), blue);
}

TEST_F(Render, MirrorFlipsOnlyTheFrameFileCopy) {
    put_scene(picture_scene(halves(red, blue)));
    RenderLoop loop = make_loop();
    loop.tick();
    const std::uint8_t left = frame_luma(10, 10);
    const std::uint8_t right = frame_luma(1900, 10);
    // Without two different lumas the swapped comparisons below would pass even if nothing were
    // mirrored.
    ASSERT_NE(left, right);

    SceneRuntime mirrored = picture_scene(halves(red, blue));
    mirrored.settings.mirror = true;
    put_scene(std::move(mirrored));
    // The same loop goes on, so the setting has to take effect at a hand-over and not only at
    // construction.
    loop.tick();
    // In a 1920 wide picture, column 10 takes its pixel from column 1909 and column 1900 from
    // column 19. Both lie well inside the opposite half, away from the seam.
    EXPECT_EQ(frame_luma(10, 10), right);
    EXPECT_EQ(frame_luma(1900, 10), left);
    EXPECT_EQ(preview_pixel(10, 10), red) << "the preview stays as composed";
    EXPECT_EQ(preview_pixel(1900, 10), blue);
}

// A segmenter that never loads a model: only the settings it is handed count.
std::unique_ptr<segment::SegmenterHandle> idle_segmenter() {
    // The first callback yields a null picture and the second a failed Result. The handle still
    // stores the settings it is given, and settings() reads them back.
    return std::make_unique<segment::SegmenterHandle>(
        [] { return SharedImage(); },
        []() -> Result<std::unique_ptr<segment::Model>> { return fail("no model in tests"); });
}

TEST_F(Render, EverySegmenterCleansWithTheSettingsOfTheScenesNextTick) {
    // A borrowed pointer: the handle is owned by whoever receives it from start_segmenter, here
    // the loop, so it may be used only while the loop lives.
    segment::SegmenterHandle* camera_segmenter = nullptr;
    RenderOptions options = testing::quiet_options();
    // Called while the loop is being constructed, as the assertion right after the constructor
    // relies on. The lambda captures by reference, so what it captures has to be declared before
    // the loop.
    options.start_segmenter = [&](std::shared_ptr<CameraFrameSlot>) {
        auto handle = idle_segmenter();
        camera_segmenter = handle.get();
        return handle;
    };
    RenderLoop loop(context(), std::move(options));
    ASSERT_NE(camera_segmenter, nullptr);
    // One handle is shared by the scenes of all the cases, so the settings can be followed on the
    // same object from one hand-over to the next.
    const std::shared_ptr<segment::SegmenterHandle> video_segmenter = idle_segmenter();

    // The rows run in order on one loop. The second and third each change a single field of the
    // row before, so a setting passed on only at the start would be caught. The last row lies
    // outside the ranges on both sides: a threshold of 2.0 comes down to 0.95 and an edge trim of
    // 0 goes up to 1.
    const struct {
        const char* change;
        float threshold;
        std::uint32_t edge_trim;
        bool stable;
        segment::MaskSettings handed;
    } cases[] = {
        {"threshold", 0.35f, 2, true, {0.35f, 2, true}},
        {"edge trim", 0.35f, 5, true, {0.35f, 5, true}},
        {"stable background", 0.35f, 5, false, {0.35f, 5, false}},
        {"held to the ranges", 2.0f, 0, false, {0.95f, 1, false}},
    };
    for (const auto& c : cases) {
        SceneRuntime scene = colour_scene(red);
        scene.workers.segmenters.emplace("clip.mp4", video_segmenter);
        scene.settings.background_threshold = c.threshold;
        scene.settings.background_edge_trim = c.edge_trim;
        scene.settings.stable_background = c.stable;
        put_scene(std::move(scene));
        loop.tick();
        EXPECT_EQ(camera_segmenter->settings(), c.handed) << c.change;
        EXPECT_EQ(video_segmenter->settings(), c.handed) << c.change;
    }
}

TEST_F(Render, FreezeHoldsTheFirstFrozenPictureUntilReleased) {
    put_scene(colour_scene(red));
    RenderLoop loop = make_loop();
    // Frozen before anything was composed: the first tick has no earlier picture to hold, so it
    // must compose red once and hold that.
    shared->frozen = true;
    loop.tick();
    EXPECT_TRUE(loop.holding());
    // The hand-over is accepted while frozen but must stay unseen. After the release, the next
    // tick composes blue without another put_scene.
    put_scene(colour_scene(blue));
    loop.tick();
    loop.tick();
    EXPECT_EQ(preview_pixel(100, 100), red);
    EXPECT_EQ(frames->load(), 3u) << "held ticks still write the frame file";

    shared->frozen = false;
    loop.tick();
    EXPECT_FALSE(loop.holding());
    EXPECT_EQ(preview_pixel(100, 100), blue);
}

TEST_F(Render, BlankAndCountdownScreensReplaceTheScene) {
    SceneRuntime scene = colour_scene(red);
    scene.profile.blank.color = Rgb{10, 20, 30};
    scene.profile.countdown.backdrop.color = Rgb{40, 50, 60};
    // Passed without a move, because the test changes this scene and hands it over again further
    // down.
    put_scene(scene);
    RenderLoop loop = make_loop();

    shared->blanked = true;
    loop.tick();
    EXPECT_EQ(preview_pixel(0, 0), (Rgb{10, 20, 30}));

    shared->countdown_running = true; // a countdown wins over the blank screen
    loop.tick();
    EXPECT_EQ(preview_pixel(0, 0), (Rgb{40, 50, 60}));

    // Both flags are still set. The countdown still wins, but its backdrop now comes from the
    // blank screen's settings, so 10, 20, 30 replaces 40, 50, 60.
    scene.profile.countdown.use_blank_backdrop = true;
    put_scene(scene);
    loop.tick();
    EXPECT_EQ(preview_pixel(0, 0), (Rgb{10, 20, 30}));

    shared->countdown_running = false;
    shared->blanked = false;
    loop.tick();
    EXPECT_EQ(preview_pixel(0, 0), red);
}

TEST_F(Render, AnImageBackdropIsFittedOverItsColour) {
    SceneRuntime scene = colour_scene(red);
    scene.profile.blank.mode = BlankMode::Image;
    scene.profile.blank.color = Rgb{1, 2, 3};
    scene.profile.blank.image_path = "square.png";
    RgbaImage square = RgbaImage::make(10, 10);
    // Four bytes a pixel: writing only green and alpha gives opaque pure green, provided make()
    // leaves the other channels at zero.
    for (std::size_t i = 0; i < square.pixels.size(); i += 4) {
        square.pixels[i + 1] = 255;
        square.pixels[i + 3] = 255;
    }
    // The key has to equal the image_path above. The picture is put in as already read, so the
    // test needs no file.
    scene.workers.images.emplace("square.png",
                                 screen::picture_read(std::make_shared<const RgbaImage>(std::move(square))));
    put_scene(std::move(scene));
    shared->blanked = true;
    RenderLoop loop = make_loop();
    loop.tick();
    // Scaled by 108 to fit the height, the 10x10 square becomes 1080x1080 and leaves bars of (1920
    // - 1080) / 2 = 420 columns. Column 960 is inside the square, column 100 in the left bar.
    EXPECT_EQ(preview_pixel(960, 540), (Rgb{0, 255, 0}));
    EXPECT_EQ(preview_pixel(100, 540), (Rgb{1, 2, 3})) << "letterboxed left of the 1080x1080 square";
}

TEST_F(Render, AFadeBlendsWhileItRunsAndIsDroppedWhenOver) {
    put_scene(colour_scene(blue));
    Transition fade;
    fade.kind = TransitionKind::Fade;
    fade.duration_ms = 500;
    RenderLoop loop = make_loop();
    loop.tick();
    {
        std::lock_guard lock(shared->transition_lock);
        // Started 250 ms ago out of 500, so the next tick falls inside the fade. The picture to
        // fade from is solid red, while the scene is blue.
        shared->transition =
            SceneTransition{*halves(red, red), fade, PublisherClock::now() - std::chrono::milliseconds(250)};
    }
    loop.tick();
    const Rgb blended = preview_pixel(100, 100);
    // Red has r = 200 and blue r = 0, so a value strictly between them proves that both pictures
    // went into the blend.
    EXPECT_GT(blended.r, 0);
    EXPECT_LT(blended.r, 200);
    EXPECT_TRUE(shared->transition.has_value());

    // Moves the start to at least 500 ms ago, the whole duration, without sleeping. No lock is
    // taken because ticks run on this same thread.
    shared->transition->started -= std::chrono::milliseconds(250);
    loop.tick();
    EXPECT_EQ(preview_pixel(100, 100), blue);
    EXPECT_FALSE(shared->transition.has_value());
}

TEST_F(Render, AHandOverDuringATransitionStartsFromThePictureOnAir) {
    put_scene(colour_scene(red));
    RenderLoop loop = make_loop();
    loop.tick();

    SceneRuntime second = colour_scene(blue);
    second.profile.transition.kind = TransitionKind::Fade;
    second.profile.transition.duration_ms = 2000;
    const auto half_way = PublisherClock::now() - std::chrono::milliseconds(1000);
    // Called before put_scene, with the new scene's profile: the picture to start from is what the
    // preview shows at this moment, still the old scene.
    start_transitions(*shared, *preview, second.profile, true, half_way);
    put_scene(second);
    loop.tick();
    const RgbaImage on_air = *preview->read();
    const Rgb mid = testing::pixel_at(on_air, 50, 50);
    // The middle must be a true blend. If it equalled red or blue, the check of the second
    // transition's start could not tell the picture on air from a plain scene.
    ASSERT_NE(mid, red);
    ASSERT_NE(mid, blue);

    SceneRuntime third = colour_scene(green);
    third.profile.transition = second.profile.transition;
    // The same start time is used again, so this transition too is about 1000 ms into its 2000 at
    // the next tick.
    start_transitions(*shared, *preview, third.profile, true, half_way);
    put_scene(third);
    {
        std::lock_guard lock(shared->transition_lock);
        ASSERT_TRUE(shared->transition.has_value());
        EXPECT_EQ(testing::pixel_at(shared->transition->from, 50, 50), mid)
            << "the second transition replaces the first and starts from the blend";
    }
    loop.tick();
    const Rgb next = preview_pixel(50, 50);
    // Neither red nor blue has any green, so a g above 0 can only come from the third scene.
    EXPECT_GT(next.g, 0) << "the new scene comes in";
}

// Succeeds except on the write numbered fail_on, counted from 1. The two kinds of failure take
// different ways out: a returned error ends in a notice and a dropped recorder, while an exception
// leaves the write and must not end the render loop.
class ScriptedRecording : public VideoRecording {
public:
    explicit ScriptedRecording(int fail_on, bool throws = false) : fail_on_(fail_on), throws_(throws) {}
    Result<void> write_video(const OutputFrame& frame) override {
        ++writes_;
        EXPECT_EQ(frame.picture.width, 1920u);
        if (writes_ == fail_on_) {
            if (throws_)
                throw std::runtime_error("encoder exploded");
            return fail("the sink writer refused the sample");
        }
        return {};
    }

private:
    int writes_ = 0;
    int fail_on_;
    bool throws_;
};

TEST_F(Render, ARecordingThatFailsIsDroppedWithANotice) {
    // The first write works, the second fails. That same tick must clear the recorder and pass on
    // the error text unchanged, and the third tick runs without a recorder.
    shared->recorder = std::make_unique<ScriptedRecording>(2);
    RenderLoop loop = make_loop();
    loop.tick();
    EXPECT_TRUE(shared->recorder);
    EXPECT_FALSE(shared->record_notice);
    loop.tick();
    EXPECT_FALSE(shared->recorder);
    EXPECT_EQ(shared->record_notice, "the sink writer refused the sample");
    loop.tick();
    EXPECT_EQ(frames->load(), 3u);
}

// Keeps the luma of the first pixel of every picture it is handed.
class CountingStream final : public StreamOutput {
public:
    bool active() const override { return true; }
    void push_frame(std::span<const std::uint8_t> frame) override {
        // I420 is a full-size luma plane followed by two quarter-size chroma planes: 1920 x 1080 x
        // 3 / 2 = 3,110,400 bytes. The first byte is therefore the luma of the top left pixel.
        EXPECT_EQ(frame.size(), 1920u * 1080u * 3u / 2u);
        // A failed EXPECT does not leave the function, so the empty case is handled before the
        // first byte is read.
        first_luma.push_back(frame.empty() ? 0 : frame[0]);
    }
    std::vector<std::uint8_t> first_luma;
};

TEST_F(Render, EveryTickHandsTheStreamOutputOneI420Picture) {
    put_scene(colour_scene(Rgb{255, 255, 255}));
    auto stream = std::make_shared<CountingStream>();
    shared->stream = stream;
    RenderLoop loop = make_loop();
    loop.tick();
    put_scene(colour_scene(Rgb{0, 0, 0}));
    loop.tick();
    ASSERT_EQ(stream->first_luma.size(), 2u);
    // The bounds fit full-range luma (255 and 0) as well as video range (235 and 16).
    EXPECT_GT(stream->first_luma[0], 200);
    EXPECT_LT(stream->first_luma[1], 30);
    EXPECT_EQ(frames->load(), 2u);
}

// Keep which I420 buffer each tick handed them.
class KeepingRecording final : public VideoRecording {
public:
    // The list belongs to the test, since the recording itself is handed over to shared. It has to
    // outlive the recorder that refers to it.
    explicit KeepingRecording(std::vector<const void*>& seen) : seen_(seen) {}
    Result<void> write_video(const OutputFrame& frame) override {
        // Only the address is noted. Keeping the shared pointer would hold the buffer and stop the
        // loop from writing to it again.
        seen_.push_back(frame.i420.get());
        return {};
    }

private:
    std::vector<const void*>& seen_;
};
// Overrides take() to receive the whole output frame with its shared buffer. The plain bytes of
// push_frame would no longer show which buffer they came from, so a call there counts as a
// failure.
class KeepingStream final : public StreamOutput {
public:
    bool active() const override { return true; }
    void push_frame(std::span<const std::uint8_t>) override { ADD_FAILURE() << "the picture was copied"; }
    void take(const OutputFrame& frame) override { seen.push_back(frame.i420.get()); }
    std::vector<const void*> seen;
};

TEST_F(Render, OneConversionATickFeedsTheRecordingTheStreamAndTheMirroredFrameFile) {
    SceneRuntime scene = picture_scene(halves(red, blue));
    scene.settings.mirror = true;
    put_scene(std::move(scene));
    std::vector<const void*> recorded;
    shared->recorder = std::make_unique<KeepingRecording>(recorded);
    auto stream = std::make_shared<KeepingStream>();
    shared->stream = stream;
    int conversions = 0;
    RenderOptions options = testing::quiet_options();
    // Wraps the real converter, so the count rises while the pixels stay right for the byte
    // comparison at the end.
    options.to_i420 = [&](const RgbaImage& frame, std::span<std::uint8_t> out) {
        ++conversions;
        watermark::rgba_to_i420(frame, out);
    };
    RenderLoop loop(context(), options);
    // A new picture every tick: red-blue, blue-red, red-blue.
    constexpr int ticks = 3;
    for (int n = 0; n < ticks; ++n) {
        // Each picture differs from the one just before, so none counts as a repeat, although the
        // first and third look the same.
        SceneRuntime next = picture_scene(n % 2 == 0 ? halves(red, blue) : halves(blue, red));
        next.settings.mirror = true;
        put_scene(std::move(next));
        loop.tick();
    }

    // Three ticks with three consumers each, one of them mirrored, give three conversions and not
    // six or nine: the mirrored picture may not cost a call of its own.
    EXPECT_EQ(conversions, ticks);
    ASSERT_EQ(recorded.size(), static_cast<std::size_t>(ticks));
    EXPECT_EQ(stream->seen, recorded) << "both outputs get the one picture of each tick";
    // The buffers take turns: the first tick's is free again by the third, while the second tick's
    // is still the latest.
    EXPECT_EQ(recorded[2], recorded[0]) << "a buffer nobody holds is written again: no tick allocates";
    loop.tick();
    EXPECT_EQ(conversions, ticks) << "a picture that repeats the last is not converted again";
    ASSERT_EQ(recorded.size(), static_cast<std::size_t>(ticks + 1));
    EXPECT_EQ(recorded[3], recorded[2]) << "the outputs get the last tick's picture";
    std::vector<std::uint8_t> file;
    ASSERT_TRUE(frame_file->read_latest(file).has_value());
    // The expected bytes are made the long way, by mirroring the RGBA canvas and then converting
    // it. The loop has to reach the same bytes without a further call of to_i420.
    EXPECT_EQ(file, watermark::rgba_to_i420(overlay::mirrored_copy(loop.canvas())))
        << "the frame file gets the mirrored picture, byte for byte";
    EXPECT_EQ(preview_pixel(10, 10), red) << "the preview stays as composed";
}

// A still scene is composed once: later ticks with the same inputs and the
// same workers' pictures show that picture again, at the same rate, until
// one of them changes.
TEST_F(Render, AStillSceneIsShownAgainUntilAPictureOrATextOfItChanges) {
    SceneRuntime scene = colour_scene(blue);
    // The main source becomes a camera, so a new camera frame is one of the inputs that can change
    // the picture.
    scene.profile.source_id = scene.sources.add(CameraSource{}, "camera");
    scene.profile.blank.color = green;
    TextStyle style;
    style.color = Rgb{255, 255, 255};
    style.background = false;
    style.anchor = Anchor::TopLeft;
    Layer elapsed;
    elapsed.kind = ElapsedLayer{"%T", style};
    scene.profile.layers.push_back(elapsed);
    put_scene(std::move(scene));
    // An hour into the publisher's run, live for five seconds.
    RenderContext started_earlier = context();
    started_earlier.started -= std::chrono::hours(1);
    // The loop's time counts from started, so it now reads about 3,600,000 ms. Live since
    // 3,595,000 gives 5 s elapsed, and 3,535,000 further down gives 65 s. Without the hour in hand
    // these unsigned subtractions would wrap below zero.
    const std::uint64_t hour_ms = 3'600'000;
    shared->live_since_ms = hour_ms - 5'000;
    shared->live = true;
    RenderLoop loop(started_earlier, testing::quiet_options());

    // Each composed picture starts the scaler's next tick.
    const auto composed = [&] { return loop.state().resize.tick(); };
    loop.tick(); // the fonts read anew, as at every hand-over
    loop.tick();
    // The baseline is taken after the second tick, because the first two may both compose. From
    // here on, every rise of the count has a known cause.
    const std::uint64_t composed_once = composed();
    const RgbaImage* picture = &loop.canvas();
    const std::uint64_t published = preview->read_stamped().sequence;
    loop.tick();
    loop.tick();
    EXPECT_EQ(composed(), composed_once) << "the same inputs: not composed again";
    EXPECT_EQ(&loop.canvas(), picture) << "the picture composed last, shown again";
    EXPECT_EQ(frames->load(), 4u) << "every tick still writes the frame file";
    EXPECT_EQ(frame_file->header().frame_number, 4u);
    EXPECT_EQ(preview->read_stamped().sequence, published);

    camera->store(*halves(red, green));
    loop.tick();
    EXPECT_EQ(composed(), composed_once + 1);
    EXPECT_EQ(preview_pixel(960 - 100, 540), red) << "the camera's new frame";
    loop.tick();
    EXPECT_EQ(composed(), composed_once + 1) << "the same frame again";

    // A copy of the pixels, since the loop may write to the preview's own picture again once
    // nobody holds it.
    const RgbaImage five_seconds = *preview->read();
    shared->live_since_ms = hour_ms - 65'000;
    loop.tick();
    EXPECT_EQ(composed(), composed_once + 2);
    EXPECT_FALSE(preview->read()->pixels == five_seconds.pixels) << "the elapsed time's new text";

    // Only a flag changes, with no hand-over and no new frame. The flags must therefore count
    // among the inputs that decide whether the last picture can be shown again.
    shared->blanked = true;
    loop.tick();
    EXPECT_EQ(preview_pixel(960, 540), green) << "the blank screen, of the same scene";
}

TEST_F(Render, APictureScaledInTheBackgroundShowsOnceReady) {
    // Another size than the output's: its first copy is scaled off the render thread.
    RgbaImage picture = RgbaImage::make(1280, 720);
    for (std::size_t i = 0; i < picture.pixels.size(); i += 4) {
        picture.pixels[i] = 200;
        picture.pixels[i + 3] = 255;
    }
    SceneRuntime scene = picture_scene(std::make_shared<const RgbaImage>(std::move(picture)));
    // Blue marks the waiting state. 1280x720 has the output's proportions and fills it completely
    // when scaled by 1.5, so blue in the centre can only mean that the picture is not there yet.
    scene.sources.sources.front().letterbox = blue;
    put_scene(std::move(scene));
    RenderLoop loop = make_loop();
    loop.tick();
    ASSERT_EQ(preview_pixel(960, 540), blue) << "nothing of the picture meanwhile";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // A finished copy reaches the preview only through a tick, so the wait has to keep ticking.
    // The deadline is just an upper limit, and the check after the loop fails if it ran out.
    while (preview_pixel(960, 540) == blue && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        loop.tick();
    }
    EXPECT_EQ(preview_pixel(960, 540), red) << "the scaled copy, though nothing else changed";
}

TEST_F(Render, ATickThatThrowsIsLoggedAndTheNextRuns) {
    // Throws on the very first write and not again, so later ticks can succeed even if the
    // recorder stays in place.
    shared->recorder = std::make_unique<ScriptedRecording>(1, true);
    RenderOptions options = testing::quiet_options();
    options.period = std::chrono::milliseconds(1);
    // Uses the real render_loop, because that is where an exception leaving a tick is dealt with.
    // The lambda refers to options, which must live until the join.
    std::thread runner([&] { render_loop(context(), options); });
    const auto deadline = PublisherClock::now() + std::chrono::seconds(2);
    // Three frames suffice as proof: even if the throwing tick counted as one, two more must have
    // run after it.
    while (frames->load() < 3 && PublisherClock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The stop comes before the join, otherwise the loop would go on and the join would never
    // return.
    stop->request();
    runner.join();
    EXPECT_GE(frames->load(), 3u);
}

TEST_F(Render, NameCardsComeFromTheSequenceAndEndWhenPlayed) {
    SceneRuntime scene = colour_scene(red);
    LowerThird card;
    card.in_ms = 0;
    card.hold_ms = 200;
    card.out_ms = 0;
    scene.lower_thirds.add(card, "Host");
    scene.lower_thirds.cards.back().auto_trigger = auto_trigger::InSequence{100};
    LowerThird blank_card;
    // Has the same trigger as the first card but only a space for a title. The comparison with
    // card below shows that it did not take the slot.
    blank_card.title = " ";
    blank_card.subtitle = "";
    scene.lower_thirds.add(blank_card, "Empty");
    scene.lower_thirds.cards.back().auto_trigger = auto_trigger::InSequence{100};
    put_scene(std::move(scene));

    RenderLoop loop = make_loop();
    // Command 1 starts the sequence and command 2 stops it. The tick that takes a command sets it
    // back to 0.
    shared->sequence_command = 1;
    loop.tick();
    EXPECT_EQ(shared->sequence_command.load(), 0u);
    EXPECT_TRUE(shared->sequence_running.load());
    {
        // Held only for this block, so that it is released before the next tick, which works on
        // the same slot.
        std::lock_guard lock(shared->lower_third_lock);
        ASSERT_TRUE(shared->lower_third.has_value());
        EXPECT_EQ(shared->lower_third->card, card);
    }
    shared->sequence_command = 2;
    loop.tick();
    EXPECT_FALSE(shared->sequence_running.load());

    {
        std::lock_guard lock(shared->lower_third_lock);
        // The card must still be in the slot here, as stopping the sequence does not remove it.
        // With its start at zero and the 250 ms sleep, its play of 0 + 200 + 0 ms is surely over
        // at the next tick.
        shared->lower_third->started_ms = 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    loop.tick();
    std::lock_guard lock(shared->lower_third_lock);
    EXPECT_FALSE(shared->lower_third.has_value()) << "a card whose play is over leaves the slot";
}

TEST(TickInputsRead, TheFlagsOnceTheSequenceCommandOnceAndTheScenesSettings) {
    PublisherShared shared;
    shared.frozen = true;
    shared.countdown_end_ms = 9000;
    shared.countdown_running = true;
    shared.live_since_ms = 40;
    shared.live = true;
    shared.sequence_command = 1;
    const cdp::WebKey page{"https://draw.example/", 1920, 1080, true};
    shared.annotation_overlay = page;
    SceneRuntime scene = testing::colour_scene(red);
    scene.settings.mirror = true;
    // Set, like mirror, so that comparing the whole settings shows they came from the scene and
    // not from the defaults.
    scene.settings.web_view_cache = 9;

    // Called without a loop: the time is handed in and comes back unchanged, and the scene may be
    // null.
    const TickInputs first = read_tick_inputs(shared, &scene, 1234);
    EXPECT_TRUE(first.frozen);
    EXPECT_FALSE(first.blanked);
    EXPECT_TRUE(first.countdown_running);
    EXPECT_EQ(first.countdown_end_ms, 9000u);
    EXPECT_TRUE(first.live);
    EXPECT_EQ(first.live_since_ms, 40u);
    EXPECT_EQ(first.sequence_command, 1u);
    EXPECT_EQ(first.annotation_overlay, page);
    EXPECT_EQ(first.now_ms, 1234u);
    EXPECT_EQ(first.settings, scene.settings);
    EXPECT_EQ(shared.sequence_command.load(), 0u) << "the command is carried out once";

    const TickInputs second = read_tick_inputs(shared, nullptr, 1300);
    EXPECT_EQ(second.sequence_command, 0u);
    EXPECT_EQ(second.settings, RenderSettings{}) << "no scene: the defaults";

    // A stored mirror flag wins over the scene's setting, either way.
    shared.mirror = mirror_plain;
    // The scene asks for mirroring, and while the stored flag was untouched the first read
    // followed it. Now plain overrules it, and the check after it shows mirrored doing so with no
    // scene at all.
    EXPECT_FALSE(read_tick_inputs(shared, &scene, 1400).settings.mirror);
    shared.mirror = mirror_mirrored;
    EXPECT_TRUE(read_tick_inputs(shared, nullptr, 1500).settings.mirror);
}

TEST(RenderProfile, TheTimingLineAndItsSwitch) {
    // Each time has one decimal and is padded to five characters. 1234.6 needs six and widens its
    // column instead of being cut. 0.25 is exact in binary, so the tie rounds to the even digit,
    // 0.2.
    EXPECT_EQ(profile_line(12.34, 1.0, 0.25, 100.0, 1234.56),
              "draw  12.3ms  to_i420   1.0ms  write   0.2ms  preview 100.0ms  total 1234.6ms\n");
    testing::ScopedEnv env;
    env.set("ZEVO_PROFILE", std::nullopt);
    EXPECT_FALSE(profile_requested());
    env.set("ZEVO_PROFILE", "");
    EXPECT_TRUE(profile_requested());
    // A lone 0xff byte is never valid UTF-8, and such a value does not switch the timing on.
    env.set("ZEVO_PROFILE", "\xff");
    EXPECT_FALSE(profile_requested());
}

} // namespace
} // namespace zevo::publisher
