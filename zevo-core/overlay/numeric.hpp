// Rounding and saturating conversions shared by the drawing code.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace zevo::overlay::detail {

// Float to integer, saturating at the type's range; NaN gives 0.
template <typename Int> inline Int saturate(float v) {
    if (std::isnan(v)) {
        return 0;
    }
    constexpr auto lo = std::numeric_limits<Int>::min();
    constexpr auto hi = std::numeric_limits<Int>::max();
    if (v <= static_cast<float>(lo)) {
        return lo;
    }
    if (v >= static_cast<float>(hi)) {
        return hi;
    }
    return static_cast<Int>(v);
}

inline std::uint32_t saturate_u32(float v) {
    return saturate<std::uint32_t>(v);
}
inline std::int32_t saturate_i32(float v) {
    return saturate<std::int32_t>(v);
}

// Rounded half away from zero and clamped to a byte.
inline std::uint8_t to_byte(float v) {
    float r = std::round(v);
    if (!(r > 0.0f)) {
        return 0;
    }
    return r >= 255.0f ? 255 : static_cast<std::uint8_t>(r);
}

// One colour channel moved towards src by weight a.
inline std::uint8_t mix(std::uint8_t dst, std::uint8_t src, float a) {
    return to_byte(static_cast<float>(dst) * (1.0f - a) + static_cast<float>(src) * a);
}

} // namespace zevo::overlay::detail
