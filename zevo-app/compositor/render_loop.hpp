// The render thread: about 30 times a second it takes the scene on air and
// the live flags, composes it (or repeats the held picture while frozen),
// fires name cards by their triggers, blends a running scene transition and
// hands the picture to the recording, the stream, the frame file and the
// preview slot that the UI and the remote server read.
#pragma once

#include "zevo-app/compositor/compose.hpp"
#include "zevo-app/compositor/frame_output.hpp"
#include "zevo-app/compositor/frame_outputs.hpp"
#include "zevo-app/compositor/publisher_shared.hpp"
#include "zevo-app/compositor/render_state.hpp"
#include "zevo-app/compositor/tick_inputs.hpp"
#include "zevo-base/sync/latest.hpp"
#include "zevo-core/image.hpp"
#include "zevo-core/lower_third/time_of_day.hpp"
#include "zevo-core/shared_frame.hpp"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

namespace zevo::publisher {

inline constexpr std::chrono::nanoseconds tick_period{33'333'000};

// The thread's arguments: everything it shares with the publisher.
struct RenderContext {
    std::shared_ptr<CameraFrameSlot> camera;
    std::shared_ptr<SharedFrame> frame_file; // null: no frame file is written
    std::shared_ptr<PublisherShared> shared;
    std::shared_ptr<Latest<RgbaImage>> preview; // the newest composed picture; null: not kept
    std::stop_token stop;                       // the owning thread's; the loop ends once it is requested
    std::shared_ptr<std::atomic<std::uint64_t>> frames; // pictures written to the frame file
    PublisherClock::time_point started;
};

// What the program takes from the system and tests replace.
struct RenderOptions {
    std::function<std::unique_ptr<ocr::OcrWorker>()> start_ocr;
    std::function<std::unique_ptr<segment::SegmenterHandle>(std::shared_ptr<CameraFrameSlot>)>
        start_segmenter;
    std::function<lower_third::TimeOfDay()> time_of_day;
    // Where the pointer is, for the halo; null: asked of the X server.
    std::function<std::optional<capture::PointerMonitor>()> locate_pointer;
    std::chrono::nanoseconds period = tick_period;
    std::optional<bool> profile; // none: on when ZEVO_PROFILE is set to valid UTF-8
    // The RGBA to I420 conversion of each tick; empty: watermark::rgba_to_i420.
    std::function<void(const RgbaImage&, std::span<std::uint8_t>)> to_i420;
    // The first scaled copy of a large picture read from a file is made off
    // the render thread, the picture showing a few ticks later; false: at
    // once, in the tick that shows it first (for tools that keep a given
    // tick's picture).
    bool first_copies_in_background = true;

    // The real recogniser, camera segmenter and local clock.
    static RenderOptions real();
};

// Whether ZEVO_PROFILE asks for the timing line.
bool profile_requested();

// The timing line of one tick, in milliseconds.
std::string profile_line(double draw, double to_i420, double write, double preview, double total);

class RenderLoop {
public:
    RenderLoop(RenderContext context, RenderOptions options);
    ~RenderLoop();
    RenderLoop(const RenderLoop&) = delete;
    RenderLoop& operator=(const RenderLoop&) = delete;

    // One whole tick without the sleep.
    void tick();
    // Ticks until the context's stop is requested; the pause between ticks
    // ends at once on the request. A tick that throws is logged under
    // "crash" and the next one runs.
    void run();

    const RgbaImage& canvas() const { return *canvas_; }
    bool holding() const { return held_.has_value(); }
    RenderState& state() { return state_; }

private:
    void hand_mask_settings(const SceneRuntime* snapshot, const TickInputs& in);
    void compose(const SceneRuntime* snapshot, const TickInputs& in);
    void cue_scan(const SceneRuntime& snapshot);
    void poll_triggers(const SceneRuntime* snapshot, const TickInputs& in);
    void draw_annotation_overlay(const SceneRuntime* snapshot, const TickInputs& in);
    void blend_transition(const SceneRuntime* snapshot);
    void convert();
    std::uint64_t now_ms() const;

    RenderContext context_;
    RenderOptions options_;
    RenderState state_;
    // The tick's picture, taken from the pool each tick and handed to the
    // preview as it is: no tick copies the whole picture for it.
    PicturePool pictures_;
    std::shared_ptr<RgbaImage> canvas_;
    // The last picture that differed from the one before it: the one the
    // I420 forms and the preview hold.
    std::shared_ptr<const RgbaImage> previous_;
    bool mirrored_is_previous_ = false;
    std::optional<RgbaImage> held_;
    // The last picture composed from still inputs, and those inputs: a tick
    // with the same inputs and the same workers' pictures shows it again
    // instead of composing it anew.
    std::shared_ptr<RgbaImage> composed_;
    std::optional<StillInputs> composed_inputs_;
    // The tick's picture in I420, shared by every output; the frame file's
    // mirrored copy, kept between ticks.
    I420Pool i420_pool_;
    SharedI420 i420_;
    std::vector<std::uint8_t> mirrored_i420_;
    // In the order they get each picture; the preview last.
    std::vector<std::shared_ptr<FrameOutput>> outputs_;
    FrameOutput* preview_output_ = nullptr;
    bool profile_ = false;
    // The scene of the tick under way, for the resize cache to tell its
    // pictures; null between ticks.
    const SceneRuntime* ticking_ = nullptr;
};

// The thread's body: runs the loop until the stop is requested.
void render_loop(RenderContext context, RenderOptions options);

} // namespace zevo::publisher
