// The vectorised blends against the plain per-pixel rule, byte for byte, on
// random pictures of odd widths with the edge alphas among their pixels, on
// every instruction set the processor has.
#include "every_target.hpp"

#include "zevo-core/overlay/blend.hpp"
#include "zevo-core/overlay/blend_kernels.hpp"
#include "zevo-core/overlay/copy_kernels.hpp"
#include "zevo-core/overlay/numeric.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

using zevo::RgbaImage;
namespace ov = zevo::overlay;

// Random colours; the alphas drawn from the edge values and anything between.
std::vector<std::uint8_t> random_pixels(std::size_t n, std::uint32_t seed) {
    // A fixed seed gives the same pixels on each run with the same library, so a mismatch can be
    // repeated.
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    const std::uint8_t edges[] = {0, 1, 254, 255};
    std::vector<std::uint8_t> px(n * 4);
    for (std::size_t i = 0; i < n; ++i) {
        for (int c = 0; c < 3; ++c)
            px[i * 4 + c] = static_cast<std::uint8_t>(byte(rng));
        // Remainders 0 to 3 choose an edge alpha and 4 or 5 a random one, so about two thirds of
        // the pixels sit on the edge values, where rounding and shortcuts matter most.
        const int pick = byte(rng) % 6;
        px[i * 4 + 3] = pick < 4 ? edges[pick] : static_cast<std::uint8_t>(byte(rng));
    }
    return px;
}

RgbaImage random_image(std::uint32_t w, std::uint32_t h, std::uint32_t seed) {
    RgbaImage img = RgbaImage::make(w, h);
    // The width is widened before the multiplication, so the pixel count is not worked out in 32
    // bits. The whole buffer is replaced, which keeps it at four bytes for each pixel.
    img.pixels = random_pixels(static_cast<std::size_t>(w) * h, seed);
    return img;
}

// Runs of one alpha, so that whole vectors of opaque or clear pixels (the
// kernel's shortcuts) occur too.
std::vector<std::uint8_t> runs_of_alpha(std::size_t n, std::uint32_t seed) {
    std::vector<std::uint8_t> px = random_pixels(n, seed);
    // Pixels 0 to 36 are opaque, 37 to 73 clear, and so on through the five alphas. As 37 is odd,
    // the runs begin at differing places within a vector. A row of 33 pixels or fewer sees only
    // the opaque run.
    const std::uint8_t alphas[] = {255, 0, 1, 254, 128};
    for (std::size_t i = 0; i < n; ++i)
        px[i * 4 + 3] = alphas[(i / 37) % 5];
    return px;
}

TEST(BlendRowKernel, MatchesThePlainLoop) {
    zevo::testing::on_every_target([&](std::int64_t) {
        const float opacities[] = {1.0f, 0.8f, 0.5f, 1.0f / 255.0f, 0.999f};
        // The widths are odd, so a kernel that steps by an even number of pixels always has a
        // remainder to finish, and at width 1 or 7 the remainder may be the whole row.
        for (const std::size_t width : {1u, 7u, 33u, 1921u}) {
            for (const bool runs : {false, true}) {
                const std::vector<std::uint8_t> src =
                    runs ? runs_of_alpha(width, 7) : random_pixels(width, 1);
                const std::vector<std::uint8_t> canvas = random_pixels(width, 2);
                for (const float o : opacities) {
                    // Blending writes in place, so both routines need their own copy of the same
                    // canvas.
                    std::vector<std::uint8_t> plain = canvas;
                    std::vector<std::uint8_t> fast = canvas;
                    ov::kernels::blend_row_plain(plain.data(), src.data(), width, o);
                    ov::kernels::blend_row(fast.data(), src.data(), width, o);
                    EXPECT_EQ(fast, plain) << "width " << width << " opacity " << o << " runs " << runs;
                }
            }
        }
    });
}

