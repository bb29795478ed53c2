// The vectorised row loops of the resizer. Highway builds this file once per
// instruction set and picks one at run time. Each loop does the leading
// pixels a vector at a time and leaves the rest to the plain loops, which do
// the same arithmetic.
//
// The way back to straight alpha takes an approximate reciprocal per pixel,
// whose bits are those of the 128- and 256-bit instructions: those loops work
// on vectors of at most 256 bits on every instruction set, so a wider set
// gives the same bytes. The per-pixel horizontal loops lay one or two pixels
// out per 128-bit block and stay at that width too; the loops along whole
// rows (premultiplying and the vertical sums) use the full width.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "zevo-core/overlay/resize_rows_kernels.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep

#include <hwy/cache_control.h>
#include <hwy/highway.h>

#include "zevo-core/overlay/resize_rows.hpp"

#include <cstring>

HWY_BEFORE_NAMESPACE();
namespace zevo::overlay::rows::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

#if HWY_TARGET == HWY_SCALAR || HWY_TARGET == HWY_EMU128

void premultiply(const std::uint8_t* in, std::int16_t* out, std::size_t width) {
    portable().premultiply(in, out, width);
}
void horizontal(const std::int16_t* in, std::int16_t* out, const std::uint32_t* start,
                const std::int16_t* weights, std::uint32_t stride, std::size_t width) {
    portable().horizontal(in, out, start, weights, stride, width);
}
void horizontal_pair(const std::int16_t* in, std::int16_t* out, const std::uint32_t* start,
                     const std::int16_t* fractions, std::size_t width) {
    portable().horizontal_pair(in, out, start, fractions, width);
}
void vertical(const std::int16_t* const* rows, const std::int16_t* weights, std::uint32_t taps,
              std::int16_t* out, std::size_t count) {
    portable().vertical(rows, weights, taps, out, count);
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
    const auto one = hn::Set(du16, 1);
    std::size_t x = 0;
    for (; x + step <= width; x += step) {
        hwy::Prefetch(in + x * 4 + 1024);
        const auto pixels = hn::PromoteTo(du16, hn::LoadU(d8_half, in + x * 4));
        const auto alpha = hn::BitCast(du16, hn::TableLookupBytes(hn::BitCast(d8, pixels), spread_alpha));
        const auto product = hn::Mul(hn::Or(pixels, full_alpha), alpha);
        hn::StoreU(hn::BitCast(d16, hn::ShiftRight<1>(hn::Add(product, one))), d16, out + x * 4);
    }
    portable().premultiply(in + x * 4, out + x * 4, width - x);
}

// Two neighbouring 16-bit weights as one 32-bit lane, as the pairwise
// multiply-add wants them; block b takes pair b.
// Wider: the four weights in every 64-bit lane, then one pair picked per block.
template <class D> HWY_INLINE hn::Vec<D> weight_pairs(D d32, const std::int16_t* weights) {
    if constexpr (hn::MaxLanes(d32) == 8) {
        const hn::Repartition<std::uint64_t, D> d64;
        const hn::Repartition<std::uint8_t, D> d8;
        alignas(32) static constexpr std::uint8_t pick[32] = {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3,
                                                              4, 5, 6, 7, 4, 5, 6, 7, 4, 5, 6, 7, 4, 5, 6, 7};
        std::uint64_t four;
        std::memcpy(&four, weights, sizeof four);
        const auto repeated = hn::BitCast(d8, hn::Set(d64, four));
        return hn::BitCast(d32, hn::TableLookupBytes(repeated, hn::Load(d8, pick)));
    } else {
        std::int32_t pair;
        std::memcpy(&pair, weights, sizeof pair);
        return hn::Set(d32, pair);
    }
}

// The four channel sums of one pixel: the blocks of `sum` added together.
template <class D> HWY_INLINE hn::Vec<hn::Full128<std::int32_t>> add_blocks(D d32, hn::Vec<D> sum) {
    if constexpr (hn::MaxLanes(d32) == 8)
        return hn::Add(hn::LowerHalf(sum), hn::UpperHalf(hn::Half<D>(), sum));
    else
        return sum;
}

// The source pixel pairs of output pixels x, x + 2, ..., one pair per block.
template <class D, class Source> HWY_INLINE hn::Vec<D> pairs_of(D d16, Source source, std::size_t x) {
    if constexpr (hn::MaxLanes(d16) == 16)
        return hn::Combine(d16, source(x + 2), source(x));
    else
        return source(x);
}

