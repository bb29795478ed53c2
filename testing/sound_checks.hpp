// Checks of decoded sound (interleaved stereo, 16-bit, 48,000 frames a
// second) for the tests and benchmarks that listen to recordings and streams:
// the longest silence, and whether a tone of a given pitch is there.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>
#include <optional>
#include <vector>

namespace zevo::testing {

inline constexpr double sound_rate = 48'000.0;

inline double sound_seconds(const std::vector<short>& samples) {
    return static_cast<double>(samples.size() / 2) / sound_rate;
}

// The longest run, in seconds, of frames within [from, to) seconds in which
// both channels stay within ±`quiet`.
inline double longest_silence(const std::vector<short>& samples, double from = 0,
                              double to = std::numeric_limits<double>::infinity(), int quiet = 16) {
    const std::size_t frames = samples.size() / 2;
    const auto first = static_cast<std::size_t>(std::max(0.0, from) * sound_rate);
    const std::size_t last =
        to * sound_rate < static_cast<double>(frames) ? static_cast<std::size_t>(to * sound_rate) : frames;
    std::size_t run = 0, longest = 0;
    for (std::size_t f = first; f < last; ++f) {
        const bool silent = std::abs(samples[2 * f]) <= quiet && std::abs(samples[2 * f + 1]) <= quiet;
        run = silent ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return static_cast<double>(longest) / sound_rate;
}

// The amplitude of a tone of `hz` in the left channel over `length` seconds
// from `from` (a Goertzel filter): about the peak value of a sine of that
// pitch, near 0 without one.
inline double tone_level(const std::vector<short>& samples, double hz, double from, double length) {
    const auto first = static_cast<std::size_t>(from * sound_rate);
    const auto count = static_cast<std::size_t>(length * sound_rate);
    if (count == 0 || (first + count) * 2 > samples.size())
        return 0;
    const double w = 2 * std::numbers::pi * hz / sound_rate;
    const double c = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double s0 = samples[2 * (first + i)] + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double re = s1 - s2 * std::cos(w);
    const double im = s2 * std::sin(w);
    return 2 * std::sqrt(re * re + im * im) / static_cast<double>(count);
}

// The start, in seconds, of the first `window` from `from` on in which the
// tone of `hz` is at least `least` strong; none when it never is.
inline std::optional<double> tone_starts_at(const std::vector<short>& samples, double hz, double least,
                                            double from = 0, double window = 0.1) {
    for (double at = from; at + window <= sound_seconds(samples); at += window)
        if (tone_level(samples, hz, at, window) >= least)
            return at;
    return std::nullopt;
}

// The start, in seconds, of the first `window` within [from, to) seconds in
// which the tone of `hz` is weaker than `least`; none when it is there
// throughout.
inline std::optional<double> tone_missing_at(const std::vector<short>& samples, double hz, double least,
                                             double from, double to, double window = 0.1) {
    for (double at = from; at + window <= to; at += window)
        if (tone_level(samples, hz, at, window) < least)
            return at;
    return std::nullopt;
}

} // namespace zevo::testing
