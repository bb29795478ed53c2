// The transition mixes a vector at a time, for each instruction set the
// processor may have. Every value goes through the same float operations in
// the same order as in the plain loops (this file is built without fused
// multiply-add), so the bytes are the same.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "zevo-core/transition/mix_kernels.cpp"
#include "hwy/cache_control.h"
#include "hwy/foreach_target.h" // IWYU pragma: keep
#include "hwy/highway.h"

#include "zevo-core/transition/mix_kernels.hpp"

#include <algorithm>

HWY_BEFORE_NAMESPACE();
namespace zevo::transition::kernels {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using DF = hn::ScalableTag<float>;
using DI = hn::RebindToSigned<DF>;
using DU = hn::RebindToUnsigned<DF>;
using D8 = hn::Rebind<std::uint8_t, DF>;

// a + (b - a) * w + 0.5 for bytes a and b and w within 0..1: both terms stay
// within the bytes' range, so the mix lies within 0.5..255.5 and the plain
// loop's clamps never act; the truncation alone gives its byte.
HWY_INLINE hn::Vec<DF> Mix(hn::Vec<DF> a, hn::Vec<DF> b, hn::Vec<DF> w) {
    const DF df;
    return hn::Add(hn::Add(a, hn::Mul(hn::Sub(b, a), w)), hn::Set(df, 0.5f));
}

// The whole part of v, for v within 0..255.5 as every mix is. The portable
// conversion also mends values beyond the 32-bit range, which cost four more
// steps a vector here and never occur; on x86 the processor's own truncation
// gives the same whole part directly.
HWY_INLINE hn::Vec<DI> WholePart(hn::Vec<DF> v) {
#if HWY_ARCH_X86 && HWY_TARGET <= HWY_AVX3
    return hn::Vec<DI>{_mm512_cvttps_epi32(v.raw)};
#elif HWY_ARCH_X86 && HWY_TARGET == HWY_AVX2
    return hn::Vec<DI>{_mm256_cvttps_epi32(v.raw)};
#elif HWY_ARCH_X86 && (HWY_TARGET == HWY_SSE4 || HWY_TARGET == HWY_SSSE3)
    return hn::Vec<DI>{_mm_cvttps_epi32(v.raw)};
#else
    return hn::ConvertTo(DI(), v);
#endif
}

HWY_INLINE hn::Vec<DF> LoadBytes(const std::uint8_t* from) {
    return hn::ConvertTo(DF(), hn::PromoteTo(DI(), hn::LoadU(D8(), from)));
}

HWY_INLINE void StoreBytes(hn::Vec<DF> v, std::uint8_t* to) {
    hn::StoreU(hn::DemoteTo(D8(), WholePart(v)), D8(), to);
}

// Writes the mixes of n bytes, mix(i) giving a vector of them from byte i:
// four vectors a step where the set has blocks, packed together (16-bit
// packs within blocks, then the low bytes, which hold the whole value),
// and one 32-bit lane move puts the blocks back in order.
template <class MixAt>
HWY_INLINE std::size_t MixRun(std::size_t n, std::uint8_t* HWY_RESTRICT out, MixAt mix) {
    const DF df;
    const std::size_t lanes = hn::Lanes(df);
    std::size_t i = 0;
#if HWY_TARGET != HWY_SCALAR
    const hn::Repartition<std::int16_t, DF> d16;
    const hn::Repartition<std::uint8_t, DF> d8;
    const hn::RebindToUnsigned<DI> du;
    // Dword j of the result comes from vector j / blocks' block j % blocks.
    constexpr std::size_t blocks = hn::MaxLanes(df) / 4;
    HWY_ALIGN std::uint32_t order[hn::MaxLanes(df)];
    for (std::size_t j = 0; j < hn::MaxLanes(df); ++j) {
        const std::size_t vector = j / blocks;
        order[j] = static_cast<std::uint32_t>(vector / 2 * 2 * blocks + j % blocks * 2 + vector % 2);
    }
    const auto in_order = hn::SetTableIndices(du, order);
    for (; i + 4 * lanes <= n; i += 4 * lanes) {
        const auto front = hn::ReorderDemote2To(d16, WholePart(mix(i)), WholePart(mix(i + lanes)));
        const auto back =
            hn::ReorderDemote2To(d16, WholePart(mix(i + 2 * lanes)), WholePart(mix(i + 3 * lanes)));
        const auto bytes = hn::ConcatEven(d8, hn::BitCast(d8, back), hn::BitCast(d8, front));
        hn::StoreU(hn::BitCast(d8, hn::TableLookupLanes(hn::BitCast(du, bytes), in_order)), d8, out + i);
    }
#endif
    for (; i + lanes <= n; i += lanes)
        StoreBytes(mix(i), out + i);
    return i;
}

void MixBytes(const std::uint8_t* HWY_RESTRICT a, const std::uint8_t* HWY_RESTRICT b,
              std::uint8_t* HWY_RESTRICT out, std::size_t n, float w) {
    const auto weight = hn::Set(DF(), w);
    const std::size_t i =
        MixRun(n, out, [&](std::size_t at) { return Mix(LoadBytes(a + at), LoadBytes(b + at), weight); });
    mix_bytes_plain(a + i, b + i, out + i, n - i, w);
}

void MixBytesEach(const std::uint8_t* HWY_RESTRICT a, const std::uint8_t* HWY_RESTRICT b,
                  const float* HWY_RESTRICT w, std::uint8_t* HWY_RESTRICT out, std::size_t n) {
    const DF df;
    const std::size_t i = MixRun(n, out, [&](std::size_t at) {
        return Mix(LoadBytes(a + at), LoadBytes(b + at), hn::LoadU(df, w + at));
    });
    mix_bytes_each_plain(a + i, b + i, w + i, out + i, n - i);
}

void MixColour(const std::uint8_t* HWY_RESTRICT picture, const float* colour, bool towards_colour,
               std::uint8_t* HWY_RESTRICT out, std::size_t n, float w) {
    const DF df;
    const std::size_t lanes = hn::Lanes(df);
    std::size_t i = 0;
    // Whole pixels a step, so the colour's channels line up with the lanes.
    if (lanes % 4 == 0) {
        HWY_ALIGN float pattern[hn::MaxLanes(df)];
        for (std::size_t k = 0; k < lanes; ++k)
            pattern[k] = colour[k % 4];
        const auto flat = hn::Load(df, pattern);
        const auto weight = hn::Set(df, w);
        i = MixRun(n, out, [&](std::size_t at) {
            const auto p = LoadBytes(picture + at);
            return towards_colour ? Mix(p, flat, weight) : Mix(flat, p, weight);
        });
    }
    mix_colour_plain(picture + i, colour, towards_colour, out + i, n - i, w);
}

// A channel of 32-bit pixels as floats: its byte moved to the bottom of
// each lane (the others cleared) and converted.
template <int kChannel> HWY_INLINE hn::Vec<DF> Channel(hn::Vec<DU> pixels) {
#if HWY_TARGET == HWY_SCALAR
    const DU du;
    return hn::ConvertTo(DF(),
                         hn::BitCast(DI(), hn::And(hn::ShiftRight<kChannel * 8>(pixels), hn::Set(du, 0xFF))));
#else
    const hn::Repartition<std::uint8_t, DU> d8;
    alignas(16) static constexpr std::uint8_t kPick[16] = {
        kChannel,     0x80, 0x80, 0x80, kChannel + 4,  0x80, 0x80, 0x80,
        kChannel + 8, 0x80, 0x80, 0x80, kChannel + 12, 0x80, 0x80, 0x80};
    const auto picked = hn::TableLookupBytesOr0(hn::BitCast(d8, pixels), hn::LoadDup128(d8, kPick));
    return hn::ConvertTo(DF(), hn::BitCast(DI(), picked));
#endif
}

HWY_INLINE hn::Vec<DF> Lerp(hn::Vec<DF> a, hn::Vec<DF> b, hn::Vec<DF> t) {
    return hn::Add(a, hn::Mul(hn::Sub(b, a), t));
}

// The two neighbours across of a vector of samples.
struct Pair {
    hn::Vec<DU> a, b;
};

// The pixels at `index` (below 2 * lanes) of a window of two vectors of
// pixels: each vector's lanes moved, the second's where the index reaches it.
HWY_INLINE hn::Vec<DU> FromTwo(hn::Vec<DU> low, hn::Vec<DU> high, hn::Vec<DU> index) {
#if HWY_ARCH_X86 && HWY_TARGET <= HWY_AVX3
    // One lane move over both vectors: the index's fifth bit picks the second.
    return hn::Vec<DU>{_mm512_permutex2var_epi32(low.raw, index.raw, high.raw)};
#else
    const DU du;
    const auto lanes = static_cast<std::uint32_t>(hn::Lanes(du));
    const auto within = hn::IndicesFromVec(du, hn::And(index, hn::Set(du, lanes - 1)));
    return hn::IfThenElse(hn::RebindMask(du, hn::Gt(hn::BitCast(DI(), index), hn::Set(DI(), lanes - 1))),
                          hn::TableLookupLanes(high, within), hn::TableLookupLanes(low, within));
#endif
}

HWY_INLINE Pair Neighbours(const std::uint32_t* HWY_RESTRICT px, const ZoomSide& side, std::size_t x) {
    const DU du;
    const DI di;
    const auto c0 = hn::LoadU(di, side.first + x);
    const auto c1 = hn::LoadU(di, side.second + x);
    // The columns of a vector of samples mostly lie within one vector of
    // source pixels while the picture is shown at its size or larger, and
    // within two while it is shown down to half its size: one or two loads
    // and lane moves within them instead of gathers. The window stops at the
    // row's end; the columns only grow along the vector.
    const auto lanes = static_cast<std::int32_t>(hn::Lanes(du));
    const std::int32_t first = side.first[x];
    const std::int32_t last = side.second[x + static_cast<std::size_t>(lanes) - 1];
    for (const std::int32_t span : {lanes, 2 * lanes}) {
        if (span > side.width || last - first >= span)
            continue;
        const std::int32_t base = std::min(first, side.width - span);
        const auto i0 = hn::Sub(c0, hn::Set(di, base));
        const auto i1 = hn::Sub(c1, hn::Set(di, base));
        // Every place within 0..span - 1: none negative, none past the end.
        const auto outside =
            hn::Or(hn::Lt(hn::Or(i0, i1), hn::Zero(di)), hn::Gt(hn::Max(i0, i1), hn::Set(di, span - 1)));
        if (!hn::AllFalse(di, outside))
            continue;
        const auto low = hn::LoadU(du, px + base);
        if (span == lanes)
            return Pair{hn::TableLookupLanes(low, hn::IndicesFromVec(du, hn::BitCast(du, i0))),
                        hn::TableLookupLanes(low, hn::IndicesFromVec(du, hn::BitCast(du, i1)))};
        const auto high = hn::LoadU(du, px + base + lanes);
        return Pair{FromTwo(low, high, hn::BitCast(du, i0)), FromTwo(low, high, hn::BitCast(du, i1))};
    }
    return Pair{hn::GatherIndex(du, px, c0), hn::GatherIndex(du, px, c1)};
}

// The red, green and blue of one picture's source row at the columns from
// x: sampled across now, and kept in its planes for the next output rows,
// when the row is still to be sampled; else read from its planes.
struct Rgb3 {
    hn::Vec<DF> c[3];
};
HWY_INLINE Rgb3 SourceRow(const std::uint8_t* sample, const ZoomSide& columns, const Planes& planes,
                          std::size_t x) {
    const DF df;
    Rgb3 v;
    if (sample == nullptr) {
        for (int c = 0; c < 3; ++c)
            v.c[c] = hn::LoadU(df, planes.c[c] + x);
        return v;
    }
    const auto* px = reinterpret_cast<const std::uint32_t*>(sample);
    // The same columns two rows further down, which are sampled soon
    // after: fetched now, they are in the cache when their turn comes,
    // where the sampling waited on memory for a third of its time.
    hwy::Prefetch(px + columns.first[x] + 2 * columns.width);
    hwy::Prefetch(px + columns.second[x + hn::Lanes(df) - 1] + 2 * columns.width);
    const Pair p = Neighbours(px, columns, x);
    const auto fx = hn::LoadU(df, columns.fraction + x);
    v.c[0] = Lerp(Channel<0>(p.a), Channel<0>(p.b), fx);
    v.c[1] = Lerp(Channel<1>(p.a), Channel<1>(p.b), fx);
    v.c[2] = Lerp(Channel<2>(p.a), Channel<2>(p.b), fx);
    for (int c = 0; c < 3; ++c)
        hn::StoreU(v.c[c], df, planes.c[c] + x);
    return v;
}

void ZoomSampledRow(const ZoomSource& from, const ZoomSource& to, float s, std::uint8_t* HWY_RESTRICT out,
                    std::size_t n) {
    const DU du;
    const DF df;
    const std::size_t lanes = hn::Lanes(du);
    const auto weight = hn::Set(df, s);
    const auto opaque = hn::Set(du, 0xFF000000u);
    // Copies, so that the pointers stay in registers while `out` is written.
    const ZoomSource old_rows = from;
    const ZoomSource new_rows = to;
    const auto old_fraction = hn::Set(df, from.row_fraction);
    const auto new_fraction = hn::Set(df, to.row_fraction);
    std::size_t x = 0;
    for (; x + lanes <= n; x += lanes) {
        // The upper rows first: a lower row that is the same source row
        // reads what the upper one has just stored (the planes may alias).
        const Rgb3 old_upper = SourceRow(old_rows.sample[0], old_rows.columns, old_rows.planes[0], x);
        const Rgb3 old_lower = SourceRow(old_rows.sample[1], old_rows.columns, old_rows.planes[1], x);
        const Rgb3 new_upper = SourceRow(new_rows.sample[0], new_rows.columns, new_rows.planes[0], x);
        const Rgb3 new_lower = SourceRow(new_rows.sample[1], new_rows.columns, new_rows.planes[1], x);
        auto pixels = opaque;
        for (int c = 0; c < 3; ++c) {
            const auto old_picture = Lerp(old_upper.c[c], old_lower.c[c], old_fraction);
            const auto new_picture = Lerp(new_upper.c[c], new_lower.c[c], new_fraction);
            // Both samples lie within 0..255, as bytes do (each is a mix of bytes).
            const auto mixed = hn::BitCast(du, WholePart(Mix(old_picture, new_picture, weight)));
            pixels = hn::Or(pixels, c == 0   ? mixed
                                    : c == 1 ? hn::ShiftLeft<8>(mixed)
                                             : hn::ShiftLeft<16>(mixed));
        }
        hn::StoreU(pixels, du, reinterpret_cast<std::uint32_t*>(out + x * 4));
    }
    zoom_sampled_row_plain(from, to, s, out, n, x);
}

} // namespace HWY_NAMESPACE
} // namespace zevo::transition::kernels
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace zevo::transition::kernels {

HWY_EXPORT(MixBytes);
HWY_EXPORT(MixBytesEach);
HWY_EXPORT(MixColour);
HWY_EXPORT(ZoomSampledRow);

void mix_bytes(const std::uint8_t* a, const std::uint8_t* b, std::uint8_t* out, std::size_t n, float w) {
    HWY_DYNAMIC_DISPATCH(MixBytes)(a, b, out, n, w);
}

void mix_bytes_each(const std::uint8_t* a, const std::uint8_t* b, const float* w, std::uint8_t* out,
                    std::size_t n) {
    HWY_DYNAMIC_DISPATCH(MixBytesEach)(a, b, w, out, n);
}

void mix_colour(const std::uint8_t* picture, const float* colour, bool towards_colour, std::uint8_t* out,
                std::size_t n, float w) {
    HWY_DYNAMIC_DISPATCH(MixColour)(picture, colour, towards_colour, out, n, w);
}

void zoom_sampled_row(const ZoomSource& from, const ZoomSource& to, float s, std::uint8_t* out,
                      std::size_t n) {
    HWY_DYNAMIC_DISPATCH(ZoomSampledRow)(from, to, s, out, n);
}

} // namespace zevo::transition::kernels
#endif
