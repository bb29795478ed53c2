// The background effects a vector at a time, for each instruction set the
// processor may have. Lanes are whole pixels (or mask values): every value
// goes through the same float and double operations in the same order as in
// the plain loops (this file is built without fused multiply-add), and the
// colour tables are read by gathers, so the bytes are the same.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "zevo-app/segment/blur_kernels.cpp"
#include "hwy/foreach_target.h" // IWYU pragma: keep
#include "hwy/highway.h"

#include "hwy/cache_control.h"

#include "zevo-app/segment/blur_kernels.hpp"

#include <algorithm>
#include <vector>

HWY_BEFORE_NAMESPACE();
namespace zevo::blur::kernels {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using DF = hn::ScalableTag<float>;
using DI = hn::RebindToSigned<DF>;
using DU = hn::RebindToUnsigned<DF>;

// The values of `table` at `index`: lane moves within one vector of the
// table where the indices lie that close together (as they do when a row is
// enlarged), a gather where they do not. `low` and `high` are the smallest
// and largest index; the table holds `size` values.
HWY_INLINE hn::Vec<DF> Lookup(const float* HWY_RESTRICT table, std::int32_t size, std::int32_t low,
                              std::int32_t high, hn::Vec<DI> index) {
    const DF df;
    const DI di;
    const auto lanes = static_cast<std::int32_t>(hn::Lanes(df));
    if (size >= lanes && high - low < lanes) {
        const std::int32_t base = std::min(low, size - lanes);
        const auto within = hn::IndicesFromVec(df, hn::Sub(index, hn::Set(di, base)));
        return hn::TableLookupLanes(hn::LoadU(df, table + base), within);
    }
    return hn::GatherIndex(df, table, index);
}

// Row by row down all the columns at once, a vector of doubles a step (each
// lane a column whose running sum is added and taken from in the plain
// loop's order), so that the rows are read and written in order.
void BoxColumns(const float* HWY_RESTRICT in, float* HWY_RESTRICT out, std::size_t columns,
                std::size_t stride, std::uint32_t height, std::uint32_t r, bool average) {
    if (height == 0)
        return;
    const hn::ScalableTag<double> dd;
    const hn::Rebind<float, decltype(dd)> dh; // as many floats as doubles
    const std::size_t lanes = hn::Lanes(dd);
    const std::size_t whole = columns / lanes * lanes;
    thread_local std::vector<double> kept;
    kept.resize(whole);
    double* HWY_RESTRICT sums = kept.data();
    const auto load = [&](const float* at) { return hn::PromoteTo(dd, hn::LoadU(dh, at)); };
    const std::uint32_t first = std::min(r, height - 1);
    for (std::size_t c = 0; c < whole; c += lanes)
        hn::StoreU(hn::Zero(dd), dd, sums + c);
    for (std::uint32_t i = 0; i <= first; ++i)
        for (std::size_t c = 0; c < whole; c += lanes)
            hn::StoreU(hn::Add(hn::LoadU(dd, sums + c), load(in + i * stride + c)), dd, sums + c);
    for (std::uint32_t i = 0; i < height; ++i) {
        float* HWY_RESTRICT to = out + i * stride;
        const float* added = i + r + 1 < height ? in + (i + r + 1) * stride : nullptr;
        const float* taken = i >= r ? in + (i - r) * stride : nullptr;
        const std::uint32_t lo = i > r ? i - r : 0;
        const std::uint32_t hi = std::min(i + r, height - 1);
        const auto length = hn::Set(dd, static_cast<double>(hi - lo + 1));
        for (std::size_t c = 0; c < whole; c += lanes) {
            auto sum = hn::LoadU(dd, sums + c);
            hn::StoreU(hn::DemoteTo(dh, average ? hn::Div(sum, length) : sum), dh, to + c);
            if (added)
                sum = hn::Add(sum, load(added + c));
            if (taken)
                sum = hn::Sub(sum, load(taken + c));
            hn::StoreU(sum, dd, sums + c);
        }
    }
    box_columns_plain(in + whole, out + whole, columns - whole, stride, height, r, average);
}

// The rows of a w x h grid as the columns of an h x w one, four by four, in
// tiles of 16 x 16 whose rows are whole cache lines on both sides.
void Transpose(const float* HWY_RESTRICT in, float* HWY_RESTRICT out, std::size_t w, std::size_t h) {
#if HWY_TARGET == HWY_SCALAR
    transpose_plain(in, out, w, h);
#else
    const hn::Full128<float> d;
    constexpr std::size_t tile = 16;
    const std::size_t h4 = h / 4 * 4;
    const std::size_t w4 = w / 4 * 4;
    for (std::size_t ty = 0; ty < h4; ty += tile) {
        for (std::size_t tx = 0; tx < w4; tx += tile) {
            for (std::size_t y = ty; y < std::min(ty + tile, h4); y += 4) {
                for (std::size_t x = tx; x < std::min(tx + tile, w4); x += 4) {
                    const float* at = in + y * w + x;
                    const auto r0 = hn::LoadU(d, at);
                    const auto r1 = hn::LoadU(d, at + w);
                    const auto r2 = hn::LoadU(d, at + 2 * w);
                    const auto r3 = hn::LoadU(d, at + 3 * w);
                    const auto low01 = hn::InterleaveLower(d, r0, r1);
                    const auto low23 = hn::InterleaveLower(d, r2, r3);
                    const auto high01 = hn::InterleaveUpper(d, r0, r1);
                    const auto high23 = hn::InterleaveUpper(d, r2, r3);
                    float* to = out + x * h + y;
                    hn::StoreU(hn::ConcatLowerLower(d, low23, low01), d, to);
                    hn::StoreU(hn::ConcatUpperUpper(d, low23, low01), d, to + h);
                    hn::StoreU(hn::ConcatLowerLower(d, high23, high01), d, to + 2 * h);
                    hn::StoreU(hn::ConcatUpperUpper(d, high23, high01), d, to + 3 * h);
                }
            }
        }
    }
    // The columns and rows past the last whole fours.
    for (std::size_t y = 0; y < h; ++y)
        for (std::size_t x = y < h4 ? w4 : 0; x < w; ++x)
            out[x * h + y] = in[y * w + x];
#endif
}

// The three colour planes of two small rows mixed by their weights, a
// vector of pixels at a time.
void EnlargeLine(const std::uint8_t* HWY_RESTRICT upper, const std::uint8_t* HWY_RESTRICT lower, float w0,
                 float w1, float* const* line, std::size_t width) {
    const DF df;
    const DU du;
    const std::size_t lanes = hn::Lanes(df);
    const auto first = hn::Set(df, w0);
    const auto second = hn::Set(df, w1);
    std::size_t x = 0;
    for (; x + lanes <= width; x += lanes) {
        const auto a = hn::LoadU(du, reinterpret_cast<const std::uint32_t*>(upper + x * 4));
        const auto b = hn::LoadU(du, reinterpret_cast<const std::uint32_t*>(lower + x * 4));
        const auto mix = [&](hn::Vec<DU> ca, hn::Vec<DU> cb) {
            return hn::Add(hn::Mul(hn::ConvertTo(df, hn::BitCast(DI(), ca)), first),
                           hn::Mul(hn::ConvertTo(df, hn::BitCast(DI(), cb)), second));
        };
        const auto byte = hn::Set(du, 0xFF);
        hn::StoreU(mix(hn::And(a, byte), hn::And(b, byte)), df, line[0] + x);
        hn::StoreU(mix(hn::And(hn::ShiftRight<8>(a), byte), hn::And(hn::ShiftRight<8>(b), byte)), df,
                   line[1] + x);
        hn::StoreU(mix(hn::And(hn::ShiftRight<16>(a), byte), hn::And(hn::ShiftRight<16>(b), byte)), df,
                   line[2] + x);
    }
    float* const rest[3] = {line[0] + x, line[1] + x, line[2] + x};
    enlarge_line_plain(upper + x * 4, lower + x * 4, w0, w1, rest, width - x);
}

// Eight rows a step, each a vector of its pixels' four values (two vectors
// where a vector holds two doubles), so that eight running sums go at once.
void BoxRows4(const float* HWY_RESTRICT in, float* HWY_RESTRICT out, std::size_t width, std::size_t rows,
              std::uint32_t r) {
    if (width == 0)
        return;
    const hn::CappedTag<double, 4> dd;
    const hn::Rebind<float, decltype(dd)> dh;
    const std::size_t lanes = hn::Lanes(dd);
    constexpr std::size_t group = 8;
    const std::size_t first = std::min<std::size_t>(r, width - 1);
    const std::size_t row_values = width * 4;
    std::size_t y = 0;
    if (lanes == 4 || lanes == 2) {
        const std::size_t parts = 4 / lanes;
        for (; y + group <= rows; y += group) {
            const float* line = in + y * row_values;
            float* to = out + y * row_values;
            hn::Vec<decltype(dd)> sum[group][2];
            for (std::size_t g = 0; g < group; ++g)
                for (std::size_t k = 0; k < parts; ++k)
                    sum[g][k] = hn::Zero(dd);
            const auto at = [&](std::size_t g, std::size_t i, std::size_t k) {
                return g * row_values + i * 4 + k * lanes;
            };
            for (std::size_t i = 0; i <= first; ++i)
                for (std::size_t g = 0; g < group; ++g)
                    for (std::size_t k = 0; k < parts; ++k)
                        sum[g][k] = hn::Add(sum[g][k], hn::PromoteTo(dd, hn::LoadU(dh, line + at(g, i, k))));
            for (std::size_t i = 0; i < width; ++i) {
                for (std::size_t g = 0; g < group; ++g) {
                    for (std::size_t k = 0; k < parts; ++k) {
                        hn::StoreU(hn::DemoteTo(dh, sum[g][k]), dh, to + at(g, i, k));
                        if (i + r + 1 < width)
                            sum[g][k] = hn::Add(sum[g][k],
                                                hn::PromoteTo(dd, hn::LoadU(dh, line + at(g, i + r + 1, k))));
                        if (i >= r)
                            sum[g][k] =
                                hn::Sub(sum[g][k], hn::PromoteTo(dd, hn::LoadU(dh, line + at(g, i - r, k))));
                    }
                }
            }
        }
    }
    box_rows4_plain(in + y * row_values, out + y * row_values, width, rows - y, r);
}

// The whole part of v, for v within 0..4095 as every value converted here
// is. The portable conversion also mends values beyond the 32-bit range,
// which cost four more steps a vector and never occur; on x86 the
// processor's own truncation gives the same whole part directly.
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

// A channel of 32-bit pixels as whole numbers 0..255.
template <int kChannel> HWY_INLINE hn::Vec<DI> Channel(hn::Vec<DU> pixels) {
    const DU du;
    return hn::BitCast(DI(), hn::And(hn::ShiftRight<kChannel * 8>(pixels), hn::Set(du, 0xFF)));
}

// encode() of a vector of linear values; a NaN goes to index 0. Every lane
// is looked up, also those whose mix is not taken, so the index is clamped
// to the table whatever the mask holds.
HWY_INLINE hn::Vec<DI> Encode(hn::Vec<DF> linear, const std::int32_t* HWY_RESTRICT table) {
    const DF df;
    auto index = hn::Add(hn::Mul(linear, hn::Set(df, 4095.0f)), hn::Set(df, 0.5f));
    index = hn::Min(hn::IfThenElseZero(hn::Gt(index, hn::Zero(df)), index), hn::Set(df, 4095.0f));
    return hn::GatherIndex(DI(), table, WholePart(index));
}

// The pixels of one vector put over the background `back` (its three
// colours as whole numbers) by the mask values m, as composite_row_plain does.
struct Background {
    hn::Vec<DI> c[3];
};
HWY_INLINE hn::Vec<DU> Composite(hn::Vec<DU> pixels, const Background& back, hn::Vec<DF> m,
                                 hn::Mask<DF> keep_pixel) {
    const DF df;
    const DI di;
    const DU du;
    const auto take_background = hn::Le(m, hn::Set(df, 0.001f));
    const hn::Vec<DI> own[3] = {Channel<0>(pixels), Channel<1>(pixels), Channel<2>(pixels)};
    hn::Vec<DI> out[3];
    for (int c = 0; c < 3; ++c)
        out[c] = hn::IfThenElse(hn::RebindMask(di, take_background), back.c[c], own[c]);
    const auto mixed = hn::Not(hn::Or(keep_pixel, take_background));
    if (!hn::AllFalse(df, mixed)) {
        const float* decode = srgb_to_linear().data();
        const std::int32_t* table = encode_table().data();
        const auto keep = hn::Sub(hn::Set(df, 1.0f), m);
        for (int c = 0; c < 3; ++c) {
            const auto linear = hn::Add(hn::Mul(hn::GatherIndex(df, decode, own[c]), m),
                                        hn::Mul(hn::GatherIndex(df, decode, back.c[c]), keep));
            out[c] = hn::IfThenElse(hn::RebindMask(di, mixed), Encode(linear, table), out[c]);
        }
    }
    auto result = hn::And(pixels, hn::Set(du, 0xFF000000u));
    result = hn::Or(result, hn::BitCast(du, out[0]));
    result = hn::Or(result, hn::ShiftLeft<8>(hn::BitCast(du, out[1])));
    return hn::Or(result, hn::ShiftLeft<16>(hn::BitCast(du, out[2])));
}

// The mask values of a vector of pixels from x, sampled as the plain loop
// samples them.
HWY_INLINE hn::Vec<DF> Sampled(const MaskRow& mask, std::size_t x) {
    const DF df;
    const DI di;
    const std::size_t lanes = hn::Lanes(df);
    const auto size = static_cast<std::int32_t>(mask.size);
    const std::int32_t low = mask.first[x];
    const std::int32_t high = mask.first[x + lanes - 1] + 1;
    const auto i0 = hn::LoadU(di, mask.first + x);
    const auto a = Lookup(mask.values, size, low, high, i0);
    const auto b = Lookup(mask.values, size, low, high, hn::Add(i0, hn::Set(di, 1)));
    return hn::Add(a, hn::Mul(hn::Sub(b, a), hn::LoadU(df, mask.fraction + x)));
}

// Runs Composite over the whole vectors of a row, the background of each
// vector from `back(x)`, asked only where a pixel shows it; returns how many
// pixels it did. A pixel's mask value lies between the two values it
// mixes, give or take a rounding: a vector whose values all lie well above
// the threshold of keeping the pixel keeps them all, one whose values all
// lie well below that of taking the background takes it throughout, without
// sampling the mask; the others sample it pixel by pixel.
template <class Back>
HWY_INLINE std::size_t CompositeRun(std::uint8_t* HWY_RESTRICT picture, const MaskRow& mask, std::size_t n,
                                    Back back) {
    const DF df;
    const DU du;
    const std::size_t lanes = hn::Lanes(df);
    const auto alpha = hn::Set(du, 0xFF000000u);
    std::size_t x = 0;
    for (; x + lanes <= n; x += lanes) {
        // The picture was last read a whole pass ago; the work between its
        // loads hides the fetch of the next ones.
        hwy::Prefetch(picture + x * 4 + 1024);
        const float* value = mask.values + mask.first[x];
        const float* last = mask.values + mask.first[x + lanes - 1] + 1;
        bool person = true;
        bool background = true;
        for (; value <= last; ++value) {
            person = person && *value >= 0.9995f;
            background = background && *value <= 0.0005f;
        }
        if (person)
            continue;
        auto* at = reinterpret_cast<std::uint32_t*>(picture + x * 4);
        const auto pixels = hn::LoadU(du, at);
        const Background b = back(x);
        if (background) {
            auto result = hn::Or(hn::And(pixels, alpha), hn::BitCast(du, b.c[0]));
            result = hn::Or(result, hn::ShiftLeft<8>(hn::BitCast(du, b.c[1])));
            hn::StoreU(hn::Or(result, hn::ShiftLeft<16>(hn::BitCast(du, b.c[2]))), du, at);
            continue;
        }
        const auto m = Sampled(mask, x);
        hn::StoreU(Composite(pixels, b, m, hn::Ge(m, hn::Set(df, 0.999f))), du, at);
    }
    return x;
}

void CompositeRow(std::uint8_t* HWY_RESTRICT picture, const std::uint8_t* HWY_RESTRICT background,
                  std::size_t step, const MaskRow& mask, std::size_t n) {
    const DU du;
    const DI di;
    std::size_t x = 0;
    if (step == 0) {
        const Background flat{
            {hn::Set(di, background[0]), hn::Set(di, background[1]), hn::Set(di, background[2])}};
        x = CompositeRun(picture, mask, n, [&](std::size_t) { return flat; });
    } else if (step == 4) {
        x = CompositeRun(picture, mask, n, [&](std::size_t at) {
            const auto pixels = hn::LoadU(du, reinterpret_cast<const std::uint32_t*>(background + at * 4));
            return Background{{Channel<0>(pixels), Channel<1>(pixels), Channel<2>(pixels)}};
        });
    }
    const MaskRow rest{mask.values, mask.size, mask.first + x, mask.fraction + x};
    composite_row_plain(picture + x * 4, background + x * step, step, rest, n - x);
}

void CompositeEnlargedRow(std::uint8_t* HWY_RESTRICT picture, const Enlarged& background, const MaskRow& mask,
                          std::size_t n) {
    const DF df;
    const DI di;
    const Enlarged e = background; // a copy, so that its pointers stay in registers
    const std::size_t x = CompositeRun(picture, mask, n, [&](std::size_t at) {
        const std::size_t lanes = hn::Lanes(df);
        const auto first = hn::LoadU(di, e.first + at);
        const auto second = hn::LoadU(di, e.second + at);
        const auto w0 = hn::LoadU(df, e.w0 + at);
        const auto w1 = hn::LoadU(df, e.w1 + at);
        // Both taps only grow along the row; the second is never before the first.
        const std::int32_t low = e.first[at];
        const std::int32_t high = e.second[at + lanes - 1];
        // Clamped after the truncation, which for values within 0..256
        // gives the plain loop's bytes; the colours index the decoding
        // table, so a value out of range must not leave it.
        Background back;
        for (int c = 0; c < 3; ++c) {
            const auto p0 = Lookup(e.line[c], e.width, low, high, first);
            const auto p1 = Lookup(e.line[c], e.width, low, high, second);
            const auto whole =
                WholePart(hn::Add(hn::Add(hn::Mul(p0, w0), hn::Mul(p1, w1)), hn::Set(df, 0.5f)));
            back.c[c] = hn::Min(hn::Max(whole, hn::Zero(di)), hn::Set(di, 255));
        }
        return back;
    });
    Enlarged rest = e;
    rest.first += x;
    rest.second += x;
    rest.w0 += x;
    rest.w1 += x;
    const MaskRow rest_of_mask{mask.values, mask.size, mask.first + x, mask.fraction + x};
    composite_enlarged_row_plain(picture + x * 4, rest, rest_of_mask, n - x);
}

} // namespace HWY_NAMESPACE
} // namespace zevo::blur::kernels
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace zevo::blur::kernels {

HWY_EXPORT(BoxColumns);
HWY_EXPORT(BoxRows4);
HWY_EXPORT(Transpose);
HWY_EXPORT(EnlargeLine);
HWY_EXPORT(CompositeRow);
HWY_EXPORT(CompositeEnlargedRow);

void box_columns(const float* in, float* out, std::size_t columns, std::size_t stride, std::uint32_t height,
                 std::uint32_t r, bool average) {
    HWY_DYNAMIC_DISPATCH(BoxColumns)(in, out, columns, stride, height, r, average);
}

void box_rows4(const float* in, float* out, std::size_t width, std::size_t rows, std::uint32_t r) {
    HWY_DYNAMIC_DISPATCH(BoxRows4)(in, out, width, rows, r);
}

void transpose(const float* in, float* out, std::size_t w, std::size_t h) {
    HWY_DYNAMIC_DISPATCH(Transpose)(in, out, w, h);
}

void enlarge_line(const std::uint8_t* upper, const std::uint8_t* lower, float w0, float w1,
                  float* const* line, std::size_t width) {
    HWY_DYNAMIC_DISPATCH(EnlargeLine)(upper, lower, w0, w1, line, width);
}

void composite_row(std::uint8_t* picture, const std::uint8_t* background, std::size_t step,
                   const MaskRow& mask, std::size_t n) {
    HWY_DYNAMIC_DISPATCH(CompositeRow)(picture, background, step, mask, n);
}

void composite_enlarged_row(std::uint8_t* picture, const Enlarged& background, const MaskRow& mask,
                            std::size_t n) {
    HWY_DYNAMIC_DISPATCH(CompositeEnlargedRow)(picture, background, mask, n);
}

} // namespace zevo::blur::kernels
#endif
