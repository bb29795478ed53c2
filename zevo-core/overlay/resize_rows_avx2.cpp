// The AVX2 row loops. This file alone is compiled for AVX2; it is entered
// only after the processor has been found to have it. It keeps to raw
// pointers so that no shared template code is built with AVX2 instructions.
// Each loop does the leading pixels sixteen values at a time and leaves the
// rest to the plain loops, which do the same arithmetic.
#include "zevo-core/overlay/resize_rows.hpp"

#if defined(__AVX2__)

#include <cstring>
#include <immintrin.h>

namespace zevo::overlay::rows {

namespace {

inline __m256i load(const std::int16_t* from) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
}

inline void store(std::int16_t* to, __m256i value) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), value);
}

// Two neighbouring 16-bit weights as one 32-bit lane, as the multiply-add wants them.
inline __m256i weight_pair(const std::int16_t* weights) {
    std::int32_t pair;
    std::memcpy(&pair, weights, sizeof pair);
    return _mm256_set1_epi32(pair);
}

inline __m256i round_down_weights(__m256i sum) {
    const __m256i half = _mm256_set1_epi32(1 << (weight_bits - 1));
    return _mm256_srai_epi32(_mm256_add_epi32(sum, half), weight_bits);
}

void premultiply(const std::uint8_t* in, std::int16_t* out, std::size_t width) {
    // 255 in place of the alpha, so the alpha lane becomes 255 * a like the colours.
    const __m256i full_alpha = _mm256_set1_epi64x(0x00FF000000000000);
    const __m256i spread_alpha = _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15, //
                                                  6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15);
    const __m256i one = _mm256_set1_epi16(1);
    std::size_t x = 0;
    for (; x + 4 <= width; x += 4) {
        const __m256i pixels =
            _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x * 4)));
        const __m256i alpha = _mm256_shuffle_epi8(pixels, spread_alpha);
        const __m256i product = _mm256_mullo_epi16(_mm256_or_si256(pixels, full_alpha), alpha);
        store(out + x * 4, _mm256_srli_epi16(_mm256_add_epi16(product, one), 1));
    }
    portable().premultiply(in + x * 4, out + x * 4, width - x);
}

void horizontal(const std::int16_t* in, std::int16_t* out, const std::uint32_t* start,
                const std::int16_t* weights, std::uint32_t stride, std::size_t width) {
    // Four taps a step: the channels of two neighbouring taps side by side in
    // each half, the first pair of weights in the low half, the second in the high.
    const __m256i interleave = _mm256_setr_epi8(0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15, //
                                                0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15);
    const __m256i spread = _mm256_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1);
    const __m128i half = _mm_set1_epi32(1 << (weight_bits - 1));
    for (std::size_t x = 0; x < width; ++x) {
        const std::int16_t* pixel = in + static_cast<std::size_t>(start[x]) * 4;
        const std::int16_t* weight = weights + x * stride;
        __m256i sum = _mm256_setzero_si256();
        for (std::uint32_t k = 0; k < stride; k += 4) {
            const __m128i four = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(weight + k));
            const __m256i pairs = _mm256_permutevar8x32_epi32(_mm256_castsi128_si256(four), spread);
            sum = _mm256_add_epi32(
                sum, _mm256_madd_epi16(_mm256_shuffle_epi8(load(pixel + k * 4), interleave), pairs));
        }
        __m128i total = _mm_add_epi32(_mm256_castsi256_si128(sum), _mm256_extracti128_si256(sum, 1));
        total = _mm_srai_epi32(_mm_add_epi32(total, half), weight_bits);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x * 4), _mm_packs_epi32(total, total));
    }
}

