// The vectorised row loops of the RGBA to I420 conversion. Highway builds
// this file once per instruction set and picks one at run time.
//
// Each step loads 2 * lanes pixels per row split into their channels; as
// 16-bit lanes, the low byte of every lane is an even pixel and the high byte
// the odd one beside it. Luma sums fit an unsigned 16-bit lane (at most
// 56,228) and chroma sums a signed one, exactly as in the plain loops, and an
// even pixel plus its odd neighbour is the horizontal half of a chroma block.
// The pixels left over at the end of a row go through the plain loops.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "zevo-core/watermark/i420_kernels.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep

#include <hwy/highway.h>

#include "zevo-core/watermark/i420_rows.hpp"

HWY_BEFORE_NAMESPACE();
namespace zevo::watermark::rows::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

#if HWY_TARGET == HWY_SCALAR
// One lane cannot be split into pixel pairs: the plain loops stand in.
void luma_row(const std::uint8_t* rgba, std::uint8_t* y, std::size_t width) {
    portable().luma_row(rgba, y, width);
}
void row_pair(const std::uint8_t* top, const std::uint8_t* bottom, std::uint8_t* y_top,
              std::uint8_t* y_bottom, std::uint8_t* u, std::uint8_t* v, std::size_t blocks) {
    portable().row_pair(top, bottom, y_top, y_bottom, u, v, blocks);
}
#else
using D8 = hn::ScalableTag<std::uint8_t>;
using D16 = hn::Repartition<std::uint16_t, D8>;
using DI16 = hn::Repartition<std::int16_t, D8>;
using V16 = hn::Vec<D16>;
using VI16 = hn::Vec<DI16>;

struct Channels {
    V16 r_even, r_odd, g_even, g_odd, b_even, b_odd;
};

HWY_INLINE Channels load_pixels(const std::uint8_t* HWY_RESTRICT rgba) {
    const D8 d8;
    const D16 d16;
    hn::Vec<D8> r, g, b, a;
    hn::LoadInterleaved4(d8, rgba, r, g, b, a);
    const V16 low = hn::Set(d16, 0xFF);
    const V16 r16 = hn::BitCast(d16, r), g16 = hn::BitCast(d16, g), b16 = hn::BitCast(d16, b);
    return {hn::And(r16, low),      hn::ShiftRight<8>(r16), hn::And(g16, low),
            hn::ShiftRight<8>(g16), hn::And(b16, low),      hn::ShiftRight<8>(b16)};
}

HWY_INLINE V16 luma(V16 r, V16 g, V16 b) {
    const D16 d16;
    const V16 sum = hn::Add(hn::Add(hn::Mul(r, hn::Set(d16, 66)), hn::Mul(g, hn::Set(d16, 129))),
                            hn::Add(hn::Mul(b, hn::Set(d16, 25)), hn::Set(d16, 128)));
    return hn::Add(hn::ShiftRight<8>(sum), hn::Set(d16, 16));
}

// Even and odd luma back into their byte order.
HWY_INLINE void store_luma(const Channels& c, std::uint8_t* HWY_RESTRICT y) {
    const D8 d8;
    const V16 even = luma(c.r_even, c.g_even, c.b_even);
    const V16 odd = luma(c.r_odd, c.g_odd, c.b_odd);
    hn::StoreU(hn::BitCast(d8, hn::Or(even, hn::ShiftLeft<8>(odd))), d8, y);
}

HWY_INLINE void store_chroma(VI16 sum, std::uint8_t* HWY_RESTRICT out) {
    const DI16 di16;
    const hn::Rebind<std::uint8_t, DI16> d8;
    hn::StoreU(hn::DemoteTo(d8, hn::Add(hn::ShiftRight<8>(sum), hn::Set(di16, 128))), d8, out);
}

void luma_row(const std::uint8_t* HWY_RESTRICT rgba, std::uint8_t* HWY_RESTRICT y, std::size_t width) {
    const std::size_t step = hn::Lanes(D8());
    std::size_t x = 0;
    for (; x + step <= width; x += step)
        store_luma(load_pixels(rgba + 4 * x), y + x);
    portable().luma_row(rgba + 4 * x, y + x, width - x);
}

void row_pair(const std::uint8_t* HWY_RESTRICT top, const std::uint8_t* HWY_RESTRICT bottom,
              std::uint8_t* HWY_RESTRICT y_top, std::uint8_t* HWY_RESTRICT y_bottom,
              std::uint8_t* HWY_RESTRICT u, std::uint8_t* HWY_RESTRICT v, std::size_t blocks) {
    const D16 d16;
    const DI16 di16;
    const std::size_t step = hn::Lanes(d16); // blocks per step
    std::size_t i = 0;
    for (; i + step <= blocks; i += step) {
        const Channels t = load_pixels(top + 8 * i);
        const Channels d = load_pixels(bottom + 8 * i);
        store_luma(t, y_top + 2 * i);
        store_luma(d, y_bottom + 2 * i);
        const auto average = [](V16 a, V16 b, V16 c, V16 e) {
            return hn::BitCast(DI16(), hn::ShiftRight<2>(hn::Add(hn::Add(a, b), hn::Add(c, e))));
        };
        const VI16 r = average(t.r_even, t.r_odd, d.r_even, d.r_odd);
        const VI16 g = average(t.g_even, t.g_odd, d.g_even, d.g_odd);
        const VI16 b = average(t.b_even, t.b_odd, d.b_even, d.b_odd);
        const VI16 half = hn::Set(di16, 128);
        const VI16 sum_u = hn::Add(hn::Add(hn::Mul(r, hn::Set(di16, -38)), hn::Mul(g, hn::Set(di16, -74))),
                                   hn::Add(hn::Mul(b, hn::Set(di16, 112)), half));
        const VI16 sum_v = hn::Add(hn::Add(hn::Mul(r, hn::Set(di16, 112)), hn::Mul(g, hn::Set(di16, -94))),
                                   hn::Add(hn::Mul(b, hn::Set(di16, -18)), half));
        store_chroma(sum_u, u + i);
        store_chroma(sum_v, v + i);
    }
    portable().row_pair(top + 8 * i, bottom + 8 * i, y_top + 2 * i, y_bottom + 2 * i, u + i, v + i,
                        blocks - i);
}
#endif

} // namespace zevo::watermark::rows::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace zevo::watermark::rows {

HWY_EXPORT(luma_row);
HWY_EXPORT(row_pair);

namespace {
void dispatch_luma_row(const std::uint8_t* rgba, std::uint8_t* y, std::size_t width) {
    HWY_DYNAMIC_DISPATCH(luma_row)(rgba, y, width);
}
void dispatch_row_pair(const std::uint8_t* top, const std::uint8_t* bottom, std::uint8_t* y_top,
                       std::uint8_t* y_bottom, std::uint8_t* u, std::uint8_t* v, std::size_t blocks) {
    HWY_DYNAMIC_DISPATCH(row_pair)(top, bottom, y_top, y_bottom, u, v, blocks);
}
constexpr Kernels dispatched{dispatch_luma_row, dispatch_row_pair};
} // namespace

const Kernels& fastest() {
    return dispatched;
}

} // namespace zevo::watermark::rows
#endif
