/*
 * Connects a Recorder to the publisher's recorder slot. Starting builds the recording outside the
 * lock and takes the lock only to place it; stopping takes it out under the lock and completes the
 * file afterwards, so nobody waits for the lock during file work. Pictures pass through a queue
 * whose callback encodes them and collects sound failures in a list of their own, from which
 * callers pick them up one at a time.
 */
#include "zevo-app/record/recorder_slot.hpp"

#include <memory>
#include <mutex>
#include <utility>

namespace zevo::record {

namespace {
constexpr std::uint32_t output_width = 1920;
constexpr std::uint32_t output_height = 1080;
} // namespace

// The path is read from recorder_, not from the parameter, which has been moved from by then; this
// relies on recorder_ being declared before path_.
SlotRecording::SlotRecording(Recorder recorder, bool sound)
    : recorder_(std::move(recorder)), path_(recorder_.path()), sound_(sound),
      started_(std::chrono::steady_clock::now()) {
    // Created in the body, after all other members, because the callback uses this object and may
    // run as soon as the queue exists.
    queue_ = std::make_unique<RecordingQueue>(
        [this](const QueuedPicture& queued) {
            auto written = recorder_.write_i420(*queued.picture, queued.at);
            // Repeated until empty, since each call gives one failure and both sources may fail
            // during the same picture.
            while (auto error = recorder_.take_audio_error()) {
                std::lock_guard lock(audio_errors_lock_);
                audio_errors_.push_back(std::move(*error));
            }
            return written;
        },
        queued_pictures);
}

// The callback uses recorder_ and the error list, so the queue is closed while they still exist;
// the recorder's own destructor then finishes the file.
SlotRecording::~SlotRecording() {
    queue_->close();
}

Result<void> SlotRecording::write_video(const OutputFrame& frame) {
    // A failure in the queue reaches the caller at a later picture, not at the one that caused it.
    if (auto error = queue_->error())
        return fail(std::move(*error));
    queue_->offer({frame.i420, frame.at});
    return {};
}

std::optional<std::string> SlotRecording::take_audio_error() {
    std::lock_guard lock(audio_errors_lock_);
    if (audio_errors_.empty())
        return std::nullopt;
    std::string error = std::move(audio_errors_.front());
    audio_errors_.pop_front();
    return error;
}

SoundOptions sound_options(const RecordingSettings& settings) {
    return SoundOptions{settings.microphone, settings.desktop, settings.separate_tracks};
}

// Checked before new_recording_path runs, because that call already creates a file to reserve the
// name.
Result<StartedRecording> start_for_publisher(PublisherShared& shared, const RecordingSettings& settings) {
    if (recording_running(shared))
        return fail("a recording is already running");
    return start_for_publisher_at(shared, settings, new_recording_path());
}

Result<StartedRecording> start_for_publisher_at(PublisherShared& shared, const RecordingSettings& settings,
                                                const std::filesystem::path& path) {
    if (recording_running(shared))
        return fail("a recording is already running");
    auto recorder = Recorder::start(path, output_width, output_height, sound_options(settings));
    if (!recorder)
        return fail(recorder.error());
    // Both are read before the recorder is moved into the recording, where it belongs to the
    // queue.
    StartedRecording started{recorder->path(), recorder->take_audio_error()};
    const bool sound = (settings.microphone || settings.desktop) && !started.audio_error;
    auto recording = std::make_unique<SlotRecording>(std::move(*recorder), sound);
    if (!recording->started())
        return fail("the recording's thread could not be started");
    // Declared outside the locked block so that a recording that lost the race is destroyed, and
    // its file finished, after the lock is released.
    std::unique_ptr<VideoRecording> displaced;
    {
        std::lock_guard lock(shared.recorder_lock);
        if (shared.recorder)
            displaced = std::move(recording); // another start won the race: keep that one
        else
            shared.recorder = std::move(recording);
    }
    if (displaced)
        return fail("a recording is already running");
    return started;
}

// Emptying the slot under the lock means that of two stops at once only one gets the recording;
// the other finds nothing.
std::optional<StoppedRecording> stop_for_publisher(PublisherShared& shared) {
    std::unique_ptr<VideoRecording> taken;
    {
        std::lock_guard lock(shared.recorder_lock);
        taken = std::move(shared.recorder);
    }
    if (!taken)
        return std::nullopt;
    StoppedRecording stopped;
    // The slot can hold another kind of VideoRecording; it is stopped all the same, but the path
    // stays empty.
    if (auto* recording = dynamic_cast<SlotRecording*>(taken.get())) {
        stopped.path = recording->path();
        stopped.sound = recording->has_sound();
    }
    taken.reset(); // completes the file, outside the lock
    return stopped;
}

std::optional<std::chrono::steady_clock::duration> recording_elapsed(const PublisherShared& shared) {
    std::lock_guard lock(shared.recorder_lock);
    // The cast gives null both for an empty slot and for another kind of recording, so one check
    // covers both.
    const auto* recording = dynamic_cast<const SlotRecording*>(shared.recorder.get());
    if (!recording)
        return std::nullopt;
    return std::chrono::steady_clock::now() - recording->started_at();
}

bool recording_running(const PublisherShared& shared) {
    std::lock_guard lock(shared.recorder_lock);
    return shared.recorder != nullptr;
}

std::size_t pictures_waiting(const PublisherShared& shared) {
    std::lock_guard lock(shared.recorder_lock);
    const auto* recording = dynamic_cast<const SlotRecording*>(shared.recorder.get());
    return recording ? recording->waiting() : 0;
}

// The lock keeps the recording from being taken out and destroyed during the call.
std::optional<std::string> take_audio_error(PublisherShared& shared) {
    std::lock_guard lock(shared.recorder_lock);
    auto* recording = dynamic_cast<SlotRecording*>(shared.recorder.get());
    if (!recording)
        return std::nullopt;
    return recording->take_audio_error();
}

} // namespace zevo::record
