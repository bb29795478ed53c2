/*
 * Drives the segmenter's background thread and checks what it publishes, when it loads a model and
 * how it reacts to being switched off, to failures and to a missing picture. Each test builds a
 * SegmenterHandle from a picture source, a loader and timings, enables it and polls with
 * eventually, since results arrive from another thread. Most tests share a FakeModelState with
 * that thread: its counters show what ran, and its flags hold a run or make it fail.
 */
#include "zevo-app/segment/segmenter.hpp"

#include "testing/threads.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <thread>

using namespace zevo;
using namespace zevo::segment;
using namespace std::chrono_literals;

namespace {

using clock_type = std::chrono::steady_clock;

// A stand-in model: a person rectangle at 0.9 in the middle of the mask.
// It counts its runs and can be made to fail or to hold a run until released.
struct FakeModelState {
    // The counters and flags are atomic because the segmenter thread and the test thread both
    // touch them without a common lock.
    std::atomic<int> loads{0};
    std::atomic<int> runs{0};
    std::atomic<bool> fail_next_run{false};
    std::atomic<bool> hold{false};
    // Clearing hold must happen under this mutex, followed by a notify on released. Otherwise the
    // change could fall between the waiting run's check and its sleep, and the wake-up would be
    // lost.
    std::mutex mutex;
    std::condition_variable released;
    std::atomic<bool> in_run{false};
};

// Each load makes a new object around the same state, so the counts and flags carry over from one
// load to the next.
class FakeModel : public Model {
public:
    explicit FakeModel(std::shared_ptr<FakeModelState> state) : state_(std::move(state)) {}
    Result<std::vector<float>> run(const RgbaImage& picture) override {
        EXPECT_EQ(picture.width, 256u);
        EXPECT_EQ(picture.height, 256u);
        // Set before the wait, so a test that sees in_run knows the run has begun and will stay
        // inside for as long as hold is set.
        state_->in_run = true;
        {
            std::unique_lock lock(state_->mutex);
            state_->released.wait(lock, [&] { return !state_->hold.load(); });
        }
        state_->in_run = false;
        ++state_->runs;
        // The exchange clears the flag while reading it, so one run fails and the next succeeds
        // without the test stepping in.
        if (state_->fail_next_run.exchange(false))
            return fail("the fake model failed");
        // The person covers columns 96 to 159 and rows 64 to 191, and the element for column x of
        // row y is y * 256 + x.
        std::vector<float> out(mask_values, 0.0f);
        for (int y = 64; y < 192; ++y)
            for (int x = 96; x < 160; ++x)
                out[static_cast<std::size_t>(y) * 256 + static_cast<std::size_t>(x)] = 0.9f;
        return out;
    }

private:
    std::shared_ptr<FakeModelState> state_;
};

ModelLoader fake_loader(std::shared_ptr<FakeModelState> state) {
    return [state]() -> Result<std::unique_ptr<Model>> {
        ++state->loads;
        return std::make_unique<FakeModel>(state);
    };
}

PictureSource still_picture() {
    // 640 x 360 differs from the 256 x 256 that the fake model expects, so the segmenter has to
    // scale the picture before a run.
    auto picture = std::make_shared<const RgbaImage>(RgbaImage::make(640, 360));
    return [picture] { return picture; };
}

LoopTimings quick() {
    LoopTimings t;
    t.no_picture = 10ms;
    t.load_retry = 50ms;
    t.run_retry = 20ms;
    return t;
}

template <typename Pred> bool eventually(Pred pred, std::chrono::milliseconds limit = 5000ms) {
    const auto until = clock_type::now() + limit;
    while (clock_type::now() < until) {
        if (pred())
            return true;
        std::this_thread::sleep_for(2ms);
    }
    // One last look after the limit, in case this thread was held up past it while the condition
    // came true.
    return pred();
}

} // namespace

TEST(Segmenter, PublishesCleanedMasksAndTheBox) {
    auto model = std::make_shared<FakeModelState>();
    SegmenterHandle handle(still_picture(), fake_loader(model), quick());
    // Time enough for a loader that ignored the switch to be noticed.
    std::this_thread::sleep_for(60ms);
    EXPECT_EQ(model->loads, 0); // idle until enabled
    EXPECT_FALSE(handle.latest_mask());
    handle.set_enabled(true);
    ASSERT_TRUE(eventually([&] { return handle.latest_mask() != nullptr; }));
    const SharedMask mask = handle.latest_mask();
    ASSERT_EQ(mask->size(), mask_values);
    // The centre of the mask lies inside the person; element 10 below is in row 0, outside it.
    EXPECT_FLOAT_EQ((*mask)[128 * 256 + 128], 0.9f);
    EXPECT_EQ((*mask)[10], 0.0f);
    const auto box = handle.person_box();
    ASSERT_TRUE(box);
    EXPECT_NEAR(box->x0, 98.0f / 256, 1e-6f); // trimmed by two rings
    // The box is given as fractions of the 256 wide mask. The person's rows end before 192, and
    // two rings less give 190.
    EXPECT_NEAR(box->y1, 190.0f / 256, 1e-6f);
    EXPECT_FALSE(handle.error());
    EXPECT_EQ(model->loads, 1);
}

