#include "zevo-core/transition/rows.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zevo::transition::detail {

namespace {

// The mix at weight 0 or 1 gives the bytes of one picture exactly, so those
// pixels (most of a wipe) are copied.
void mix_pixel(const std::uint8_t* a, const std::uint8_t* b, std::uint8_t* out, float w) {
    if (w <= 0.0f)
        std::memcpy(out, a, 4);
    else if (w >= 1.0f)
        std::memcpy(out, b, 4);
    else
        for (int c = 0; c < 4; ++c)
            out[c] = mix(a[c], b[c], w);
}

// Both shares end in the same loop: weight(x, y) of `to` per pixel.
template <typename Weight>
void mix_rows(const Pictures& p, std::uint32_t first_row, std::uint32_t row_count, Weight weight) {
    const std::uint32_t w = p.to.width;
    for (std::uint32_t y = first_row; y < first_row + row_count; ++y) {
        const std::uint8_t* from = p.from.pixel(0, y);
        const std::uint8_t* to = p.to.pixel(0, y);
        std::uint8_t* out = p.out.pixel(0, y);
        for (std::uint32_t x = 0; x < w; ++x)
            mix_pixel(from + x * 4, to + x * 4, out + x * 4, weight(x, y));
    }
}

} // namespace

Wipe make_wipe(Direction direction, std::uint32_t w, std::uint32_t h, float s) {
    const float length = travel_length(direction, w, h);
    // From 24 pixels before the starting edge to 24 past the far one.
    return {direction, (length + 48.0f) * s - 24.0f};
}

void wipe_rows(const Pictures& p, const Wipe& wipe, std::uint32_t first_row, std::uint32_t row_count) {
    const std::uint32_t w = p.to.width;
    const std::uint32_t h = p.to.height;
    mix_rows(p, first_row, row_count, [&](std::uint32_t x, std::uint32_t y) {
        const float at = travel(wipe.direction, x, y, w, h);
        return std::clamp((wipe.edge - at) / 24.0f + 0.5f, 0.0f, 1.0f);
    });
}

Blinds make_blinds(Direction direction, std::uint32_t slats, std::uint32_t w, std::uint32_t h, float s) {
    const std::uint32_t n = slats < 3 ? 2 : std::min<std::uint32_t>(slats, 64);
    const float band = std::max(travel_length(direction, w, h) / static_cast<float>(n), 1.0f);
    const float soft = std::max(band * 0.15f, 1.0f);
    return {direction, band, soft, (band + 2.0f * soft) * s - soft};
}

void blinds_rows(const Pictures& p, const Blinds& blinds, std::uint32_t first_row, std::uint32_t row_count) {
    const bool across_width = blinds.direction == Direction::Left || blinds.direction == Direction::Right;
    const bool forward = blinds.direction == Direction::Right || blinds.direction == Direction::Down;
    mix_rows(p, first_row, row_count, [&](std::uint32_t x, std::uint32_t y) {
        const float q = static_cast<float>(across_width ? x : y);
        const float r = std::fmod(q, blinds.band);
        const float d = forward ? r : blinds.band - r;
        return std::clamp((blinds.edge - d) / blinds.soft + 0.5f, 0.0f, 1.0f);
    });
}

} // namespace zevo::transition::detail