// Pixels and opacities at which a fused multiply-add would round one
// channel to the byte below, each pixel over a whole row.
TEST(BlendRowKernel, RoundsEachStepAsThePlainLoop) {
    // The opacities are written in hexadecimal because these cases depend on the last bits of the
    // float. In the first, 151/255 times about 0.795 gives a weight near 0.471, and 120 + 103 *
    // 0.471 comes to about 168.5, right on the border between 168 and 169.
    const struct {
        std::uint8_t dst[4], src[4];
        float opacity;
        std::size_t channel;
        std::uint8_t blended;
    } cases[] = {{{120, 67, 153, 158}, {223, 74, 3, 151}, 0x1.972258p-1f, 0, 169},
                 {{162, 83, 204, 47}, {186, 138, 91, 97}, 0x1.6f15c8p-2f, 1, 91},
                 {{148, 114, 212, 248}, {234, 125, 177, 198}, 0x1.df8eb4p-5f, 1, 115}};
    zevo::testing::on_every_target([&](std::int64_t) {
        for (const auto& c : cases) {
            std::vector<std::uint8_t> canvas(64 * 4), src(64 * 4);
            // Repeating the pixel 64 times fills whole vectors, so the case goes through the
            // vector code and not only through the loop for the remainder.
            for (std::size_t i = 0; i < 64; ++i) {
                std::copy_n(c.dst, 4, &canvas[i * 4]);
                std::copy_n(c.src, 4, &src[i * 4]);
            }
            std::vector<std::uint8_t> plain = canvas;
            std::vector<std::uint8_t> fast = canvas;
            ov::kernels::blend_row_plain(plain.data(), src.data(), 64, c.opacity);
            ov::kernels::blend_row(fast.data(), src.data(), 64, c.opacity);
            // The plain loop is first held to the recorded byte, then the kernel to the plain
            // loop. Comparing only the two with each other would miss a change of rounding that
            // happened in both.
            EXPECT_EQ(plain[c.channel], c.blended) << int(c.dst[c.channel]) << " " << int(c.src[c.channel]);
            EXPECT_EQ(fast, plain) << int(c.dst[c.channel]) << " " << int(c.src[c.channel]);
        }
    });
}

TEST(MixRowKernel, MatchesThePlainLoop) {
    zevo::testing::on_every_target([&](std::int64_t) {
        for (const std::size_t width : {1u, 7u, 33u, 1921u}) {
            const std::vector<std::uint8_t> src = random_pixels(width, 3);
            const std::vector<std::uint8_t> canvas = random_pixels(width, 4);
            // The list includes both ends, 0 and 1, and values close to them, where a shortcut for
            // "nothing" or "everything" could begin one step too early.
            for (const float a : {0.0f, 1.0f / 255.0f, 0.37f, 0.5f, 0.999f, 1.0f}) {
                std::vector<std::uint8_t> plain = canvas;
                std::vector<std::uint8_t> fast = canvas;
                ov::kernels::mix_row_plain(plain.data(), src.data(), width, a);
                ov::kernels::mix_row(fast.data(), src.data(), width, a);
                EXPECT_EQ(fast, plain) << "width " << width << " weight " << a;
            }
        }
    });
}

// Every pair of canvas and picture bytes, at weights whose mixes land on
// halves (ties round up) and near whole numbers.
TEST(MixRowKernel, RoundsEveryPairOfBytesAsThePlainLoop) {
    zevo::testing::on_every_target([&](std::int64_t) {
        // One pixel for each pair: the canvas byte is the index divided by 256 and the picture
        // byte the remainder. Pixel 700 mixes picture byte 188 into canvas byte 2. All four
        // channels hold the same value, so each pair is met in each channel position.
        std::vector<std::uint8_t> canvas(256 * 256 * 4), src(256 * 256 * 4);
        for (std::size_t i = 0; i < 256 * 256; ++i) {
            std::fill_n(&canvas[i * 4], 4, static_cast<std::uint8_t>(i / 256));
            std::fill_n(&src[i * 4], 4, static_cast<std::uint8_t>(i % 256));
        }
        // At weight 0.5, canvas 0 and picture 1 mix to exactly 0.5, a tie; at 0.25, canvas 0 and
        // picture 2 do the same.
        for (const float a : {0.5f, 0.25f, 1.0f / 3.0f, 1.0f / 255.0f, 254.0f / 255.0f, 0.999f}) {
            std::vector<std::uint8_t> plain = canvas;
            std::vector<std::uint8_t> fast = canvas;
            ov::kernels::mix_row_plain(plain.data(), src.data(), 256 * 256, a);
            ov::kernels::mix_row(fast.data(), src.data(), 256 * 256, a);
            EXPECT_EQ(fast, plain) << "weight " << a;
        }
    });
}

