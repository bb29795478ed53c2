// The vectorised row loops of the background effects against their plain
// loops, byte for byte and float for float, on random rows of odd lengths,
// on every instruction set the processor has; and the whole effects with
// the plain loops pinned against the fastest ones.
#include "zevo-app/segment/blur.hpp"
#include "zevo-app/segment/blur_kernels.hpp"
#include "zevo-core/tests/every_target.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

using namespace zevo;
using namespace zevo::blur;

namespace {

// The fixed seed makes a failing row come back on the next run. Values lie from 0 up to, but not
// including, 1.
std::vector<float> random_floats(std::size_t n, std::uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<float> v(n);
    for (float& f : v)
        f = unit(rng);
    return v;
}

std::vector<std::uint8_t> random_bytes(std::size_t n, std::uint32_t seed) {
    std::mt19937 rng(seed);
    // The distribution is over int because the standard does not allow it for 8-bit types; the
    // cast below loses nothing in 0 to 255.
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<std::uint8_t> v(n);
    for (std::uint8_t& b : v)
        b = static_cast<std::uint8_t>(byte(rng));
    return v;
}

// Mask values with the cut-offs of the mixing, the plain ends, values just
// beside them and NaN among the random ones, in runs too, so that whole
// vectors of kept or replaced pixels occur.
std::vector<float> noisy_mask(std::size_t n, std::uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const float edges[] = {0.0f,
                           1.0f,
                           0.999f,
                           0.001f,
                           std::nextafter(0.999f, 0.0f),
                           std::nextafter(0.001f, 1.0f),
                           0.9995f,
                           0.0005f,
                           -0.25f,
                           std::numeric_limits<float>::quiet_NaN()};
    std::vector<float> v(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Drawn for each index, even inside a run. Ten of the sixteen outcomes pick an entry of
        // edges, and the other six take a random value.
        const unsigned pick = rng() % 16;
        // The middle 40 of each 120 values form a run, alternating between the two ends: 40 to 79
        // are 0, 160 to 199 are 1, 280 to 319 are 0 again. A mask of 40 values or fewer has no
        // run.
        if ((i / 40) % 3 == 1)
            v[i] = (i / 120) % 2 ? 1.0f : 0.0f;
        else
            v[i] = pick < std::size(edges) ? edges[pick] : unit(rng);
    }
    return v;
}

// Sample places of n targets over `size` values, growing along the row as
// the effects make them, with the fractions that go with them.
struct Taps {
    // Index of the left value of each neighbouring pair; the right one is at this index plus one.
    std::vector<std::int32_t> first;
    // Weight of the right value, with the left taking the rest.
    std::vector<float> fraction;
};

// Needs a size of at least 2, since each target reads a pair; with size 1 the cap below would give
// index -1.
Taps taps(std::size_t size, std::size_t n, std::uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    Taps t;
    for (std::size_t x = 0; x < n; ++x) {
        // Spreads the target centres evenly over the pairs. For size 256 and n 1921 the last
        // target lands at 1920.5 * 255 / 1921 = 254.93, so its pair is 254 and 255, the last one
        // there is.
        const double at =
            (static_cast<double>(x) + 0.5) * static_cast<double>(size - 1) / static_cast<double>(n);
        t.first.push_back(std::min(static_cast<std::int32_t>(at), static_cast<std::int32_t>(size) - 2));
        // The fraction is drawn independently of the position, not taken from its remainder. Every
        // ninth target gets exactly 0, so the case where the right value has no weight turns up in
        // any row.
        t.fraction.push_back(x % 9 == 0 ? 0.0f : unit(rng));
    }
    return t;
}

// Compares bits rather than values: NaN equals NaN when the bits agree, while 0.0 and -0.0 count
// as different. The size check must come first, as memcmp reads a.size() floats from both; when it
// fails it leaves only this helper, and the calling test goes on.
void expect_same_floats(const std::vector<float>& a, const std::vector<float>& b) {
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
    // Looks for the first differing index only to name it, and stops there so that a broken row
    // does not flood the log.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::memcmp(&a[i], &b[i], sizeof(float)) != 0) {
            ADD_FAILURE() << "first difference at " << i << ": " << a[i] << " " << b[i];
            return;
        }
}

