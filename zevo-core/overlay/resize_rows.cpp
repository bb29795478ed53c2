/*
 * Scales image rows in plain C++, one value at a time. Straight RGBA bytes become 16-bit work
 * pixels carrying their alpha, weighted sums or two-tap blends mix these along a row or across
 * rows, and the last step divides the alpha out again. The straight variants fold the first or
 * last conversion into the vertical step. The functions keep no state and are reached through one
 * constant table. The vectorised loops hand their leftover pixels to that table, so a change in
 * rounding here would show at the row ends.
 */
#include "zevo-core/overlay/resize_rows.hpp"

#include <algorithm>

namespace zevo::overlay::rows {

namespace {

// Half of one unit before the shift: added to a sum first, it makes the right shift round to
// nearest instead of down.
constexpr std::int32_t weight_half = 1 << (weight_bits - 1);
constexpr std::int32_t fraction_half = 1 << (fraction_bits - 1);

void premultiply(const std::uint8_t* __restrict in, std::int16_t* __restrict out, std::size_t width) {
    for (std::size_t x = 0; x < width; ++x) {
        const unsigned alpha = in[x * 4 + 3];
        for (int c = 0; c < 3; ++c)
            out[x * 4 + c] = static_cast<std::int16_t>((in[x * 4 + c] * alpha + 1) >> 1);
        out[x * 4 + 3] = static_cast<std::int16_t>((255 * alpha + 1) >> 1);
    }
}

void premultiply_pair(const std::uint8_t* __restrict first, const std::uint8_t* __restrict second,
                      std::int16_t* __restrict out, std::size_t width) {
    std::int16_t a[4], b[4];
    for (std::size_t x = 0; x < width; ++x) {
        // Going through premultiply one pixel at a time keeps the rounding identical to that of
        // single rows.
        premultiply(first + x * 4, a, 1);
        premultiply(second + x * 4, b, 1);
        for (int c = 0; c < 4; ++c) {
            out[x * 8 + c * 2] = a[c];
            out[x * 8 + c * 2 + 1] = b[c];
        }
    }
}

void horizontal(const std::int16_t* __restrict in, std::int16_t* __restrict out,
                const std::uint32_t* __restrict start, const std::int16_t* __restrict spread,
                std::uint32_t stride, std::size_t width) {
    for (std::size_t x = 0; x < width; ++x) {
        const std::int16_t* pixel = in + static_cast<std::size_t>(start[x]) * 4;
        const std::int16_t* weight = spread + x * stride * 4;
        std::int32_t sum[4] = {weight_half, weight_half, weight_half, weight_half};
        for (std::uint32_t k = 0; k < stride; ++k)
            for (int c = 0; c < 4; ++c)
                sum[c] += pixel[k * 4 + c] * weight[k / 2 * 8 + k % 2];
        for (int c = 0; c < 4; ++c)
            out[x * 4 + c] = static_cast<std::int16_t>(sum[c] >> weight_bits);
    }
}

// p0 + (p1 - p0) * f, rounded; the same rounding as a multiply-high-round
// instruction, so both sets of loops agree exactly.
inline std::int16_t blend(std::int32_t first, std::int32_t second, std::int32_t fraction) {
    // Ties round upwards, also for a falling step: from 0 to 3 at fraction 16384 gives 2, and from
    // 3 to 0 gives 2 as well.
    return static_cast<std::int16_t>(first +
                                     (((second - first) * fraction + fraction_half) >> fraction_bits));
}

// The windows are ignored here, which is why the vector loops can pass null for them with their
// leftover pixels.
void horizontal_pair(const std::int16_t* __restrict in, std::int16_t* __restrict out,
                     const std::uint32_t* __restrict start, const std::int16_t* __restrict fractions,
                     const std::int32_t* /*windows*/, std::size_t width) {
    for (std::size_t x = 0; x < width; ++x) {
        const std::int16_t* pixel = in + static_cast<std::size_t>(start[x]) * 4;
        for (int c = 0; c < 4; ++c)
            out[x * 4 + c] = blend(pixel[c], pixel[4 + c], fractions[x * 4 + c]);
    }
}

void vertical(const std::int16_t* const* rows, const std::int16_t* weights, std::uint32_t taps,
              std::int16_t* __restrict out, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        std::int32_t sum = weight_half;
        for (std::uint32_t k = 0; k < taps; ++k)
            sum += rows[k][i] * weights[k];
        out[i] = static_cast<std::int16_t>(sum >> weight_bits);
    }
}

void vertical_pairs(const std::int16_t* const* pairs, const std::int16_t* weights, std::uint32_t pair_count,
                    std::int16_t* __restrict out, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        std::int32_t sum = weight_half;
        for (std::uint32_t j = 0; j < pair_count; ++j)
            sum += pairs[j][i * 2] * weights[j * 2] + pairs[j][i * 2 + 1] * weights[j * 2 + 1];
        out[i] = static_cast<std::int16_t>(sum >> weight_bits);
    }
}

