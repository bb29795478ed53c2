#include "zevo-core/overlay/copy_kernels.hpp"
#include "zevo-core/transition/mix_kernels.hpp"
#include "zevo-core/transition/rows.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zevo::transition::detail {

namespace {

// Both shares end in the same loop: weight(q) of `to` for every pixel of
// column q (along_x) or of row q. The mix at weight 0 or 1 gives the bytes
// of one picture exactly, so those runs (most of a wipe) are copied.
template <typename Weight>
void mix_rows(const Pictures& p, bool along_x, std::uint32_t first_row, std::uint32_t row_count,
              Weight weight) {
    const std::uint32_t w = p.to.width;
    const std::size_t row_bytes = static_cast<std::size_t>(w) * 4;
    if (!along_x) {
        for (std::uint32_t y = first_row; y < first_row + row_count; ++y) {
            const std::uint8_t* from = p.from.pixel(0, y);
            const std::uint8_t* to = p.to.pixel(0, y);
            std::uint8_t* out = p.out.pixel(0, y);
            const float k = weight(y);
            if (k <= 0.0f)
                overlay::kernels::copy_bytes(out, from, row_bytes);
            else if (k >= 1.0f)
                overlay::kernels::copy_bytes(out, to, row_bytes);
            else
                kernels::mix_bytes(from, to, out, row_bytes, k);
        }
        return;
    }
    // The columns fall into runs of the old picture, the new one and mixed
    // pixels, the same in every row.
    enum class Part { From, To, Mixed };
    struct Run {
        Part part;
        std::uint32_t begin, end;
    };
    // The mixed runs take each pixel's weight once per channel, so a row of
    // them is one call of the byte kernel.
    std::vector<float> weights(row_bytes);
    std::vector<Run> runs;
    for (std::uint32_t x = 0; x < w; ++x) {
        const float k = weight(x);
        std::fill_n(&weights[static_cast<std::size_t>(x) * 4], 4, k);
        const Part part = k <= 0.0f ? Part::From : k >= 1.0f ? Part::To : Part::Mixed;
        if (runs.empty() || runs.back().part != part)
            runs.push_back({part, x, x + 1});
        else
            runs.back().end = x + 1;
    }
    for (std::uint32_t y = first_row; y < first_row + row_count; ++y) {
        const std::uint8_t* from = p.from.pixel(0, y);
        const std::uint8_t* to = p.to.pixel(0, y);
        std::uint8_t* out = p.out.pixel(0, y);
        for (const Run& run : runs) {
            const std::size_t at = static_cast<std::size_t>(run.begin) * 4;
            const std::size_t bytes = static_cast<std::size_t>(run.end - run.begin) * 4;
            if (run.part == Part::From)
                overlay::kernels::copy_bytes(out + at, from + at, bytes);
            else if (run.part == Part::To)
                overlay::kernels::copy_bytes(out + at, to + at, bytes);
            else
                kernels::mix_bytes_each(from + at, to + at, &weights[at], out + at, bytes);
        }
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
    const bool along_x = wipe.direction == Direction::Left || wipe.direction == Direction::Right;
    mix_rows(p, along_x, first_row, row_count, [&](std::uint32_t q) {
        const float at = travel(wipe.direction, q, q, w, h);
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
    mix_rows(p, across_width, first_row, row_count, [&](std::uint32_t column_or_row) {
        const float q = static_cast<float>(column_or_row);
        const float r = std::fmod(q, blinds.band);
        const float d = forward ? r : blinds.band - r;
        return std::clamp((blinds.edge - d) / blinds.soft + 0.5f, 0.0f, 1.0f);
    });
}

} // namespace zevo::transition::detail
