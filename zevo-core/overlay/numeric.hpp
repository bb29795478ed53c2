// Rounding and saturating conversions shared by the drawing code.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace zevo::overlay::detail {

// Float to integer, saturating at the type's range; NaN gives 0.
template <typename Int> inline Int saturate(float v) {
    if (std::isnan(v))
        return 0;
    constexpr auto lo = std::numeric_limits<Int>::min();
    constexpr auto hi = std::numeric_limits<Int>::max();
    if (v <= static_cast<float>(lo))
        return lo;
    if (v >= static_cast<float>(hi))
        return hi;
    return static_cast<Int>(v);
}

inline std::uint32_t saturate_u32(float v) {
    return saturate<std::uint32_t>(v);
}
inline std::int32_t saturate_i32(float v) {
    return saturate<std::int32_t>(v);
}

// Rounded half away from zero and clamped to a byte. Written without a call
// to std::round so that the blend loops stay inline: after clamping the value
// is non-negative, truncating v + 0.5 rounds it, and the correction undoes
// the one case where v + 0.5 itself rounded up in float.
inline std::uint8_t to_byte(float v) {
    v = v > 0.0f ? v : 0.0f; // NaN becomes 0 too
    v = v < 255.0f ? v : 255.0f;
    const int r = static_cast<int>(v + 0.5f);
    return static_cast<std::uint8_t>(v < static_cast<float>(r) - 0.5f ? r - 1 : r);
}

// One colour channel moved towards src by weight a within 0..1. The mixed
// value then stays within the byte range (up to float error), so the rounding
// is done on the integer and clamped there, which keeps the loops that call
// this free of float comparisons the compiler cannot vectorise.
inline std::uint8_t mix(std::uint8_t dst, std::uint8_t src, float a) {
    const float v = static_cast<float>(dst) * (1.0f - a) + static_cast<float>(src) * a;
    int r = static_cast<int>(v + 0.5f);
    r -= static_cast<int>(v < static_cast<float>(r) - 0.5f);
    r = r < 0 ? 0 : r;
    return static_cast<std::uint8_t>(r > 255 ? 255 : r);
}

} // namespace zevo::overlay::detail
