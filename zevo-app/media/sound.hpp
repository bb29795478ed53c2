// The computer's sound for recordings and live streams: one capture thread per
// source (the default microphone, or everything the default output plays)
// appending 48 kHz stereo 16-bit samples to a shared buffer; the mix of the
// two into one stream; and the default microphone's mute switch.
#pragma once

#include <atomic>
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

#include "zevo-base/result.hpp"
#include "zevo-platform/audio_device.hpp"

namespace zevo {

enum class AudioSource : std::uint8_t { Microphone = 0, Desktop = 1 };

// "Microphone" or "Desktop".
std::string_view display_name(AudioSource source);

namespace record_audio {
// 30 seconds of interleaved stereo samples.
inline constexpr std::size_t buffer_limit = 2'880'000;
// Half a second: how far one source may run ahead in a mix before the other
// side is padded with silence.
inline constexpr std::size_t drift_limit = 48'000;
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

// The state of one mixed sound stream.
class AudioMix {
public:
    // None when neither source is asked for.
    static std::optional<AudioMix> start(bool microphone, bool desktop);
    AudioMix(std::optional<AudioCapture> microphone, std::optional<AudioCapture> desktop);

    std::vector<std::int16_t> pending_microphone;
    std::vector<std::int16_t> pending_desktop;
    std::optional<AudioCapture> microphone;
    std::optional<AudioCapture> desktop;
};

namespace record_audio {

AudioCapture spawn_capture(AudioSource source);

// Appends one captured packet (`frames` stereo frames; zeros when `silent`),
// then keeps only the newest 30 seconds.
void append_packet(std::vector<std::int16_t>& buffer, std::span<const std::int16_t> data, std::size_t frames,
                   bool silent);

// Takes what both captures delivered and returns what can be mixed now.
std::vector<std::int16_t> mix(AudioMix& mix);

// The two-source step of `mix` on the pending vectors: the common length
// mixed with saturation, after padding the lagging side with zeros when the
// other has run more than half a second ahead. The rest stays pending.
std::vector<std::int16_t> mix_pending(std::vector<std::int16_t>& microphone,
                                      std::vector<std::int16_t>& desktop);

// `a[i] + b[i]` with saturation into `out`; the three have equal lengths.
void add_saturating(std::span<const std::int16_t> a, std::span<const std::int16_t> b,
                    std::span<std::int16_t> out);

// The default microphone's own mute switch: every program that records from
// it hears silence while it is set.
Result<bool> mic_muted();
Result<void> set_mic_muted(bool muted);

} // namespace record_audio
} // namespace zevo