TEST(Segmenter, EachPassCleansWithTheSettingsLastHandedIn) {
    auto model = std::make_shared<FakeModelState>();
    SegmenterHandle handle(still_picture(), fake_loader(model), quick());
    EXPECT_EQ(handle.settings(), MaskSettings{}) << "the defaults until the owner hands some in";
    handle.set_enabled(true);
    // Gives the left edge in mask columns, or -1 without a box, a value that none of the
    // conditions below accepts.
    const auto left_edge = [&] {
        const auto box = handle.person_box();
        return box ? box->x0 * 256 : -1.0f;
    };
    // The fake person starts at column 96: two rings trimmed give 98, five
    // give 101, which the smoothed box approaches pass by pass.
    ASSERT_TRUE(eventually([&] { return std::abs(left_edge() - 98.0f) < 0.01f; }));
    handle.set_settings(MaskSettings{0.6f, 5, true});
    EXPECT_EQ(handle.settings(), (MaskSettings{0.6f, 5, true}));
    // 100.5 lies between the old edge 98 and the new one 101, so it is passed only if the new trim
    // reached the running loop.
    ASSERT_TRUE(eventually([&] { return left_edge() > 100.5f; })) << left_edge();
    handle.set_settings(MaskSettings{0.6f, 2, false});
    // The lower bound rules out the -1 of a missing box, which would otherwise pass as an edge
    // below 98.5.
    ASSERT_TRUE(eventually([&] { return left_edge() > 0.0f && left_edge() < 98.5f; })) << left_edge();
}

TEST(Segmenter, RunsAtMostThirtyPassesASecond) {
    auto model = std::make_shared<FakeModelState>();
    SegmenterHandle handle(still_picture(), fake_loader(model), LoopTimings{});
    handle.set_enabled(true);
    ASSERT_TRUE(eventually([&] { return model->runs > 0; }));
    // Counting starts after the first run, which keeps the model's loading out of the measured
    // second.
    const int start = model->runs;
    std::this_thread::sleep_for(1000ms);
    const int passes = model->runs - start;
    // Thirty passes, plus one that may fall on the edge of the measured second.
    EXPECT_LE(passes, 31);
    EXPECT_GE(passes, 5); // a loaded machine still makes progress
}

TEST(Segmenter, ReadersNeverWaitForAnInference) {
    auto model = std::make_shared<FakeModelState>();
    SegmenterHandle handle(still_picture(), fake_loader(model), quick());
    handle.set_enabled(true);
    ASSERT_TRUE(eventually([&] { return handle.latest_mask() != nullptr; }));
    // Setting hold needs no lock, as no run waits for it to become true; only clearing it does.
    model->hold = true;
    ASSERT_TRUE(eventually([&] { return model->in_run.load(); }));
    const auto started = clock_type::now();
    // The hold is lifted after this loop, so a reader that waited for the run would never return,
    // and the test would hang instead of merely being slow.
    for (int i = 0; i < 1000; ++i) {
        EXPECT_TRUE(handle.latest_mask());
        EXPECT_TRUE(handle.person_box());
        EXPECT_FALSE(handle.error());
        handle.set_settings(MaskSettings{0.5f, 3, i % 2 == 0});
    }
    EXPECT_LT(clock_type::now() - started, 500ms);
    // Still inside the same held run, so the calls above did happen during an inference.
    EXPECT_TRUE(model->in_run);
    {
        std::lock_guard lock(model->mutex);
        model->hold = false;
    }
    model->released.notify_all();
}

TEST(Segmenter, DisablingDropsMaskAndBox) {
    auto model = std::make_shared<FakeModelState>();
    SegmenterHandle handle(still_picture(), fake_loader(model), quick());
    handle.set_enabled(true);
    // Both must be there first, or their absence after switching off would prove nothing.
    ASSERT_TRUE(eventually([&] { return handle.latest_mask() && handle.person_box(); }));
    handle.set_enabled(false);
    ASSERT_TRUE(eventually([&] { return !handle.latest_mask() && !handle.person_box(); }, 1000ms));
    // The model stays loaded while disabled.
    handle.set_enabled(true);
    ASSERT_TRUE(eventually([&] { return handle.latest_mask() != nullptr; }));
    EXPECT_EQ(model->loads, 1);
}

