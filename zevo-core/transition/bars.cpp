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
    // A row of the colours for the pixels that show one, copied from like
    // the pictures' rows. Across the height it holds the colour of the row.
    std::vector<std::uint8_t> painted(static_cast<std::size_t>(w) * 4);
    int painted_colour = old_picture;
    auto paint = [&](std::uint32_t begin, std::uint32_t end, int which) {
        const Rgb c = colours[static_cast<std::size_t>(which)];
        for (std::uint32_t x = begin; x < end; ++x) {
            painted[x * 4] = c.r;
            painted[x * 4 + 1] = c.g;
            painted[x * 4 + 2] = c.b;
            painted[x * 4 + 3] = 255;
        }
    };
    // Pixels [begin, end) of row y as the part says.
    auto put = [&](std::uint32_t y, std::uint32_t begin, std::uint32_t end, int which) {
        const std::size_t at = static_cast<std::size_t>(begin) * 4;
        const std::size_t bytes = static_cast<std::size_t>(end - begin) * 4;
        const std::uint8_t* source = which == old_picture   ? p.from.pixel(0, y)
                                     : which == new_picture ? p.to.pixel(0, y)
                                                            : painted.data();
        std::memcpy(p.out.pixel(0, y) + at, source + at, bytes);
    };
    if (t.direction == Direction::Up || t.direction == Direction::Down) {
        for (std::uint32_t y = 0; y < h; ++y) {
            const int which = part(y);
            if (which >= 0 && which != painted_colour) {
                paint(0, w, which);
                painted_colour = which;
            }
            put(y, 0, w, which);
        }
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
    for (const Run& run : runs)
        if (run.which >= 0)
            paint(run.begin, run.end, run.which);
    for (std::uint32_t y = 0; y < h; ++y)
        for (const Run& run : runs)
            put(y, run.begin, run.end, run.which);
}

} // namespace zevo::transition::detail
