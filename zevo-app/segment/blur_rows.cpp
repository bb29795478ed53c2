// The plain row loops of the background effects: the reference arithmetic
// that the vectorised kernels are held to.
#include "zevo-app/segment/blur_kernels.hpp"

#include <algorithm>

namespace zevo::blur::kernels {

// The widened copy is built once, on the first call, and each later call returns the same array.
// Its entries equal those of linear_to_srgb(), so a kernel reading 32-bit entries gets the bytes
// that encode() gives.
const std::array<std::int32_t, 4096>& encode_table() {
    static const auto table = [] {
        std::array<std::int32_t, 4096> t{};
        const auto& bytes = linear_to_srgb();
        std::copy(bytes.begin(), bytes.end(), t.begin());
        return t;
    }();
    return table;
}

// Reads row[first[x] + 1] even where the fraction is 0, so the largest first[x] must be at most
// size - 2. With values 0.2 and 0.6 and fraction 0.25 the result is 0.3.
void sample_row(const float* row, const std::int32_t* first, const float* fraction, float* out,
                std::size_t n) {
    for (std::size_t x = 0; x < n; ++x) {
        const float a = row[first[x]];
        out[x] = a + (row[first[x] + 1] - a) * fraction[x];
    }
}

void box_columns_plain(const float* in, float* out, std::size_t columns, std::size_t stride,
                       std::uint32_t height, std::uint32_t r, bool average) {
    if (height == 0)
        return;
    // The starting sum is the window of row 0, rows 0 to r, cut at the last row. The early return
    // above keeps height - 1 from wrapping.
    const std::uint32_t first = std::min(r, height - 1);
    for (std::size_t c = 0; c < columns; ++c) {
        const float* column = in + c;
        double sum = 0.0;
        for (std::uint32_t i = 0; i <= first; ++i)
            sum += column[i * stride];
        for (std::uint32_t i = 0; i < height; ++i) {
            if (average) {
                // The divisor is the clipped length: with height 5 and r 1, row 0 divides by 2 and
                // row 2 by 3.
                const std::uint32_t lo = i > r ? i - r : 0;
                const std::uint32_t hi = std::min(i + r, height - 1);
                out[i * stride + c] = static_cast<float>(sum / static_cast<double>(hi - lo + 1));
            } else {
                out[i * stride + c] = static_cast<float>(sum);
            }
            // The window slides only after row i is written. The row that leaves is read again
            // here, after its output was stored, which is why `out` may not share memory with
            // `in`.
            if (i + r + 1 < height)
                sum += column[(i + r + 1) * stride];
            if (i >= r)
                sum -= column[(i - r) * stride];
        }
    }
}

void box_rows4_plain(const float* in, float* out, std::size_t width, std::size_t rows, std::uint32_t r) {
    if (width == 0)
        return;
    // Sums stay undivided here, unlike box_columns_plain with `average`. Index i counts pixels, so
    // each step along one plane is four floats.
    const std::size_t first = std::min<std::size_t>(r, width - 1);
    for (std::size_t y = 0; y < rows; ++y) {
        for (std::size_t c = 0; c < 4; ++c) {
            const float* line = in + y * width * 4 + c;
            float* to = out + y * width * 4 + c;
            double sum = 0.0;
            for (std::size_t i = 0; i <= first; ++i)
                sum += line[i * 4];
            for (std::size_t i = 0; i < width; ++i) {
                to[i * 4] = static_cast<float>(sum);
                if (i + r + 1 < width)
                    sum += line[(i + r + 1) * 4];
                if (i >= r)
                    sum -= line[(i - r) * 4];
            }
        }
    }
}

void transpose_plain(const float* in, float* out, std::size_t w, std::size_t h) {
    for (std::size_t y = 0; y < h; ++y)
        for (std::size_t x = 0; x < w; ++x)
            out[x * h + y] = in[y * w + x];
}

void enlarge_line_plain(const std::uint8_t* upper, const std::uint8_t* lower, float w0, float w1,
                        float* const* line, std::size_t width) {
    for (std::size_t c = 0; c < 3; ++c)
        for (std::size_t i = 0; i < width; ++i)
            line[c][i] =
                static_cast<float>(upper[i * 4 + c]) * w0 + static_cast<float>(lower[i * 4 + c]) * w1;
}

void composite_row_plain(std::uint8_t* picture, const std::uint8_t* background, std::size_t step,
                         const MaskRow& mask, std::size_t n) {
    const auto& decode = srgb_to_linear();
    std::uint8_t* p = picture;
    const std::uint8_t* b = background;
    // The step sits in the loop header so that the `continue` branches below still advance both
    // pointers.
    for (std::size_t x = 0; x < n; ++x, p += 4, b += step) {
        const float* cell = mask.values + mask.first[x];
        const float m = cell[0] + (cell[1] - cell[0]) * mask.fraction[x];
        if (m >= 0.999f)
            continue;
        if (m <= 0.001f) {
            p[0] = b[0];
            p[1] = b[1];
            p[2] = b[2];
            continue;
        }
        const float keep = 1.0f - m;
        // decode turns each byte into linear light, where the shares m and 1 - m add up to 1;
        // encode turns the mix back into a byte.
        p[0] = encode(decode[p[0]] * m + decode[b[0]] * keep);
        p[1] = encode(decode[p[1]] * m + decode[b[1]] * keep);
        p[2] = encode(decode[p[2]] * m + decode[b[2]] * keep);
    }
}

void composite_enlarged_row_plain(std::uint8_t* picture, const Enlarged& background, const MaskRow& mask,
                                  std::size_t n) {
    // The enlarged pixels go through a fixed stack buffer, 256 at a time, so a row of any length
    // needs no allocation.
    constexpr std::size_t chunk = 256;
    std::uint8_t row[chunk * 4];
    for (std::size_t x = 0; x < n; x += chunk) {
        const std::size_t count = std::min(chunk, n - x);
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t at = x + i;
            for (int c = 0; c < 3; ++c) {
                const float* line = background.line[c];
                const float v = line[background.first[at]] * background.w0[at] +
                                line[background.second[at]] * background.w1[at] + 0.5f;
                // Clamping comes before the cast because converting an out-of-range float to a
                // byte is undefined. A mix of 99.6 becomes 100.1 and is stored as 100.
                row[i * 4 + static_cast<std::size_t>(c)] =
                    static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f));
            }
            row[i * 4 + 3] = 255;
        }
        // Only the per-pixel arrays move on with the chunk. The indices in `first` count from the
        // start of the mask row, so `values` must stay unshifted.
        const MaskRow part{mask.values, mask.size, mask.first + x, mask.fraction + x};
        composite_row_plain(picture + x * 4, row, 4, part, count);
    }
}

} // namespace zevo::blur::kernels
