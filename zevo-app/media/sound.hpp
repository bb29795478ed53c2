// The computer's sound for recordings and live streams: one capture thread per
// source (the default microphone, or everything the default output plays)
// appending 48 kHz stereo 16-bit samples to a shared buffer; the mix of the
// two into one stream; and the default microphone's mute switch.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "zevo-app/media/sound_timeline.hpp"
#include "zevo-base/result.hpp"
#include "zevo-platform/audio_device.hpp"

namespace zevo {

enum class AudioSource : std::uint8_t { Microphone = 0, Desktop = 1 };

// "Microphone" or "Desktop".
std::string_view display_name(AudioSource source);

namespace record_audio {
// 30 seconds of interleaved stereo samples.
inline constexpr std::size_t buffer_limit = 2'880'000;
} // namespace record_audio

struct AudioCaptureShared {
    std::mutex buffer_mutex;
    std::vector<std::int16_t> buffer;
    mutable std::mutex error_mutex;
    std::optional<std::string> error;
};

// The handle of one capture thread; dropping it (or moving another handle
// into it) stops and joins the thread.
class AudioCapture {
public:
    using Opener = std::function<platform::AudioResult<std::unique_ptr<platform::AudioInput>>()>;

    AudioCapture(AudioSource source, Opener open);
    AudioCapture(AudioCapture&&) noexcept = default;
    AudioCapture& operator=(AudioCapture&&) noexcept = default;

    AudioSource source() const { return source_; }
    // Everything captured since the last take; the buffer is left empty.
    std::vector<std::int16_t> take_samples();
    std::optional<std::string> error_text() const;

private:
    AudioSource source_;
    std::shared_ptr<AudioCaptureShared> shared_;
    std::jthread thread_;
};

// One sound stream of one or both sources, paced by the wall clock from
// `started` on (see SoundTimeline): lane 0 of the time line is the
// microphone, lane 1 the desktop.
class AudioMix {
public:
    using Clock = std::chrono::steady_clock;

    // None when neither source is asked for.
    static std::optional<AudioMix> start(bool microphone, bool desktop);
    AudioMix(std::optional<AudioCapture> microphone, std::optional<AudioCapture> desktop,
             Clock::time_point started = Clock::now());

    // Stops the source's capture; the other source goes on alone.
    void drop(AudioSource source);
    // Frames of the time line that the wall clock has reached at `now`.
    std::int64_t due_at(Clock::time_point now) const;
    // The instant that the sound which has come out so far reaches.
    Clock::time_point output_end() const;

    std::optional<AudioCapture> microphone;
    std::optional<AudioCapture> desktop;
    record_audio::SoundTimeline timeline;
    Clock::time_point started;
};

namespace record_audio {

AudioCapture spawn_capture(AudioSource source);

// Appends one captured packet (`frames` stereo frames; zeros when `silent`),
// then keeps only the newest 30 seconds.
void append_packet(std::vector<std::int16_t>& buffer, std::span<const std::int16_t> data, std::size_t frames,
                   bool silent);

// Takes what the captures delivered by `now` and returns the sound that has
// become due by then (see SoundTimeline), or only up to `until` when that is
// earlier; a capture that has failed holds nothing back from then on.
std::vector<std::int16_t> mix(AudioMix& mix, std::chrono::steady_clock::time_point now,
                              std::optional<std::chrono::steady_clock::time_point> until = std::nullopt);
std::vector<std::int16_t> mix(AudioMix& mix);
// The same without waiting for a source that is behind: everything up to
// `until`, for the end of a recording.
std::vector<std::int16_t> mix_to_end(AudioMix& mix, std::chrono::steady_clock::time_point until);

// The default microphone's own mute switch: every program that records from
// it hears silence while it is set.
Result<bool> mic_muted();
Result<void> set_mic_muted(bool muted);

} // namespace record_audio
} // namespace zevo
