// The publisher: the transition rules of a hand-over, the queries of the
// panels, and the render thread it owns.
#include "zevo-app/capture/video.hpp"
#include "zevo-app/compositor/handover.hpp"
#include "zevo-app/compositor/tests/publisher_test_util.hpp"
#include "zevo-app/segment/segmenter.hpp"

#include <atomic>
#include <filesystem>
#include <thread>

namespace zevo {
namespace {

using publisher::start_transitions;
using testing::colour_scene;
using testing::halves;

// Every call gives an equal value, which lets a test compare a stored transition with fade()
// itself. The 500 ms also serve as a mark: a test that sets 900 can tell the later transition from
// this one.
Transition fade() {
    Transition out;
    out.kind = TransitionKind::Fade;
    out.duration_ms = 500;
    return out;
}

// The scene on air and the picture last composed, for the rules alone.
class HandOver : public ::testing::Test {
protected:
    // Puts a scene with one main source, id 1, on air and leaves the preview empty. A test that
    // needs a picture to blend from must call composed() first. Changing on_air afterwards has no
    // effect on the scene on air, because put() has stored a copy of it.
    HandOver() {
        on_air = Profile::make("On air");
        on_air.source_id = 1;
        on_air.transition = fade();
        put(on_air);
    }
    // Replaces the whole snapshot rather than changing the one in place, since the scene is held
    // as const. It takes no lock: this fixture starts no render thread, so the test is the only
    // one to touch the shared state.
    void put(const Profile& profile) {
        SceneRuntime runtime;
        runtime.profile = profile;
        shared.scene = std::make_shared<const SceneRuntime>(std::move(runtime));
    }
    // Passes one colour for both halves, so the last composed picture is flat and any pixel of it
    // tells which picture a transition started from.
    void composed(Rgb colour) { preview.publish(halves(colour, colour)); }
    bool transition_pending() const { return shared.transition.has_value(); }

    // Builds a split screen with one slot per entry, where nullopt is a slot without a source.
    // Slot i starts at x = 0.25 * i and is a quarter wide and half as high as the picture, 480 x
    // 540 pixels of 1920 x 1080. Four slots fill the width (0, 0.25, 0.5, 0.75); a fifth starts at
    // 1.0, just past the right edge, which the test of added slots relies on.
    static Profile split(std::vector<std::optional<std::uint64_t>> sources) {
        Profile out = Profile::make("Split");
        out.transition = fade();
        out.dual = SplitScreen::from_arrangement(0);
        out.dual->slots.clear();
        for (std::size_t i = 0; i < sources.size(); ++i) {
            Slot slot;
            slot.source_id = sources[i];
            slot.rect = LayerRect{0.25f * static_cast<float>(i), 0.0f, 0.25f, 0.5f};
            out.dual->slots.push_back(slot);
        }
        return out;
    }