TEST(MixRowWeightsKernel, MatchesThePlainLoop) {
    zevo::testing::on_every_target([&](std::int64_t) {
        // Runs of zero weights (which the kernel skips a vector at a time), the
        // edge weights and anything between.
        const float edges[] = {0.0f, 1.0f / 255.0f, 0.5f, 254.0f / 255.0f, 1.0f};
        for (const std::size_t width : {1u, 7u, 33u, 1921u}) {
            const std::vector<std::uint8_t> src = random_pixels(width, 8);
            const std::vector<std::uint8_t> canvas = random_pixels(width, 9);
            std::mt19937 rng(static_cast<std::uint32_t>(width));
            std::uniform_real_distribution<float> any(0.0f, 1.0f);
            std::vector<float> weights(width);
            // Weights come in stretches of 19 pixels, every third one zero, beginning with pixels
            // 0 to 18. In the others odd pixels take an edge weight and even ones a random weight:
            // pixel 19 gets edges[4], which is 1, and pixel 21 gets edges[1], which is 1/255.
            for (std::size_t i = 0; i < width; ++i)
                weights[i] = (i / 19) % 3 == 0 ? 0.0f : (i % 2 ? edges[i % 5] : any(rng));
            std::vector<std::uint8_t> plain = canvas;
            std::vector<std::uint8_t> fast = canvas;
            ov::kernels::mix_row_weights_plain(plain.data(), src.data(), width, weights.data());
            ov::kernels::mix_row_weights(fast.data(), src.data(), width, weights.data());
            EXPECT_EQ(fast, plain) << "width " << width;
        }
    });
}

// Lengths around the vector steps, from and to places off any alignment:
// exactly the bytes asked for arrive, and nothing past them is written.
TEST(CopyBytesKernel, CopiesExactlyTheBytesAskedFor) {
    zevo::testing::on_every_target([&](std::int64_t) {
        // 2000 pixels are 8000 bytes, enough for the longest copy: 1921 * 4 + 3 = 7687 bytes
        // starting at offset 3 end at 7690. A longer length in the list below needs a larger
        // source.
        const std::vector<std::uint8_t> src = random_pixels(2000, 12);
        for (const std::size_t n : {0u, 1u, 31u, 33u, 127u, 129u, 1000u, 1921u * 4 + 3}) {
            for (const std::size_t from : {0u, 1u, 3u}) {
                for (const std::size_t to : {0u, 2u}) {
                    // Both buffers start filled with 7 and have 40 bytes to spare, so at least 38
                    // untouched bytes follow the copy. A write before or after the requested range
                    // changes a 7 and fails the comparison. With n = 0 the whole buffer must stay
                    // as it was.
                    std::vector<std::uint8_t> want(n + 40, 7);
                    std::vector<std::uint8_t> got = want;
                    std::copy_n(src.begin() + static_cast<std::ptrdiff_t>(from), n,
                                want.begin() + static_cast<std::ptrdiff_t>(to));
                    ov::kernels::copy_bytes(got.data() + to, src.data() + from, n);
                    EXPECT_EQ(got, want) << n << " bytes from " << from << " to " << to;
                }
            }
        }
    });
}

TEST(FillRowKernel, MatchesThePlainLoop) {
    zevo::testing::on_every_target([&](std::int64_t) {
        // The last colour has a zero fourth byte, so the kernel must treat a clear colour just as
        // the plain loop does.
        const std::uint8_t colours[][4] = {{255, 0, 0, 255}, {1, 254, 128, 255}, {0, 0, 0, 0}};
        for (const std::size_t width : {1u, 7u, 33u, 1921u}) {
            const std::vector<std::uint8_t> canvas = random_pixels(width, 10);
            for (const auto& colour : colours) {
                for (const float a : {1.0f, 0.0f, 1.0f / 255.0f, 0.5f, 0.999f}) {
                    std::vector<std::uint8_t> plain = canvas;
                    std::vector<std::uint8_t> fast = canvas;
                    ov::kernels::fill_row_plain(plain.data(), width, colour, a);
                    ov::kernels::fill_row(fast.data(), width, colour, a);
                    EXPECT_EQ(fast, plain)
                        << "width " << width << " weight " << a << " red " << int(colour[0]);
                }
            }
        }
    });
}

// The shapes' rule pixel by pixel: the weight of the mask times the alpha
// times the opacity, nothing where it is 0.
float edge_mask(float dist, float e) {
    // The weight is 1 up to 1 - e and falls in a straight line to 0 at distance 1. With e = 0.1, a
    // distance of 0.95 gives 0.05 / 0.1 = 0.5.
    if (dist <= 1.0f - e)
        return 1.0f;
    if (dist >= 1.0f)
        return 0.0f;
    return (1.0f - dist) / e;
}

float circle_weight(const RgbaImage& p, float i, float j) {
    // The circle takes the shorter side as its diameter. The margin is a whole-number division, so
    // an odd difference puts the circle half a pixel towards the top or left: for 33x40 the
    // vertical margin is 7 / 2 = 3 and the centre 3 + 16.5 = 19.5, not 20.
    const std::uint32_t d = std::min(p.width, p.height);
    const float r = static_cast<float>(d) * 0.5f;
    const float cx = static_cast<float>((p.width - d) / 2) + r;
    const float cy = static_cast<float>((p.height - d) / 2) + r;
    // Distances are measured in radii, so 1 / r is an edge one pixel wide. The upper limit matters
    // for tiny pictures: at 1x1 the radius is 0.5 and 1 / r would be 2, wider than the circle, so
    // 0.5 is used.
    const float e = std::min(std::max(0.0005f, 1.0f / r), 0.5f);
    const float dx = (i + 0.5f - cx) / r;
    const float dy = (j + 0.5f - cy) / r;
    return edge_mask(std::sqrt(dx * dx + dy * dy), e);
}

