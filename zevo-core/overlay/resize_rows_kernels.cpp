// The vectorised row loops of the resizer. Highway builds this file once per
// instruction set and picks one at run time. Each loop does the leading
// pixels a vector at a time and leaves the rest to the plain loops, which do
// the same arithmetic.
//
// The way back to straight alpha takes an approximate reciprocal per pixel,
// whose bits are those of the 128- and 256-bit instructions: those loops work
// on vectors of at most 256 bits on every instruction set, so a wider set
// gives the same bytes. The per-pixel horizontal loops lay one or two pixels
// out per 128-bit block and stay at that width too; the other loops along
// whole rows (premultiplying, the pair rows and the vertical sums) use the
// full width.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "zevo-core/overlay/resize_rows_kernels.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep

#include <hwy/cache_control.h>
#include <hwy/highway.h>

#include "zevo-core/overlay/resize_rows.hpp"

#include <cstring>
#include <iterator>

HWY_BEFORE_NAMESPACE();
namespace zevo::overlay::rows::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

#if HWY_TARGET == HWY_SCALAR || HWY_TARGET == HWY_EMU128

void premultiply(const std::uint8_t* in, std::int16_t* out, std::size_t width) {
    portable().premultiply(in, out, width);
}
void premultiply_pair(const std::uint8_t* first, const std::uint8_t* second, std::int16_t* out,
                      std::size_t width) {
    portable().premultiply_pair(first, second, out, width);
}
void horizontal(const std::int16_t* in, std::int16_t* out, const std::uint32_t* start,
                const std::int16_t* spread, std::uint32_t stride, std::size_t width) {
    portable().horizontal(in, out, start, spread, stride, width);
}
void horizontal_pair(const std::int16_t* in, std::int16_t* out, const std::uint32_t* start,
                     const std::int16_t* fractions, const std::int32_t* windows, std::size_t width) {
    portable().horizontal_pair(in, out, start, fractions, windows, width);
}
void vertical(const std::int16_t* const* rows, const std::int16_t* weights, std::uint32_t taps,
              std::int16_t* out, std::size_t count) {
    portable().vertical(rows, weights, taps, out, count);
}
void vertical_pairs(const std::int16_t* const* pairs, const std::int16_t* weights, std::uint32_t pair_count,
                    std::int16_t* out, std::size_t count) {
    portable().vertical_pairs(pairs, weights, pair_count, out, count);
}
void vertical_pairs_straight(const std::uint8_t* const* rows, std::uint32_t pair_count, std::uint32_t shift,
                             const std::int16_t* const* weights, std::int16_t* const* out,
                             std::uint32_t outputs, std::size_t width) {
    portable().vertical_pairs_straight(rows, pair_count, shift, weights, out, outputs, width);
}
void vertical_pair(const std::int16_t* top, const std::int16_t* bottom, std::int16_t fraction,
                   std::int16_t* out, std::size_t count) {
    portable().vertical_pair(top, bottom, fraction, out, count);
}
void unpremultiply(const std::int16_t* in, std::uint8_t* out, std::size_t width) {
    portable().unpremultiply(in, out, width);
}
void vertical_pair_straight(const std::int16_t* top, const std::int16_t* bottom, std::int16_t fraction,
                            std::uint8_t* out, std::size_t width) {
    portable().vertical_pair_straight(top, bottom, fraction, out, width);
}

#else

// At most 256 bits: the per-pixel loops and the way back to straight alpha.
using D16 = hn::CappedTag<std::int16_t, 16>;
using DU16 = hn::RebindToUnsigned<D16>;
using D8 = hn::Repartition<std::uint8_t, D16>;
using D32 = hn::Repartition<std::int32_t, D16>;
using DU64 = hn::Repartition<std::uint64_t, D16>;
using V16 = hn::Vec<D16>;
using V32 = hn::Vec<D32>;

// One vector holds four or two pixels of four values; blocks are 128 bits.
constexpr std::size_t lanes = hn::MaxLanes(D16());
static_assert(lanes == 8 || lanes == 16);
constexpr std::size_t pixels_per_vector = lanes / 4;

HWY_INLINE V16 load(const std::int16_t* from) {
    return hn::LoadU(D16(), from);
}
HWY_INLINE void store(V16 value, std::int16_t* to) {
    hn::StoreU(value, D16(), to);
}

// The same 16-byte pattern in every block.
HWY_INLINE hn::Vec<D8> block_pattern(const std::uint8_t (&bytes)[16]) {
    return hn::LoadDup128(D8(), bytes);
}

// first + (second - first) * fraction / 32768, rounded as the plain blend does.
HWY_INLINE V16 blend(V16 first, V16 second, V16 fraction) {
    return hn::Add(first, hn::MulFixedPoint15(hn::Sub(second, first), fraction));
}

// (c * a + 1) >> 1 is the rounded average of c * a and 0, which cannot
// overflow on the way.
template <class V> HWY_INLINE V halved(V product) {
    return hn::AverageRound(product, hn::Zero(hn::DFromV<V>()));
}

// The full width: the exact loops.
using W16 = hn::ScalableTag<std::int16_t>;
using W32 = hn::Repartition<std::int32_t, W16>;
constexpr std::size_t wide_lanes = hn::MaxLanes(W16());

void premultiply(const std::uint8_t* HWY_RESTRICT in, std::int16_t* HWY_RESTRICT out, std::size_t width) {
    const W16 d16;
    const hn::RebindToUnsigned<W16> du16;
    const hn::Repartition<std::uint8_t, W16> d8;
    const hn::Repartition<std::uint64_t, W16> d64;
    const hn::Rebind<std::uint8_t, decltype(du16)> d8_half;
    constexpr std::size_t step = wide_lanes / 4;
    // 255 in place of the alpha, so the alpha lane becomes 255 * a like the colours.
    const auto full_alpha = hn::BitCast(du16, hn::Set(d64, 0x00FF000000000000ull));
    alignas(16) static constexpr std::uint8_t spread[16] = {6,  7,  6,  7,  6,  7,  6,  7,
                                                            14, 15, 14, 15, 14, 15, 14, 15};
    const auto spread_alpha = hn::LoadDup128(d8, spread);
    std::size_t x = 0;
    for (; x + step <= width; x += step) {
        hwy::Prefetch(in + x * 4 + 1024);
        const auto pixels = hn::PromoteTo(du16, hn::LoadU(d8_half, in + x * 4));
        const auto alpha = hn::BitCast(du16, hn::TableLookupBytes(hn::BitCast(d8, pixels), spread_alpha));
        hn::StoreU(hn::BitCast(d16, halved(hn::Mul(hn::Or(pixels, full_alpha), alpha))), d16, out + x * 4);
    }
    portable().premultiply(in + x * 4, out + x * 4, width - x);
}