void expect_same_bytes(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) {
            ADD_FAILURE() << "first difference at byte " << i << ": " << int(a[i]) << " " << int(b[i]);
            return;
        }
}

} // namespace

// Runs both loops over the same input, once for sums and once for averages. The stride is often
// wider than the columns, and both outputs start at -1, so a gap cell that just one of the loops
// writes shows up as a difference.
TEST(BlurKernels, BoxSumsDownColumnsMatchThePlainLoop) {
    zevo::testing::on_every_target([&](std::int64_t) {
        // The cases go down to a single value and include r beyond the height (8 against 3) and
        // just below it (199 against 200), where plain interior stepping is not enough.
        const struct {
            std::size_t columns, stride;
            std::uint32_t height, r;
        } cases[] = {{1, 1, 1, 0},    {7, 9, 5, 2},       {33, 33, 40, 3},    {16, 20, 3, 8},
                     {65, 70, 31, 1}, {100, 128, 64, 30}, {240, 240, 135, 9}, {17, 17, 200, 199}};
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message()
                         << c.columns << " columns, height " << c.height << ", r " << c.r);
            const std::vector<float> in = random_floats(c.stride * c.height, c.height);
            for (const bool average : {false, true}) {
                std::vector<float> fast(in.size(), -1.0f), plain(in.size(), -1.0f);
                kernels::box_columns(in.data(), fast.data(), c.columns, c.stride, c.height, c.r, average);
                kernels::box_columns_plain(in.data(), plain.data(), c.columns, c.stride, c.height, c.r,
                                           average);
                expect_same_floats(fast, plain);
            }
        }
    });
}

// Checks two kernels on one input. The transposes read the random input rather than the box
// result, so a failure in one says nothing about the other.
TEST(BlurKernels, BoxSumsAlongRowsAndTheTransposeMatchThePlainLoops) {
    zevo::testing::on_every_target([&](std::int64_t) {
        // The width counts groups of four floats, which is why the buffers hold width * rows * 4.
        // In the fourth case r (40) is larger than the width (33).
        const struct {
            std::size_t width, rows;
            std::uint32_t r;
        } cases[] = {{1, 1, 0}, {5, 3, 2}, {17, 9, 4}, {33, 8, 40}, {240, 135, 9}, {100, 17, 1}};
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.width << " x " << c.rows << ", r " << c.r);
            const std::vector<float> in =
                random_floats(c.width * c.rows * 4, static_cast<std::uint32_t>(c.width));
            std::vector<float> fast(in.size(), -1.0f), plain(in.size(), -1.0f);
            kernels::box_rows4(in.data(), fast.data(), c.width, c.rows, c.r);
            kernels::box_rows4_plain(in.data(), plain.data(), c.width, c.rows, c.r);
            expect_same_floats(fast, plain);

            // The transpose counts single floats, so a row of 17 groups becomes 68 columns here.
            const std::size_t w = c.width * 4, h = c.rows;
            std::vector<float> fast_t(in.size(), -1.0f), plain_t(in.size(), -1.0f);
            kernels::transpose(in.data(), fast_t.data(), w, h);
            kernels::transpose_plain(in.data(), plain_t.data(), w, h);
            expect_same_floats(fast_t, plain_t);
        }
    });
}

