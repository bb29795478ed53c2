#include "zevo-core/overlay/blend.hpp"

#include "zevo-core/overlay/blend_kernels.hpp"
#include "zevo-core/overlay/numeric.hpp"

#include <algorithm>
#include <cmath>

namespace zevo::overlay {

using detail::mix;

namespace {

void blend_rgb(std::uint8_t* dst, const std::uint8_t* src, float a) {
    dst[0] = mix(dst[0], src[0], a);
    dst[1] = mix(dst[1], src[1], a);
    dst[2] = mix(dst[2], src[2], a);
}

// Canvas columns [first, last) that a picture column range at x can reach.
struct Span {
    std::int64_t begin = 0;
    std::int64_t end = 0;
};

Span visible(std::int64_t at, std::int64_t length, std::int64_t limit) {
    return Span{std::max<std::int64_t>(0, -at), std::min<std::int64_t>(length, limit - at)};
}

// First index in [lo, hi) where pred holds, for a pred that is false and
// then true over the range; hi when it never holds.
template <typename Pred> std::int64_t first_true(std::int64_t lo, std::int64_t hi, Pred pred) {
    while (lo < hi) {
        const std::int64_t mid = lo + (hi - lo) / 2;
        if (pred(mid))
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

// Blends every picture pixel whose mask weight is above 0; mask(i, j) gives
// the shape's weight for picture pixel (i, j). The shapes' weights fall off
// from the centre column of a row on both sides (they depend on the
// distance to it alone, through operations that keep order), so each row's
// pixels of weight above 0 and of weight 1 are two nested runs, found by
// bisection. The run of weight 1 is the plain picture blend, done by the row
// kernel: 1 * alpha / 255 * opacity is the weight it uses; only the edge
// pixels between the runs are weighed one by one.
template <typename Mask>
void blend_masked(RgbaImage& canvas, const RgbaImage& picture, std::int32_t x, std::int32_t y, float o,
                  float centre_x, Mask mask) {
    Span cols = visible(x, picture.width, canvas.width);
    Span rows = visible(y, picture.height, canvas.height);
    if (cols.begin >= cols.end)
        return;
    // The column nearest the centre is one of these two.
    const auto near = static_cast<std::int64_t>(std::floor(centre_x - 0.5f));
    for (std::int64_t j = rows.begin; j < rows.end; ++j) {
        const auto fj = static_cast<float>(j);
        auto weight = [&](std::int64_t i) { return mask(static_cast<float>(i), fj); };
        const std::int64_t a = std::clamp(near, cols.begin, cols.end - 1);
        const std::int64_t b = std::clamp(near + 1, cols.begin, cols.end - 1);
        const std::int64_t peak = weight(b) > weight(a) ? b : a;
        const float top = weight(peak);
        if (!(top > 0.0f))
            continue;
        const std::int64_t shown_begin =
            first_true(cols.begin, peak, [&](std::int64_t i) { return weight(i) > 0.0f; });
        const std::int64_t shown_end =
            first_true(peak, cols.end, [&](std::int64_t i) { return !(weight(i) > 0.0f); });
        std::int64_t full_begin = peak;
        std::int64_t full_end = peak;
        if (top >= 1.0f) {
            full_begin = first_true(shown_begin, peak, [&](std::int64_t i) { return weight(i) >= 1.0f; });
            full_end = first_true(peak, shown_end, [&](std::int64_t i) { return !(weight(i) >= 1.0f); });
        }
        auto edge = [&](std::int64_t i) {
            const std::uint8_t* src =
                picture.pixel(static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j));
            if (src[3] == 0)
                return;
            const float m = weight(i);
            if (m <= 0.0f)
                return;
            const float w = m * (static_cast<float>(src[3]) / 255.0f) * o;
            if (w <= 0.0f)
                return;
            blend_rgb(canvas.pixel(static_cast<std::uint32_t>(x + i), static_cast<std::uint32_t>(y + j)), src,
                      w);
        };
        for (std::int64_t i = shown_begin; i < full_begin; ++i)
            edge(i);
        if (full_begin < full_end) {
            kernels::blend_row(
                canvas.pixel(static_cast<std::uint32_t>(x + full_begin), static_cast<std::uint32_t>(y + j)),
                picture.pixel(static_cast<std::uint32_t>(full_begin), static_cast<std::uint32_t>(j)),
                static_cast<std::size_t>(full_end - full_begin), o);
        }
        for (std::int64_t i = std::max(full_end, shown_begin); i < shown_end; ++i)
            edge(i);
    }
}

// Weight of a shape with an anti-aliased edge of width e at distance dist
// (1 = the outline).
float edge_mask(float dist, float e) {
    if (dist <= 1.0f - e)
        return 1.0f;
    if (dist >= 1.0f)
        return 0.0f;
    return (1.0f - dist) / e;
}

} // namespace

namespace kernels {

void blend_row_plain(std::uint8_t* dst, const std::uint8_t* src, std::size_t n, float opacity) {
    for (std::size_t i = 0; i < n; ++i) {
        const float a = (static_cast<float>(src[i * 4 + 3]) / 255.0f) * opacity;
        for (int c = 0; c < 3; ++c)
            dst[i * 4 + c] = mix(dst[i * 4 + c], src[i * 4 + c], a);
    }
}

void mix_row_plain(std::uint8_t* dst, const std::uint8_t* src, std::size_t n, float a) {
    for (std::size_t i = 0; i < n; ++i)
        for (int c = 0; c < 3; ++c)
            dst[i * 4 + c] = mix(dst[i * 4 + c], src[i * 4 + c], a);
}

void mix_row_weights_plain(std::uint8_t* dst, const std::uint8_t* src, std::size_t n, const float* weights) {
    for (std::size_t i = 0; i < n; ++i)
        for (int c = 0; c < 3; ++c)
            dst[i * 4 + c] = mix(dst[i * 4 + c], src[i * 4 + c], weights[i]);
}

void fill_row_plain(std::uint8_t* dst, std::size_t n, const std::uint8_t colour[4], float a) {
    for (std::size_t i = 0; i < n; ++i)
        for (int c = 0; c < 4; ++c)
            dst[i * 4 + c] = mix(dst[i * 4 + c], colour[c], a);
}

} // namespace kernels

void blend_image(RgbaImage& canvas, const RgbaImage& picture, std::int32_t x, std::int32_t y, float opacity,
                 std::uint32_t max_columns) {
    float o = std::clamp(opacity, 0.0f, 1.0f);
    if (!(o > 0.0f) || picture.height == 0)
        return;
    std::uint32_t columns = std::min(picture.width, max_columns);
    Span cols = visible(x, columns, canvas.width);
    Span rows = visible(y, picture.height, canvas.height);
    if (cols.begin >= cols.end)
        return;
    for (std::int64_t j = rows.begin; j < rows.end; ++j) {
        const std::uint8_t* src =
            picture.pixel(static_cast<std::uint32_t>(cols.begin), static_cast<std::uint32_t>(j));
        std::uint8_t* dst =
            canvas.pixel(static_cast<std::uint32_t>(x + cols.begin), static_cast<std::uint32_t>(y + j));
        kernels::blend_row(dst, src, static_cast<std::size_t>(cols.end - cols.begin), o);
    }
}

void blend_pixel(RgbaImage& canvas, std::int32_t x, std::int32_t y, Rgb colour, float alpha) {
    if (!(alpha > 0.0f) || x < 0 || y < 0 || static_cast<std::uint32_t>(x) >= canvas.width ||
        static_cast<std::uint32_t>(y) >= canvas.height) {
        return;
    }
    std::uint8_t* dst = canvas.pixel(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
    alpha = std::min(alpha, 1.0f);
    dst[0] = mix(dst[0], colour.r, alpha);
    dst[1] = mix(dst[1], colour.g, alpha);
    dst[2] = mix(dst[2], colour.b, alpha);
}

void blend_image_circle(RgbaImage& canvas, const RgbaImage& picture, std::int32_t x, std::int32_t y,
                        float opacity) {
    float o = std::clamp(opacity, 0.0f, 1.0f);
    if (!(o > 0.0f) || picture.height == 0 || picture.width == 0)
        return;
    std::uint32_t d = std::min(picture.width, picture.height);
    float r = static_cast<float>(d) * 0.5f;
    float cx = static_cast<float>((picture.width - d) / 2) + r;
    float cy = static_cast<float>((picture.height - d) / 2) + r;
    float e = std::min(std::max(0.0005f, 1.0f / r), 0.5f);
    blend_masked(canvas, picture, x, y, o, cx, [&](float i, float j) {
        float dx = (i + 0.5f - cx) / r;
        float dy = (j + 0.5f - cy) / r;
        return edge_mask(std::sqrt(dx * dx + dy * dy), e);
    });
}

void blend_image_squircle(RgbaImage& canvas, const RgbaImage& picture, std::int32_t x, std::int32_t y,
                          float opacity) {
    float o = std::clamp(opacity, 0.0f, 1.0f);
    if (!(o > 0.0f) || picture.height == 0)
        return;
    float rx = static_cast<float>(picture.width) * 0.5f;
    float ry = static_cast<float>(picture.height) * 0.5f;
    if (rx <= 0.0f || ry <= 0.0f)
        return;
    float e = std::clamp(1.0f / std::min(rx, ry), 0.0005f, 0.5f);
    // Only the thin edge needs the fourth root; inside and outside are
    // decided on the fourth power, which keeps the per-pixel cost low.
    const float inner = std::pow(1.0f - e, 4.0f);
    blend_masked(canvas, picture, x, y, o, rx, [&](float i, float j) {
        float dx = (i + 0.5f - rx) / rx;
        float dy = (j + 0.5f - ry) / ry;
        float dx2 = dx * dx;
        float dy2 = dy * dy;
        const float power = dx2 * dx2 + dy2 * dy2;
        if (power < inner)
            return 1.0f;
        if (power >= 1.0f)
            return 0.0f;
        return edge_mask(std::sqrt(std::sqrt(power)), e);
    });
}

void fill_rect(RgbaImage& canvas, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, Rgb colour,
               float opacity) {
    float o = std::clamp(opacity, 0.0f, 1.0f);
    if (!(o > 0.0f) || h < 1 || w <= 0)
        return;
    Span cols = visible(x, w, canvas.width);
    Span rows = visible(y, h, canvas.height);
    if (cols.begin >= cols.end)
        return;
    const std::uint8_t rgba[4] = {colour.r, colour.g, colour.b, 255};
    for (std::int64_t j = rows.begin; j < rows.end; ++j) {
        kernels::fill_row(
            canvas.pixel(static_cast<std::uint32_t>(x + cols.begin), static_cast<std::uint32_t>(y + j)),
            static_cast<std::size_t>(cols.end - cols.begin), rgba, o);
    }
}

void draw_halo(RgbaImage& canvas, float cx, float cy, float radius, Rgb colour, float opacity) {
    if (!(radius > 0.5f))
        return;
    float o = std::clamp(opacity, 0.0f, 1.0f);
    if (!(o > 0.0f))
        return;
    // Only the part of the spot's square that lies on the canvas is walked.
    std::int64_t x0 = std::max<std::int64_t>(detail::saturate_i32(std::floor(cx - radius)), 0);
    std::int64_t x1 = std::min<std::int64_t>(detail::saturate_i32(std::ceil(cx + radius)),
                                             static_cast<std::int64_t>(canvas.width) - 1);
    std::int64_t y0 = std::max<std::int64_t>(detail::saturate_i32(std::floor(cy - radius)), 0);
    std::int64_t y1 = std::min<std::int64_t>(detail::saturate_i32(std::ceil(cy + radius)),
                                             static_cast<std::int64_t>(canvas.height) - 1);
    for (std::int64_t py = y0; py <= y1; ++py) {
        for (std::int64_t px = x0; px <= x1; ++px) {
            float dx = static_cast<float>(px) + 0.5f - cx;
            float dy = static_cast<float>(py) + 0.5f - cy;
            float w = std::sqrt(dx * dx + dy * dy) / radius;
            if (w < 1.0f) {
                float s = 1.0f - w;
                blend_pixel(canvas, static_cast<std::int32_t>(px), static_cast<std::int32_t>(py), colour,
                            s * s * (3.0f - 2.0f * s) * o);
            }
        }
    }
}

} // namespace zevo::overlay
