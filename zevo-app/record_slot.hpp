// Starting and stopping a recording of what the studio shows: the recorder
// is put into the publisher's recorder slot, where the render thread hands
// it every composed picture, and taken out again to complete the file.
#pragma once

#include "zevo-app/publisher_shared.hpp"
#include "zevo-app/record.hpp"
#include "zevo-core/config/recording.hpp"
#include "zevo-core/result.hpp"

#include <filesystem>
#include <optional>
#include <string>

namespace zevo::record {

// The recorder as the render thread sees it in the slot.
class SlotRecording final : public VideoRecording {
public:
    explicit SlotRecording(Recorder recorder) : recorder_(std::move(recorder)) {}
    Result<void> write_video(const RgbaImage& frame) override { return recorder_.write_video(frame); }
    Recorder& recorder() { return recorder_; }

private:
    Recorder recorder_;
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

// Takes the recording out of the slot and completes its file; the render
// thread is not held up meanwhile. False when none was running (it may
// have stopped itself: see the shared record notice).
bool stop_for_publisher(PublisherShared& shared);

bool recording_running(const PublisherShared& shared);

// A sound failure of the running recording since the last call, once; the
// failed source is dropped and the recording goes on without it.
std::optional<std::string> take_audio_error(PublisherShared& shared);

} // namespace zevo::record