TEST(BlurKernels, EnlargedLinesMatchThePlainLoop) {
    zevo::testing::on_every_target([&](std::int64_t) {
        // 1 and 3 are shorter than a vector of four floats, and 31 and 241 are not multiples of
        // any vector length, so the leftover handling is exercised beside the even 16 and 240.
        for (const std::size_t width : {1u, 3u, 16u, 31u, 240u, 241u}) {
            const std::vector<std::uint8_t> upper = random_bytes(width * 4, 1),
                                            lower = random_bytes(width * 4, 2);
            // The ends give the weights 1 and 0, then 0 and 1. 0.3 has no exact binary form, so
            // there a different order of rounding in the two loops can show.
            for (const float f : {0.0f, 0.3f, 0.5f, 0.8125f, 1.0f}) {
                std::vector<float> fast(width * 3, -1.0f), plain(width * 3, -1.0f);
                // The three planes lie back to back in one vector, at 0, 240 and 480 for a width
                // of 240, so one comparison covers them. The input has four bytes a pixel, the
                // output only three planes.
                float* fast_planes[3] = {fast.data(), fast.data() + width, fast.data() + 2 * width};
                float* plain_planes[3] = {plain.data(), plain.data() + width, plain.data() + 2 * width};
                kernels::enlarge_line(upper.data(), lower.data(), 1.0f - f, f, fast_planes, width);
                kernels::enlarge_line_plain(upper.data(), lower.data(), 1.0f - f, f, plain_planes, width);
                expect_same_floats(fast, plain);
            }
        }
    });
}

// Tries row lengths against mask lengths, first with a ready background and then with one enlarged
// on the fly. The mask has at least 2 values because taps needs a pair.
TEST(BlurKernels, CompositedRowsMatchThePlainLoop) {
    zevo::testing::on_every_target([&](std::int64_t) {
        for (const std::size_t n : {1u, 7u, 16u, 33u, 255u, 1921u}) {
            for (const std::size_t size : {2u, 9u, 256u}) {
                SCOPED_TRACE(::testing::Message() << n << " pixels over " << size << " mask values");
                const std::vector<float> values = noisy_mask(size, static_cast<std::uint32_t>(n + size));
                const Taps t = taps(size, n, 3);
                // Built from pointers into values and t, so neither may be resized or destroyed
                // while the row is in use.
                const kernels::MaskRow mask{values.data(), size, t.first.data(), t.fraction.data()};
                const std::vector<std::uint8_t> picture = random_bytes(n * 4, 4);
                const std::vector<std::uint8_t> background = random_bytes(n * 4, 5);
                // The background has n pixels of 4 bytes, which is enough for a step of one pixel
                // as well as for a step of 0.
                for (const std::size_t step : {4u, 0u}) {
                    // The kernels write over the picture, so each loop needs its own fresh copy.
                    // The comparison then covers the fourth byte of each pixel too.
                    std::vector<std::uint8_t> fast = picture, plain = picture;
                    kernels::composite_row(fast.data(), background.data(), step, mask, n);
                    kernels::composite_row_plain(plain.data(), background.data(), step, mask, n);
                    expect_same_bytes(fast, plain);
                }

                // The enlarged background: two small rows mixed, then sampled
                // between neighbouring small pixels.
                const std::size_t small = std::max<std::size_t>(2, n / 8);
                const std::vector<std::uint8_t> upper = random_bytes(small * 4, 6),
                                                lower = random_bytes(small * 4, 7);
                std::vector<float> line(small * 3);
                float* planes[3] = {line.data(), line.data() + small, line.data() + 2 * small};
                // The plain loop prepares the line for both sides, so a difference found below
                // comes from the compositing and not from the enlarging.
                kernels::enlarge_line_plain(upper.data(), lower.data(), 0.375f, 0.625f, planes, small);
                const Taps across = taps(small, n, 8);
                std::vector<std::int32_t> second;
                std::vector<float> w0, w1;
                for (std::size_t x = 0; x < n; ++x) {
                    // Stays inside the line, because taps caps the first index at small - 2.
                    second.push_back(across.first[x] + 1);
                    // The two weights are complements; where the fraction is 0, the left pixel has
                    // weight 1 and the right one 0.
                    w0.push_back(1.0f - across.fraction[x]);
                    w1.push_back(across.fraction[x]);
                }
                const kernels::Enlarged enlarged{{planes[0], planes[1], planes[2]},
                                                 static_cast<std::int32_t>(small),
                                                 across.first.data(),
                                                 second.data(),
                                                 w0.data(),
                                                 w1.data()};
                std::vector<std::uint8_t> fast = picture, plain = picture;
                kernels::composite_enlarged_row(fast.data(), enlarged, mask, n);
                kernels::composite_enlarged_row_plain(plain.data(), enlarged, mask, n);
                expect_same_bytes(fast, plain);
            }
        }
    });
}