// The pair rows of the vector loops come in chunks of half a full vector's
// lanes of pixels (16 with 512 bits, 8 with 256, 4 with 128): within a
// chunk each vector holds one pixel of both rows per block (their values
// interleaved as in the plain layout), the blocks four pixels apart. The
// rest of a row past the last whole chunk keeps the plain layout.
using P8 = hn::Repartition<std::uint8_t, W16>;
using PU16 = hn::RebindToUnsigned<W16>;
using P32 = hn::Repartition<std::int32_t, W16>;
constexpr std::size_t pair_lanes = wide_lanes;
constexpr std::size_t chunk_pixels = pair_lanes / 2;

// A chunk of both rows a step: their bytes interleaved, the alpha bytes set
// to 255 so that each alpha lane becomes 255 * a like the colours; then each
// byte moved to the top of a 16-bit lane and multiplied by its pixel's alpha
// there (the upper half of (c * 256) * (a * 256) is c * a), and halved. The
// chunk's four vectors of the pair row come out in `to`, in their order.
class PairPremultiplier {
public:
    PairPremultiplier()
        : full_alpha_(hn::LoadDup128(d8_, alpha_bytes)), front_(hn::LoadDup128(d8_, front_alpha)),
          back_(hn::LoadDup128(d8_, back_alpha)) {}

