#include "zevo-core/overlay/resize.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace zevo::overlay {

namespace {

// Builds the taps of one axis. Positions beyond the border fold onto the edge
// pixel, so every output position reads one run of consecutive source pixels
// and all positions read runs of the same length (padded with zero weights).
void make_axis(Resizer::Axis& axis, std::uint32_t source_size, std::uint32_t target_size) {
    if (axis.source == source_size && axis.target == target_size && axis.taps > 0)
        return;
    const double scale = static_cast<double>(source_size) / target_size;
    const double support = std::max(1.0, scale);
    const auto window = static_cast<std::size_t>(std::ceil(support)) * 2 + 3;
    std::vector<double> folded(window);
    std::vector<std::uint32_t> first(target_size);
    std::vector<double> weights(static_cast<std::size_t>(target_size) * window);
    std::uint32_t taps = 1;
    for (std::uint32_t i = 0; i < target_size; ++i) {
        const double centre = (i + 0.5) * scale - 0.5;
        const auto low = static_cast<std::int64_t>(std::floor(centre - support));
        const auto high = static_cast<std::int64_t>(std::ceil(centre + support));
        const auto base = std::clamp<std::int64_t>(low, 0, source_size - 1);
        std::fill(folded.begin(), folded.end(), 0.0);
        double total = 0;
        std::int64_t last = base;
        for (std::int64_t j = low; j <= high; ++j) {
            const double weight = 1.0 - std::abs(static_cast<double>(j) - centre) / support;
            if (weight <= 0)
                continue;
            const std::int64_t index = std::clamp<std::int64_t>(j, 0, source_size - 1);
            folded[static_cast<std::size_t>(index - base)] += weight;
            total += weight;
            last = std::max(last, index);
        }
        if (total <= 0) { // cannot happen with a support of at least 1, kept for safety
            folded[0] = 1.0;
            total = 1.0;
        }
        // The run starts at the first pixel that counts, not at the window's edge.
        std::size_t skip = 0;
        while (folded[skip] == 0)
            ++skip;
        first[i] = static_cast<std::uint32_t>(base + static_cast<std::int64_t>(skip));
        taps = std::max(taps, static_cast<std::uint32_t>(last - first[i] + 1));
        for (std::size_t k = skip; k < window; ++k)
            weights[i * window + k - skip] = folded[k] / total;
    }
    axis.source = source_size;
    axis.target = target_size;
    axis.taps = taps;
    axis.start.assign(target_size, 0);
    axis.weights.assign(static_cast<std::size_t>(target_size) * taps, 0.0f);
    for (std::uint32_t i = 0; i < target_size; ++i) {
        // Runs near the far edge start earlier so that they stay inside the picture.
        const std::uint32_t start = std::min(first[i], source_size - taps);
        axis.start[i] = start;
        for (std::uint32_t k = 0; k < window; ++k) {
            const double weight = weights[i * window + k];
            if (weight != 0)
                axis.weights[static_cast<std::size_t>(i) * taps + first[i] - start + k] =
                    static_cast<float>(weight);
        }
    }
}

// The row loops keep the four channels of a pixel side by side in one
// vector: SSE2 where the processor is x86-64 (always there), with AVX2 for
// two pixels at a time where the processor has it, and the same arithmetic
// in plain C++ elsewhere.

// Alpha sums below this count as this when dividing by them: small enough
// to change no visible pixel, large enough that 255 / alpha stays finite.
constexpr float smallest_alpha = 1e-12f;

#if defined(__SSE2__)

// AVX2 holds two pixels in one register, one in each 128-bit half, so every
// step below is the SSE2 step done on two pixels at once. Each function
// handles the leading pixels it can and returns how many; the SSE2 loops
// finish the row.

bool has_avx2() {
    static const bool available = __builtin_cpu_supports("avx2");
    return available;
}

[[gnu::target("avx2")]] std::size_t premultiply_row_avx2(const std::uint8_t* __restrict in,
                                                         float* __restrict out, std::size_t width) {
    const __m256 one = _mm256_set1_ps(1.0f);
    const __m256 inverse = _mm256_set1_ps(1.0f / 255.0f);
    std::size_t x = 0;
    for (; x + 2 <= width; x += 2) {
        const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + x * 4));
        const __m256 pixels = _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(bytes));
        const __m256 alpha = _mm256_shuffle_ps(pixels, pixels, _MM_SHUFFLE(3, 3, 3, 3));
        const __m256 factor = _mm256_blend_ps(_mm256_mul_ps(alpha, inverse), one, 0x88);
        _mm256_storeu_ps(out + x * 4, _mm256_mul_ps(pixels, factor));
    }
    return x;
}

