// The row loops of the background effects: vectorised kernels chosen for the
// processor at run time, and the plain loops they must match byte for byte.
// The mixing works in linear light through the two colour tables of blur.hpp.
#pragma once

#include "zevo-app/segment/blur.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace zevo::blur::kernels {

// The sRGB byte of a linear value: entry floor(v * 4095 + 0.5) of the table,
// negative values (and NaN) counting as 0. For the non-negative values left
// after the clamp, truncation is the floor.
inline std::uint8_t encode(float linear) {
    float index = linear * 4095.0f + 0.5f;
    if (!(index > 0.0f))
        index = 0.0f;
    return linear_to_srgb()[static_cast<std::size_t>(std::min(index, 4095.0f))];
}

// The encoding table with 32-bit entries, as the vector loops read it.
const std::array<std::int32_t, 4096>& encode_table();

// One row of `size` mask values sampled at n target columns, which only grow
// along the row: out[x] = row[first[x]] + (row[first[x] + 1] - row[first[x]])
// * fraction[x].
void sample_row(const float* row, const std::int32_t* first, const float* fraction, float* out,
                std::size_t n);

// Running box sums of radius r down `columns` columns of `height` values,
// `stride` values from one row to the next, the window clipped to the
// column; summed in double from the top and, with `average`, divided by the
// window's length. `out` must not overlap `in`.
void box_columns(const float* in, float* out, std::size_t columns, std::size_t stride, std::uint32_t height,
                 std::uint32_t r, bool average);
void box_columns_plain(const float* in, float* out, std::size_t columns, std::size_t stride,
                       std::uint32_t height, std::uint32_t r, bool average);

// The same sums along `rows` rows of `width` pixels of four values each
// (four planes interleaved), each value along its own plane's row.
void box_rows4(const float* in, float* out, std::size_t width, std::size_t rows, std::uint32_t r);
void box_rows4_plain(const float* in, float* out, std::size_t width, std::size_t rows, std::uint32_t r);

// The rows of a w x h grid as the columns of an h x w one: out[x * h + y] =
// in[y * w + x].
void transpose(const float* in, float* out, std::size_t w, std::size_t h);
void transpose_plain(const float* in, float* out, std::size_t w, std::size_t h);

// The red, green and blue planes of two rows of `width` straight RGBA pixels
// mixed by their weights: line[c][i] = upper[i].c * w0 + lower[i].c * w1.
void enlarge_line(const std::uint8_t* upper, const std::uint8_t* lower, float w0, float w1,
                  float* const* line, std::size_t width);
void enlarge_line_plain(const std::uint8_t* upper, const std::uint8_t* lower, float w0, float w1,
                        float* const* line, std::size_t width);

// A row of the mask as the pixels of a picture row see it: the mask's row
// mixed from its two neighbouring rows (`size` values), and per pixel the
// value it samples, whose place only grows along the row, and the share of
// the next value: m = values[first] + (values[first + 1] - values[first]) *
// fraction.
struct MaskRow {
    const float* values;
    std::size_t size;
    const std::int32_t* first;
    const float* fraction;
};

// Puts the background behind the person of a row of n pixels by the mask's
// value m of each: m >= 0.999 keeps the pixel, m <= 0.001 takes the
// background's colour, between them the two colours are mixed in linear
// light. The pixel's alpha stays. The background row holds straight RGBA
// pixels `step` bytes apart (0: one colour for the whole row).
void composite_row(std::uint8_t* picture, const std::uint8_t* background, std::size_t step,
                   const MaskRow& mask, std::size_t n);
void composite_row_plain(std::uint8_t* picture, const std::uint8_t* background, std::size_t step,
                         const MaskRow& mask, std::size_t n);

// A background enlarged on the way, one output row of it: the red, green and
// blue of the two small rows already mixed by the row's weights (`line`, one
// plane per colour, `width` small pixels each), and per output pixel the two
// small pixels it reads, which only grow along the row, and their weights.
// Each colour is line[first] * w0 + line[second] * w1 + 0.5 truncated within
// 0..255, as the resizer's linear filter enlarges.
struct Enlarged {
    const float* line[3];
    std::int32_t width;
    const std::int32_t* first;
    const std::int32_t* second;
    const float* w0;
    const float* w1;
};

// composite_row over the enlarged background, which is made only for the
// pixels that show it.
void composite_enlarged_row(std::uint8_t* picture, const Enlarged& background, const MaskRow& mask,
                            std::size_t n);
void composite_enlarged_row_plain(std::uint8_t* picture, const Enlarged& background, const MaskRow& mask,
                                  std::size_t n);

} // namespace zevo::blur::kernels
