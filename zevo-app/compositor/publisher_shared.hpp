// What the UI thread and the render thread share: the scene snapshot on air
// (with the render settings), the live flags, the running transitions, the
// name card on air, the recording and the stream. Every part is
// reference-counted, so neither thread outlives what it reads.
#pragma once

#include "zevo-app/capture/slots.hpp"
#include "zevo-app/capture/web.hpp"
#include "zevo-app/compositor/frame_output.hpp"
#include "zevo-app/compositor/render_settings.hpp"
#include "zevo-app/compositor/source_workers.hpp"
#include "zevo-base/result.hpp"
#include "zevo-core/config/profile.hpp"
#include "zevo-core/config/source_library.hpp"
#include "zevo-core/image.hpp"
#include "zevo-core/lower_third/library.hpp"
#include "zevo-core/transition/transition.hpp"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace zevo::weather {
class WeatherState;
}

namespace zevo {

class StreamOutput;

using PublisherClock = std::chrono::steady_clock;

// The scene the render thread draws; never changed once built, replaced
// whole on every hand-over.
struct SceneRuntime {
    Profile profile;
    LowerThirdLibrary lower_thirds;
    SourceLibrary sources;
    screen::SourceWorkers workers;
    RenderSettings settings;
};
using SharedScene = std::shared_ptr<const SceneRuntime>;

struct SceneTransition {
    RgbaImage from; // the picture on air when the change was made
    Transition transition;
    PublisherClock::time_point started;
};

// The transition of one split-screen slot whose source changed.
struct BoxTransition {
    RgbaImage from; // the slot's rectangle cut out of the picture on air
    Transition transition;
    PublisherClock::time_point started;
    std::uint64_t slot = 0;
};

struct PlayingLowerThird {
    LowerThird card;
    std::uint64_t started_ms = 0; // since the publisher's start
};

// What each composed picture is handed to while a recording runs; the
// program's recorder behind it, a stand-in in tests. Called on the render
// thread under the recorder lock: it must not wait for the encoder. A failure
// ends the recording.
class VideoRecording {
public:
    virtual ~VideoRecording() = default;
    virtual Result<void> write_video(const OutputFrame& frame) = 0;
};

// Values written by one side and read as a whole need no lock: the flags and
// the two times. A time is stored before the flag that makes it count.
inline constexpr std::uint8_t mirror_plain = 0;
inline constexpr std::uint8_t mirror_mirrored = 1;
inline constexpr std::uint8_t mirror_unset = 2;

struct PublisherShared {
    PublisherShared() = default;
    PublisherShared(const PublisherShared&) = delete;
    PublisherShared& operator=(const PublisherShared&) = delete;

    std::shared_ptr<const weather::WeatherState> weather; // may be null

    mutable std::mutex scene_lock;
    SharedScene scene;

    // Where every composed picture goes for the stream; may be null. Set
    // before the render thread starts and not changed while it runs.
    std::shared_ptr<StreamOutput> stream;

    std::atomic<std::uint64_t> countdown_end_ms{0};
    std::atomic<std::uint64_t> live_since_ms{0};

    mutable std::mutex lower_third_lock;
    std::optional<PlayingLowerThird> lower_third;

    std::atomic<std::uint64_t> sequence_command{0}; // 1 start the card sequence, 2 stop it

    mutable std::mutex transition_lock;
    std::optional<SceneTransition> transition;

    mutable std::mutex box_transitions_lock;
    std::vector<BoxTransition> box_transitions;

    mutable std::mutex overlay_pages_lock;
    std::vector<cdp::WebKey> overlay_pages;

    mutable std::mutex recorder_lock;
    std::unique_ptr<VideoRecording> recorder;

    mutable std::mutex record_notice_lock;
    std::optional<std::string> record_notice;

    mutable std::mutex annotation_overlay_lock;
    std::optional<cdp::WebKey> annotation_overlay;

    mutable std::mutex blur_error_lock;
    std::optional<std::string> blur_error;

    mutable std::mutex ocr_error_lock;
    std::optional<std::string> ocr_error;

    std::atomic<bool> frozen{false};
    std::atomic<bool> blanked{false};
    std::atomic<bool> countdown_running{false};
    std::atomic<bool> live{false};
    std::atomic<bool> sequence_running{false};
    std::atomic<bool> reset_caches{true};
    // Whether the output is mirrored, stored by itself so that a flip shows
    // in the next tick without a new scene: mirror_plain, mirror_mirrored,
    // or mirror_unset (nothing stored: the scene's settings say).
    std::atomic<std::uint8_t> mirror{mirror_unset};

    SharedScene current_scene() const {
        std::lock_guard lock(scene_lock);
        return scene;
    }
};

// Whole milliseconds from `started` to `now`; 0 for a `now` before it.
inline std::uint64_t ms_since(PublisherClock::time_point started, PublisherClock::time_point now) {
    if (now <= started)
        return 0;
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now - started).count());
}

} // namespace zevo