[[gnu::target("avx2")]] std::size_t horizontal_pairs_avx2(const float* __restrict in, float* __restrict out,
                                                          const std::uint32_t* __restrict start,
                                                          const float* __restrict weights,
                                                          std::size_t width) {
    const __m256i first = _mm256_setr_epi32(0, 0, 0, 0, 2, 2, 2, 2);
    const __m256i second = _mm256_setr_epi32(1, 1, 1, 1, 3, 3, 3, 3);
    std::size_t x = 0;
    for (; x + 2 <= width; x += 2) {
        const float* left = in + static_cast<std::size_t>(start[x]) * 4;
        const float* right = in + static_cast<std::size_t>(start[x + 1]) * 4;
        const __m256 near = _mm256_loadu2_m128(right, left);
        const __m256 far = _mm256_loadu2_m128(right + 4, left + 4);
        const __m256 both = _mm256_broadcast_ps(reinterpret_cast<const __m128*>(weights + x * 2));
        const __m256 sum = _mm256_add_ps(_mm256_mul_ps(near, _mm256_permutevar_ps(both, first)),
                                         _mm256_mul_ps(far, _mm256_permutevar_ps(both, second)));
        _mm256_storeu_ps(out + x * 4, sum);
    }
    return x;
}

// Any number of taps: two neighbouring taps per register, the halves added
// at the end.
[[gnu::target("avx2")]] void horizontal_row_avx2(const float* __restrict in, float* __restrict out,
                                                 const std::uint32_t* __restrict start,
                                                 const float* __restrict weights, std::uint32_t taps,
                                                 std::size_t width) {
    const __m256i spread = _mm256_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1);
    for (std::size_t x = 0; x < width; ++x) {
        const float* pixel = in + static_cast<std::size_t>(start[x]) * 4;
        const float* weight = weights + x * taps;
        __m256 sum = _mm256_setzero_ps();
        std::uint32_t k = 0;
        for (; k + 2 <= taps; k += 2) {
            const __m256 pair =
                _mm256_castpd_ps(_mm256_broadcast_sd(reinterpret_cast<const double*>(weight + k)));
            sum = _mm256_add_ps(
                sum, _mm256_mul_ps(_mm256_loadu_ps(pixel + k * 4), _mm256_permutevar8x32_ps(pair, spread)));
        }
        __m128 total = _mm_add_ps(_mm256_castps256_ps128(sum), _mm256_extractf128_ps(sum, 1));
        if (k < taps)
            total = _mm_add_ps(total, _mm_mul_ps(_mm_loadu_ps(pixel + k * 4), _mm_set1_ps(weight[k])));
        _mm_storeu_ps(out + x * 4, total);
    }
}

// Two pixels back to straight alpha, as 32-bit integers.
[[gnu::target("avx2")]] inline __m256i straight_pair(__m256 pixels) {
    const __m256 full = _mm256_set1_ps(255.0f);
    const __m256 alpha = _mm256_max_ps(_mm256_shuffle_ps(pixels, pixels, _MM_SHUFFLE(3, 3, 3, 3)),
                                       _mm256_set1_ps(smallest_alpha));
    __m256 inverse = _mm256_rcp_ps(alpha);
    inverse = _mm256_mul_ps(inverse, _mm256_sub_ps(_mm256_set1_ps(2.0f), _mm256_mul_ps(alpha, inverse)));
    const __m256 straight =
        _mm256_blend_ps(_mm256_mul_ps(pixels, _mm256_mul_ps(inverse, full)), pixels, 0x88);
    return _mm256_cvttps_epi32(_mm256_add_ps(_mm256_min_ps(straight, full), _mm256_set1_ps(0.5f)));
}

[[gnu::target("avx2")]] std::size_t unpremultiply_row_avx2(const float* __restrict in,
                                                           std::uint8_t* __restrict out, std::size_t width) {
    // The packs work within halves; this puts the eight pixels back in order.
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    std::size_t x = 0;
    for (; x + 8 <= width; x += 8) {
        const __m256i low = _mm256_packs_epi32(straight_pair(_mm256_loadu_ps(in + x * 4)),
                                               straight_pair(_mm256_loadu_ps(in + x * 4 + 8)));
        const __m256i high = _mm256_packs_epi32(straight_pair(_mm256_loadu_ps(in + x * 4 + 16)),
                                                straight_pair(_mm256_loadu_ps(in + x * 4 + 24)));
        const __m256i bytes = _mm256_permutevar8x32_epi32(_mm256_packus_epi16(low, high), order);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x * 4), bytes);
    }
    return x;
}

