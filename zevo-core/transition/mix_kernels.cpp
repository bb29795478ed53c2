// The transition mixes a vector at a time, for each instruction set the
// processor may have. Every value goes through the same float operations in
// the same order as in the plain loops (this file is built without fused
// multiply-add), so the bytes are the same.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "zevo-core/transition/mix_kernels.cpp"
#include "hwy/foreach_target.h" // IWYU pragma: keep
#include "hwy/highway.h"

#include "zevo-core/transition/mix_kernels.hpp"

HWY_BEFORE_NAMESPACE();
namespace zevo::transition::kernels {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using DF = hn::ScalableTag<float>;
using DI = hn::RebindToSigned<DF>;
using DU = hn::RebindToUnsigned<DF>;
using D8 = hn::Rebind<std::uint8_t, DF>;

HWY_INLINE hn::Vec<DF> Mix(hn::Vec<DF> a, hn::Vec<DF> b, hn::Vec<DF> w) {
    const DF df;
    const auto v = hn::Add(hn::Add(a, hn::Mul(hn::Sub(b, a), w)), hn::Set(df, 0.5f));
    return hn::Min(hn::Max(v, hn::Zero(df)), hn::Set(df, 255.0f));
}

HWY_INLINE hn::Vec<DF> LoadBytes(const std::uint8_t* from) {
    return hn::ConvertTo(DF(), hn::PromoteTo(DI(), hn::LoadU(D8(), from)));
}

HWY_INLINE void StoreBytes(hn::Vec<DF> v, std::uint8_t* to) {
    hn::StoreU(hn::DemoteTo(D8(), hn::ConvertTo(DI(), v)), D8(), to);
}

void MixBytes(const std::uint8_t* HWY_RESTRICT a, const std::uint8_t* HWY_RESTRICT b,
              std::uint8_t* HWY_RESTRICT out, std::size_t n, float w) {
    const DF df;
    const std::size_t lanes = hn::Lanes(df);
    const auto weight = hn::Set(df, w);
    std::size_t i = 0;
    for (; i + lanes <= n; i += lanes)
        StoreBytes(Mix(LoadBytes(a + i), LoadBytes(b + i), weight), out + i);
    mix_bytes_plain(a + i, b + i, out + i, n - i, w);
}

void MixBytesEach(const std::uint8_t* HWY_RESTRICT a, const std::uint8_t* HWY_RESTRICT b,
                  const float* HWY_RESTRICT w, std::uint8_t* HWY_RESTRICT out, std::size_t n) {
    const DF df;
    const std::size_t lanes = hn::Lanes(df);
    std::size_t i = 0;
    for (; i + lanes <= n; i += lanes)
        StoreBytes(Mix(LoadBytes(a + i), LoadBytes(b + i), hn::LoadU(df, w + i)), out + i);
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
        for (; i + lanes <= n; i += lanes) {
            const auto p = LoadBytes(picture + i);
            StoreBytes(towards_colour ? Mix(p, flat, weight) : Mix(flat, p, weight), out + i);
        }
    }
    mix_colour_plain(picture + i, colour, towards_colour, out + i, n - i, w);
}

// A channel of 32-bit pixels as floats.
template <int kShift> HWY_INLINE hn::Vec<DF> Channel(hn::Vec<DU> pixels) {
    const DU du;
    return hn::ConvertTo(DF(), hn::BitCast(DI(), hn::And(hn::ShiftRight<kShift>(pixels), hn::Set(du, 0xFF))));
}

HWY_INLINE hn::Vec<DF> Lerp(hn::Vec<DF> a, hn::Vec<DF> b, hn::Vec<DF> t) {
    return hn::Add(a, hn::Mul(hn::Sub(b, a), t));
}

// The two neighbours across of a vector of samples.
struct Pair {
    hn::Vec<DU> a, b;
};

HWY_INLINE Pair Neighbours(const std::uint8_t* row, const ZoomSide& side, std::size_t x) {
    const DU du;
    const DI di;
    const auto c0 = hn::LoadU(di, side.first + x);
    const auto c1 = hn::LoadU(di, side.second + x);
    const auto* px = reinterpret_cast<const std::uint32_t*>(row);
    // While the picture is shown at its size or larger, the columns of a
    // vector of samples lie within one vector of source pixels: one load and
    // lane moves within it instead of gathers.
    const std::int32_t base = side.first[x];
    const auto lanes = static_cast<std::int32_t>(hn::Lanes(du));
    if (base >= 0 && base + lanes <= side.width) {
        const auto i0 = hn::BitCast(du, hn::Sub(c0, hn::Set(di, base)));
        const auto i1 = hn::BitCast(du, hn::Sub(c1, hn::Set(di, base)));
        const auto limit = hn::Set(du, static_cast<std::uint32_t>(lanes));
        if (hn::AllTrue(du, hn::And(hn::Lt(i0, limit), hn::Lt(i1, limit)))) {
            const auto window = hn::LoadU(du, px + base);
            return Pair{hn::TableLookupLanes(window, hn::IndicesFromVec(du, i0)),
                        hn::TableLookupLanes(window, hn::IndicesFromVec(du, i1))};
        }
    }
    return Pair{hn::GatherIndex(du, px, c0), hn::GatherIndex(du, px, c1)};
}