void horizontal(const std::int16_t* HWY_RESTRICT in, std::int16_t* HWY_RESTRICT out,
                const std::uint32_t* HWY_RESTRICT start, const std::int16_t* HWY_RESTRICT weights,
                std::uint32_t stride, std::size_t width) {
    const D32 d32;
    // The channels of two neighbouring taps side by side in each block.
    alignas(16) static constexpr std::uint8_t pairs[16] = {0, 1, 8,  9,  2, 3, 10, 11,
                                                           4, 5, 12, 13, 6, 7, 14, 15};
    const auto interleave = block_pattern(pairs);
    const hn::Full128<std::int32_t> d128;
    const hn::Rebind<std::int16_t, decltype(d128)> d_pixel;
    const auto half = hn::Set(d128, 1 << (weight_bits - 1));
    constexpr std::uint32_t taps_per_step = pixels_per_vector; // stride is a multiple of 4
    for (std::size_t x = 0; x < width; ++x) {
        const std::int16_t* pixel = in + static_cast<std::size_t>(start[x]) * 4;
        const std::int16_t* weight = weights + x * stride;
        V32 sum = hn::Zero(d32);
        V32 unused = hn::Zero(d32);
        for (std::uint32_t k = 0; k < stride; k += taps_per_step) {
            const V16 taps =
                hn::BitCast(D16(), hn::TableLookupBytes(hn::BitCast(D8(), load(pixel + k * 4)), interleave));
            sum = hn::ReorderWidenMulAccumulate(d32, taps, hn::BitCast(D16(), weight_pairs(d32, weight + k)),
                                                sum, unused);
        }
        sum = hn::RearrangeToOddPlusEven(sum, unused);
        const auto total = hn::ShiftRight<weight_bits>(hn::Add(add_blocks(d32, sum), half));
        hn::StoreU(hn::DemoteTo(d_pixel, total), d_pixel, out + x * 4);
    }
}