// The vertical pass and the way back to straight alpha in one go, so the
// summed row never goes through memory.
[[gnu::target("avx2")]] inline __m256 weighted_pair(const float* const* rows, const float* weights,
                                                    std::uint32_t taps, std::size_t offset) {
    __m256 sum = _mm256_mul_ps(_mm256_loadu_ps(rows[0] + offset), _mm256_set1_ps(weights[0]));
    for (std::uint32_t k = 1; k < taps; ++k)
        sum =
            _mm256_add_ps(sum, _mm256_mul_ps(_mm256_loadu_ps(rows[k] + offset), _mm256_set1_ps(weights[k])));
    return sum;
}

[[gnu::target("avx2")]] inline __m256i two_rows(const float* const* rows, __m256 upper, __m256 lower,
                                                std::size_t offset) {
    return straight_pair(_mm256_add_ps(_mm256_mul_ps(_mm256_loadu_ps(rows[0] + offset), upper),
                                       _mm256_mul_ps(_mm256_loadu_ps(rows[1] + offset), lower)));
}

[[gnu::target("avx2")]] std::size_t vertical_row_avx2(const float* const* rows, const float* weights,
                                                      std::uint32_t taps, std::uint8_t* __restrict out,
                                                      std::size_t width) {
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    std::size_t x = 0;
    if (taps == 2) { // every enlargement: the weights stay in registers
        const __m256 upper = _mm256_set1_ps(weights[0]);
        const __m256 lower = _mm256_set1_ps(weights[1]);
        for (; x + 8 <= width; x += 8) {
            const __m256i low = _mm256_packs_epi32(two_rows(rows, upper, lower, x * 4),
                                                   two_rows(rows, upper, lower, x * 4 + 8));
            const __m256i high = _mm256_packs_epi32(two_rows(rows, upper, lower, x * 4 + 16),
                                                    two_rows(rows, upper, lower, x * 4 + 24));
            const __m256i bytes = _mm256_permutevar8x32_epi32(_mm256_packus_epi16(low, high), order);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x * 4), bytes);
        }
        return x;
    }
    for (; x + 8 <= width; x += 8) {
        const __m256i low = _mm256_packs_epi32(straight_pair(weighted_pair(rows, weights, taps, x * 4)),
                                               straight_pair(weighted_pair(rows, weights, taps, x * 4 + 8)));
        const __m256i high =
            _mm256_packs_epi32(straight_pair(weighted_pair(rows, weights, taps, x * 4 + 16)),
                               straight_pair(weighted_pair(rows, weights, taps, x * 4 + 24)));
        const __m256i bytes = _mm256_permutevar8x32_epi32(_mm256_packus_epi16(low, high), order);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x * 4), bytes);
    }
    return x;
}

// The leading pixels of an output row done at once where the processor
// allows; the rest goes through the summed row.
std::size_t vertical_row_wide(const float* const* rows, const float* weights, std::uint32_t taps,
                              std::uint8_t* out, std::size_t width) {
    return has_avx2() ? vertical_row_avx2(rows, weights, taps, out, width) : 0;
}

inline __m128 broadcast_alpha(__m128 pixel) {
    return _mm_shuffle_ps(pixel, pixel, _MM_SHUFFLE(3, 3, 3, 3));
}

// The lanes of red, green and blue from `colour`, the alpha lane from `alpha`.
inline __m128 with_alpha(__m128 colour, __m128 alpha) {
    const __m128 colour_lanes = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
    return _mm_or_ps(_mm_and_ps(colour_lanes, colour), _mm_andnot_ps(colour_lanes, alpha));
}

void premultiply_row(const std::uint8_t* __restrict in, float* __restrict out, std::size_t width) {
    std::size_t x = has_avx2() ? premultiply_row_avx2(in, out, width) : 0;
    const __m128i zero = _mm_setzero_si128();
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 inverse = _mm_set1_ps(1.0f / 255.0f);
    auto one_pixel = [&](__m128i words, float* target) {
        const __m128 pixel = _mm_cvtepi32_ps(_mm_unpacklo_epi16(words, zero));
        const __m128 factor = with_alpha(_mm_mul_ps(broadcast_alpha(pixel), inverse), one);
        _mm_storeu_ps(target, _mm_mul_ps(pixel, factor));
    };
    for (; x + 4 <= width; x += 4) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x * 4));
        const __m128i low = _mm_unpacklo_epi8(bytes, zero);
        const __m128i high = _mm_unpackhi_epi8(bytes, zero);
        one_pixel(low, out + x * 4);
        one_pixel(_mm_unpackhi_epi64(low, low), out + x * 4 + 4);
        one_pixel(high, out + x * 4 + 8);
        one_pixel(_mm_unpackhi_epi64(high, high), out + x * 4 + 12);
    }
    for (; x < width; ++x) {
        std::int32_t word;
        std::memcpy(&word, in + x * 4, 4);
        one_pixel(_mm_unpacklo_epi8(_mm_cvtsi32_si128(word), zero), out + x * 4);
    }
}

