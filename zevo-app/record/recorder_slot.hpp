// Starting and stopping a recording of what the studio shows: the recorder
// is put into the publisher's recorder slot, where the render thread hands
// it every composed picture, and taken out again to complete the file.
#pragma once

#include "zevo-app/compositor/publisher_shared.hpp"
#include "zevo-app/record/recorder.hpp"
#include "zevo-base/result.hpp"
#include "zevo-core/config/recording.hpp"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace zevo::record {

// The recorder as the render thread sees it in the slot.
class SlotRecording final : public VideoRecording {
public:
    SlotRecording(Recorder recorder, bool sound)
        : recorder_(std::move(recorder)), sound_(sound), started_(std::chrono::steady_clock::now()) {}
    Result<void> write_video(const RgbaImage& frame) override { return recorder_.write_video(frame); }
    Recorder& recorder() { return recorder_; }
    // Whether the file carries a sound track (asked for, and it came up).
    bool has_sound() const { return sound_; }
    std::chrono::steady_clock::time_point started() const { return started_; }

private:
    Recorder recorder_;
    bool sound_;
    std::chrono::steady_clock::time_point started_;
};

SoundOptions sound_options(const RecordingSettings& settings);

struct StartedRecording {
    std::filesystem::path path;
    // Why the sound did not come up, if it did not; the recording runs anyway.
    std::optional<std::string> audio_error;
};

// Starts a 1920x1080 recording into a new file of the Videos folder and puts
// it into the slot. Fails when the file cannot be started, and when a
// recording already runs (that one goes on untouched).
Result<StartedRecording> start_for_publisher(PublisherShared& shared, const RecordingSettings& settings);
// The same into a given file.
Result<StartedRecording> start_for_publisher_at(PublisherShared& shared, const RecordingSettings& settings,
                                                const std::filesystem::path& path);

struct StoppedRecording {
    std::filesystem::path path;
    bool sound = false;
};

// Takes the recording out of the slot and completes its file; the render
// thread is not held up meanwhile. None when none was running (it may
// have stopped itself: see the shared record notice).
std::optional<StoppedRecording> stop_for_publisher(PublisherShared& shared);

bool recording_running(const PublisherShared& shared);
// How long the running recording has run; none when none runs.
std::optional<std::chrono::steady_clock::duration> recording_elapsed(const PublisherShared& shared);

// A sound failure of the running recording since the last call, once; the
// failed source is dropped and the recording goes on without it.
std::optional<std::string> take_audio_error(PublisherShared& shared);

} // namespace zevo::record
