#include "zevo-core/transition/rows.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#include <vector>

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
    // What a column (travel across the width) or a row shows: the old
    // picture, the new one or the index of a colour.
    constexpr int old_picture = -1;
    constexpr int new_picture = -2;
    auto part = [&](std::uint32_t q) {
        const float at = travel(t.direction, q, q, w, h);
        if (at >= lead)
            return old_picture;
        if (at < trail)
            return new_picture;
        // The first colour runs at the front of the band.
        const float k = std::floor((lead - at) / bar);
        return static_cast<int>(k <= 0.0f ? 0u : std::min(static_cast<std::uint32_t>(k), n - 1));
    };
    // Pixels [begin, end) of row y as the part says.
    auto put = [&](std::uint32_t y, std::uint32_t begin, std::uint32_t end, int which) {
        const std::size_t at = static_cast<std::size_t>(begin) * 4;
        const std::size_t bytes = static_cast<std::size_t>(end - begin) * 4;
        std::uint8_t* out = p.out.pixel(0, y) + at;
        if (which == old_picture) {
            std::memcpy(out, p.from.pixel(0, y) + at, bytes);
        } else if (which == new_picture) {
            std::memcpy(out, p.to.pixel(0, y) + at, bytes);
        } else {
            const Rgb c = colours[static_cast<std::size_t>(which)];
            for (std::size_t i = 0; i < bytes; i += 4) {
                out[i] = c.r;
                out[i + 1] = c.g;
                out[i + 2] = c.b;
                out[i + 3] = 255;
            }
        }
    };
    if (t.direction == Direction::Up || t.direction == Direction::Down) {
        for (std::uint32_t y = 0; y < h; ++y)
            put(y, 0, w, part(y));
        return;
    }
    // Across the width every row has the same runs of columns.
    struct Run {
        int which;
        std::uint32_t begin, end;
    };
    std::vector<Run> runs;
    for (std::uint32_t x = 0; x < w; ++x) {
        const int which = part(x);
        if (runs.empty() || runs.back().which != which)
            runs.push_back({which, x, x + 1});
        else
            runs.back().end = x + 1;
    }
    for (std::uint32_t y = 0; y < h; ++y)
        for (const Run& run : runs)
            put(y, run.begin, run.end, run.which);
}

} // namespace zevo::transition::detail
