#include "zevo-core/transition/mix_kernels.hpp"
#include "zevo-core/transition/rows.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace zevo::transition::detail {

namespace {

// Sample positions of one axis of `size` pixels shown at scale g about its
// centre; positions outside the picture repeat its edge pixels. Calls
// put(i, first, second, fraction) per position.
template <typename Put> void axis_taps(std::uint32_t size, float g, Put put) {
    const float last = static_cast<float>(size - 1);
    const float c = last / 2.0f;
    const float inverse = 1.0f / std::max(g, 0.01f);
    for (std::uint32_t i = 0; i < size; ++i) {
        const float u = std::clamp(c + (static_cast<float>(i) - c) * inverse, 0.0f, last);
        const auto i0 = static_cast<std::uint32_t>(std::floor(u));
        const std::uint32_t i1 = std::min(i0 + 1, size - 1);
        put(i, i0, i1, u - static_cast<float>(i0));
    }
}

void row_taps(std::vector<Tap>& taps, std::uint32_t size, float g, std::uint32_t stride) {
    taps.resize(size);
    axis_taps(size, g, [&](std::uint32_t i, std::uint32_t i0, std::uint32_t i1, float f) {
        taps[i] = {i0 * stride, i1 * stride, f};
    });
}

void column_taps(ZoomColumns& taps, std::uint32_t size, float g) {
    taps.first.resize(size);
    taps.second.resize(size);
    taps.fraction.resize(size);
    axis_taps(size, g, [&](std::uint32_t i, std::uint32_t i0, std::uint32_t i1, float f) {
        taps.first[i] = static_cast<std::int32_t>(i0);
        taps.second[i] = static_cast<std::int32_t>(i1);
        taps.fraction[i] = f;
    });
}

} // namespace

void make_zoom(Zoom& zoom, const Transition& t, std::uint32_t w, std::uint32_t h, float s) {
    float f = std::clamp(t.zoom_amount, 1.05f, 4.0f);
    if (t.zoom_mode == ZoomMode::Out)
        f = 1.0f / f;
    const float g_from = 1.0f + (f - 1.0f) * s;
    const float g_to = f + (1.0f - f) * s;
    const std::uint32_t row_stride = w * 4;
    column_taps(zoom.from_columns, w, g_from);
    column_taps(zoom.to_columns, w, g_to);
    row_taps(zoom.from_rows, h, g_from, row_stride);
    row_taps(zoom.to_rows, h, g_to, row_stride);
    zoom.s = s;
}

Zoom make_zoom(const Transition& t, std::uint32_t w, std::uint32_t h, float s) {
    Zoom zoom;
    make_zoom(zoom, t, w, h, s);
    return zoom;
}

namespace {

// The source rows of one picture sampled across, kept while the next output
// rows still read them: two slots, each holding one source row's planes
// (6 x width floats at `planes`).
class AcrossRows {
public:
    AcrossRows(const RgbaImage& picture, const ZoomColumns& columns, float* planes)
        : picture_(picture), columns_(columns), width_(picture.width), planes_(planes) {}

    // The planes of the source row at byte offset `row`, not evicting `keep`.
    kernels::Planes get(std::uint32_t row, std::uint32_t keep) {
        for (int k = 0; k < 2; ++k)
            if (row_[k] == row)
                return planes(k);
        const int k = row_[0] == keep ? 1 : 0;
        row_[k] = row;
        const kernels::ZoomSide side{nullptr,
                                     nullptr,
                                     static_cast<std::int32_t>(width_),
                                     0.0f,
                                     columns_.first.data(),
                                     columns_.second.data(),
                                     columns_.fraction.data()};
        kernels::zoom_across(picture_.pixels.data() + row, side, planes(k), width_);
        return planes(k);
    }

private:
    kernels::Planes planes(int k) {
        float* base = planes_ + static_cast<std::size_t>(k) * 3 * width_;
        return {{base, base + width_, base + 2 * static_cast<std::size_t>(width_)}};
    }

