// Segmenter threads: one per picture source whose person is cut out. Each
// pass takes the source's newest picture, runs the person model on a 256x256
// copy, cleans the result and publishes the mask and the person's box. The
// owner only ever copies handles out of the shared state, so it never waits
// for an inference.
#pragma once

#include "zevo-app/capture/slots.hpp"
#include "zevo-app/segment/mask.hpp"
#include "zevo-app/segment/model.hpp"
#include "zevo-base/sync/locked.hpp"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>
#include <thread>

namespace zevo::video {
class VideoPlayer;
}

namespace zevo::segment {

using ModelLoader = std::function<Result<std::unique_ptr<Model>>()>;
using PictureSource = std::function<SharedImage()>;

// The pauses of the loop while it is switched on (switched off, it sleeps
// until switched on again).
struct LoopTimings {
    std::chrono::nanoseconds no_picture = std::chrono::milliseconds(60);
    std::chrono::nanoseconds load_retry = std::chrono::seconds(3);
    std::chrono::nanoseconds run_retry = std::chrono::milliseconds(500);
    std::chrono::nanoseconds period = std::chrono::milliseconds(33);
};

// What the owner and the thread share.
struct SegmenterState {
    mutable std::shared_mutex mask_lock;
    SharedMask mask;
    std::atomic<bool> enabled{false};
    ErrorSlot error;
    StopFlag stop;
    Locked<MaskSettings> settings; // read once per pass
    mutable std::shared_mutex box_lock;
    std::optional<PersonBox> person_box;
};

// The loop of both kinds, until `state.stop` is set.
void segmenter_loop(SegmenterState& state, const PictureSource& source, const ModelLoader& load,
                    const LoopTimings& timings);

class SegmenterHandle {
public:
    // Starts the thread "segmenter".
    SegmenterHandle(PictureSource source, ModelLoader load, LoopTimings timings = {});
    // Sets the stop flag; the thread ends after at most its current pass.
    ~SegmenterHandle();
    SegmenterHandle(const SegmenterHandle&) = delete;
    SegmenterHandle& operator=(const SegmenterHandle&) = delete;

    SharedMask latest_mask() const;
    std::optional<PersonBox> person_box() const;
    std::optional<std::string> error() const { return state_->error.read(); }

    // Switching on wakes the sleeping thread.
    void set_enabled(bool on) {
        if (state_->enabled.exchange(on, std::memory_order_relaxed) != on && on)
            state_->stop.wake();
    }
    // The cleaning of the next pass; the owner sets it whenever it may have changed.
    void set_settings(const MaskSettings& settings) { state_->settings.set(settings); }
    MaskSettings settings() const { return state_->settings.get(); }

private:
    std::shared_ptr<SegmenterState> state_;
    std::jthread thread_;
};

std::unique_ptr<SegmenterHandle> spawn_camera_segmenter(std::shared_ptr<CameraFrameSlot> camera,
                                                        ModelLoader load = load_model);
std::unique_ptr<SegmenterHandle> spawn_video_segmenter(std::shared_ptr<video::VideoPlayer> player,
                                                       ModelLoader load = load_model);

} // namespace zevo::segment
