// Frame fractions to pixels, crops and fitting. Rounding is half away from
// zero; float to integer conversions saturate and take NaN as 0.
#include "zevo-core/config/geometry.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zevo {

namespace {

// The limits are tested before the cast, since converting an out-of-range float is undefined. The
// largest int32 becomes 2147483648 as a float, one too many, so the upper test has to be >= rather
// than >.
std::int32_t round_i32(float v) {
    v = std::round(v);
    if (std::isnan(v))
        return 0;
    if (v <= static_cast<float>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (v >= static_cast<float>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v);
}

std::uint32_t round_u32(float v) {
    v = std::round(v);
    if (!(v > 0.0f)) // negative, zero or NaN
        return 0;
    if (v >= static_cast<float>(std::numeric_limits<std::uint32_t>::max()))
        return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(v);
}

// A crop side within 0..1; NaN cuts nothing.
float unit_share(float v) {
    return v > 0.0f ? std::min(v, 1.0f) : 0.0f;
}

// Adds in 64 bits so the sum cannot overflow before it is capped: 2147483000 + 1000 gives
// 2147483647. No lower limit is needed, as the offset is unsigned.
std::int32_t offset_i32(std::int32_t base, std::uint32_t by) {
    const std::int64_t v = static_cast<std::int64_t>(base) + by;
    return static_cast<std::int32_t>(std::min<std::int64_t>(v, std::numeric_limits<std::int32_t>::max()));
}

} // namespace

LayerRect LayerRect::clamped() const {
    return {std::clamp(x, -1.0f, 1.0f), std::clamp(y, -1.0f, 1.0f), std::clamp(w, 0.01f, 2.0f),
            std::clamp(h, 0.01f, 2.0f)};
}

// On a 1920 wide frame, x = 0.02 gives 38.4, so 38, and w = 0.47 gives 902.4, so 902. Positions
// may be negative for boxes that start off the frame, but sizes stay at least one pixel.
PixelRect LayerRect::to_pixels(std::uint32_t frame_width, std::uint32_t frame_height) const {
    const auto fw = static_cast<float>(frame_width);
    const auto fh = static_cast<float>(frame_height);
    return {round_i32(x * fw), round_i32(y * fh), std::max(1, round_i32(fw * w)),
            std::max(1, round_i32(fh * h))};
}

PictureRect Crop::pixel_rect(std::uint32_t width, std::uint32_t height) const {
    float l = unit_share(left);
    float r = unit_share(right);
    float t = unit_share(top);
    float b = unit_share(bottom);
    // Opposite sides that meet or cross leave 2 per cent of the picture.
    if (l + r >= 1.0f) {
        // Both sides shrink by the same factor and keep their ratio: 0.6 and 0.6 become 0.49 each,
        // leaving 0.02.
        const float s = 0.98f / (l + r);
        l *= s;
        r *= s;
    }
    if (t + b >= 1.0f) {
        const float s = 0.98f / (t + b);
        t *= s;
        b *= s;
    }
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    // Stopping at the last pixel leaves at least one for the size below. With left = 0.999 and
    // width 100, 99.9 rounds to 100, x becomes 99 and cw 1. A picture of width 0 gives x = 0 and
    // cw = 0.
    const std::uint32_t x = std::min(round_u32(l * w), width == 0 ? 0u : width - 1);
    const std::uint32_t y = std::min(round_u32(t * h), height == 0 ? 0u : height - 1);
    const std::uint32_t cw = std::min(std::max(1u, round_u32((1.0f - l - r) * w)), width - x);
    const std::uint32_t ch = std::min(std::max(1u, round_u32((1.0f - t - b) * h)), height - y);
    return {x, y, cw, ch};
}

layout::FitRects layout::fit_rects(Fit fit, std::uint32_t sw, std::uint32_t sh, std::int32_t dx,
                                   std::int32_t dy, std::uint32_t dw, std::uint32_t dh) {
    dw = std::max(dw, 1u);
    dh = std::max(dh, 1u);
    // Starts as the Stretch answer, whole picture onto whole box; Fill then narrows the source and
    // Contain the destination. An empty picture returns here with a source side of at least 1,
    // before the divisions below.
    FitRects out{{0, 0, std::max(sw, 1u), std::max(sh, 1u)}, {dx, dy, dw, dh}};
    if (sw == 0 || sh == 0)
        return out;
    const float sa = static_cast<float>(sw) / static_cast<float>(sh);
    const float da = static_cast<float>(dw) / static_cast<float>(dh);
    switch (fit) {
    case Fit::Fill:
        if (sa > da) {
            // A 1920x1080 picture in a square box keeps 1080 columns, starting at (1920 - 1080) /
            // 2 = 420. The clamp stops rounding from exceeding sw, which would wrap the unsigned
            // subtraction.
            const std::uint32_t cw = std::clamp(round_u32(static_cast<float>(sh) * da), 1u, sw);
            out.source = {(sw - cw) / 2, 0, cw, sh};
        } else {
            const std::uint32_t ch = std::clamp(round_u32(static_cast<float>(sw) / da), 1u, sh);
            out.source = {0, (sh - ch) / 2, sw, ch};
        }
        break;
    case Fit::Contain: {
        std::uint32_t w = dw;
        std::uint32_t h = dh;
        if (sa > da)
            h = std::clamp(round_u32(static_cast<float>(dw) / sa), 1u, dh);
        else
            w = std::clamp(round_u32(sa * static_cast<float>(dh)), 1u, dw);
        // The same picture in a 500x500 box gets h = 281 and moves down by 219 / 2 = 109; the odd
        // pixel is left below.
        out.dest = {offset_i32(dx, (dw - w) / 2), offset_i32(dy, (dh - h) / 2), w, h};
        break;
    }
    case Fit::Stretch:
        break;
    }
    return out;
}

} // namespace zevo