TEST(Segmenter, SwitchedOffItSleepsUntilSwitchedOn) {
    auto model = std::make_shared<FakeModelState>();
    // Other threads of this name may already exist in the process, so the handle is recognised by
    // adding one to the count.
    const std::size_t others = zevo::testing::threads_named("segmenter");
    SegmenterHandle handle(still_picture(), fake_loader(model), quick());
    ASSERT_TRUE(eventually([&] { return zevo::testing::threads_named("segmenter") == others + 1; }));
    std::this_thread::sleep_for(50ms);
    const std::uint64_t before = zevo::testing::switches_of("segmenter");
    // A loop waking every 10 ms, the no_picture pause of quick(), would do so about 40 times in
    // this span, far above the one allowed.
    std::this_thread::sleep_for(400ms);
    EXPECT_LE(zevo::testing::switches_of("segmenter") - before, 1u) << "no polling while switched off";
    EXPECT_EQ(model->loads, 0) << "nor a model";
    handle.set_enabled(true);
    EXPECT_TRUE(eventually([&] { return handle.latest_mask() != nullptr; }, 1000ms))
        << "switching on wakes it";
}

TEST(Segmenter, WaitsForThePicture) {
    auto model = std::make_shared<FakeModelState>();
    auto slot = std::make_shared<CameraFrameSlot>();
    auto handle =
        std::make_unique<SegmenterHandle>([slot] { return slot->read(); }, fake_loader(model), quick());
    handle->set_enabled(true);
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(handle->latest_mask());
    // No run happens without a picture. Whether the model is already loaded by now is left open.
    EXPECT_EQ(model->runs, 0);
    slot->store(RgbaImage::make(320, 240));
    EXPECT_TRUE(eventually([&] { return handle->latest_mask() != nullptr; }));
}

TEST(Segmenter, FailedInferenceReportsAndReloads) {
    auto model = std::make_shared<FakeModelState>();
    // Held before switching on, so the very first run stops and no mask has been published when it
    // fails.
    model->hold = true;
    SegmenterHandle handle(still_picture(), fake_loader(model), quick());
    handle.set_enabled(true);
    ASSERT_TRUE(eventually([&] { return model->in_run.load(); }));
    // The fake reads this flag after its wait, so the failure is certain to hit the run that is
    // being held.
    model->fail_next_run = true;
    {
        std::lock_guard lock(model->mutex);
        model->hold = false;
    }
    model->released.notify_all();
    ASSERT_TRUE(
        eventually([&] { return handle.error() == std::optional<std::string>("the fake model failed"); }));
    EXPECT_FALSE(handle.latest_mask());
    // The next pass loads the model again and clears the error.
    ASSERT_TRUE(eventually([&] { return handle.latest_mask() != nullptr; }));
    // The second load shows that a model whose run failed is not used again.
    EXPECT_EQ(model->loads, 2);
    EXPECT_FALSE(handle.error());
}

TEST(Segmenter, MissingLibraryKeepsItsTextAndPublishesNothing) {
    std::atomic<int> attempts{0};
    const auto lookup = runtime_lookup(std::nullopt);
    // The loader is called by the segmenter and refers to attempts and lookup by reference, so
    // both are declared before the handle and outlive it.
    ModelLoader loader = [&]() -> Result<std::unique_ptr<Model>> {
        ++attempts;
        return load_model_from(lookup, {});
    };
    // The default timings matter here: with the 50 ms load_retry of quick(), further attempts
    // would fall into the 200 ms sleep below and break the count of one.
    auto handle = std::make_unique<SegmenterHandle>(still_picture(), loader, LoopTimings{});
    handle->set_enabled(true);
    ASSERT_TRUE(eventually([&] { return handle->error().has_value(); }));
    EXPECT_EQ(*handle->error(), runtime_missing_text);
    std::this_thread::sleep_for(200ms);
    EXPECT_FALSE(handle->latest_mask()); // the compositor draws the plain picture
    EXPECT_FALSE(handle->person_box());
    EXPECT_EQ(attempts, 1); // the next attempt comes after 3 s
    // Dropping the handle during the 3 s pause does not wait for it.
    const auto started = clock_type::now();
    handle.reset();
    EXPECT_LT(clock_type::now() - started, 1000ms);
}