void horizontal_pair(const std::int16_t* HWY_RESTRICT in, std::int16_t* HWY_RESTRICT out,
                     const std::uint32_t* HWY_RESTRICT start, const std::int16_t* HWY_RESTRICT fractions,
                     std::size_t width) {
    const hn::Full128<std::int16_t> d128;
    const auto source = [&](std::size_t x) {
        return hn::LoadU(d128, in + static_cast<std::size_t>(start[x]) * 4);
    };
    std::size_t x = 0;
    for (; x + pixels_per_vector <= width; x += pixels_per_vector) {
        // Each block holds the two source pixels of one output pixel: the
        // even outputs in `even`, the odd ones in `odd`.
        const V16 even = pairs_of(D16(), source, x);
        const V16 odd = pairs_of(D16(), source, x + 1);
        const DU64 d64;
        const V16 first =
            hn::BitCast(D16(), hn::InterleaveLower(d64, hn::BitCast(d64, even), hn::BitCast(d64, odd)));
        const V16 second =
            hn::BitCast(D16(), hn::InterleaveUpper(d64, hn::BitCast(d64, even), hn::BitCast(d64, odd)));
        store(blend(first, second, load(fractions + x * 4)), out + x * 4);
    }
    portable().horizontal_pair(in, out + x * 4, start + x, fractions + x * 4, width - x);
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

// Eight pixels at once (eight decide together whether the plain loop takes
// them). One approximate reciprocal per pixel turns the division by alpha
// into a 16-bit multiply: colour * 4 = (2 * colour) * (255 * 2^17 / alpha) /
// 2^16, rounded by the final shift. The reciprocal fits 16 bits for alphas
// from 511 (about 4 of 255) upwards; steps with a smaller, non-zero alpha are
// left to the plain loop (false). A zero alpha gives transparent black.
constexpr std::size_t group = 8;
constexpr std::size_t vectors_per_group = group / pixels_per_vector;

// The work alpha of an opaque pixel, which stays exact through every pass
// (the weights sum to one): whole groups of it share one reciprocal.
constexpr std::int32_t opaque_alpha = (255 * 255 + 1) >> 1;

// The reciprocals of eight alphas, 255 * 2^17 / alpha rounded, in 32-bit lanes.
HWY_INLINE V32 reciprocals_of(V32 alpha) {
    const D32 d32;
    const hn::RebindToFloat<D32> df;
    const auto scale = hn::Set(df, 255.0f * 131072.0f);
    return hn::NearestInt(hn::Mul(hn::ApproximateReciprocal(hn::ConvertTo(df, alpha)), scale));
}

// The multipliers of the `j`th vector of a group: each pixel's reciprocal in
// its three colour lanes, 1028 in its alpha lane (4 * alpha = (2 * a) * 1028
// / 2^16 at the work scale of 255 * a / 2).
HWY_INLINE hn::Vec<DU16> factors_of(const V32 (&reciprocals)[vectors_per_group / 2], std::size_t j) {
    const DU64 d64;
    const hn::Rebind<std::uint32_t, DU64> d32_half;
    const auto alpha_factor = hn::Set(d64, std::uint64_t{1028} << 48);
    alignas(16) static constexpr std::uint8_t spread_bytes[16] = {0, 1, 0, 1, 0, 1, 0x80, 0x80,
                                                                  8, 9, 8, 9, 8, 9, 0x80, 0x80};
    const V32 all = reciprocals[j / 2];
    const auto part = (j % 2 == 0) ? hn::LowerHalf(all) : hn::UpperHalf(hn::Half<D32>(), all);
    const auto reciprocal = hn::BitCast(D8(), hn::PromoteTo(d64, hn::BitCast(d32_half, part)));
    return hn::BitCast(
        DU16(), hn::Or(hn::BitCast(d64, hn::TableLookupBytesOr0(reciprocal, block_pattern(spread_bytes))),
                       alpha_factor));
}

// The multipliers of a vector of opaque pixels, made as any other group's are.
HWY_INLINE hn::Vec<DU16> opaque_factors() {
    V32 reciprocals[vectors_per_group / 2];
    for (V32& reciprocal : reciprocals)
        reciprocal = reciprocals_of(hn::Set(D32(), opaque_alpha));
    return factors_of(reciprocals, 0);
}

// One vector of work pixels to straight bytes with its multipliers.
HWY_INLINE void store_straight(V16 values, hn::Vec<DU16> factors, std::uint8_t* HWY_RESTRICT out) {
    const hn::Rebind<std::uint8_t, D16> d8_half;
    const auto value = hn::BitCast(DU16(), values);
    const auto bytes =
        hn::ShiftRight<2>(hn::Add(hn::MulHigh(hn::Add(value, value), factors), hn::Set(DU16(), 2)));
    hn::StoreU(hn::DemoteTo(d8_half, hn::BitCast(D16(), bytes)), d8_half, out);
}

// Eight pixels at once (eight decide together whether the plain loop takes
// them). One approximate reciprocal per pixel turns the division by alpha
// into a 16-bit multiply: colour * 4 = (2 * colour) * (255 * 2^17 / alpha) /
// 2^16, rounded by the final shift. The reciprocal fits 16 bits for alphas
// from 511 (about 4 of 255) upwards; steps with a smaller, non-zero alpha are
// left to the plain loop (false). A zero alpha gives transparent black. A
// group of opaque pixels takes the opaque multipliers, `opaque`.
HWY_INLINE bool straight_eight(const V16 (&values)[vectors_per_group], hn::Vec<DU16> opaque,
                               std::uint8_t* HWY_RESTRICT out) {
    const D32 d32;
    const DU64 d64;
    const V32 largest = hn::Set(d32, 65535);
    // Two vectors' alphas side by side in 32-bit lanes, pixels in order.
    V32 alphas[vectors_per_group / 2];
    auto all_opaque = hn::FirstN(d32, lanes);
    for (std::size_t j = 0; j < vectors_per_group / 2; ++j) {
        const V32 first = hn::BitCast(d32, hn::ShiftRight<48>(hn::BitCast(d64, values[2 * j])));
        const V32 second = hn::BitCast(d32, hn::ShiftRight<48>(hn::BitCast(d64, values[2 * j + 1])));
        alphas[j] = hn::ConcatEven(d32, second, first);
        all_opaque = hn::And(all_opaque, hn::Eq(alphas[j], hn::Set(d32, opaque_alpha)));
    }
    if (hn::AllTrue(d32, all_opaque)) {
        for (std::size_t j = 0; j < vectors_per_group; ++j)
            store_straight(values[j], opaque, out + j * lanes);
        return true;
    }
    V32 reciprocals[vectors_per_group / 2];
    auto too_large = hn::FirstN(d32, 0);
    for (std::size_t j = 0; j < vectors_per_group / 2; ++j) {
        const V32 alpha = alphas[j];
        const V32 reciprocal = reciprocals_of(alpha);
        too_large = hn::Or(too_large, hn::AndNot(hn::Eq(alpha, hn::Zero(d32)), hn::Gt(reciprocal, largest)));
        reciprocals[j] = hn::IfThenZeroElse(hn::Eq(alpha, hn::Zero(d32)), reciprocal);
    }
    if (!hn::AllFalse(d32, too_large))
        return false;
    for (std::size_t j = 0; j < vectors_per_group; ++j)
        store_straight(values[j], factors_of(reciprocals, j), out + j * lanes);
    return true;
}

void unpremultiply(const std::int16_t* HWY_RESTRICT in, std::uint8_t* HWY_RESTRICT out, std::size_t width) {
    const auto opaque = opaque_factors();
    std::size_t x = 0;
    for (; x + group <= width; x += group) {
        V16 values[vectors_per_group];
        for (std::size_t j = 0; j < vectors_per_group; ++j)
            values[j] = load(in + x * 4 + j * lanes);
        if (!straight_eight(values, opaque, out + x * 4))
            portable().unpremultiply(in + x * 4, out + x * 4, group);
    }
    portable().unpremultiply(in + x * 4, out + x * 4, width - x);
}

// The two-row blend and the way back to straight alpha in one go, so the
// blended row never goes through memory.
void vertical_pair_straight(const std::int16_t* HWY_RESTRICT top, const std::int16_t* HWY_RESTRICT bottom,
                            std::int16_t fraction, std::uint8_t* HWY_RESTRICT out, std::size_t width) {
    const V16 weight = hn::Set(D16(), fraction);
    const auto opaque = opaque_factors();
    alignas(32) std::int16_t blended[group * 4];
    std::size_t x = 0;
    for (; x + group <= width; x += group) {
        V16 values[vectors_per_group];
        for (std::size_t j = 0; j < vectors_per_group; ++j) {
            const std::size_t i = x * 4 + j * lanes;
            values[j] = blend(load(top + i), load(bottom + i), weight);
        }
        if (!straight_eight(values, opaque, out + x * 4)) {
            for (std::size_t j = 0; j < vectors_per_group; ++j)
                store(values[j], blended + j * lanes);
            portable().unpremultiply(blended, out + x * 4, group);
        }
    }
    portable().vertical_pair(top + x * 4, bottom + x * 4, fraction, blended, (width - x) * 4);
    portable().unpremultiply(blended, out + x * 4, width - x);
}

#endif

} // namespace zevo::overlay::rows::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace zevo::overlay::rows {