float squircle_weight(const RgbaImage& p, float i, float j) {
    const float rx = static_cast<float>(p.width) * 0.5f;
    const float ry = static_cast<float>(p.height) * 0.5f;
    const float e = std::clamp(1.0f / std::min(rx, ry), 0.0005f, 0.5f);
    const float dx = (i + 0.5f - rx) / rx;
    const float dy = (j + 0.5f - ry) / ry;
    const float dx2 = dx * dx;
    const float dy2 = dy * dy;
    // The outline is where the fourth powers of dx and dy add up to 1. Comparing that sum with the
    // fourth power of 1 - e settles the inside and outside without a root; only the edge ring
    // needs the two square roots that turn the sum back into a distance.
    const float power = dx2 * dx2 + dy2 * dy2;
    if (power < std::pow(1.0f - e, 4.0f))
        return 1.0f;
    if (power >= 1.0f)
        return 0.0f;
    return edge_mask(std::sqrt(std::sqrt(power)), e);
}

template <typename Weight>
void blend_per_pixel(RgbaImage& canvas, const RgbaImage& picture, int x, int y, float o, Weight weight) {
    for (std::uint32_t j = 0; j < picture.height; ++j) {
        for (std::uint32_t i = 0; i < picture.width; ++i) {
            // Positions are signed because x and y may be negative; adding them to the unsigned
            // pixel index would wrap round instead of falling left of or above the canvas.
            const long cx = x + static_cast<long>(i);
            const long cy = y + static_cast<long>(j);
            if (cx < 0 || cy < 0 || cx >= static_cast<long>(canvas.width) ||
                cy >= static_cast<long>(canvas.height))
                continue;
            const std::uint8_t* src = picture.pixel(i, j);
            const float w = weight(picture, static_cast<float>(i), static_cast<float>(j)) *
                            (static_cast<float>(src[3]) / 255.0f) * o;
            // Written as "not greater than 0" so that a weight that is not a number is skipped as
            // well.
            if (src[3] == 0 || !(w > 0.0f))
                continue;
            // Only the three colour channels are mixed, so the canvas keeps its alpha.
            std::uint8_t* dst = canvas.pixel(static_cast<std::uint32_t>(cx), static_cast<std::uint32_t>(cy));
            for (int c = 0; c < 3; ++c)
                dst[c] = ov::detail::mix(dst[c], src[c], w);
        }
    }
}

TEST(BlendShapesKernel, CircleAndSquircleMatchTheRulePerPixel) {
    struct Place {
        std::uint32_t w, h;
        int x, y;
    };
    // Odd sizes, inside the canvas and hanging over each of its edges.
    const Place places[] = {{1, 1, 3, 3},     {7, 5, 0, 0},      {33, 21, -10, 4}, {33, 40, 60, -7},
                            {64, 64, 10, 10}, {101, 37, 20, 30}, {9, 80, -2, -30}, {1921, 3, -900, 2}};
    for (const float o : {1.0f, 0.6f}) {
        for (const Place& at : places) {
            const RgbaImage picture = random_image(at.w, at.h, at.w * 31 + at.h);
            // The canvas is 80x60. The 33x40 picture at 60,-7 therefore loses 13 columns on the
            // right and 7 rows at the top, and the 1921 wide one at -900 covers the full width
            // with both ends cut off.
            const RgbaImage canvas = random_image(80, 60, 5);
            RgbaImage want = canvas;
            RgbaImage got = canvas;
            blend_per_pixel(want, picture, at.x, at.y, o, circle_weight);
            ov::blend_image_circle(got, picture, at.x, at.y, o);
            EXPECT_EQ(got.pixels, want.pixels)
                << "circle " << at.w << "x" << at.h << " at " << at.x << "," << at.y << " opacity " << o;
            // Both images go back to the untouched canvas; otherwise the squircle would be blended
            // over the circle.
            want = canvas;
            got = canvas;
            blend_per_pixel(want, picture, at.x, at.y, o, squircle_weight);
            ov::blend_image_squircle(got, picture, at.x, at.y, o);
            EXPECT_EQ(got.pixels, want.pixels)
                << "squircle " << at.w << "x" << at.h << " at " << at.x << "," << at.y << " opacity " << o;
        }
    }
}

} // namespace
