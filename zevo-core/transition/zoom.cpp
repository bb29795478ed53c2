#include "zevo-core/transition/rows.hpp"

#include <algorithm>
#include <cmath>

namespace zevo::transition::detail {

namespace {

// Sample positions of one axis of `size` pixels shown at scale g about its
// centre; positions outside the picture repeat its edge pixels.
std::vector<Tap> axis_taps(std::uint32_t size, float g, std::uint32_t stride) {
    std::vector<Tap> taps(size);
    const float last = static_cast<float>(size - 1);
    const float c = last / 2.0f;
    const float inverse = 1.0f / std::max(g, 0.01f);
    for (std::uint32_t i = 0; i < size; ++i) {
        const float u = std::clamp(c + (static_cast<float>(i) - c) * inverse, 0.0f, last);
        const auto i0 = static_cast<std::uint32_t>(std::floor(u));
        const std::uint32_t i1 = std::min(i0 + 1, size - 1);
        taps[i] = {i0 * stride, i1 * stride, u - static_cast<float>(i0)};
    }
    return taps;
}

// The red, green and blue of one bilinear sample, unrounded.
struct Sample {
    float c[3];
};

Sample bilinear(const std::uint8_t* px, const Tap& col, const Tap& row) {
    const std::uint8_t* a = px + row.first + col.first;
    const std::uint8_t* b = px + row.first + col.second;
    const std::uint8_t* d = px + row.second + col.first;
    const std::uint8_t* e = px + row.second + col.second;
    Sample s;
    for (int c = 0; c < 3; ++c) {
        const float upper = a[c] + (static_cast<float>(b[c]) - a[c]) * col.fraction;
        const float lower = d[c] + (static_cast<float>(e[c]) - d[c]) * col.fraction;
        s.c[c] = upper + (lower - upper) * row.fraction;
    }
    return s;
}

} // namespace

Zoom make_zoom(const Transition& t, std::uint32_t w, std::uint32_t h, float s) {
    float f = std::clamp(t.zoom_amount, 1.05f, 4.0f);
    if (t.zoom_mode == ZoomMode::Out)
        f = 1.0f / f;
    const float g_from = 1.0f + (f - 1.0f) * s;
    const float g_to = f + (1.0f - f) * s;
    const std::uint32_t row_stride = w * 4;
    return {axis_taps(w, g_from, 4), axis_taps(h, g_from, row_stride), axis_taps(w, g_to, 4),
            axis_taps(h, g_to, row_stride), s};
}

void zoom_rows(const Pictures& p, const Zoom& zoom, std::uint32_t first_row, std::uint32_t row_count) {
    const std::uint32_t w = p.to.width;
    const std::uint8_t* from = p.from.pixels.data();
    const std::uint8_t* to = p.to.pixels.data();
    for (std::uint32_t y = first_row; y < first_row + row_count; ++y) {
        std::uint8_t* out = p.out.pixel(0, y);
        const Tap& from_row = zoom.from_rows[y];
        const Tap& to_row = zoom.to_rows[y];
        for (std::uint32_t x = 0; x < w; ++x) {
            const Sample old_picture = bilinear(from, zoom.from_columns[x], from_row);
            const Sample new_picture = bilinear(to, zoom.to_columns[x], to_row);
            for (int c = 0; c < 3; ++c)
                out[x * 4 + c] = mix(old_picture.c[c], new_picture.c[c], zoom.s);
            out[x * 4 + 3] = 255;
        }
    }
}

} // namespace zevo::transition::detail