void horizontal_pair(const std::int16_t* in, std::int16_t* out, const std::uint32_t* start,
                     const std::int16_t* fractions, std::size_t width) {
    std::size_t x = 0;
    for (; x + 4 <= width; x += 4) {
        // Each half holds the two source pixels of one output pixel: outputs
        // 0 and 2 in `even`, 1 and 3 in `odd`.
        const auto source = [&](std::size_t i) {
            return reinterpret_cast<const __m128i*>(in + static_cast<std::size_t>(start[x + i]) * 4);
        };
        const __m256i even = _mm256_loadu2_m128i(source(2), source(0));
        const __m256i odd = _mm256_loadu2_m128i(source(3), source(1));
        const __m256i first = _mm256_unpacklo_epi64(even, odd);
        const __m256i second = _mm256_unpackhi_epi64(even, odd);
        const __m256i step = _mm256_mulhrs_epi16(_mm256_sub_epi16(second, first), load(fractions + x * 4));
        store(out + x * 4, _mm256_add_epi16(first, step));
    }
    portable().horizontal_pair(in, out + x * 4, start + x, fractions + x * 4, width - x);
}

// The weights are readable one past `taps` (they are padded with zeros), so
// an odd last row pairs with a zero weight.
void vertical(const std::int16_t* const* rows, const std::int16_t* weights, std::uint32_t taps,
              std::int16_t* out, std::size_t count) {
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        __m256i low = _mm256_setzero_si256();
        __m256i high = _mm256_setzero_si256();
        for (std::uint32_t k = 0; k < taps; k += 2) {
            const __m256i upper = load(rows[k] + i);
            const __m256i lower = k + 1 < taps ? load(rows[k + 1] + i) : upper;
            const __m256i pair = weight_pair(weights + k);
            low = _mm256_add_epi32(low, _mm256_madd_epi16(_mm256_unpacklo_epi16(upper, lower), pair));
            high = _mm256_add_epi32(high, _mm256_madd_epi16(_mm256_unpackhi_epi16(upper, lower), pair));
        }
        store(out + i, _mm256_packs_epi32(round_down_weights(low), round_down_weights(high)));
    }
    for (; i < count; ++i) {
        std::int32_t sum = 1 << (weight_bits - 1);
        for (std::uint32_t k = 0; k < taps; ++k)
            sum += rows[k][i] * weights[k];
        out[i] = static_cast<std::int16_t>(sum >> weight_bits);
    }
}

void vertical_pair(const std::int16_t* top, const std::int16_t* bottom, std::int16_t fraction,
                   std::int16_t* out, std::size_t count) {
    const __m256i weight = _mm256_set1_epi16(fraction);
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m256i first = load(top + i);
        const __m256i step = _mm256_mulhrs_epi16(_mm256_sub_epi16(load(bottom + i), first), weight);
        store(out + i, _mm256_add_epi16(first, step));
    }
    portable().vertical_pair(top + i, bottom + i, fraction, out + i, count - i);
}