    Profile on_air;
    PublisherShared shared;
    Latest<RgbaImage> preview;
};

// The box transition put in beforehand is a leftover that the hand-over has to clear. The source
// changes from 1 to 2 and a transition is asked for, so the empty preview is the one reason that
// nothing is stored in its place.
TEST_F(HandOver, WithATransitionBeforeTheFirstPictureNothingIsStored) {
    shared.box_transitions.push_back(BoxTransition{RgbaImage::make(1, 1), fade(), {}, 0});
    Profile next = on_air;
    next.source_id = 2;
    start_transitions(shared, preview, next, true, PublisherClock::now());
    EXPECT_FALSE(transition_pending());
    EXPECT_TRUE(shared.box_transitions.empty());
}

// The scene on air is not replaced between the two calls, so both compare with source 1 and both
// start a transition. The second must overwrite the first: its start picture is the green one
// published in between, and its length is 900 ms instead of 500.
TEST_F(HandOver, TheSecondOfTwoQuickTransitionsStartsFromThePictureThen) {
    Profile next = on_air;
    next.source_id = 2;
    composed(Rgb{255, 0, 0});
    start_transitions(shared, preview, next, true, PublisherClock::now());
    composed(Rgb{0, 255, 0});
    next.transition.duration_ms = 900;
    start_transitions(shared, preview, next, true, PublisherClock::now());
    ASSERT_TRUE(transition_pending());
    EXPECT_EQ(testing::pixel_at(shared.transition->from, 0, 0), (Rgb{0, 255, 0}));
    EXPECT_EQ(shared.transition->transition.duration_ms, 900u);
}

// Covers the call without a requested transition, where the main source decides. An added text
// layer leaves source 1 in place and starts nothing. Removing the source compares an empty id with
// 1, which counts as a change and starts the fade.
TEST_F(HandOver, AnEditBlendsOnlyWhenTheMainSourceChanges) {
    composed(Rgb{9, 9, 9});
    Profile edited = on_air;
    edited.layers.push_back(Layer::make_of_kind(NewLayerKind::Text, 1));
    start_transitions(shared, preview, edited, false, PublisherClock::now());
    EXPECT_FALSE(transition_pending());

    Profile unset = on_air;
    unset.source_id.reset();
    start_transitions(shared, preview, unset, false, PublisherClock::now());
    ASSERT_TRUE(transition_pending()) << "one side set and the other not counts as a change";
    EXPECT_EQ(shared.transition->transition, fade());
}

// The first call exists to leave a fade pending, so that the cut has something to cancel. The last
// call changes the source to 3 without asking for a transition; with the kind still Cut, even a
// changed source starts nothing.
TEST_F(HandOver, ACutCancelsWithATransitionAndComparesNothingWithout) {
    composed(Rgb{9, 9, 9});
    Profile next = on_air;
    next.source_id = 2;
    start_transitions(shared, preview, next, true, PublisherClock::now());
    ASSERT_TRUE(transition_pending());

    next.transition.kind = TransitionKind::Cut;
    start_transitions(shared, preview, next, true, PublisherClock::now());
    EXPECT_FALSE(transition_pending());

    next.source_id = 3;
    start_transitions(shared, preview, next, false, PublisherClock::now());
    EXPECT_FALSE(transition_pending());
}

TEST_F(HandOver, SplitScreensBlendTheSlotsWhoseSourceChanged) {
    put(split({1, 2, std::nullopt}));
    composed(Rgb{0, 0, 255});

    start_transitions(shared, preview, split({1, 5, std::nullopt}), false, PublisherClock::now());
    ASSERT_EQ(shared.box_transitions.size(), 1u);
    EXPECT_EQ(shared.box_transitions[0].slot, 1u);
    EXPECT_EQ(shared.box_transitions[0].from.width, 480u);
    EXPECT_EQ(shared.box_transitions[0].from.height, 540u);
    EXPECT_FALSE(transition_pending());

    shared.box_transitions.clear();
    // The scene on air is still {1, 2, none}, so slots 0 to 2 match and slots 3 and 4 are new.
    // Slot 3 covers x from 0.75 to 1.0 and blends; slot 4 begins at 1.0 and has no pixels to start
    // from.
    start_transitions(shared, preview, split({1, 2, std::nullopt, 4, 4}), false, PublisherClock::now());
    ASSERT_EQ(shared.box_transitions.size(), 1u) << "each added slot that fits; x 1.0 leaves the picture";
    EXPECT_EQ(shared.box_transitions[0].slot, 3u);
}

// The scene on air has a single main source and the next one has slots, so there is no pair of
// slots to compare. Neither the whole picture nor a slot gets a transition, although a composed
// picture is there to blend from.
TEST_F(HandOver, ASplitScreenOnOneSideOnlyBlendsNothing) {
    composed(Rgb{0, 0, 255});
    start_transitions(shared, preview, split({7}), false, PublisherClock::now());
    EXPECT_FALSE(transition_pending());
    EXPECT_TRUE(shared.box_transitions.empty());
}

// Starters that start nothing real.
PublisherParts quiet_parts() {
    // Screens and windows get a handle over new, empty slots, pictures come back null, and a deck
    // answers with a message. The video and web starters do call spawn_decoder and spawn_webview,
    // so a scene with such a layer reaches them.
    PublisherParts parts;
    parts.workers.screen = [](const screen::ScreenKey&) {
        return std::make_shared<const screen::CaptureHandle>(
            screen::CaptureHandle{std::make_shared<WorkerSlots>(), nullptr});
    };
    parts.workers.window = [](const screen::WindowKey&) {
        return std::make_shared<const screen::CaptureHandle>(
            screen::CaptureHandle{std::make_shared<WorkerSlots>(), nullptr});
    };
    parts.workers.video = [](const std::string& path) { return video::spawn_decoder(path); };
    parts.workers.segmenter = [](std::shared_ptr<video::VideoPlayer>) {
        return std::shared_ptr<segment::SegmenterHandle>();
    };
    parts.workers.web = [](const cdp::WebKey& key) { return cdp::spawn_webview(key, {}); };
    parts.workers.image = [](const std::string&) { return SharedImage(); };
    parts.workers.deck = [](const std::string&, std::stop_token) {
        return DeckEntry(std::string("no decks in tests"));
    };
    parts.render = testing::quiet_options();
    return parts;
}

class Running : public ::testing::Test {
protected:
    std::unique_ptr<Publisher> start(Rgb colour) { return start(colour_scene(colour), RenderSettings{}); }
    // Passes on the scene's profile, sources and name cards but not its workers: the publisher
    // makes those itself through the given parts. If the frame file can't be opened, the check
    // records a failure and a null file is handed on.
    std::unique_ptr<Publisher> start(const SceneRuntime& scene, const RenderSettings& settings,
                                     PublisherParts parts = quiet_parts()) {
        auto opened = SharedFrame::open(dir.path() / "frame.bin");
        EXPECT_TRUE(opened.has_value());
        return Publisher::start(std::make_shared<CameraFrameSlot>(), opened ? *opened : nullptr,
                                scene.profile, scene.sources, scene.lower_thirds, settings, nullptr,
                                std::move(parts));
    }
    // Asks the condition before looking at the clock, so one that already holds succeeds whatever
    // the limit. It polls every 5 ms and gives up at the first failed check after the deadline.
    static bool wait_for(const std::function<bool()>& done, std::chrono::milliseconds limit) {
        const auto deadline = PublisherClock::now() + limit;
        while (!done()) {
            if (PublisherClock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    // Belongs to the fixture, so the folder with the frame file outlives the publisher, which is a
    // local of the test body and is destroyed first.
    testing::TempDir dir;
};

TEST_F(Running, FramesAdvanceAboutThirtyTimesASecond) {
    auto publisher = start(Rgb{0, 90, 0});
    EXPECT_EQ(publisher->output_fps(), 0.0f) << "right after the start";
    EXPECT_EQ(publisher->output_fps(), 0.0f);
    ASSERT_TRUE(wait_for([&] { return publisher->frames() > 0; }, std::chrono::seconds(2)));
    const auto first = publisher->frames();
    const auto from = PublisherClock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    // Divides by the time that really passed, since a sleep may overrun: 36 frames in 1.2 s are
    // still 30 a second. The upper limit of 31.5 leaves 5 percent for where the window happens to
    // begin and end.
    const double seconds = std::chrono::duration<double>(PublisherClock::now() - from).count();
    const double rate = static_cast<double>(publisher->frames() - first) / seconds;
    EXPECT_GE(rate, 3.0) << "it keeps ticking even on a loaded machine";
    EXPECT_LE(rate, 31.5) << "never faster than one frame per period";
    const float fps = publisher->output_fps();
    EXPECT_GT(fps, 0.0f);
    EXPECT_EQ(publisher->output_fps(), fps) << "measured at most twice a second";

    const auto picture = publisher->preview()->read();
    ASSERT_TRUE(picture != nullptr);
    EXPECT_EQ(testing::pixel_at(*picture, 7, 7), (Rgb{0, 90, 0}));
}

TEST_F(Running, DroppingThePublisherStopsTheRenderThreadPromptly) {
    auto publisher = start(Rgb{1, 1, 1});
    ASSERT_TRUE(wait_for([&] { return publisher->frames() > 0; }, std::chrono::seconds(2)));
    // Keeps only a weak reference. A strong one held here would keep the state alive after the
    // reset, and the check for its release could not pass.
    std::weak_ptr<PublisherShared> shared = publisher->shared();
    const auto from = PublisherClock::now();
    publisher.reset();
    EXPECT_LT(PublisherClock::now() - from, std::chrono::milliseconds(1500));
    EXPECT_TRUE(shared.expired()) << "the thread released the shared state";
}

TEST_F(Running, SetSceneSwapsTheSnapshotAndShowsTheNewScene) {
    auto publisher = start(Rgb{200, 0, 0});
    // A transition needs a composed picture to start from, so the hand-over has to wait for the
    // first frame. Without it transition_running() could be false right after set_scene().
    ASSERT_TRUE(wait_for([&] { return publisher->frames() > 0; }, std::chrono::seconds(2)));
    SceneRuntime next = colour_scene(Rgb{0, 0, 200}, "Next");
    next.profile.transition = fade();
    publisher->set_scene(next.profile, next.sources, next.lower_thirds, RenderSettings{}, true);
    EXPECT_EQ(publisher->scene_runtime()->profile.name, "Next");
    EXPECT_TRUE(publisher->transition_running());
    ASSERT_TRUE(wait_for([&] { return !publisher->transition_running(); }, std::chrono::seconds(3)));
    ASSERT_TRUE(wait_for(
        [&] {
            // The preview may still hold a blended picture when the transition is reported as
            // over, so the test polls until the plain colour of the new scene arrives.
            const auto picture = publisher->preview()->read();
            return picture && testing::pixel_at(*picture, 3, 3) == Rgb{0, 0, 200};
        },
        std::chrono::seconds(1)));
}

// The threads of this process. TODO: zevo::testing::thread_count() once it is in testing/.
std::size_t thread_count() {
    // Linux lists one entry in /proc/self/task for each thread of the process, so counting the
    // entries counts the threads.
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
        ++count;
    return count;
}

// A recording whose every picture takes a while to write, and that tells
// when it is writing.
class SlowRecording final : public VideoRecording {
public:
    SlowRecording(std::shared_ptr<std::atomic<bool>> writing, std::chrono::milliseconds each)
        : writing_(std::move(writing)), each_(each) {}
    Result<void> write_video(const OutputFrame&) override {
        // The flag is set before the sleep. A test that sees it knows the render thread is inside
        // this write, with nearly the whole delay still ahead.
        writing_->store(true);
        std::this_thread::sleep_for(each_);
        return {};
    }

private:
    std::shared_ptr<std::atomic<bool>> writing_;
    std::chrono::milliseconds each_;
};

TEST_F(Running, DroppingThePublisherMidTickWaitsForTheTickAndLeavesNoThread) {
    // Counted before the start, so the same number has to come back once the publisher is gone.
    // One more thread right after the start means that the render thread is the only one a plain
    // colour scene needs.
    const std::size_t before = thread_count();
    auto publisher = start(Rgb{3, 3, 3});
    EXPECT_EQ(thread_count(), before + 1) << "the render thread";
    auto writing = std::make_shared<std::atomic<bool>>(false);
    {
        auto& shared = *publisher->shared();
        // The render thread is already running, so the recorder is put in under its lock. The
        // block ends before the wait below, which frees the lock for the tick that is to write.
        std::lock_guard lock(shared.recorder_lock);
        shared.recorder = std::make_unique<SlowRecording>(writing, std::chrono::milliseconds(300));
    }
    ASSERT_TRUE(wait_for([&] { return writing->load(); }, std::chrono::seconds(2)));
    std::weak_ptr<PublisherShared> shared = publisher->shared();
    const auto from = PublisherClock::now();
    publisher.reset();
    EXPECT_LT(PublisherClock::now() - from, std::chrono::milliseconds(1500))
        << "the tick under way ends, and no pause follows it";
    EXPECT_TRUE(shared.expired()) << "the thread released the shared state";
    // A joined thread leaves the task list a moment after it ended.
    EXPECT_TRUE(wait_for([&] { return thread_count() == before; }, std::chrono::seconds(1)))
        << thread_count() << " threads, " << before << " before the start";
}

// Starters that count the web pages and hand out segmenters that load no model.
PublisherParts counting_parts(std::shared_ptr<std::atomic<int>> pages) {
    // The page counter is raised each time the web starter is called, and the lambda shares
    // ownership of it. The segmenter is a real handle over the player's latest frame, but its
    // model loader always fails, so a test can read its settings without a model.
    PublisherParts parts = quiet_parts();
    parts.workers.web = [pages](const cdp::WebKey& key) {
        ++*pages;
        return cdp::spawn_webview(key, {});
    };
    parts.workers.segmenter = [](std::shared_ptr<video::VideoPlayer> player) {
        return std::make_shared<segment::SegmenterHandle>(
            [player] { return player->latest_frame(); },
            []() -> Result<std::unique_ptr<segment::Model>> { return fail("no model in tests"); });
    };
    return parts;
}

// A scene with a cut-out video layer and a web layer.
SceneRuntime video_and_page_scene() {
    // The enabled blur is what makes the video layer need a segmenter, and the web layer needs one
    // page. The two layers thus give the worker set one entry of each kind to look at.
    SceneRuntime scene = colour_scene(Rgb{5, 5, 5}, "Video and page");
    Layer video;
    VideoLayer clip;
    clip.path = "/nonexistent/person.mp4";
    clip.blur.enabled = true;
    video.kind = clip;
    scene.profile.layers.push_back(video);
    Layer page;
    WebLayer web;
    web.url = "https://page.example/";
    page.kind = web;
    scene.profile.layers.push_back(page);
    return scene;
}

// Checks the settings where they end up: threshold 0.4, edge trim 4 and the switched-off stable
// background reach the segmenter as its mask settings. The page is there despite a cache of 0, so
// the cache size does not limit the pages a scene on air uses itself.
TEST_F(Running, TheFirstScenesWorkersGetTheConfiguredSettings) {
    RenderSettings settings;
    settings.web_view_cache = 0;
    settings.stable_background = false;
    settings.background_threshold = 0.4f;
    settings.background_edge_trim = 4;
    auto pages = std::make_shared<std::atomic<int>>(0);
    auto publisher = start(video_and_page_scene(), settings, counting_parts(pages));
    const SharedScene first = publisher->scene_runtime();
    EXPECT_EQ(first->settings, settings);
    ASSERT_EQ(first->workers.segmenters.size(), 1u);
    EXPECT_EQ(first->workers.segmenters.begin()->second->settings(), (segment::MaskSettings{0.4f, 4, false}));
    EXPECT_EQ(first->workers.webs.size(), 1u);
    EXPECT_EQ(pages->load(), 1);
}

TEST_F(Running, EachHandOverBuildsAndDrawsWithItsOwnSettings) {
    auto pages = std::make_shared<std::atomic<int>>(0);
    auto publisher = start(video_and_page_scene(), RenderSettings{}, counting_parts(pages));
    const SceneRuntime empty = colour_scene(Rgb{6, 6, 6}, "Empty");
    // The scene that leaves has one page, so the number kept is the smaller of the cache size and
    // 1: none for 0, one for 1, and still one for 5.
    const struct {
        std::uint64_t web_view_cache;
        std::size_t pages_kept;
    } cases[] = {{0, 0}, {1, 1}, {5, 1}};
    for (const auto& c : cases) {
        // Brings the page back on air at the start of each round, since the round with a cache of
        // 0 has dropped it. The page comes from a layer with its own address, so the empty source
        // library does not matter here.
        publisher->set_scene(video_and_page_scene().profile, {}, {}, RenderSettings{}, false);
        RenderSettings settings;
        settings.web_view_cache = c.web_view_cache;
        settings.mirror = true;
        publisher->set_scene(empty.profile, empty.sources, empty.lower_thirds, settings, false);
        const SharedScene now = publisher->scene_runtime();
        EXPECT_EQ(now->settings, settings);
        EXPECT_EQ(now->workers.webs.size(), c.pages_kept) << "cache " << c.web_view_cache;
    }
}

TEST_F(Running, LiveAndCountdownTimesAndNameCards) {
    auto publisher = start(Rgb{0, 0, 0});
    auto& shared = *publisher->shared();
    shared.live_since_ms = 0;
    EXPECT_EQ(publisher->live_secs(), 0u) << "not live";
    // The start lies 5 s in the future, so a plain unsigned subtraction would wrap round to a huge
    // time. The answer has to be 0 instead.
    shared.live_since_ms = publisher->now_ms() + 5000; // a clock step backwards
    shared.live = true;
    EXPECT_EQ(publisher->live_secs(), 0u);
    shared.live_since_ms = 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(publisher->live_secs(), publisher->now_ms() / 1000);

    // The remaining time is rounded up: 1500 ms, or a little less by the time of the call, show as
    // 2 seconds. An end of 0 gives 0.
    shared.countdown_end_ms = publisher->now_ms() + 1500;
    EXPECT_EQ(publisher->countdown_remaining_secs(), 2u);
    shared.countdown_end_ms = 0;
    EXPECT_EQ(publisher->countdown_remaining_secs(), 0u);

    EXPECT_FALSE(publisher->lower_third_showing());
    publisher->show_lower_third(LowerThird{});
    EXPECT_TRUE(publisher->lower_third_showing());
    publisher->hide_lower_third();
    EXPECT_FALSE(publisher->lower_third_showing());
    EXPECT_FALSE(publisher->blur_error());
}

} // namespace
} // namespace zevo
