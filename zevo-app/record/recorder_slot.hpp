// Starting and stopping a recording of what the studio shows: the recorder
// is put into the publisher's recorder slot, where the render thread hands
// it every composed picture, and taken out again to complete the file.
#pragma once

#include "zevo-app/compositor/publisher_shared.hpp"
#include "zevo-app/record/recorder.hpp"
#include "zevo-app/record/recording_queue.hpp"
#include "zevo-base/result.hpp"
#include "zevo-core/config/recording.hpp"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace zevo::record {

// How many composed pictures may wait for the recording's encoder: about a
// quarter of a second, for a key frame or a slow disk write.
inline constexpr std::size_t queued_pictures = 8;

// The recorder as the render thread sees it in the slot: each picture is
// queued for the recorder's own thread, which encodes and writes it.
class SlotRecording final : public VideoRecording {
public:
    SlotRecording(Recorder recorder, bool sound);
    // Writes what is queued and completes the file.
    ~SlotRecording() override;
    // The picture is queued (or dropped, when the queue is full); fails once
    // the encoder has failed.
    Result<void> write_video(const OutputFrame& frame) override;
    // Whether the encoder's thread runs.
    bool started() const { return queue_->started(); }
    const std::filesystem::path& path() const { return path_; }
    std::optional<std::string> take_audio_error();
    std::uint64_t dropped() const { return queue_->dropped(); }
    std::size_t waiting() const { return queue_->waiting(); }
    // Whether the file carries a sound track (asked for, and it came up).
    bool has_sound() const { return sound_; }
    std::chrono::steady_clock::time_point started_at() const { return started_; }

private:
    Recorder recorder_; // used by the queue's thread alone once it runs
    // Sound failures the queue's thread found, for the UI thread; never held
    // while encoding, so that asking never waits for the encoder.
    std::mutex audio_errors_lock_;
    std::deque<std::string> audio_errors_;
    std::filesystem::path path_;
    bool sound_;
    std::chrono::steady_clock::time_point started_;
    // Last: stopped before the recorder goes.
    std::unique_ptr<RecordingQueue> queue_;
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
// Pictures of the running recording still waiting for its encoder; 0 when
// none runs.
std::size_t pictures_waiting(const PublisherShared& shared);
// How long the running recording has run; none when none runs.
std::optional<std::chrono::steady_clock::duration> recording_elapsed(const PublisherShared& shared);

// A sound failure of the running recording since the last call, once; the
// failed source is dropped and the recording goes on without it.
std::optional<std::string> take_audio_error(PublisherShared& shared);

} // namespace zevo::record