void horizontal_row(const float* __restrict in, float* __restrict out, const std::uint32_t* __restrict start,
                    const float* __restrict weights, std::uint32_t taps, std::size_t width) {
    if (taps == 2) { // every enlargement
        for (std::size_t x = has_avx2() ? horizontal_pairs_avx2(in, out, start, weights, width) : 0;
             x < width; ++x) {
            const float* pixel = in + static_cast<std::size_t>(start[x]) * 4;
            const __m128 sum =
                _mm_add_ps(_mm_mul_ps(_mm_loadu_ps(pixel), _mm_set1_ps(weights[x * 2])),
                           _mm_mul_ps(_mm_loadu_ps(pixel + 4), _mm_set1_ps(weights[x * 2 + 1])));
            _mm_storeu_ps(out + x * 4, sum);
        }
        return;
    }
    if (has_avx2()) {
        horizontal_row_avx2(in, out, start, weights, taps, width);
        return;
    }
    for (std::size_t x = 0; x < width; ++x) {
        const float* pixel = in + static_cast<std::size_t>(start[x]) * 4;
        const float* weight = weights + x * taps;
        __m128 sum = _mm_setzero_ps();
        for (std::uint32_t k = 0; k < taps; ++k)
            sum = _mm_add_ps(sum, _mm_mul_ps(_mm_loadu_ps(pixel + k * 4), _mm_set1_ps(weight[k])));
        _mm_storeu_ps(out + x * 4, sum);
    }
}

// Back to straight alpha. Colour sums never exceed the alpha sum, so a zero
// alpha gives zero colour without a branch.
void unpremultiply_row(const float* __restrict in, std::uint8_t* __restrict out, std::size_t width) {
    const __m128 tiny = _mm_set1_ps(smallest_alpha);
    const __m128 two = _mm_set1_ps(2.0f);
    const __m128 full = _mm_set1_ps(255.0f);
    const __m128 half = _mm_set1_ps(0.5f);
    auto one_pixel = [&](const float* source) {
        const __m128 pixel = _mm_loadu_ps(source);
        const __m128 alpha = _mm_max_ps(broadcast_alpha(pixel), tiny);
        __m128 inverse = _mm_rcp_ps(alpha);
        inverse = _mm_mul_ps(inverse, _mm_sub_ps(two, _mm_mul_ps(alpha, inverse))); // one Newton step
        const __m128 straight = with_alpha(_mm_mul_ps(pixel, _mm_mul_ps(inverse, full)), pixel);
        return _mm_cvttps_epi32(_mm_add_ps(_mm_min_ps(straight, full), half));
    };
    std::size_t x = has_avx2() ? unpremultiply_row_avx2(in, out, width) : 0;
    for (; x + 4 <= width; x += 4) {
        const __m128i low = _mm_packs_epi32(one_pixel(in + x * 4), one_pixel(in + x * 4 + 4));
        const __m128i high = _mm_packs_epi32(one_pixel(in + x * 4 + 8), one_pixel(in + x * 4 + 12));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x * 4), _mm_packus_epi16(low, high));
    }
    for (; x < width; ++x) {
        const __m128i words = _mm_packs_epi32(one_pixel(in + x * 4), _mm_setzero_si128());
        const std::int32_t word = _mm_cvtsi128_si32(_mm_packus_epi16(words, words));
        std::memcpy(out + x * 4, &word, 4);
    }
}

#else

std::size_t vertical_row_wide(const float* const*, const float*, std::uint32_t, std::uint8_t*, std::size_t) {
    return 0;
}

void premultiply_row(const std::uint8_t* __restrict in, float* __restrict out, std::size_t width) {
    for (std::size_t x = 0; x < width; ++x) {
        const float alpha = in[x * 4 + 3];
        const float factor = alpha * (1.0f / 255.0f);
        for (int c = 0; c < 3; ++c)
            out[x * 4 + c] = in[x * 4 + c] * factor;
        out[x * 4 + 3] = alpha;
    }
}

