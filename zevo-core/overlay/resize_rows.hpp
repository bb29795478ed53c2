// The row loops of the resizer, in 16-bit fixed point. A pixel in the work
// rows is four int16 values: its colours multiplied by its alpha and halved
// (c * a / 2, at most 32513), and its alpha at the same scale (255 * a / 2),
// so that the colours keep their precision however transparent the pixel is.
// Weights are in 1/16384 and sum to 16384 per position; two-tap positions
// also carry the second tap's weight in 1/32768 for a cheaper blend.
//
// Two source rows that the vertical sums read together are kept as one pair
// row, their values interleaved, so that a pair of taps is one multiply-add
// per value. Each set of loops lays its pair rows out as its own vertical
// sums read them; the plain loops put the first row's value i at 2i and the
// second's at 2i + 1.
//
// Two sets of loops do the same arithmetic: a plain C++ one that runs
// everywhere, and a vectorised one chosen at run time for the processor. Only
// the way back to straight alpha may differ between them by one step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zevo::overlay::rows {

struct Kernels {
    // Straight 8-bit RGBA to premultiplied work pixels.
    void (*premultiply)(const std::uint8_t* in, std::int16_t* out, std::size_t width);
    // Two straight rows to one pair row of work pixels (2 * width * 4 values).
    void (*premultiply_pair)(const std::uint8_t* first, const std::uint8_t* second, std::int16_t* out,
                             std::size_t width);
    // Output pixel x = stride consecutive input pixels from start[x]; stride
    // is a multiple of 4 and the input row readable up to stride - 1 pixels
    // past every start. The weights come in neighbouring pairs, each pair
    // four times over (8 values, one per channel as a multiply-add takes
    // them): tap k of pixel x is spread[x * stride * 4 + k / 2 * 8 + k % 2].
    void (*horizontal)(const std::int16_t* in, std::int16_t* out, const std::uint32_t* start,
                       const std::int16_t* spread, std::uint32_t stride, std::size_t width);
    // Two taps from start[x]: fractions[x * 4 ...] is the second tap's weight,
    // repeated once per channel; windows are the starts' places as
    // pair_windows lays them out. The input row is readable 4 pixels past
    // every start.
    void (*horizontal_pair)(const std::int16_t* in, std::int16_t* out, const std::uint32_t* start,
                            const std::int16_t* fractions, const std::int32_t* windows, std::size_t width);
    // Value i of the output = the weighted sum of value i of `taps` rows; the
    // weights are readable up to an even count (padded with zeros).
    void (*vertical)(const std::int16_t* const* rows, const std::int16_t* weights, std::uint32_t taps,
                     std::int16_t* out, std::size_t count);
    // The same sum over pair rows: value i of the output = the sum over the
    // pairs of weights[2j] * first row's value i + weights[2j + 1] * the
    // second's; `count` values of each row.
    void (*vertical_pairs)(const std::int16_t* const* pairs, const std::int16_t* weights,
                           std::uint32_t pair_count, std::int16_t* out, std::size_t count);
    // vertical_pairs over straight rows, premultiplied as they are read, for
    // one or two output rows (`outputs`) at once: no premultiplied row goes
    // through memory, and a pair that both output rows read is premultiplied
    // once. Output row r sums pairs r * shift .. r * shift + pair_count - 1,
    // where rows[2j] and rows[2j + 1] are pair j's rows of `width` pixels,
    // with weights[r] (2 * pair_count), into out[r] (width * 4 values, as
    // vertical_pairs gives them from premultiply_pair's rows).
    void (*vertical_pairs_straight)(const std::uint8_t* const* rows, std::uint32_t pair_count,
                                    std::uint32_t shift, const std::int16_t* const* weights,
                                    std::int16_t* const* out, std::uint32_t outputs, std::size_t width);
    // Two rows blended by the second row's weight in 1/32768.
    void (*vertical_pair)(const std::int16_t* top, const std::int16_t* bottom, std::int16_t fraction,
                          std::int16_t* out, std::size_t count);
    // Work pixels back to straight 8-bit RGBA.
    void (*unpremultiply)(const std::int16_t* in, std::uint8_t* out, std::size_t width);
    // vertical_pair, then unpremultiply, without the row in between.
    void (*vertical_pair_straight)(const std::int16_t* top, const std::int16_t* bottom, std::int16_t fraction,
                                   std::uint8_t* out, std::size_t width);
};

// The starts of each four output pixels from x = 0, 4, 8, ... (only whole
// fours) relative to the group's first, as 32-bit lane numbers into a
// window of four work pixels: 2 * (start[x + i] - start[x]) and one more,
// for i = 0..3. A group whose starts do not lie within the window gets -1
// throughout, and the horizontal pass reads its pixels one by one.
std::vector<std::int32_t> pair_windows(const std::uint32_t* start, std::size_t width);

// Plain C++: the reference arithmetic.
const Kernels& portable();

// The vectorised set for the processor (the plain loops where it has no
// vectors the set is built for).
const Kernels& fastest();

// The fixed-point constants shared by both sets.
inline constexpr int weight_bits = 14;
inline constexpr int fraction_bits = 15;

} // namespace zevo::overlay::rows