HWY_EXPORT(premultiply);
HWY_EXPORT(horizontal);
HWY_EXPORT(horizontal_pair);
HWY_EXPORT(vertical);
HWY_EXPORT(vertical_pair);
HWY_EXPORT(unpremultiply);
HWY_EXPORT(vertical_pair_straight);

namespace {

// Each call goes through the dispatch table, which chooses the set on first use.
void dispatch_premultiply(const std::uint8_t* in, std::int16_t* out, std::size_t width) {
    HWY_DYNAMIC_DISPATCH(premultiply)(in, out, width);
}
void dispatch_horizontal(const std::int16_t* in, std::int16_t* out, const std::uint32_t* start,
                         const std::int16_t* weights, std::uint32_t stride, std::size_t width) {
    HWY_DYNAMIC_DISPATCH(horizontal)(in, out, start, weights, stride, width);
}
void dispatch_horizontal_pair(const std::int16_t* in, std::int16_t* out, const std::uint32_t* start,
                              const std::int16_t* fractions, std::size_t width) {
    HWY_DYNAMIC_DISPATCH(horizontal_pair)(in, out, start, fractions, width);
}
void dispatch_vertical(const std::int16_t* const* rows, const std::int16_t* weights, std::uint32_t taps,
                       std::int16_t* out, std::size_t count) {
    HWY_DYNAMIC_DISPATCH(vertical)(rows, weights, taps, out, count);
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

constexpr Kernels dispatched{
    dispatch_premultiply,   dispatch_horizontal,    dispatch_horizontal_pair,       dispatch_vertical,
    dispatch_vertical_pair, dispatch_unpremultiply, dispatch_vertical_pair_straight};

} // namespace

const Kernels& fastest() {
    return dispatched;
}

} // namespace zevo::overlay::rows
#endif
