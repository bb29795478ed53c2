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
        : picture_(picture), width_(picture.width), planes_(planes),
          columns_{nullptr,
                   nullptr,
                   static_cast<std::int32_t>(width_),
                   0.0f,
                   columns.first.data(),
                   columns.second.data(),
                   columns.fraction.data()} {}

    // The two source rows of an output row (byte offsets in the tap): their
    // slots' planes, and which of them are still to be sampled into them.
    // A slot is taken over only when the other row of the pair is not in it.
    kernels::ZoomSource rows(const Tap& tap) {
        kernels::ZoomSource source{{nullptr, nullptr}, {}, columns_, tap.fraction};
        const std::uint32_t wanted[2] = {tap.first, tap.second};
        for (int i = 0; i < 2; ++i) {
            int k = row_[0] == wanted[i] ? 0 : row_[1] == wanted[i] ? 1 : -1;
            if (k < 0) {
                k = row_[0] == wanted[1 - i] ? 1 : 0;
                row_[k] = wanted[i];
                source.sample[i] = picture_.pixels.data() + wanted[i];
            }
            source.planes[i] = planes(k);
        }
        return source;
    }

private:
    kernels::Planes planes(int k) {
        float* base = planes_ + static_cast<std::size_t>(k) * 3 * width_;
        return {{base, base + width_, base + 2 * static_cast<std::size_t>(width_)}};
    }

    const RgbaImage& picture_;
    std::uint32_t width_;
    float* planes_;
    kernels::ZoomSide columns_;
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
        const kernels::ZoomSource old_rows = from.rows(zoom.from_rows[y]);
        const kernels::ZoomSource new_rows = to.rows(zoom.to_rows[y]);
        kernels::zoom_sampled_row(old_rows, new_rows, zoom.s, p.out.pixel(0, y), width);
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

void zoom_sampled_row_plain(const ZoomSource& from, const ZoomSource& to, float s, std::uint8_t* out,
                            std::size_t n, std::size_t first) {
    if (first >= n)
        return;
    const std::size_t count = n - first;
    const auto moved = [first](const Planes& p) {
        return Planes{{p.c[0] + first, p.c[1] + first, p.c[2] + first}};
    };
    ZoomRows rows[2];
    for (int p = 0; p < 2; ++p) {
        const ZoomSource& source = p == 0 ? from : to;
        ZoomSide columns = source.columns;
        columns.first += first;
        columns.second += first;
        columns.fraction += first;
        for (int k = 0; k < 2; ++k)
            if (source.sample[k] != nullptr)
                zoom_across_plain(source.sample[k], columns, moved(source.planes[k]), count);
        rows[p] = {moved(source.planes[0]), moved(source.planes[1]), source.row_fraction};
    }
    zoom_down_plain(rows[0], rows[1], s, out + first * 4, count);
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