// Value i of a straight row premultiplied, as premultiply gives it.
inline std::int32_t premultiplied(const std::uint8_t* row, std::size_t i) {
    // Setting the two low bits of i gives the alpha's index in the same pixel: value 5 takes its
    // alpha from 7.
    const unsigned alpha = row[i | 3];
    const unsigned value = i % 4 == 3 ? 255 : row[i];
    return static_cast<std::int32_t>((value * alpha + 1) >> 1);
}

void vertical_pairs_straight(const std::uint8_t* const* rows, std::uint32_t pair_count, std::uint32_t shift,
                             const std::int16_t* const* weights, std::int16_t* const* out,
                             std::uint32_t outputs, std::size_t width) {
    for (std::uint32_t o = 0; o < outputs; ++o) {
        // Each pair is two row pointers, so with a shift of 3 the second output starts at rows[6].
        const std::uint8_t* const* first = rows + static_cast<std::size_t>(o) * shift * 2;
        for (std::size_t i = 0; i < width * 4; ++i) {
            std::int32_t sum = weight_half;
            for (std::uint32_t j = 0; j < pair_count; ++j)
                sum += premultiplied(first[j * 2], i) * weights[o][j * 2] +
                       premultiplied(first[j * 2 + 1], i) * weights[o][j * 2 + 1];
            out[o][i] = static_cast<std::int16_t>(sum >> weight_bits);
        }
    }
}

void vertical_pair(const std::int16_t* __restrict top, const std::int16_t* __restrict bottom,
                   std::int16_t fraction, std::int16_t* __restrict out, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        out[i] = blend(top[i], bottom[i], fraction);
}

// Colours never exceed the alpha at the same scale, so every result fits a
// byte, and a zero alpha has zero colours.
void unpremultiply(const std::int16_t* __restrict in, std::uint8_t* __restrict out, std::size_t width) {
    for (std::size_t x = 0; x < width; ++x) {
        const std::int32_t alpha = in[x * 4 + 3];
        for (int c = 0; c < 3; ++c)
            out[x * 4 + c] =
                alpha > 0 ? static_cast<std::uint8_t>((in[x * 4 + c] * 255 + alpha / 2) / alpha) : 0;
        out[x * 4 + 3] = static_cast<std::uint8_t>((alpha * 2 + 127) / 255);
    }
}

void vertical_pair_straight(const std::int16_t* top, const std::int16_t* bottom, std::int16_t fraction,
                            std::uint8_t* out, std::size_t width) {
    // Blends in blocks of up to 64 pixels, so the buffer has a fixed size whatever the width; 100
    // pixels go as 64 and then 36.
    std::int16_t blended[64 * 4];
    for (std::size_t x = 0; x < width; x += 64) {
        const std::size_t count = width - x < 64 ? width - x : 64;
        vertical_pair(top + x * 4, bottom + x * 4, fraction, blended, count * 4);
        unpremultiply(blended, out + x * 4, count);
    }
}

// The entries are matched to the fields of Kernels by position. vertical and vertical_pairs have
// the same signature, so swapping them would still compile.
constexpr Kernels portable_kernels{
    premultiply,    premultiply_pair,        horizontal,    horizontal_pair, vertical,
    vertical_pairs, vertical_pairs_straight, vertical_pair, unpremultiply,   vertical_pair_straight};

} // namespace

// Starts 10, 11, 11, 13 give places 0, 1, 1, 3 and the lanes 0, 1, 2, 3, 2, 3, 6, 7. A width below
// 4 gives an empty vector.
std::vector<std::int32_t> pair_windows(const std::uint32_t* start, std::size_t width) {
    std::vector<std::int32_t> windows(width / 4 * 8);
    for (std::size_t x = 0; x + 4 <= width; x += 4) {
        std::int32_t* group = &windows[x * 2];
        for (std::size_t i = 0; i < 4; ++i) {
            // Widened to 64 bits so that a start before the group's first comes out negative
            // instead of wrapping.
            const auto place = static_cast<std::int64_t>(start[x + i]) - start[x];
            if (place < 0 || place > 3) {
                // Overwrites the lanes already written for this group too, since the reader tests
                // only the first one for a negative value.
                std::fill_n(group, 8, -1);
                break;
            }
            group[i * 2] = static_cast<std::int32_t>(place * 2);
            group[i * 2 + 1] = static_cast<std::int32_t>(place * 2 + 1);
        }
    }
    return windows;
}

const Kernels& portable() {
    return portable_kernels;
}

} // namespace zevo::overlay::rows
