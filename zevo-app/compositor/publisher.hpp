// The application's handle on the output engine. Starting it builds the
// first scene's workers and starts the render thread; from then on the UI
// hands scenes over (each with the render settings), writes the live flags
// of the shared state and asks small questions for its panels. Dropping the
// handle stops the render thread and waits for it.
#pragma once

#include "zevo-app/compositor/publisher_shared.hpp"
#include "zevo-app/compositor/render_loop.hpp"
#include "zevo-app/compositor/render_settings.hpp"
#include "zevo-app/compositor/source_workers.hpp"
#include "zevo-core/shared_frame.hpp"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace zevo {

struct FpsMeter {
    PublisherClock::time_point last;
    std::uint64_t frames_then = 0;
    float fps = 0.0f;
};

// What the publisher takes from the system; tests replace parts of it.
struct PublisherParts {
    screen::WorkerStarters workers;
    publisher::RenderOptions render;
    // The stream output the render thread feeds; null: none.
    std::shared_ptr<StreamOutput> stream;

    static PublisherParts real();
};

class Publisher {
public:
    // The first scene's workers are built with `settings` as every later
    // hand-over builds them with its own.
    static std::unique_ptr<Publisher> start(std::shared_ptr<CameraFrameSlot> camera_slot,
                                            std::shared_ptr<SharedFrame> frame_file, Profile profile,
                                            SourceLibrary sources, LowerThirdLibrary lower_thirds,
                                            RenderSettings settings,
                                            std::shared_ptr<const weather::WeatherState> weather);
    static std::unique_ptr<Publisher>
    start(std::shared_ptr<CameraFrameSlot> camera_slot, std::shared_ptr<SharedFrame> frame_file,
          Profile profile, SourceLibrary sources, LowerThirdLibrary lower_thirds, RenderSettings settings,
          std::shared_ptr<const weather::WeatherState> weather, PublisherParts parts);

    // Requests the render thread's stop and waits for it: the pause between
    // ticks ends at once, a tick under way is finished first. Files still
    // being read are asked to stop.
    ~Publisher();
    // Requests the stop without waiting, so that the tick under way ends
    // while the caller stops other things; no picture is drawn after it.
    void request_stop() { thread_.request_stop(); }
    Publisher(const Publisher&) = delete;
    Publisher& operator=(const Publisher&) = delete;

    // Hands a scene over with the render settings it is drawn with, with
    // its transition or by the rules for edits. The render thread uses all
    // of it from its next tick on; pictures and decks that the scene on air
    // did not show yet appear once their files are read.
    void set_scene(Profile profile, SourceLibrary sources, LowerThirdLibrary lower_thirds,
                   RenderSettings settings, bool with_transition);

    SharedScene scene_runtime() const { return shared_->current_scene(); }

    // Mirrors the output (or stops) from the next tick on, without a new
    // scene; the next scene handed over brings its own setting again.
    void set_mirror(bool mirrored);

    // Measured at most twice a second; 0 until the first measurement.
    float output_fps();
    std::uint64_t live_secs() const;
    std::uint64_t countdown_remaining_secs() const;

    void show_lower_third(LowerThird card);
    void hide_lower_third();
    bool lower_third_showing() const;
    bool transition_running() const;

    std::optional<std::string> blur_error() const;
    std::optional<std::string> ocr_error() const;

    // Milliseconds since the publisher started: the clock of every time in
    // the shared state.
    std::uint64_t now_ms() const;

    const std::shared_ptr<PublisherShared>& shared() const { return shared_; }
    // The newest composed picture, published by the render thread every
    // tick: the UI's preview, the still, the remote server's live picture.
    const std::shared_ptr<Latest<RgbaImage>>& preview() const { return preview_; }
    std::uint64_t frames() const { return frames_->load(); }

private:
    Publisher() = default;

    std::mutex fps_lock_;
    FpsMeter fps_;
    std::shared_ptr<PublisherShared> shared_;
    std::shared_ptr<Latest<RgbaImage>> preview_;
    std::shared_ptr<std::atomic<std::uint64_t>> frames_;
    PublisherClock::time_point started_;
    screen::WorkerStarters starters_;
    // Last, so that it is stopped and joined before anything else goes.
    std::jthread thread_;
};

} // namespace zevo