    HWY_INLINE void chunk(const std::uint8_t* HWY_RESTRICT first, const std::uint8_t* HWY_RESTRICT second,
                          hn::Vec<W16> (&to)[4]) const {
        const auto a = hn::LoadU(d8_, first);
        const auto b = hn::LoadU(d8_, second);
        both(hn::InterleaveLower(d8_, a, b), to[0], to[1]);
        both(hn::InterleaveUpper(d8_, a, b), to[2], to[3]);
    }

private:
    alignas(16) static constexpr std::uint8_t alpha_bytes[16] = {0, 0, 0, 0, 0, 0, 0xFF, 0xFF,
                                                                 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
    // The alpha of each lane's row and pixel in the lane's upper byte.
    alignas(16) static constexpr std::uint8_t front_alpha[16] = {0x80, 6, 0x80, 7, 0x80, 6, 0x80, 7,
                                                                 0x80, 6, 0x80, 7, 0x80, 6, 0x80, 7};
    alignas(16) static constexpr std::uint8_t back_alpha[16] = {0x80, 14, 0x80, 15, 0x80, 14, 0x80, 15,
                                                                0x80, 14, 0x80, 15, 0x80, 14, 0x80, 15};

    HWY_INLINE hn::Vec<W16> premultiplied(hn::Vec<P8> values, hn::Vec<P8> alphas) const {
        return hn::BitCast(W16(),
                           halved(hn::MulHigh(hn::BitCast(PU16(), values), hn::BitCast(PU16(), alphas))));
    }
    // Two pixels of both rows (one block of `pair`), as two vectors.
    HWY_INLINE void both(hn::Vec<P8> pair, hn::Vec<W16>& lower, hn::Vec<W16>& upper) const {
        const auto values = hn::Or(pair, full_alpha_);
        const auto zero = hn::Zero(d8_);
        lower = premultiplied(hn::InterleaveLower(d8_, zero, values), hn::TableLookupBytesOr0(pair, front_));
        upper = premultiplied(hn::InterleaveUpper(d8_, zero, values), hn::TableLookupBytesOr0(pair, back_));
    }

    P8 d8_;
    hn::Vec<P8> full_alpha_, front_, back_;
};

void premultiply_pair(const std::uint8_t* HWY_RESTRICT first, const std::uint8_t* HWY_RESTRICT second,
                      std::int16_t* HWY_RESTRICT out, std::size_t width) {
    const W16 d16;
    const PairPremultiplier premultiplier;
    std::size_t x = 0;
    for (; x + chunk_pixels <= width; x += chunk_pixels) {
        hwy::Prefetch(first + x * 4 + 1024);
        hwy::Prefetch(second + x * 4 + 1024);
        hn::Vec<W16> values[4];
        premultiplier.chunk(first + x * 4, second + x * 4, values);
        for (std::size_t k = 0; k < 4; ++k)
            hn::StoreU(values[k], d16, out + x * 8 + k * pair_lanes);
    }
    portable().premultiply_pair(first + x * 4, second + x * 4, out + x * 8, width - x);
}

// The four channel sums of one output pixel before rounding, in 32-bit
// lanes: with 256 bits, taps 0-1 of each step in one block and 2-3 in the
// other, so the blocks still have to be added. kSteps vectors of taps, or
// `steps` when it is 0.
template <std::uint32_t kSteps>
HWY_INLINE V32 channel_sums(const std::int16_t* HWY_RESTRICT pixel, const std::int16_t* HWY_RESTRICT weight,
                            std::uint32_t steps, hn::Vec<D8> interleave, V32 start) {
    const D32 d32;
    V32 sum = start;
    V32 unused = hn::Zero(d32);
    const std::uint32_t n = kSteps > 0 ? kSteps : steps;
    for (std::uint32_t k = 0; k < n; ++k) {
        const std::size_t at = static_cast<std::size_t>(k) * lanes;
        const V16 taps =
            hn::BitCast(D16(), hn::TableLookupBytes(hn::BitCast(D8(), load(pixel + at)), interleave));
        sum = hn::ReorderWidenMulAccumulate(d32, taps, load(weight + at), sum, unused);
    }
    return hn::RearrangeToOddPlusEven(sum, unused);
}

template <std::uint32_t kSteps>
std::size_t horizontal_steps(const std::int16_t* HWY_RESTRICT in, std::int16_t* HWY_RESTRICT out,
                             const std::uint32_t* HWY_RESTRICT start, const std::int16_t* HWY_RESTRICT spread,
                             std::uint32_t stride, std::size_t width) {
    const D32 d32;
    // The channels of two neighbouring taps side by side in each block.
    alignas(16) static constexpr std::uint8_t pairs[16] = {0, 1, 8,  9,  2, 3, 10, 11,
                                                           4, 5, 12, 13, 6, 7, 14, 15};
    const auto interleave = block_pattern(pairs);
    const std::uint32_t steps = stride / pixels_per_vector; // stride is a multiple of 4
    // The rounding half starts the sums, in the first block only.
    const auto half = hn::IfThenElseZero(hn::FirstN(d32, 4), hn::Set(d32, 1 << (weight_bits - 1)));
    const auto sums = [&](std::size_t x) {
        return channel_sums<kSteps>(in + static_cast<std::size_t>(start[x]) * 4, spread + x * stride * 4,
                                    steps, interleave, half);
    };
    const auto rounded = [](V32 sum) { return hn::ShiftRight<weight_bits>(sum); };
    std::size_t x = 0;
    if constexpr (lanes == 16) {
        // Four pixels a step: two pixels' block sums added across, side by
        // side; the pack interleaves the halves of its inputs (pixels 0, 2 |
        // 1, 3), which one move of 64-bit lanes puts back in order.
        const DU64 d64;
        alignas(32) static constexpr std::uint64_t order[4] = {0, 2, 1, 3};
        const auto in_order = hn::SetTableIndices(d64, order);
        const auto two = [&](std::size_t x) {
            const V32 first = sums(x);
            const V32 second = sums(x + 1);
            return rounded(
                hn::Add(hn::ConcatLowerLower(d32, second, first), hn::ConcatUpperUpper(d32, second, first)));
        };
        for (; x + 4 <= width; x += 4) {
            const auto packed = hn::BitCast(d64, hn::ReorderDemote2To(D16(), two(x), two(x + 2)));
            store(hn::BitCast(D16(), hn::TableLookupLanes(packed, in_order)), out + x * 4);
        }
    } else {
        for (; x + 2 <= width; x += 2)
            store(hn::ReorderDemote2To(D16(), rounded(sums(x)), rounded(sums(x + 1))), out + x * 4);
    }
    return x;
}

// The usual filters (up to four steps of taps) have their step count built in.
void horizontal(const std::int16_t* HWY_RESTRICT in, std::int16_t* HWY_RESTRICT out,
                const std::uint32_t* HWY_RESTRICT start, const std::int16_t* HWY_RESTRICT spread,
                std::uint32_t stride, std::size_t width) {
    constexpr decltype(&horizontal_steps<0>) by_steps[] = {horizontal_steps<0>, horizontal_steps<1>,
                                                           horizontal_steps<2>, horizontal_steps<3>,
                                                           horizontal_steps<4>};
    const std::uint32_t steps = stride / pixels_per_vector;
    const std::size_t x =
        by_steps[steps < std::size(by_steps) ? steps : 0](in, out, start, spread, stride, width);
    portable().horizontal(in, out + x * 4, start + x, spread + x * stride * 4, stride, width - x);
}

// The source pixel pairs of output pixels x, x + 2, ..., one pair per block.
template <class D, class Source> HWY_INLINE hn::Vec<D> pairs_of(D d16, Source source, std::size_t x) {
    if constexpr (hn::MaxLanes(d16) == 16)
        return hn::Combine(d16, source(x + 2), source(x));
    else
        return source(x);
}

// With 256 bits, four output pixels whose starts lie within four source
// pixels take their first taps from one window of four pixels and their
// second taps from the window one pixel on, through the same lane moves;
// other groups, and 128 bits, load each output pixel's two taps as one
// block.
void horizontal_pair(const std::int16_t* HWY_RESTRICT in, std::int16_t* HWY_RESTRICT out,
                     const std::uint32_t* HWY_RESTRICT start, const std::int16_t* HWY_RESTRICT fractions,
                     const std::int32_t* HWY_RESTRICT windows, std::size_t width) {
    const hn::Full128<std::int16_t> d128;
    const DU64 d64;
    const auto source = [&](std::size_t x) {
        return hn::LoadU(d128, in + static_cast<std::size_t>(start[x]) * 4);
    };
    // Each block holds the two source pixels of one output pixel: the even
    // outputs in `even`, the odd ones in `odd`.
    const auto by_blocks = [&](std::size_t x) {
        const V16 even = pairs_of(D16(), source, x);
        const V16 odd = pairs_of(D16(), source, x + 1);
        const V16 first =
            hn::BitCast(D16(), hn::InterleaveLower(d64, hn::BitCast(d64, even), hn::BitCast(d64, odd)));
        const V16 second =
            hn::BitCast(D16(), hn::InterleaveUpper(d64, hn::BitCast(d64, even), hn::BitCast(d64, odd)));
        return blend(first, second, load(fractions + x * 4));
    };
    std::size_t x = 0;
    if constexpr (lanes == 16) {
        const D32 d32;
        for (; x + 4 <= width; x += 4) {
            const std::int32_t* places = windows + x * 2;
            if (places[0] < 0) {
                store(by_blocks(x), out + x * 4);
                continue;
            }
            const std::int16_t* window = in + static_cast<std::size_t>(start[x]) * 4;
            const auto lanes_of = hn::IndicesFromVec(d32, hn::LoadU(d32, places));
            const V16 first =
                hn::BitCast(D16(), hn::TableLookupLanes(hn::BitCast(d32, load(window)), lanes_of));
            const V16 second =
                hn::BitCast(D16(), hn::TableLookupLanes(hn::BitCast(d32, load(window + 4)), lanes_of));
            store(blend(first, second, load(fractions + x * 4)), out + x * 4);
        }
    } else {
        for (; x + pixels_per_vector <= width; x += pixels_per_vector)
            store(by_blocks(x), out + x * 4);
    }
    portable().horizontal_pair(in, out + x * 4, start + x, fractions + x * 4, nullptr, width - x);
}

// The weights are readable one past `taps` (they are padded with zeros), so
// an odd last row pairs with a zero weight.
void vertical(const std::int16_t* const* rows, const std::int16_t* weights, std::uint32_t taps,
              std::int16_t* HWY_RESTRICT out, std::size_t count) {
    const W16 d16;
    const W32 d32;
    const auto half = hn::Set(d32, 1 << (weight_bits - 1));
    std::size_t i = 0;
    for (; i + wide_lanes <= count; i += wide_lanes) {
        auto low = hn::Zero(d32), high = hn::Zero(d32);
        auto low_unused = hn::Zero(d32), high_unused = hn::Zero(d32);
        for (std::uint32_t k = 0; k < taps; k += 2) {
            const auto upper = hn::LoadU(d16, rows[k] + i);
            const auto lower = k + 1 < taps ? hn::LoadU(d16, rows[k + 1] + i) : upper;
            std::int32_t pair;
            std::memcpy(&pair, weights + k, sizeof pair);
            const auto weight = hn::BitCast(d16, hn::Set(d32, pair));
            low = hn::ReorderWidenMulAccumulate(d32, hn::InterleaveLower(d16, upper, lower), weight, low,
                                                low_unused);
            high = hn::ReorderWidenMulAccumulate(d32, hn::InterleaveUpper(d16, upper, lower), weight, high,
                                                 high_unused);
        }
        low = hn::ShiftRight<weight_bits>(hn::Add(hn::RearrangeToOddPlusEven(low, low_unused), half));
        high = hn::ShiftRight<weight_bits>(hn::Add(hn::RearrangeToOddPlusEven(high, high_unused), half));
        // The interleaves and the pack both work within blocks, so the values come back in order.
        hn::StoreU(hn::ReorderDemote2To(d16, low, high), d16, out + i);
    }
    for (; i < count; ++i) {
        std::int32_t sum = 1 << (weight_bits - 1);
        for (std::uint32_t k = 0; k < taps; ++k)
            sum += rows[k][i] * weights[k];
        out[i] = static_cast<std::int16_t>(sum >> weight_bits);
    }
}

// The four sums of a chunk rounded to the output's 16 bits and stored in
// order (see sum_pairs).
HWY_INLINE void store_sums(const hn::Vec<P32> (&sum)[4], const hn::Vec<P32> (&unused)[4],
                           std::int16_t* HWY_RESTRICT out) {
    const W16 d16;
    hn::Vec<W16> packed[2];
    for (std::size_t k = 0; k < 2; ++k)
        packed[k] = hn::ReorderDemote2To(
            d16, hn::ShiftRight<weight_bits>(hn::RearrangeToOddPlusEven(sum[2 * k], unused[2 * k])),
            hn::ShiftRight<weight_bits>(hn::RearrangeToOddPlusEven(sum[2 * k + 1], unused[2 * k + 1])));
    if constexpr (pair_lanes == 32) {
        // Blocks 0 and 1 of both, then 2 and 3, each put in the order
        // first's, second's, first's, second's.
        const hn::Repartition<std::uint64_t, W16> d64;
        alignas(64) static constexpr std::uint64_t order[8] = {0, 1, 4, 5, 2, 3, 6, 7};
        const auto in_order = hn::SetTableIndices(d64, order);
        const auto front = hn::BitCast(d64, hn::ConcatLowerLower(d16, packed[1], packed[0]));
        const auto back = hn::BitCast(d64, hn::ConcatUpperUpper(d16, packed[1], packed[0]));
        hn::StoreU(hn::BitCast(d16, hn::TableLookupLanes(front, in_order)), d16, out);
        hn::StoreU(hn::BitCast(d16, hn::TableLookupLanes(back, in_order)), d16, out + pair_lanes);
    } else if constexpr (pair_lanes == 16) {
        hn::StoreU(hn::ConcatLowerLower(d16, packed[1], packed[0]), d16, out);
        hn::StoreU(hn::ConcatUpperUpper(d16, packed[1], packed[0]), d16, out + pair_lanes);
    } else {
        hn::StoreU(packed[0], d16, out);
        hn::StoreU(packed[1], d16, out + pair_lanes);
    }
}

// One multiply-add per vector of a pair row gives the sums of its two taps,
// for one pixel per block. The four vectors of a chunk hold pixels 0 to 3
// and, in their further blocks, 4 to 7, 8 to 11 and 12 to 15: packed two
// and two within blocks, they give pixels 0-1 and 2-3 in the first blocks
// (4-5 and 6-7 in the second, ...), which block moves put in order. Up to
// ten pairs (the filters of reductions to an eighth) keep their weights in
// registers (kPairs); taller filters (kPairs 0) take each pair's weights as
// they go. `rows.chunk(j, i, vectors)` gives the four vectors of pair j's
// chunk at output value i. Returns how many values it did.
template <std::size_t kPairs, class Rows>
std::size_t sum_pairs(const Rows& rows, const std::int16_t* weights, std::size_t pair_count,
                      std::int16_t* HWY_RESTRICT out, std::size_t count) {
    const P32 d32;
    const W16 d16;
    // The rounding half starts the sums.
    const auto half = hn::Set(d32, 1 << (weight_bits - 1));
    const auto weight_of = [&](std::size_t j) {
        std::int32_t pair;
        std::memcpy(&pair, weights + j * 2, sizeof pair);
        return hn::BitCast(d16, hn::Set(d32, pair));
    };
    hn::Vec<W16> kept[kPairs == 0 ? 1 : kPairs];
    if constexpr (kPairs > 0)
        for (std::size_t j = 0; j < kPairs; ++j)
            kept[j] = weight_of(j);
    const std::size_t n = kPairs > 0 ? kPairs : pair_count;
    constexpr std::size_t chunk = chunk_pixels * 4; // values of the output
    std::size_t i = 0;
    for (; i + chunk <= count; i += chunk) {
        hn::Vec<P32> sum[4] = {half, half, half, half};
        hn::Vec<P32> unused[4] = {hn::Zero(d32), hn::Zero(d32), hn::Zero(d32), hn::Zero(d32)};
        for (std::size_t j = 0; j < n; ++j) {
            const auto weight = kPairs > 0 ? kept[j] : weight_of(j);
            hn::Vec<W16> values[4];
            rows.chunk(j, i, values);
            for (std::size_t k = 0; k < 4; ++k)
                sum[k] = hn::ReorderWidenMulAccumulate(d32, values[k], weight, sum[k], unused[k]);
        }
        store_sums(sum, unused, out + i);
    }
    return i;
}

// The filters of up to ten pairs have their count built in.
template <class Rows>
std::size_t sum_pairs_by_count(const Rows& rows, const std::int16_t* weights, std::size_t pair_count,
                               std::int16_t* HWY_RESTRICT out, std::size_t count) {
    using Sum = std::size_t (*)(const Rows&, const std::int16_t*, std::size_t, std::int16_t*, std::size_t);
    constexpr Sum by_count[] = {sum_pairs<0, Rows>, sum_pairs<1, Rows>, sum_pairs<2, Rows>,
                                sum_pairs<3, Rows>, sum_pairs<4, Rows>, sum_pairs<5, Rows>,
                                sum_pairs<6, Rows>, sum_pairs<7, Rows>, sum_pairs<8, Rows>,
                                sum_pairs<9, Rows>, sum_pairs<10, Rows>};
    return by_count[pair_count < std::size(by_count) ? pair_count : 0](rows, weights, pair_count, out, count);
}

// Pair rows as premultiply_pair lays them out.
struct PairRows {
    const std::int16_t* const* pairs;
    HWY_INLINE void chunk(std::size_t j, std::size_t i, hn::Vec<W16> (&values)[4]) const {
        for (std::size_t k = 0; k < 4; ++k)
            values[k] = hn::LoadU(W16(), pairs[j] + i * 2 + k * pair_lanes);
    }
};

void vertical_pairs(const std::int16_t* const* pairs, const std::int16_t* weights, std::uint32_t pair_count,
                    std::int16_t* HWY_RESTRICT out, std::size_t count) {
    std::size_t i = sum_pairs_by_count(PairRows{pairs}, weights, pair_count, out, count);
    for (; i < count; ++i) {
        std::int32_t sum = 1 << (weight_bits - 1);
        for (std::uint32_t j = 0; j < pair_count; ++j)
            sum += pairs[j][i * 2] * weights[j * 2] + pairs[j][i * 2 + 1] * weights[j * 2 + 1];
        out[i] = static_cast<std::int16_t>(sum >> weight_bits);
    }
}

// The vertical sums of one or two output rows straight from the source
// rows: each chunk of a pair is premultiplied in registers, as
// premultiply_pair would lay it out (output value i is byte i of the rows),
// and goes into the sums of every output row that reads it, so a pair that
// two output rows share is premultiplied once. Up to twelve pairs of both
// rows together (kUnion, the filters of reductions to about a sixth) keep
// their weights in registers, a zero weight where a row does not read the
// pair; with kUnion 0 the weights are taken as they go. Returns how many
// values it did.
template <std::size_t kUnion, bool kTwo>
std::size_t sum_straight(const std::uint8_t* const* rows, std::size_t pair_count, std::size_t shift,
                         const std::int16_t* const* weights, std::int16_t* const* out, std::size_t count) {
    const P32 d32;
    const W16 d16;
    const auto half = hn::Set(d32, 1 << (weight_bits - 1));
    const auto weight_of = [&](std::size_t row, std::size_t j) {
        std::int32_t pair;
        std::memcpy(&pair, weights[row] + j * 2, sizeof pair);
        return hn::BitCast(d16, hn::Set(d32, pair));
    };
    const std::size_t reads = kTwo ? shift : 0; // the pairs of the second row start here
    const std::size_t n = kUnion > 0 ? kUnion : pair_count + reads;
    constexpr std::size_t kept_count = kUnion > 0 ? kUnion : 1;
    hn::Vec<W16> kept[2][kept_count];
    const std::uint8_t* kept_rows[kept_count * 2];
    if constexpr (kUnion > 0)
        for (std::size_t j = 0; j < kUnion; ++j) {
            kept[0][j] = j < pair_count ? weight_of(0, j) : hn::Zero(d16);
            kept[1][j] = kTwo && j >= reads ? weight_of(1, j - reads) : hn::Zero(d16);
            kept_rows[j * 2] = rows[j * 2];
            kept_rows[j * 2 + 1] = rows[j * 2 + 1];
        }
    const std::uint8_t* const* from = kUnion > 0 ? kept_rows : rows;
    const PairPremultiplier premultiplier;
    constexpr std::size_t chunk = chunk_pixels * 4; // values of the output
    std::size_t i = 0;
    for (; i + chunk <= count; i += chunk) {
        hn::Vec<P32> sum[2][4], unused[2][4];
        for (std::size_t k = 0; k < 4; ++k) {
            sum[0][k] = sum[1][k] = half;
            unused[0][k] = unused[1][k] = hn::Zero(d32);
        }
#pragma GCC unroll 12
        for (std::size_t j = 0; j < n; ++j) {
            hwy::Prefetch(from[j * 2] + i + 1024);
            hwy::Prefetch(from[j * 2 + 1] + i + 1024);
            hn::Vec<W16> values[4];
            premultiplier.chunk(from[j * 2] + i, from[j * 2 + 1] + i, values);
            if (j < pair_count) {
                const auto weight = kUnion > 0 ? kept[0][j] : weight_of(0, j);
                for (std::size_t k = 0; k < 4; ++k)
                    sum[0][k] =
                        hn::ReorderWidenMulAccumulate(d32, values[k], weight, sum[0][k], unused[0][k]);
            }
            if (kTwo && j >= reads) {
                const auto weight = kUnion > 0 ? kept[1][j] : weight_of(1, j - reads);
                for (std::size_t k = 0; k < 4; ++k)
                    sum[1][k] =
                        hn::ReorderWidenMulAccumulate(d32, values[k], weight, sum[1][k], unused[1][k]);
            }
        }
        store_sums(sum[0], unused[0], out[0] + i);
        if constexpr (kTwo)
            store_sums(sum[1], unused[1], out[1] + i);
    }
    return i;
}

template <bool kTwo>
std::size_t sum_straight_by_union(const std::uint8_t* const* rows, std::size_t pair_count, std::size_t shift,
                                  const std::int16_t* const* weights, std::int16_t* const* out,
                                  std::size_t count) {
    using Sum = std::size_t (*)(const std::uint8_t* const*, std::size_t, std::size_t,
                                const std::int16_t* const*, std::int16_t* const*, std::size_t);
    constexpr Sum by_union[] = {sum_straight<0, kTwo>, sum_straight<1, kTwo>,  sum_straight<2, kTwo>,
                                sum_straight<3, kTwo>, sum_straight<4, kTwo>,  sum_straight<5, kTwo>,
                                sum_straight<6, kTwo>, sum_straight<7, kTwo>,  sum_straight<8, kTwo>,
                                sum_straight<9, kTwo>, sum_straight<10, kTwo>, sum_straight<11, kTwo>,
                                sum_straight<12, kTwo>};
    const std::size_t pairs = pair_count + (kTwo ? shift : 0);
    return by_union[pairs < std::size(by_union) ? pairs : 0](rows, pair_count, shift, weights, out, count);
}

void vertical_pairs_straight(const std::uint8_t* const* rows, std::uint32_t pair_count, std::uint32_t shift,
                             const std::int16_t* const* weights, std::int16_t* const* out,
                             std::uint32_t outputs, std::size_t width) {
    const std::size_t count = width * 4;
    const std::size_t i = outputs == 2
                              ? sum_straight_by_union<true>(rows, pair_count, shift, weights, out, count)
                              : sum_straight_by_union<false>(rows, pair_count, shift, weights, out, count);
    // The rest as the plain loop does it.
    const auto premultiplied = [&](std::size_t r, std::size_t at) {
        const unsigned alpha = rows[r][at | 3];
        const unsigned value = at % 4 == 3 ? 255 : rows[r][at];
        return static_cast<std::int32_t>((value * alpha + 1) >> 1);
    };
    for (std::uint32_t o = 0; o < outputs; ++o) {
        const std::int16_t* w = weights[o];
        const std::size_t first = static_cast<std::size_t>(o) * shift * 2; // the output's first row
        for (std::size_t at = i; at < count; ++at) {
            std::int32_t sum = 1 << (weight_bits - 1);
            for (std::uint32_t j = 0; j < pair_count; ++j)
                sum += premultiplied(first + j * 2, at) * w[j * 2] +
                       premultiplied(first + j * 2 + 1, at) * w[j * 2 + 1];
            out[o][at] = static_cast<std::int16_t>(sum >> weight_bits);
        }
    }
}

void vertical_pair(const std::int16_t* HWY_RESTRICT top, const std::int16_t* HWY_RESTRICT bottom,
                   std::int16_t fraction, std::int16_t* HWY_RESTRICT out, std::size_t count) {
    const W16 d16;
    const auto weight = hn::Set(d16, fraction);
    std::size_t i = 0;
    for (; i + wide_lanes <= count; i += wide_lanes) {
        const auto first = hn::LoadU(d16, top + i);
        const auto second = hn::LoadU(d16, bottom + i);
        hn::StoreU(hn::Add(first, hn::MulFixedPoint15(hn::Sub(second, first), weight)), d16, out + i);
    }
    portable().vertical_pair(top + i, bottom + i, fraction, out + i, count - i);
}

// Eight pixels at once (eight decide together how they are divided). One
// approximate reciprocal per pixel turns the division by alpha into a
// 16-bit multiply: colour = (colour * (255 * 2^17 / alpha) + 2^16) / 2^17,
// the division a multiply-high and a rounded halving. The reciprocal fits
// 16 bits for alphas from 511 (about 4 of 255) upwards; groups with a
// smaller, non-zero alpha are divided as the plain loop divides. A zero
// alpha gives transparent black.
constexpr std::size_t group = 8;
constexpr std::size_t vectors_per_group = group / pixels_per_vector;

// The work alpha of an opaque pixel, which stays exact through every pass
// (the weights sum to one): whole groups of it share one reciprocal.
constexpr std::int32_t opaque_alpha = (255 * 255 + 1) >> 1;

// The reciprocals of eight alphas, 255 * 2^17 / alpha rounded to nearest
// (even on a tie, as the conversion instruction rounds), each with 1028 in
// its upper half: the multipliers of a pixel's colours and of its alpha
// (alpha = (a * 1028 + 2^16) / 2^17 at the work scale of 255 * a / 2).
// Below 2^23, adding 2^23 rounds a float to a whole number in its low bits,
// whose upper bits are then swapped for 1028. `too_large` marks the alphas
// whose reciprocal does not fit 16 bits; a zero alpha's multipliers are of
// no account, as its colours are zero too.
struct Reciprocals {
    V32 bits;
    hn::Mask<D32> too_large;
};
HWY_INLINE Reciprocals reciprocals_of(V32 alpha) {
    const D32 d32;
    const hn::RebindToFloat<D32> df;
    const auto scaled =
        hn::Mul(hn::ApproximateReciprocal(hn::ConvertTo(df, alpha)), hn::Set(df, 255.0f * 131072.0f));
    const auto whole = hn::BitCast(d32, hn::Add(scaled, hn::Set(df, 8388608.0f)));
    const std::int32_t swap = 0x4B000000 ^ (1028 << 16);
    return {
        hn::Xor(whole, hn::Set(d32, swap)),
        hn::AndNot(hn::Eq(alpha, hn::Zero(d32)), hn::RebindMask(d32, hn::Ge(scaled, hn::Set(df, 65535.5f))))};
}

// The alphas of two vectors of a group in 32-bit lanes: per block the even
// lanes from `first`'s two pixels, the odd ones from `second`'s.
HWY_INLINE V32 alphas_of(V16 first, V16 second) {
    const D32 d32;
    const DU64 d64;
    return hn::OddEven(hn::BitCast(d32, hn::ShiftRight<16>(hn::BitCast(d64, second))),
                       hn::BitCast(d32, hn::ShiftRight<48>(hn::BitCast(d64, first))));
}

// The multipliers of the two vectors whose alphas gave `reciprocals`,
// spread from their 32-bit lanes to their pixels' lanes.
struct Factors {
    hn::Vec<DU16> first, second;
};
HWY_INLINE Factors factors_of(V32 reciprocals) {
    alignas(16) static constexpr std::uint8_t even[16] = {0, 1, 0, 1, 0, 1, 2, 3, 8, 9, 8, 9, 8, 9, 10, 11};
    alignas(16) static constexpr std::uint8_t odd[16] = {4,  5,  4,  5,  4,  5,  6,  7,
                                                         12, 13, 12, 13, 12, 13, 14, 15};
    const auto both = hn::BitCast(D8(), reciprocals);
    return {hn::BitCast(DU16(), hn::TableLookupBytes(both, block_pattern(even))),
            hn::BitCast(DU16(), hn::TableLookupBytes(both, block_pattern(odd)))};
}

// The multipliers of a vector of opaque pixels, made as any other group's are.
HWY_INLINE hn::Vec<DU16> opaque_factors() {
    return factors_of(reciprocals_of(hn::Set(D32(), opaque_alpha)).bits).first;
}

// One vector of work pixels to straight bytes with its multipliers.
HWY_INLINE void store_straight(V16 values, hn::Vec<DU16> factors, std::uint8_t* HWY_RESTRICT out) {
    const hn::Rebind<std::uint8_t, D16> d8_half;
    const auto bytes = halved(hn::MulHigh(hn::BitCast(DU16(), values), factors));
    hn::StoreU(hn::DemoteTo(d8_half, hn::BitCast(D16(), bytes)), d8_half, out);
}

// One vector of work pixels to straight bytes by division, exactly as the
// plain loop divides: colour = (c * 255 + alpha / 2) / alpha and alpha =
// (2 * alpha + 127) / 255. The dividends stay below 2^24 and the quotients
// below 256, where a quotient that is not whole lies at least 1 / alpha
// (or 1 / 255) below the next whole number, more than half a float step: so
// the float division, correctly rounded, truncates to the whole quotient.
HWY_INLINE void store_divided(V16 values, std::uint8_t* HWY_RESTRICT out) {
    const hn::Half<D16> d_half;
    const hn::Rebind<std::int32_t, decltype(d_half)> d32;
    const hn::RebindToFloat<decltype(d32)> df;
    const hn::Rebind<std::uint8_t, decltype(d32)> d8;
    alignas(16) static constexpr std::uint8_t spread[16] = {6,  7,  6,  7,  6,  7,  6,  7,
                                                            14, 15, 14, 15, 14, 15, 14, 15};
    const V16 alphas =
        hn::BitCast(D16(), hn::TableLookupBytes(hn::BitCast(D8(), values), block_pattern(spread)));
    alignas(16) static constexpr std::int32_t alpha_lanes[4] = {0, 0, 0, -1};
    const auto is_alpha = hn::RebindMask(d32, hn::Lt(hn::LoadDup128(d32, alpha_lanes), hn::Zero(d32)));
    const auto divide = [&](auto colours, auto alpha, std::uint8_t* to) {
        const auto c = hn::PromoteTo(d32, colours);
        const auto a = hn::PromoteTo(d32, alpha);
        const auto dividend = hn::Add(hn::Mul(c, hn::Set(d32, 255)), hn::ShiftRight<1>(a));
        const auto colour = hn::IfThenZeroElse(
            hn::Eq(a, hn::Zero(d32)),
            hn::ConvertTo(d32, hn::Div(hn::ConvertTo(df, dividend), hn::ConvertTo(df, a))));
        const auto straight_alpha = hn::ConvertTo(
            d32, hn::Div(hn::ConvertTo(df, hn::Add(hn::Add(a, a), hn::Set(d32, 127))), hn::Set(df, 255.0f)));
        hn::StoreU(hn::DemoteTo(d8, hn::IfThenElse(is_alpha, straight_alpha, colour)), d8, to);
    };
    divide(hn::LowerHalf(d_half, values), hn::LowerHalf(d_half, alphas), out);
    divide(hn::UpperHalf(d_half, values), hn::UpperHalf(d_half, alphas), out + lanes / 2);
}

// The eight pixels of `values` to straight bytes. A group of opaque pixels
// takes the opaque multipliers, `opaque`; a group with an alpha too small
// for its reciprocal is divided, as the plain loop does.
HWY_INLINE void straight_eight(const V16 (&values)[vectors_per_group], hn::Vec<DU16> opaque,
                               std::uint8_t* HWY_RESTRICT out) {
    const D32 d32;
    V32 alphas[vectors_per_group / 2];
    auto all_opaque = hn::FirstN(d32, lanes);
    for (std::size_t j = 0; j < vectors_per_group / 2; ++j) {
        alphas[j] = alphas_of(values[2 * j], values[2 * j + 1]);
        all_opaque = hn::And(all_opaque, hn::Eq(alphas[j], hn::Set(d32, opaque_alpha)));
    }
    if (hn::AllTrue(d32, all_opaque)) {
        for (std::size_t j = 0; j < vectors_per_group; ++j)
            store_straight(values[j], opaque, out + j * lanes);
        return;
    }
    V32 reciprocals[vectors_per_group / 2];
    auto too_large = hn::FirstN(d32, 0);
    for (std::size_t j = 0; j < vectors_per_group / 2; ++j) {
        const Reciprocals each = reciprocals_of(alphas[j]);
        reciprocals[j] = each.bits;
        too_large = hn::Or(too_large, each.too_large);
    }
    if (!hn::AllFalse(d32, too_large)) {
        for (std::size_t j = 0; j < vectors_per_group; ++j)
            store_divided(values[j], out + j * lanes);
        return;
    }
    for (std::size_t j = 0; j < vectors_per_group / 2; ++j) {
        const Factors factors = factors_of(reciprocals[j]);
        store_straight(values[2 * j], factors.first, out + 2 * j * lanes);
        store_straight(values[2 * j + 1], factors.second, out + (2 * j + 1) * lanes);
    }
}

// With 512 bits one vector holds a whole group of eight, which takes the
// same steps as above: its eight alphas gathered into one vector of the
// 256-bit reciprocals (so the same instructions make the same bits), the
// same choice for the group, and the multipliers spread back to its pixels'
// lanes, so the group comes out as it does in two or four vectors.
#if HWY_CAP_GE512
using WU16 = hn::RebindToUnsigned<W16>;
using W64 = hn::Repartition<std::uint64_t, W16>;
static_assert(hn::MaxLanes(W16()) == group * 4);

// The multipliers of a group's eight pixels from its reciprocals, each
// pixel's in its four lanes as factors_of lays them out.
HWY_INLINE hn::Vec<WU16> group_factors(V32 reciprocals) {
    const hn::Rebind<std::uint32_t, W64> du32;
    alignas(16) static constexpr std::uint8_t spread[16] = {0, 1, 0, 1, 0, 1, 2, 3, 8, 9, 8, 9, 8, 9, 10, 11};
    const auto words = hn::PromoteTo(W64(), hn::BitCast(du32, reciprocals));
    return hn::BitCast(WU16(), hn::TableLookupBytes(hn::BitCast(P8(), words), hn::LoadDup128(P8(), spread)));
}

HWY_INLINE hn::Vec<WU16> opaque_group_factors() {
    return group_factors(reciprocals_of(hn::Set(D32(), opaque_alpha)).bits);
}

// One group of eight work pixels to straight bytes, as straight_eight does.
HWY_INLINE void straight_group(hn::Vec<W16> values, hn::Vec<WU16> opaque, std::uint8_t* HWY_RESTRICT out) {
    const D32 d32;
    const hn::Rebind<std::uint32_t, W64> du32;
    const hn::Rebind<std::uint8_t, W16> d8;
    const auto store = [&](hn::Vec<WU16> factors) {
        const auto bytes = halved(hn::MulHigh(hn::BitCast(WU16(), values), factors));
        hn::StoreU(hn::DemoteTo(d8, hn::BitCast(W16(), bytes)), d8, out);
    };
    const V32 alphas = hn::BitCast(d32, hn::TruncateTo(du32, hn::ShiftRight<48>(hn::BitCast(W64(), values))));
    if (hn::AllTrue(d32, hn::Eq(alphas, hn::Set(d32, opaque_alpha)))) {
        store(opaque);
        return;
    }
    const Reciprocals each = reciprocals_of(alphas);
    if (!hn::AllFalse(d32, each.too_large)) {
        const hn::Half<W16> d_half;
        store_divided(hn::LowerHalf(d_half, values), out);
        store_divided(hn::UpperHalf(d_half, values), out + lanes);
        return;
    }
    store(group_factors(each.bits));
}
#endif

void unpremultiply(const std::int16_t* HWY_RESTRICT in, std::uint8_t* HWY_RESTRICT out, std::size_t width) {
    std::size_t x = 0;
#if HWY_CAP_GE512
    const auto opaque = opaque_group_factors();
    for (; x + group <= width; x += group)
        straight_group(hn::LoadU(W16(), in + x * 4), opaque, out + x * 4);
#else
    {
        const auto opaque = opaque_factors();
        for (; x + group <= width; x += group) {
            V16 values[vectors_per_group];
            for (std::size_t j = 0; j < vectors_per_group; ++j)
                values[j] = load(in + x * 4 + j * lanes);
            straight_eight(values, opaque, out + x * 4);
        }
    }
#endif
    portable().unpremultiply(in + x * 4, out + x * 4, width - x);
}

// The two-row blend and the way back to straight alpha in one go, so the
// blended row never goes through memory.
void vertical_pair_straight(const std::int16_t* HWY_RESTRICT top, const std::int16_t* HWY_RESTRICT bottom,
                            std::int16_t fraction, std::uint8_t* HWY_RESTRICT out, std::size_t width) {
    alignas(32) std::int16_t blended[group * 4];
    std::size_t x = 0;
#if HWY_CAP_GE512
    {
        const W16 d16;
        const auto weight = hn::Set(d16, fraction);
        const auto opaque = opaque_group_factors();
        for (; x + group <= width; x += group) {
            const auto first = hn::LoadU(d16, top + x * 4);
            const auto second = hn::LoadU(d16, bottom + x * 4);
            straight_group(hn::Add(first, hn::MulFixedPoint15(hn::Sub(second, first), weight)), opaque,
                           out + x * 4);
        }
    }
#else
    {
        const V16 weight = hn::Set(D16(), fraction);
        const auto opaque = opaque_factors();
        for (; x + group <= width; x += group) {
            V16 values[vectors_per_group];
            for (std::size_t j = 0; j < vectors_per_group; ++j) {
                const std::size_t i = x * 4 + j * lanes;
                values[j] = blend(load(top + i), load(bottom + i), weight);
            }
            straight_eight(values, opaque, out + x * 4);
        }
    }
#endif
    portable().vertical_pair(top + x * 4, bottom + x * 4, fraction, blended, (width - x) * 4);
    portable().unpremultiply(blended, out + x * 4, width - x);
}

#endif

} // namespace zevo::overlay::rows::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace zevo::overlay::rows {

