/*
 * Turns a picture source into a steadily refreshed person mask and box on a thread of its own.
 * While enabled, a pass loads the model if there is none, shrinks the newest picture, runs the
 * model, cleans its output and publishes box and mask into the shared state. The owner reads them
 * back under short shared locks. A failure is put in the error slot and followed by a pause, so
 * the loop keeps retrying until the stop flag is set.
 */
#include "zevo-app/segment/segmenter.hpp"

#include "zevo-app/capture/video.hpp"
#include "zevo-app/shell/threads.hpp"
#include "zevo-core/overlay/resize.hpp"

#include <mutex>

namespace zevo::segment {

namespace {

void publish_mask(SegmenterState& state, SharedMask mask) {
    // Takes over the old mask so that, if this was its last reference, it is freed after the lock
    // is released and readers don't wait for that.
    SharedMask previous;
    {
        std::unique_lock lock(state.mask_lock);
        previous = std::exchange(state.mask, std::move(mask));
    }
}

void publish_box(SegmenterState& state, std::optional<PersonBox> box) {
    std::unique_lock lock(state.box_lock);
    state.person_box = box;
}

bool has_mask(const SegmenterState& state) {
    std::shared_lock lock(state.mask_lock);
    return state.mask != nullptr;
}

} // namespace

void segmenter_loop(SegmenterState& state, const PictureSource& source, const ModelLoader& load,
                    const LoopTimings& timings) {
    using clock = std::chrono::steady_clock;
    std::unique_ptr<Model> model;
    MaskCleaner cleaner;
    while (!state.stop.requested()) {
        if (!state.enabled.load(std::memory_order_relaxed)) {
            if (has_mask(state))
                publish_mask(state, nullptr);
            cleaner.reset_for_disable();
            publish_box(state, std::nullopt);
            // Nothing wants a mask: it sleeps until it is switched on.
            state.stop.sleep_until([&] { return state.enabled.load(std::memory_order_relaxed); });
            // The sleep may also end for a stop, so the loop condition must be tested again before
            // any work.
            continue;
        }
        const auto started = clock::now();
        // A loaded model is kept while the loop is switched off, so switching on again costs no
        // new load.
        if (!model) {
            auto loaded = load();
            if (!loaded) {
                state.error.set(std::move(loaded.error()));
                sleep_unless_stopped(state.stop, timings.load_retry);
                continue;
            }
            state.error.clear();
            model = std::move(*loaded);
        }
        const SharedImage picture = source();
        if (!picture || picture->width == 0 || picture->height == 0) {
            sleep_unless_stopped(state.stop, timings.no_picture);
            continue;
        }
        const RgbaImage small = overlay::resize_linear(*picture, 256, 256);
        auto output = model->run(small);
        if (!output) {
            state.error.set(std::move(output.error()));
            // With the model gone, the next pass loads a fresh one, and the error stays readable
            // until that load succeeds.
            model.reset();
            cleaner.forget_smoothing();
            sleep_unless_stopped(state.stop, timings.run_retry);
            continue;
        }
        state.error.clear();
        auto cleaned = cleaner.clean(std::move(*output), state.settings.get());
        publish_box(state, cleaned.box);
        publish_mask(state, std::make_shared<const PersonMask>(std::move(cleaned.mask)));
        const auto spent = clock::now() - started;
        // A pass of 20 ms in a 33 ms period sleeps 13 ms; one that overran starts the next at
        // once, with nothing to catch up.
        if (spent <= timings.period)
            sleep_unless_stopped(state.stop, timings.period - spent);
    }
}

SegmenterHandle::SegmenterHandle(PictureSource source, ModelLoader load, LoopTimings timings)
    : state_(std::make_shared<SegmenterState>()) {
    thread_ = threads::spawn_named(
        "segmenter", [state = state_, source = std::move(source), load = std::move(load),
                      timings](std::stop_token) { segmenter_loop(*state, source, load, timings); });
    if (!thread_.joinable())
        state_->error.set("could not start thread segmenter");
}

SegmenterHandle::~SegmenterHandle() {
    // The loop ignores the jthread's own stop token, so this flag must be set before the thread_
    // member is destroyed and joins.
    state_->stop.request();
}

SharedMask SegmenterHandle::latest_mask() const {
    std::shared_lock lock(state_->mask_lock);
    return state_->mask;
}

std::optional<PersonBox> SegmenterHandle::person_box() const {
    std::shared_lock lock(state_->box_lock);
    return state_->person_box;
}

std::unique_ptr<SegmenterHandle> spawn_camera_segmenter(std::shared_ptr<CameraFrameSlot> camera,
                                                        ModelLoader load) {
    return std::make_unique<SegmenterHandle>([camera = std::move(camera)] { return camera->read(); },
                                             std::move(load));
}

std::unique_ptr<SegmenterHandle> spawn_video_segmenter(std::shared_ptr<video::VideoPlayer> player,
                                                       ModelLoader load) {
    return std::make_unique<SegmenterHandle>([player = std::move(player)] { return player->latest_frame(); },
                                             std::move(load));
}

} // namespace zevo::segment
