// The one sound format the studio exchanges with the sound server: 48 kHz
// stereo, signed 16-bit little-endian. Private to the audio layer's sources.
#pragma once

#include <cstddef>
#include <cstdint>

#include <pulse/sample.h>

namespace zevo::platform::pulse {

inline constexpr std::uint32_t rate = 48000;
inline constexpr std::size_t bytes_per_frame = 4;

inline pa_sample_spec sample_format() {
    pa_sample_spec format{};
    format.format = PA_SAMPLE_S16LE;
    format.rate = rate;
    format.channels = 2;
    return format;
}

} // namespace zevo::platform::pulse
