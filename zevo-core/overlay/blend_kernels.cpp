// The picture blend a vector of pixels at a time, for each instruction set
// the processor may have. Lanes are whole pixels: the channels are split out
// of each 32-bit pixel, mixed in float by the same operations in the same
// order as the plain loop (this file is built without fused multiply-add),
// rounded as it rounds, and packed back with the canvas alpha.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "zevo-core/overlay/blend_kernels.cpp"
#include "hwy/foreach_target.h" // IWYU pragma: keep
#include "hwy/highway.h"

#include "zevo-core/overlay/blend_kernels.hpp"

#include <cstring>

HWY_BEFORE_NAMESPACE();
namespace zevo::overlay::kernels {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using DU = hn::ScalableTag<std::uint32_t>;
using DF = hn::RebindToFloat<DU>;
using DI = hn::RebindToSigned<DU>;

// A channel of 32-bit pixels as floats: its byte moved to the bottom of
// each lane (the others cleared) and converted.
template <int kShift> HWY_INLINE hn::Vec<DF> Channel(hn::Vec<DU> pixels) {
    const DI di;
#if HWY_TARGET == HWY_SCALAR
    const DU du;
    return hn::ConvertTo(DF(), hn::BitCast(di, hn::And(hn::ShiftRight<kShift>(pixels), hn::Set(du, 0xFF))));
#else
    const hn::Repartition<std::uint8_t, DU> d8;
    constexpr std::uint8_t at = kShift / 8;
    alignas(16) static constexpr std::uint8_t kPick[16] = {
        at, 0x80, 0x80, 0x80, at + 4, 0x80, 0x80, 0x80, at + 8, 0x80, 0x80, 0x80, at + 12, 0x80, 0x80, 0x80};
    return hn::ConvertTo(
        DF(), hn::BitCast(di, hn::TableLookupBytesOr0(hn::BitCast(d8, pixels), hn::LoadDup128(d8, kPick))));
#endif
}

// dst * keep + src * a rounded half up, in its channel's byte, as
// detail::mix gives it: for bytes and weights within 0..1 the mix lies
// within 0..255 (give or take a rounding), so the plain loop's clamps never
// act. Adding 2^23 rounds it to the nearest whole number (a tie to the even
// one) in the float's low bits; a tie, whose rest is then exactly one half,
// is taken up. The float's exponent stays in the top byte, which the shift
// to the channel drops (channel 0 clears it).
template <int kShift>
HWY_INLINE hn::Vec<DU> MixChannel(hn::Vec<DU> dst, hn::Vec<DU> src, hn::Vec<DF> keep, hn::Vec<DF> a) {
    const DU du;
    const DF df;
    const auto v = hn::Add(hn::Mul(Channel<kShift>(dst), keep), hn::Mul(Channel<kShift>(src), a));
    const auto magic = hn::Set(df, 8388608.0f);
    const auto whole = hn::Add(v, magic);
    const auto rest = hn::Sub(v, hn::Sub(whole, magic));
    const auto tie = hn::BitCast(du, hn::VecFromMask(df, hn::Ge(rest, hn::Set(df, 0.5f))));
    const auto bits = hn::Sub(hn::BitCast(du, whole), tie); // a tie's all-ones mask adds one
    if constexpr (kShift == 0)
        return hn::And(bits, hn::Set(du, 0xFF));
    else
        return hn::ShiftLeft<kShift>(bits);
}

// The three colour channels of dst and src mixed; dst's alpha kept.
HWY_INLINE hn::Vec<DU> MixColours(hn::Vec<DU> dst, hn::Vec<DU> src, hn::Vec<DF> keep, hn::Vec<DF> a) {
    const DU du;
    const auto mixed = hn::Or(hn::And(dst, hn::Set(du, 0xFF000000u)), MixChannel<0>(dst, src, keep, a));
    return hn::Or(hn::Or(mixed, MixChannel<8>(dst, src, keep, a)), MixChannel<16>(dst, src, keep, a));
}

void BlendRow(std::uint8_t* HWY_RESTRICT dst, const std::uint8_t* HWY_RESTRICT src, std::size_t n,
              float opacity) {
    const DU du;
    const DF df;
    const DI di;
    const std::size_t lanes = hn::Lanes(du);
    const auto alpha_bits = hn::Set(du, 0xFF000000u);
    const auto full_alpha = hn::Set(du, 0xFFu);
    const auto o = hn::Set(df, opacity);
    const auto k255 = hn::Set(df, 255.0f);
    const auto one = hn::Set(df, 1.0f);
    // At opacity 1 an opaque pixel has weight exactly 1, which gives the
    // picture's colour; weight 0 gives the canvas back at any opacity.
    const bool full = opacity == 1.0f;
    std::size_t i = 0;
    for (; i + lanes <= n; i += lanes) {
        const auto s = hn::LoadU(du, reinterpret_cast<const std::uint32_t*>(src + i * 4));
        const auto sa = hn::ShiftRight<24>(s);
        if (hn::AllTrue(du, hn::Eq(sa, hn::Zero(du))))
            continue;
        std::uint32_t* out = reinterpret_cast<std::uint32_t*>(dst + i * 4);
        const auto d = hn::LoadU(du, out);
        if (full && hn::AllTrue(du, hn::Eq(sa, full_alpha))) {
            hn::StoreU(hn::Or(hn::And(d, alpha_bits), hn::AndNot(alpha_bits, s)), du, out);
            continue;
        }
        const auto a = hn::Mul(hn::Div(hn::ConvertTo(df, hn::BitCast(di, sa)), k255), o);
        const auto keep = hn::Sub(one, a);
        hn::StoreU(MixColours(d, s, keep, a), du, out);
    }
    blend_row_plain(dst + i * 4, src + i * 4, n - i, opacity);
}

void MixRow(std::uint8_t* HWY_RESTRICT dst, const std::uint8_t* HWY_RESTRICT src, std::size_t n,
            float weight) {
    const DU du;
    const DF df;
    const std::size_t lanes = hn::Lanes(du);
    const auto a = hn::Set(df, weight);
    const auto keep = hn::Set(df, 1.0f - weight);
    std::size_t i = 0;
    for (; i + lanes <= n; i += lanes) {
        const auto s = hn::LoadU(du, reinterpret_cast<const std::uint32_t*>(src + i * 4));
        std::uint32_t* out = reinterpret_cast<std::uint32_t*>(dst + i * 4);
        const auto d = hn::LoadU(du, out);
        hn::StoreU(MixColours(d, s, keep, a), du, out);
    }
    // The last few pixels as one vector too, through copies padded to its
    // width: each lane is mixed by itself, so the padding changes nothing.
    if (i < n) {
        const std::size_t rest = n - i;
        HWY_ALIGN std::uint32_t d[hn::MaxLanes(du)] = {};
        HWY_ALIGN std::uint32_t s[hn::MaxLanes(du)] = {};
        std::memcpy(d, dst + i * 4, rest * 4);
        std::memcpy(s, src + i * 4, rest * 4);
        hn::Store(MixColours(hn::Load(du, d), hn::Load(du, s), keep, a), du, d);
        std::memcpy(dst + i * 4, d, rest * 4);
    }
}

void MixRowWeights(std::uint8_t* HWY_RESTRICT dst, const std::uint8_t* HWY_RESTRICT src, std::size_t n,
                   const float* HWY_RESTRICT weights) {
    const DU du;
    const DF df;
    const std::size_t lanes = hn::Lanes(du);
    const auto zero = hn::Zero(df);
    const auto one = hn::Set(df, 1.0f);
    std::size_t i = 0;
    for (; i + lanes <= n; i += lanes) {
        const auto a = hn::LoadU(df, weights + i);
        // Weight 0 gives the canvas back: a vector of them is left alone.
        if (hn::AllTrue(df, hn::Eq(a, zero)))
            continue;
        const auto keep = hn::Sub(one, a);
        const auto s = hn::LoadU(du, reinterpret_cast<const std::uint32_t*>(src + i * 4));
        std::uint32_t* out = reinterpret_cast<std::uint32_t*>(dst + i * 4);
        const auto d = hn::LoadU(du, out);
        hn::StoreU(MixColours(d, s, keep, a), du, out);
    }
    // The last few pixels as one vector too (see MixRow); padded weights of
    // 0 mix nothing.
    if (i < n) {
        const std::size_t rest = n - i;
        HWY_ALIGN std::uint32_t d[hn::MaxLanes(du)] = {};
        HWY_ALIGN std::uint32_t s[hn::MaxLanes(du)] = {};
        HWY_ALIGN float w[hn::MaxLanes(df)] = {};
        std::memcpy(d, dst + i * 4, rest * 4);
        std::memcpy(s, src + i * 4, rest * 4);
        std::memcpy(w, weights + i, rest * sizeof(float));
        const auto a = hn::Load(df, w);
        hn::Store(MixColours(hn::Load(du, d), hn::Load(du, s), hn::Sub(one, a), a), du, d);
        std::memcpy(dst + i * 4, d, rest * 4);
    }
}

void FillRow(std::uint8_t* HWY_RESTRICT dst, std::size_t n, const std::uint8_t* HWY_RESTRICT colour,
             float weight) {
    const DU du;
    const DF df;
    const std::size_t lanes = hn::Lanes(du);
    std::uint32_t packed = 0;
    for (int c = 0; c < 4; ++c)
        packed |= static_cast<std::uint32_t>(colour[c]) << (8 * c);
    const auto s = hn::Set(du, packed);
    std::size_t i = 0;
    if (weight == 1.0f) {
        // dst * 0 + colour * 1 is the colour itself.
        for (; i + lanes <= n; i += lanes)
            hn::StoreU(s, du, reinterpret_cast<std::uint32_t*>(dst + i * 4));
    } else {
        const auto a = hn::Set(df, weight);
        const auto keep = hn::Set(df, 1.0f - weight);
        for (; i + lanes <= n; i += lanes) {
            std::uint32_t* out = reinterpret_cast<std::uint32_t*>(dst + i * 4);
            const auto d = hn::LoadU(du, out);
            auto mixed = MixChannel<0>(d, s, keep, a);
            mixed = hn::Or(mixed, MixChannel<8>(d, s, keep, a));
            mixed = hn::Or(mixed, MixChannel<16>(d, s, keep, a));
            mixed = hn::Or(mixed, MixChannel<24>(d, s, keep, a));
            hn::StoreU(mixed, du, out);
        }
    }
    fill_row_plain(dst + i * 4, n - i, colour, weight);
}

} // namespace HWY_NAMESPACE
} // namespace zevo::overlay::kernels
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace zevo::overlay::kernels {

HWY_EXPORT(BlendRow);
HWY_EXPORT(MixRow);
HWY_EXPORT(MixRowWeights);
HWY_EXPORT(FillRow);

void mix_row_weights(std::uint8_t* dst, const std::uint8_t* src, std::size_t n, const float* weights) {
    HWY_DYNAMIC_DISPATCH(MixRowWeights)(dst, src, n, weights);
}

void fill_row(std::uint8_t* dst, std::size_t n, const std::uint8_t colour[4], float a) {
    HWY_DYNAMIC_DISPATCH(FillRow)(dst, n, colour, a);
}

void mix_row(std::uint8_t* dst, const std::uint8_t* src, std::size_t n, float a) {
    HWY_DYNAMIC_DISPATCH(MixRow)(dst, src, n, a);
}

void blend_row(std::uint8_t* dst, const std::uint8_t* src, std::size_t n, float opacity) {
    HWY_DYNAMIC_DISPATCH(BlendRow)(dst, src, n, opacity);
}

} // namespace zevo::overlay::kernels
#endif
