/*
 * Records the microphone and the desktop sound, each on a thread of its own, and joins them into
 * one stereo stream. A capture thread appends to a shared buffer under a lock, and the mixing side
 * empties that buffer into the source's lane on a timeline. The clock, counted in frames since the
 * mix started, decides how much sound is due. A failed capture leaves its reason in a shared error
 * slot, and the next mix drops its lane.
 */
#include "zevo-app/media/sound.hpp"

#include <algorithm>
#include <chrono>
#include <utility>

#include <fmt/format.h>

#include "zevo-app/shell/threads.hpp"

namespace zevo {

std::string_view display_name(AudioSource source) {
    return source == AudioSource::Microphone ? "Microphone" : "Desktop";
}

namespace {

// Only NoDevice depends on the source; the device's own cause always follows the context.
std::string open_failure_text(AudioSource source, const platform::AudioError& e) {
    std::string_view context;
    switch (e.kind) {
    case platform::AudioFailure::NoDevice:
        context = source == AudioSource::Microphone ? "no microphone" : "no playback device to record";
        break;
    case platform::AudioFailure::FormatRefused:
        context = "the audio device refused 48 kHz stereo";
        break;
    case platform::AudioFailure::OpenFailed:
        context = "open the audio device";
        break;
    case platform::AudioFailure::StreamFailed:
        context = "start capture";
        break;
    }
    return fmt::format("{}: {}", context, e.cause);
}

void set_error(AudioCaptureShared& shared, std::string text) {
    std::lock_guard lock(shared.error_mutex);
    shared.error = std::move(text);
}

// Runs until a stop is requested; a failure goes to the error slot and ends
// the thread.
void capture_thread(AudioSource source, const AudioCapture::Opener& open, AudioCaptureShared& shared,
                    const std::stop_token& stop) {
    // The device is opened on this thread, so whoever creates the capture does not wait for it and
    // learns of a failure through error_text.
    auto input = open();
    if (!input) {
        set_error(shared, open_failure_text(source, input.error()));
        return;
    }
    // Room for 1,920 stereo frames, or 40 ms.
    std::vector<std::int16_t> packet(48'000 / 100 * 2 * 4);
    while (!stop.stop_requested()) {
        auto got = (*input)->read(packet);
        if (!got) {
            // The sound server has gone or the device was removed; the
            // stream does not come back by itself.
            set_error(shared, fmt::format("the audio device stopped: {}", got.error().cause));
            return;
        }
        // Nothing has arrived yet; the pause keeps the loop from spinning.
        if (got->frames == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        // Limits the count to what packet can hold, 1,920 frames. The lock is taken only after the
        // read, so take_samples does not have to wait for the device.
        std::size_t frames = std::min(got->frames, packet.size() / 2);
        std::lock_guard lock(shared.buffer_mutex);
        record_audio::append_packet(shared.buffer, packet, frames, got->silent);
    }
}

} // namespace

// The thread shares ownership of the buffer and the error slot, so they stay valid for it even
// when this object is moved. A thread that cannot start is reported through the same slot as a
// capture failure.
AudioCapture::AudioCapture(AudioSource source, Opener open)
    : source_(source), shared_(std::make_shared<AudioCaptureShared>()) {
    const std::string name = fmt::format("zevo-audio-{}", display_name(source));
    thread_ =
        threads::spawn_named(name, [source, open = std::move(open), shared = shared_](std::stop_token stop) {
            capture_thread(source, open, *shared, stop);
        });
    if (!thread_.joinable())
        set_error(*shared_, "could not start thread " + name);
}

std::vector<std::int16_t> AudioCapture::take_samples() {
    std::vector<std::int16_t> out;
    // shared_ is null in a moved-from capture, which then simply has no samples.
    if (!shared_)
        return out;
    std::lock_guard lock(shared_->buffer_mutex);
    // Swapping hands over the whole buffer without copying, so the capture thread is held up only
    // briefly.
    out.swap(shared_->buffer);
    return out;
}

std::optional<std::string> AudioCapture::error_text() const {
    if (!shared_)
        return std::nullopt;
    std::lock_guard lock(shared_->error_mutex);
    // Reading does not clear the text, so a failure stays visible to later calls.
    return shared_->error;
}

// The lane order, microphone and then desktop, must match the numeric values of AudioSource, as
// drop and take_into cast a source to its lane index.
AudioMix::AudioMix(std::optional<AudioCapture> mic, std::optional<AudioCapture> desk, Clock::time_point at)
    : microphone(std::move(mic)), desktop(std::move(desk)),
      timeline({microphone.has_value(), desktop.has_value()}), started(at) {}

std::optional<AudioMix> AudioMix::start(bool mic, bool desk) {
    if (!mic && !desk)
        return std::nullopt;
    std::optional<AudioCapture> m, d;
    if (mic)
        m.emplace(record_audio::spawn_capture(AudioSource::Microphone));
    if (desk)
        d.emplace(record_audio::spawn_capture(AudioSource::Desktop));
    return AudioMix(std::move(m), std::move(d));
}

// Capture and lane go together, because take_into tells the timeline nothing about a source whose
// capture is gone.
void AudioMix::drop(AudioSource source) {
    (source == AudioSource::Microphone ? microphone : desktop).reset();
    timeline.drop(static_cast<std::size_t>(source));
}

// Whole frames that should have been played by now, or 0 for a time before the start. Multiplying
// before dividing keeps the precision: at 48,000 frames per second, 10,000 µs give 480 frames.
std::int64_t AudioMix::due_at(Clock::time_point now) const {
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(now - started).count();
    return std::max<std::int64_t>(0, us) * record_audio::frames_per_second / 1'000'000;
}

// The reverse of due_at: the moment at which the frames emitted so far come to an end.
AudioMix::Clock::time_point AudioMix::output_end() const {
    using Frames = std::chrono::duration<std::int64_t, std::ratio<1, record_audio::frames_per_second>>;
    return started + std::chrono::duration_cast<Clock::duration>(Frames(timeline.emitted()));
}

namespace record_audio {

AudioCapture spawn_capture(AudioSource source) {
    auto kind = source == AudioSource::Microphone ? platform::CaptureSourceKind::DefaultMicrophone
                                                  : platform::CaptureSourceKind::DefaultOutputMonitor;
    return AudioCapture(source, [kind] { return platform::open_audio_input(kind); });
}

// A silent packet, or one with less data than its frame count claims, becomes zeros of the full
// length, so the sound after it keeps its place in time.
void append_packet(std::vector<std::int16_t>& buffer, std::span<const std::int16_t> data, std::size_t frames,
                   bool silent) {
    const std::size_t n = frames * 2;
    if (silent || data.size() < n)
        buffer.insert(buffer.end(), n, 0);
    else
        buffer.insert(buffer.end(), data.begin(), data.begin() + static_cast<std::ptrdiff_t>(n));
    // Drops the oldest samples when nobody collects them. buffer_limit counts single samples and
    // must be even, or the cut would swap left and right.
    if (buffer.size() > buffer_limit) {
        const auto drop = static_cast<std::ptrdiff_t>(buffer.size() - buffer_limit);
        buffer.erase(buffer.begin(), buffer.begin() + drop);
    }
}

namespace {
void take_into(AudioMix& m, std::optional<AudioCapture>& capture, AudioSource source, std::int64_t due) {
    if (!capture)
        return;
    const auto lane = static_cast<std::size_t>(source);
    // Samples are delivered before the error is looked at, so sound taken in this call reaches the
    // timeline before its lane is dropped. The capture object stays, which keeps its error text
    // readable.
    m.timeline.deliver(lane, capture->take_samples(), due);
    if (capture->error_text())
        m.timeline.drop(lane);
}

std::int64_t take_captured(AudioMix& m, std::chrono::steady_clock::time_point now) {
    // Read once for both sources, so that both are measured against the same moment.
    const std::int64_t due = m.due_at(now);
    take_into(m, m.microphone, AudioSource::Microphone, due);
    take_into(m, m.desktop, AudioSource::Desktop, due);
    return due;
}
} // namespace

std::vector<std::int16_t> mix(AudioMix& m, std::chrono::steady_clock::time_point now,
                              std::optional<std::chrono::steady_clock::time_point> until) {
    const std::int64_t due = take_captured(m, now);
    // until limits only what is taken out; the captures are emptied up to now either way. At
    // 48,000 frames per second, a now of 1,000 ms with an until of 900 ms takes up to frame
    // 43,200.
    return m.timeline.take(until ? std::min(due, m.due_at(*until)) : due);
}

std::vector<std::int16_t> mix(AudioMix& m) {
    return mix(m, std::chrono::steady_clock::now());
}

std::vector<std::int16_t> mix_to_end(AudioMix& m, std::chrono::steady_clock::time_point until) {
    // Collects what the captures still hold before the timeline is asked for everything up to
    // until.
    take_captured(m, std::chrono::steady_clock::now());
    return m.timeline.take_all(m.due_at(until));
}

namespace {
std::string mute_failure_text(std::string_view context, const platform::AudioError& e) {
    // A missing microphone replaces the name of the failed call, as that tells the user more.
    if (e.kind == platform::AudioFailure::NoDevice)
        context = "no default microphone";
    return fmt::format("{}: {}", context, e.cause);
}
} // namespace

Result<bool> mic_muted() {
    auto r = platform::default_microphone_muted();
    if (!r)
        return fail(mute_failure_text("GetMute", r.error()));
    return *r;
}

Result<void> set_mic_muted(bool muted) {
    auto r = platform::set_default_microphone_muted(muted);
    if (!r)
        return fail(mute_failure_text("SetMute", r.error()));
    return {};
}

} // namespace record_audio
} // namespace zevo
