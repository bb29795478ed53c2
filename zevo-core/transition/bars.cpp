#include "zevo-core/transition/rows.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>

namespace zevo::transition::detail {

void bars(const Pictures& p, const Transition& t, float s) {
    static constexpr Rgb black[1] = {Rgb{}};
    const std::span<const Rgb> colours =
        t.bars_colours.empty() ? std::span<const Rgb>(black) : t.bars_colours;
    const auto n = static_cast<std::uint32_t>(colours.size());
    const std::uint32_t w = p.to.width;
    const std::uint32_t h = p.to.height;
    const float length = travel_length(t.direction, w, h);
    const float lead = 2.0f * length * s;
    const float trail = lead - length;
    const float bar = length / static_cast<float>(n);
    for (std::uint32_t y = 0; y < h; ++y) {
        for (std::uint32_t x = 0; x < w; ++x) {
            const float at = travel(t.direction, x, y, w, h);
            std::uint8_t* out = p.out.pixel(x, y);
            if (at >= lead) {
                std::memcpy(out, p.from.pixel(x, y), 4);
            } else if (at < trail) {
                std::memcpy(out, p.to.pixel(x, y), 4);
            } else {
                // The first colour runs at the front of the band.
                const float k = std::floor((lead - at) / bar);
                const auto index = k <= 0.0f ? 0u : std::min(static_cast<std::uint32_t>(k), n - 1);
                const Rgb c = colours[index];
                out[0] = c.r;
                out[1] = c.g;
                out[2] = c.b;
                out[3] = 255;
            }
        }
    }
}

} // namespace zevo::transition::detail