HWY_EXPORT(premultiply);
HWY_EXPORT(premultiply_pair);
HWY_EXPORT(horizontal);
HWY_EXPORT(horizontal_pair);
HWY_EXPORT(vertical);
HWY_EXPORT(vertical_pairs);
HWY_EXPORT(vertical_pairs_straight);
HWY_EXPORT(vertical_pair);
HWY_EXPORT(unpremultiply);
HWY_EXPORT(vertical_pair_straight);

namespace {

// Each call goes through the dispatch table, which chooses the set on first use.
void dispatch_premultiply(const std::uint8_t* in, std::int16_t* out, std::size_t width) {
    HWY_DYNAMIC_DISPATCH(premultiply)(in, out, width);
}
void dispatch_premultiply_pair(const std::uint8_t* first, const std::uint8_t* second, std::int16_t* out,
                               std::size_t width) {
    HWY_DYNAMIC_DISPATCH(premultiply_pair)(first, second, out, width);
}
void dispatch_horizontal(const std::int16_t* in, std::int16_t* out, const std::uint32_t* start,
                         const std::int16_t* spread, std::uint32_t stride, std::size_t width) {
    HWY_DYNAMIC_DISPATCH(horizontal)(in, out, start, spread, stride, width);
}
void dispatch_horizontal_pair(const std::int16_t* in, std::int16_t* out, const std::uint32_t* start,
                              const std::int16_t* fractions, const std::int32_t* windows, std::size_t width) {
    HWY_DYNAMIC_DISPATCH(horizontal_pair)(in, out, start, fractions, windows, width);
}
void dispatch_vertical(const std::int16_t* const* rows, const std::int16_t* weights, std::uint32_t taps,
                       std::int16_t* out, std::size_t count) {
    HWY_DYNAMIC_DISPATCH(vertical)(rows, weights, taps, out, count);
}
void dispatch_vertical_pairs(const std::int16_t* const* pairs, const std::int16_t* weights,
                             std::uint32_t pair_count, std::int16_t* out, std::size_t count) {
    HWY_DYNAMIC_DISPATCH(vertical_pairs)(pairs, weights, pair_count, out, count);
}
void dispatch_vertical_pairs_straight(const std::uint8_t* const* rows, std::uint32_t pair_count,
                                      std::uint32_t shift, const std::int16_t* const* weights,
                                      std::int16_t* const* out, std::uint32_t outputs, std::size_t width) {
    HWY_DYNAMIC_DISPATCH(vertical_pairs_straight)(rows, pair_count, shift, weights, out, outputs, width);
}
void dispatch_vertical_pair(const std::int16_t* top, const std::int16_t* bottom, std::int16_t fraction,
                            std::int16_t* out, std::size_t count) {
    HWY_DYNAMIC_DISPATCH(vertical_pair)(top, bottom, fraction, out, count);
}
void dispatch_unpremultiply(const std::int16_t* in, std::uint8_t* out, std::size_t width) {
    HWY_DYNAMIC_DISPATCH(unpremultiply)(in, out, width);
}
void dispatch_vertical_pair_straight(const std::int16_t* top, const std::int16_t* bottom,
                                     std::int16_t fraction, std::uint8_t* out, std::size_t width) {
    HWY_DYNAMIC_DISPATCH(vertical_pair_straight)(top, bottom, fraction, out, width);
}

constexpr Kernels dispatched{dispatch_premultiply,
                             dispatch_premultiply_pair,
                             dispatch_horizontal,
                             dispatch_horizontal_pair,
                             dispatch_vertical,
                             dispatch_vertical_pairs,
                             dispatch_vertical_pairs_straight,
                             dispatch_vertical_pair,
                             dispatch_unpremultiply,
                             dispatch_vertical_pair_straight};

} // namespace

const Kernels& fastest() {
    return dispatched;
}

} // namespace zevo::overlay::rows
#endif