// Eight pixels at once. One approximate reciprocal per pixel turns the
// division by alpha into a 16-bit multiply: colour * 4 = (2 * colour) *
// (255 * 2^17 / alpha) / 2^16, rounded by the final shift. The reciprocal
// fits 16 bits for alphas from 511 (about 4 of 255) upwards; steps with a
// smaller, non-zero alpha are left to the plain loop (false). A zero alpha gives an
// infinite reciprocal, which saturates to 0 and so to transparent black.
bool straight_eight(__m256i low, __m256i high, std::uint8_t* out) {
    const __m256 scale = _mm256_set1_ps(255.0f * 131072.0f);
    const __m256i largest = _mm256_set1_epi32(65535);
    // The alpha lane: 4 * alpha = (2 * a) * 1028 / 2^16 at the work scale of 255 * a / 2.
    const __m256i alpha_factor = _mm256_set1_epi64x(static_cast<std::int64_t>(1028) << 48);
    const __m256i first_pair = _mm256_setr_epi8(0, 1, 0, 1, 0, 1, -1, -1, 2, 3, 2, 3, 2, 3, -1, -1, //
                                                0, 1, 0, 1, 0, 1, -1, -1, 2, 3, 2, 3, 2, 3, -1, -1);
    const __m256i second_pair = _mm256_setr_epi8(4, 5, 4, 5, 4, 5, -1, -1, 6, 7, 6, 7, 6, 7, -1, -1, //
                                                 4, 5, 4, 5, 4, 5, -1, -1, 6, 7, 6, 7, 6, 7, -1, -1);
    const __m256i two = _mm256_set1_epi16(2);
    // Alphas as 32-bit lanes: 0, 1, 4, 5 | 2, 3, 6, 7.
    const __m256 alpha = _mm256_cvtepi32_ps(_mm256_castps_si256(
        _mm256_shuffle_ps(_mm256_castsi256_ps(_mm256_srli_epi64(low, 48)),
                          _mm256_castsi256_ps(_mm256_srli_epi64(high, 48)), _MM_SHUFFLE(2, 0, 2, 0))));
    const __m256i reciprocal = _mm256_cvtps_epi32(_mm256_mul_ps(_mm256_rcp_ps(alpha), scale));
    const __m256i too_large = _mm256_cmpgt_epi32(reciprocal, largest);
    if (!_mm256_testz_si256(too_large, too_large))
        return false;
    // 16-bit reciprocals: 0, 1, 4, 5 in each copy of the low half, 2, 3, 6, 7 in the high.
    const __m256i packed = _mm256_packus_epi32(reciprocal, reciprocal);
    const __m256i low_factor = _mm256_or_si256(_mm256_shuffle_epi8(packed, first_pair), alpha_factor);
    const __m256i high_factor = _mm256_or_si256(_mm256_shuffle_epi8(packed, second_pair), alpha_factor);
    const __m256i low_bytes = _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_mulhi_epu16(_mm256_add_epi16(low, low), low_factor), two), 2);
    const __m256i high_bytes = _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_mulhi_epu16(_mm256_add_epi16(high, high), high_factor), two), 2);
    // The pack works within halves: pixels 0, 1, 4, 5 | 2, 3, 6, 7 back in order.
    const __m256i bytes =
        _mm256_permute4x64_epi64(_mm256_packus_epi16(low_bytes, high_bytes), _MM_SHUFFLE(3, 1, 2, 0));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), bytes);
    return true;
}

void unpremultiply(const std::int16_t* in, std::uint8_t* out, std::size_t width) {
    std::size_t x = 0;
    for (; x + 8 <= width; x += 8)
        if (!straight_eight(load(in + x * 4), load(in + x * 4 + 16), out + x * 4))
            portable().unpremultiply(in + x * 4, out + x * 4, 8);
    portable().unpremultiply(in + x * 4, out + x * 4, width - x);
}

// The two-row blend and the way back to straight alpha in one go, so the
// blended row never goes through memory.
void vertical_pair_straight(const std::int16_t* top, const std::int16_t* bottom, std::int16_t fraction,
                            std::uint8_t* out, std::size_t width) {
    const __m256i weight = _mm256_set1_epi16(fraction);
    const auto blend = [&](std::size_t i) {
        const __m256i first = load(top + i);
        return _mm256_add_epi16(first,
                                _mm256_mulhrs_epi16(_mm256_sub_epi16(load(bottom + i), first), weight));
    };
    alignas(32) std::int16_t blended[32];
    std::size_t x = 0;
    for (; x + 8 <= width; x += 8) {
        const __m256i low = blend(x * 4);
        const __m256i high = blend(x * 4 + 16);
        if (!straight_eight(low, high, out + x * 4)) {
            store(blended, low);
            store(blended + 16, high);
            portable().unpremultiply(blended, out + x * 4, 8);
        }
    }
    portable().vertical_pair(top + x * 4, bottom + x * 4, fraction, blended, (width - x) * 4);
    portable().unpremultiply(blended, out + x * 4, width - x);
}

constexpr Kernels avx2_kernels{premultiply,   horizontal,    horizontal_pair,       vertical,
                               vertical_pair, unpremultiply, vertical_pair_straight};

} // namespace

const Kernels* avx2() {
    return &avx2_kernels;
}

} // namespace zevo::overlay::rows

#else

namespace zevo::overlay::rows {
const Kernels* avx2() {
    return nullptr;
}
} // namespace zevo::overlay::rows

#endif