void horizontal_row(const float* __restrict in, float* __restrict out, const std::uint32_t* __restrict start,
                    const float* __restrict weights, std::uint32_t taps, std::size_t width) {
    for (std::size_t x = 0; x < width; ++x) {
        const float* pixel = in + static_cast<std::size_t>(start[x]) * 4;
        const float* weight = weights + x * taps;
        float sum[4] = {0, 0, 0, 0};
        for (std::uint32_t k = 0; k < taps; ++k)
            for (int c = 0; c < 4; ++c)
                sum[c] += pixel[k * 4 + c] * weight[k];
        for (int c = 0; c < 4; ++c)
            out[x * 4 + c] = sum[c];
    }
}

void unpremultiply_row(const float* __restrict in, std::uint8_t* __restrict out, std::size_t width) {
    for (std::size_t x = 0; x < width; ++x) {
        const float alpha = in[x * 4 + 3];
        const float factor = 255.0f / std::max(alpha, smallest_alpha);
        for (int c = 0; c < 3; ++c)
            out[x * 4 + c] = static_cast<std::uint8_t>(std::min(in[x * 4 + c] * factor, 255.0f) + 0.5f);
        out[x * 4 + 3] = static_cast<std::uint8_t>(std::min(alpha, 255.0f) + 0.5f);
    }
}

#endif

// Whole rows of floats: the compiler vectorises these on its own.
[[gnu::target_clones("avx2", "default")]] void scaled_add_row(const float* __restrict in, float weight,
                                                              float* __restrict out, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        out[i] += in[i] * weight;
}

[[gnu::target_clones("avx2", "default")]] void scaled_row(const float* __restrict in, float weight,
                                                          float* __restrict out, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        out[i] = in[i] * weight;
}

} // namespace

Result<RgbaImage> Resizer::resize(const RgbaImage& picture, std::uint32_t width, std::uint32_t height) {
    if (width == 0 || height == 0)
        return RgbaImage{width, height, {}};
    if (picture.width == 0 || picture.height == 0)
        return fail("the picture is empty");
    if (picture.pixels.size() < RgbaImage::byte_size(picture.width, picture.height))
        return fail("the picture's buffer is shorter than its size");

    make_axis(columns_, picture.width, width);
    make_axis(rows_, picture.height, height);
    const std::size_t source_row = static_cast<std::size_t>(picture.width) * 4;
    const std::size_t target_row = static_cast<std::size_t>(width) * 4;
    premultiplied_.resize(source_row);
    ring_.resize(target_row * rows_.taps);
    ring_rows_.assign(rows_.taps, -1);
    sum_.resize(target_row);

    RgbaImage target = RgbaImage::make(width, height);
    std::vector<const float*> sources(rows_.taps); // the ring rows of one output row, in order
    // Rows are scaled horizontally once each, as the output rows first need
    // them; an output row needs rows_.taps consecutive ones, which the ring holds.
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint32_t start = rows_.start[y];
        for (std::uint32_t k = 0; k < rows_.taps; ++k) {
            const std::uint32_t row = start + k;
            float* slot = &ring_[(row % rows_.taps) * target_row];
            if (ring_rows_[row % rows_.taps] == row)
                continue;
            premultiply_row(picture.pixel(0, row), premultiplied_.data(), picture.width);
            horizontal_row(premultiplied_.data(), slot, columns_.start.data(), columns_.weights.data(),
                           columns_.taps, width);
            ring_rows_[row % rows_.taps] = row;
        }
        const float* weights = &rows_.weights[static_cast<std::size_t>(y) * rows_.taps];
        for (std::uint32_t k = 0; k < rows_.taps; ++k)
            sources[k] = &ring_[((start + k) % rows_.taps) * target_row];
        const std::size_t done =
            vertical_row_wide(sources.data(), weights, rows_.taps, target.pixel(0, y), width);
        const std::size_t offset = done * 4;
        scaled_row(sources[0] + offset, weights[0], sum_.data() + offset, target_row - offset);
        for (std::uint32_t k = 1; k < rows_.taps; ++k)
            scaled_add_row(sources[k] + offset, weights[k], sum_.data() + offset, target_row - offset);
        unpremultiply_row(sum_.data() + offset, target.pixel(0, y) + offset, width - done);
    }
    return target;
}

RgbaImage resize_linear(const RgbaImage& picture, std::uint32_t width, std::uint32_t height) {
    Resizer resizer;
    auto resized = resizer.resize(picture, width, height);
    return resized ? std::move(*resized) : RgbaImage::make(width, height);
}

} // namespace zevo::overlay