namespace {

RgbaImage random_picture(std::uint32_t w, std::uint32_t h, std::uint32_t seed) {
    RgbaImage img = RgbaImage::make(w, h);
    // Filled to the length make chose, so size and pixels still agree. The fourth byte of each
    // pixel is random as well.
    img.pixels = random_bytes(img.pixels.size(), seed);
    return img;
}

// A person in the middle with a soft edge, and noise, NaN among it, in the
// background.
std::vector<float> person_mask(std::uint32_t n) {
    std::vector<float> mask = noisy_mask(static_cast<std::size_t>(n) * n, 11);
    // For n = 64 the solid block covers rows 16 to 63 and columns 21 to 42. It reaches the bottom
    // edge, and the noise stays above it and on both sides.
    for (std::uint32_t y = n / 4; y < n; ++y)
        for (std::uint32_t x = n / 3; x < n - n / 3; ++x)
            mask[y * n + x] = 1.0f;
    return mask;
}

// Runs `effect` on a copy of `picture` once with the plain loops and once
// with the fastest, and compares the two.
template <typename Effect> void expect_same_effect(const RgbaImage& picture, Effect effect) {
    // The plain result is computed once and serves as the reference for each instruction set.
    RgbaImage plain = picture;
    pin_effect_kernels(EffectKernels::portable);
    effect(plain);
    // Must come before the comparison loop: with the plain loops still pinned, both sides would
    // run the same code and the test could not fail. It also leaves the fastest loops in place for
    // later tests.
    pin_effect_kernels(EffectKernels::fastest);
    zevo::testing::on_every_target([&](std::int64_t) {
        // The effect works in place, so each instruction set starts from an untouched copy.
        RgbaImage fast = picture;
        effect(fast);
        expect_same_bytes(fast.pixels, plain.pixels);
    });
}

} // namespace

// Runs blurring, a plain colour and two backdrop pictures through the public effects, so that the
// code joining the row loops is compared as well. The small backdrop, 64 x 40, is smaller than the
// first two pictures but larger than the 24 x 17 one, so it is met from both sides.
TEST(BlurKernels, WholeEffectsMatchThePlainLoops) {
    const auto backdrop = std::make_shared<const RgbaImage>(random_picture(333, 201, 21));
    const auto small_backdrop = std::make_shared<const RgbaImage>(random_picture(64, 40, 22));
    // The last number is the side of the square mask, which holds n * n values whatever the
    // picture's shape. The second and third sizes have an odd height, and 331 is an odd width too.
    const struct {
        std::uint32_t w, h, n;
    } sizes[] = {{640, 360, 64}, {331, 187, 32}, {24, 17, 8}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(::testing::Message() << s.w << " x " << s.h);
        const RgbaImage picture = random_picture(s.w, s.h, s.w);
        const std::vector<float> mask = person_mask(s.n);
        expect_same_effect(picture, [&](RgbaImage& p) { blur_background(p, mask, s.n, 0.8f, 0.5f, 0.6f); });
        expect_same_effect(picture, [&](RgbaImage& p) { blur_background(p, mask, s.n, 1.0f, 0.0f, 0.3f); });
        expect_same_effect(picture, [&](RgbaImage& p) {
            replace_background(p, mask, s.n, Rgb{12, 200, 34}, 0.5f, 0.6f);
        });
        expect_same_effect(picture,
                           [&](RgbaImage& p) { replace_background(p, mask, s.n, backdrop, 0.5f, 0.6f); });
        expect_same_effect(
            picture, [&](RgbaImage& p) { replace_background(p, mask, s.n, small_backdrop, 1.0f, 0.6f); });
    }
}
