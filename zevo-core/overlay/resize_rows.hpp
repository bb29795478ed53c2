// The row loops of the resizer, in 16-bit fixed point. A pixel in the work
// rows is four int16 values: its colours multiplied by its alpha and halved
// (c * a / 2, at most 32513), and its alpha at the same scale (255 * a / 2),
// so that the colours keep their precision however transparent the pixel is.
// Weights are in 1/16384 and sum to 16384 per position; two-tap positions
// also carry the second tap's weight in 1/32768 for a cheaper blend.
//
// Two sets of loops do the same arithmetic: a plain C++ one that runs
// everywhere, and a vectorised one chosen at run time for the processor. Only
// the way back to straight alpha may differ between them by one step.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zevo::overlay::rows {

struct Kernels {
    // Straight 8-bit RGBA to premultiplied work pixels.
    void (*premultiply)(const std::uint8_t* in, std::int16_t* out, std::size_t width);
    // Output pixel x = taps consecutive input pixels from start[x], weighted
    // by weights[x * stride ...]; stride is a multiple of 4 and the input row
    // readable up to stride - 1 pixels past every start.
    void (*horizontal)(const std::int16_t* in, std::int16_t* out, const std::uint32_t* start,
                       const std::int16_t* weights, std::uint32_t stride, std::size_t width);
    // Two taps from start[x]: fractions[x * 4 ...] is the second tap's weight,
    // repeated once per channel.
    void (*horizontal_pair)(const std::int16_t* in, std::int16_t* out, const std::uint32_t* start,
                            const std::int16_t* fractions, std::size_t width);
    // Value i of the output = the weighted sum of value i of `taps` rows; the
    // weights are readable up to an even count (padded with zeros).
    void (*vertical)(const std::int16_t* const* rows, const std::int16_t* weights, std::uint32_t taps,
                     std::int16_t* out, std::size_t count);
    // Two rows blended by the second row's weight in 1/32768.
    void (*vertical_pair)(const std::int16_t* top, const std::int16_t* bottom, std::int16_t fraction,
                          std::int16_t* out, std::size_t count);
    // Work pixels back to straight 8-bit RGBA.
    void (*unpremultiply)(const std::int16_t* in, std::uint8_t* out, std::size_t width);
    // vertical_pair, then unpremultiply, without the row in between.
    void (*vertical_pair_straight)(const std::int16_t* top, const std::int16_t* bottom, std::int16_t fraction,
                                   std::uint8_t* out, std::size_t width);
};

// Plain C++: the reference arithmetic.
const Kernels& portable();

// The vectorised set for the processor (the plain loops where it has no
// vectors the set is built for).
const Kernels& fastest();

// The fixed-point constants shared by both sets.
inline constexpr int weight_bits = 14;
inline constexpr int fraction_bits = 15;

} // namespace zevo::overlay::rows