    const RgbaImage& picture_;
    const ZoomColumns& columns_;
    std::uint32_t width_;
    float* planes_;
    std::uint32_t row_[2] = {UINT32_MAX, UINT32_MAX};
};

// The planes of both pictures, kept by each thread from one step to the
// next: a fresh buffer each step costs more in page faults and clearing than
// the sampling that fills it.
float* plane_buffer(std::size_t floats) {
    thread_local std::unique_ptr<float[]> buffer;
    thread_local std::size_t size = 0;
    if (size < floats) {
        buffer = std::make_unique_for_overwrite<float[]>(floats);
        size = floats;
    }
    return buffer.get();
}

} // namespace

void zoom_rows(const Pictures& p, const Zoom& zoom, std::uint32_t first_row, std::uint32_t row_count) {
    const std::size_t width = p.to.width;
    float* planes = plane_buffer(width * 12);
    AcrossRows from(p.from, zoom.from_columns, planes);
    AcrossRows to(p.to, zoom.to_columns, planes + width * 6);
    for (std::uint32_t y = first_row; y < first_row + row_count; ++y) {
        const Tap& f = zoom.from_rows[y];
        const Tap& t = zoom.to_rows[y];
        const kernels::Planes from_upper = from.get(f.first, f.second);
        const kernels::Planes from_lower = from.get(f.second, f.first);
        const kernels::Planes to_upper = to.get(t.first, t.second);
        const kernels::Planes to_lower = to.get(t.second, t.first);
        kernels::zoom_down({from_upper, from_lower, f.fraction}, {to_upper, to_lower, t.fraction}, zoom.s,
                           p.out.pixel(0, y), p.to.width);
    }
}

} // namespace zevo::transition::detail

namespace zevo::transition::kernels {

namespace {

// The red, green and blue of one bilinear sample, unrounded.
struct Sample {
    float c[3];
};

Sample bilinear(const ZoomSide& side, std::size_t x) {
    const std::size_t first = static_cast<std::size_t>(side.first[x]) * 4;
    const std::size_t second = static_cast<std::size_t>(side.second[x]) * 4;
    const std::uint8_t* a = side.upper + first;
    const std::uint8_t* b = side.upper + second;
    const std::uint8_t* d = side.lower + first;
    const std::uint8_t* e = side.lower + second;
    const float fx = side.fraction[x];
    Sample s;
    for (int c = 0; c < 3; ++c) {
        const float upper = a[c] + (static_cast<float>(b[c]) - a[c]) * fx;
        const float lower = d[c] + (static_cast<float>(e[c]) - d[c]) * fx;
        s.c[c] = upper + (lower - upper) * side.row_fraction;
    }
    return s;
}

} // namespace

void zoom_across_plain(const std::uint8_t* row, const ZoomSide& side, const Planes& out, std::size_t n) {
    for (std::size_t x = 0; x < n; ++x) {
        const std::uint8_t* a = row + static_cast<std::size_t>(side.first[x]) * 4;
        const std::uint8_t* b = row + static_cast<std::size_t>(side.second[x]) * 4;
        for (int c = 0; c < 3; ++c)
            out.c[c][x] = a[c] + (static_cast<float>(b[c]) - a[c]) * side.fraction[x];
    }
}

void zoom_down_plain(const ZoomRows& from, const ZoomRows& to, float s, std::uint8_t* out, std::size_t n) {
    for (std::size_t x = 0; x < n; ++x) {
        for (int c = 0; c < 3; ++c) {
            const float old_picture =
                from.upper.c[c][x] + (from.lower.c[c][x] - from.upper.c[c][x]) * from.row_fraction;
            const float new_picture =
                to.upper.c[c][x] + (to.lower.c[c][x] - to.upper.c[c][x]) * to.row_fraction;
            out[x * 4 + c] = detail::mix(old_picture, new_picture, s);
        }
        out[x * 4 + 3] = 255;
    }
}

void zoom_row_plain(const ZoomSide& from, const ZoomSide& to, float s, std::uint8_t* out, std::size_t width) {
    for (std::size_t x = 0; x < width; ++x) {
        const Sample old_picture = bilinear(from, x);
        const Sample new_picture = bilinear(to, x);
        for (int c = 0; c < 3; ++c)
            out[x * 4 + c] = detail::mix(old_picture.c[c], new_picture.c[c], s);
        out[x * 4 + 3] = 255;
    }
}

} // namespace zevo::transition::kernels
