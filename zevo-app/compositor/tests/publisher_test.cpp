// The publisher: the transition rules of a hand-over, the queries of the
// panels, and the render thread it owns.
#include "zevo-app/capture/video.hpp"
#include "zevo-app/compositor/handover.hpp"
#include "zevo-app/compositor/tests/publisher_test_util.hpp"
#include "zevo-app/segment/segmenter.hpp"

#include <thread>

namespace zevo {
namespace {

using publisher::start_transitions;
using testing::colour_scene;
using testing::halves;

Transition fade() {
    Transition out;
    out.kind = TransitionKind::Fade;
    out.duration_ms = 500;
    return out;
}

// The scene on air and the picture last composed, for the rules alone.
class HandOver : public ::testing::Test {
protected:
    HandOver() {
        on_air = Profile::make("On air");
        on_air.source_id = 1;
        on_air.transition = fade();
        put(on_air);
    }
    void put(const Profile& profile) {
        SceneRuntime runtime;
        runtime.profile = profile;
        shared.scene = std::make_shared<const SceneRuntime>(std::move(runtime));
    }
    void composed(Rgb colour) { preview.store(*halves(colour, colour)); }
    bool transition_pending() const { return shared.transition.has_value(); }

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
    PreviewSlot preview;
};

TEST_F(HandOver, WithATransitionBeforeTheFirstPictureNothingIsStored) {
    shared.box_transitions.push_back(BoxTransition{RgbaImage::make(1, 1), fade(), {}, 0});
    Profile next = on_air;
    next.source_id = 2;
    start_transitions(shared, preview, next, true, PublisherClock::now());
    EXPECT_FALSE(transition_pending());
    EXPECT_TRUE(shared.box_transitions.empty());
}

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
    start_transitions(shared, preview, split({1, 2, std::nullopt, 4, 4}), false, PublisherClock::now());
    ASSERT_EQ(shared.box_transitions.size(), 1u) << "each added slot that fits; x 1.0 leaves the picture";
    EXPECT_EQ(shared.box_transitions[0].slot, 3u);
}

TEST_F(HandOver, ASplitScreenOnOneSideOnlyBlendsNothing) {
    composed(Rgb{0, 0, 255});
    start_transitions(shared, preview, split({7}), false, PublisherClock::now());
    EXPECT_FALSE(transition_pending());
    EXPECT_TRUE(shared.box_transitions.empty());
}

// Starters that start nothing real.
PublisherParts quiet_parts() {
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
    parts.workers.deck = [](const std::string&) { return DeckEntry(std::string("no decks in tests")); };
    parts.render = testing::quiet_options();
    return parts;
}

class Running : public ::testing::Test {
protected:
    std::unique_ptr<Publisher> start(Rgb colour) {
        auto opened = SharedFrame::open(dir.path() / "frame.bin");
        EXPECT_TRUE(opened.has_value());
        SceneRuntime scene = colour_scene(colour);
        return Publisher::start(std::make_shared<CameraFrameSlot>(), opened ? *opened : nullptr,
                                scene.profile, scene.sources, scene.lower_thirds, nullptr, quiet_parts());
    }
    static bool wait_for(const std::function<bool()>& done, std::chrono::milliseconds limit) {
        const auto deadline = PublisherClock::now() + limit;
        while (!done()) {
            if (PublisherClock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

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
    const double seconds = std::chrono::duration<double>(PublisherClock::now() - from).count();
    const double rate = static_cast<double>(publisher->frames() - first) / seconds;
    EXPECT_GE(rate, 3.0) << "it keeps ticking even on a loaded machine";
    EXPECT_LE(rate, 31.5) << "never faster than one frame per period";
    const float fps = publisher->output_fps();
    EXPECT_GT(fps, 0.0f);
    EXPECT_EQ(publisher->output_fps(), fps) << "measured at most twice a second";

    const auto picture = publisher->preview()->copy();
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(testing::pixel_at(*picture, 7, 7), (Rgb{0, 90, 0}));
}

TEST_F(Running, DroppingThePublisherStopsTheRenderThreadPromptly) {
    auto publisher = start(Rgb{1, 1, 1});
    ASSERT_TRUE(wait_for([&] { return publisher->frames() > 0; }, std::chrono::seconds(2)));
    std::weak_ptr<PublisherShared> shared = publisher->shared();
    const auto from = PublisherClock::now();
    publisher.reset();
    EXPECT_LT(PublisherClock::now() - from, std::chrono::milliseconds(1500));
    EXPECT_TRUE(shared.expired()) << "the thread released the shared state";
}

TEST_F(Running, SetSceneSwapsTheSnapshotAndShowsTheNewScene) {
    auto publisher = start(Rgb{200, 0, 0});
    ASSERT_TRUE(wait_for([&] { return publisher->frames() > 0; }, std::chrono::seconds(2)));
    SceneRuntime next = colour_scene(Rgb{0, 0, 200}, "Next");
    next.profile.transition = fade();
    publisher->set_scene(next.profile, next.sources, next.lower_thirds, true);
    EXPECT_EQ(publisher->scene_runtime()->profile.name, "Next");
    EXPECT_TRUE(publisher->transition_running());
    ASSERT_TRUE(wait_for([&] { return !publisher->transition_running(); }, std::chrono::seconds(3)));
    ASSERT_TRUE(wait_for(
        [&] {
            const auto picture = publisher->preview()->copy();
            return picture && testing::pixel_at(*picture, 3, 3) == Rgb{0, 0, 200};
        },
        std::chrono::seconds(1)));
}

TEST_F(Running, LiveAndCountdownTimesAndNameCards) {
    auto publisher = start(Rgb{0, 0, 0});
    auto& shared = *publisher->shared();
    shared.live_since_ms = 0;
    EXPECT_EQ(publisher->live_secs(), 0u) << "not live";
    shared.live_since_ms = publisher->now_ms() + 5000; // a clock step backwards
    shared.live = true;
    EXPECT_EQ(publisher->live_secs(), 0u);
    shared.live_since_ms = 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(publisher->live_secs(), publisher->now_ms() / 1000);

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