void ZoomAcross(const std::uint8_t* HWY_RESTRICT row, const ZoomSide& side, const Planes& out,
                std::size_t n) {
    const DF df;
    const std::size_t lanes = hn::Lanes(df);
    std::size_t x = 0;
    for (; x + lanes <= n; x += lanes) {
        const Pair p = Neighbours(row, side, x);
        const auto fx = hn::LoadU(df, side.fraction + x);
        hn::StoreU(Lerp(Channel<0>(p.a), Channel<0>(p.b), fx), df, out.c[0] + x);
        hn::StoreU(Lerp(Channel<8>(p.a), Channel<8>(p.b), fx), df, out.c[1] + x);
        hn::StoreU(Lerp(Channel<16>(p.a), Channel<16>(p.b), fx), df, out.c[2] + x);
    }
    ZoomSide rest = side;
    rest.first += x;
    rest.second += x;
    rest.fraction += x;
    zoom_across_plain(row, rest, Planes{{out.c[0] + x, out.c[1] + x, out.c[2] + x}}, n - x);
}

template <int kChannel>
HWY_INLINE hn::Vec<DU> DownChannel(const ZoomRows& from, const ZoomRows& to, hn::Vec<DF> s, std::size_t x) {
    const DF df;
    const auto old_picture = Lerp(hn::LoadU(df, from.upper.c[kChannel] + x),
                                  hn::LoadU(df, from.lower.c[kChannel] + x), hn::Set(df, from.row_fraction));
    const auto new_picture = Lerp(hn::LoadU(df, to.upper.c[kChannel] + x),
                                  hn::LoadU(df, to.lower.c[kChannel] + x), hn::Set(df, to.row_fraction));
    const auto mixed = Mix(old_picture, new_picture, s);
    return hn::ShiftLeft<kChannel * 8>(hn::BitCast(DU(), hn::ConvertTo(DI(), mixed)));
}

void ZoomDown(const ZoomRows& from, const ZoomRows& to, float s, std::uint8_t* HWY_RESTRICT out,
              std::size_t n) {
    const DU du;
    const DF df;
    const std::size_t lanes = hn::Lanes(du);
    const auto weight = hn::Set(df, s);
    const auto opaque = hn::Set(du, 0xFF000000u);
    std::size_t x = 0;
    for (; x + lanes <= n; x += lanes) {
        auto pixels = hn::Or(opaque, DownChannel<0>(from, to, weight, x));
        pixels = hn::Or(pixels, DownChannel<1>(from, to, weight, x));
        pixels = hn::Or(pixels, DownChannel<2>(from, to, weight, x));
        hn::StoreU(pixels, du, reinterpret_cast<std::uint32_t*>(out + x * 4));
    }
    auto moved = [x](const ZoomRows& r) {
        ZoomRows m = r;
        for (int c = 0; c < 3; ++c) {
            m.upper.c[c] += x;
            m.lower.c[c] += x;
        }
        return m;
    };
    zoom_down_plain(moved(from), moved(to), s, out + x * 4, n - x);
}

} // namespace HWY_NAMESPACE
} // namespace zevo::transition::kernels
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace zevo::transition::kernels {

HWY_EXPORT(MixBytes);
HWY_EXPORT(MixBytesEach);
HWY_EXPORT(MixColour);
HWY_EXPORT(ZoomAcross);
HWY_EXPORT(ZoomDown);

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

void zoom_across(const std::uint8_t* row, const ZoomSide& side, const Planes& out, std::size_t n) {
    HWY_DYNAMIC_DISPATCH(ZoomAcross)(row, side, out, n);
}

void zoom_down(const ZoomRows& from, const ZoomRows& to, float s, std::uint8_t* out, std::size_t n) {
    HWY_DYNAMIC_DISPATCH(ZoomDown)(from, to, s, out, n);
}

} // namespace zevo::transition::kernels
#endif
