/*
 * Checks the conversion of RGBA pictures to I420, a full-size luma plane followed by a U and a V
 * plane of half the width and height. The expected bytes come from known colours, from sums worked
 * by hand and from a plain reference conversion. The row loops are also run directly, in their
 * portable and their fastest set, and both have to give the same bytes.
 */
#include "zevo-core/watermark/i420.hpp"
#include "zevo-core/watermark/i420_rows.hpp"

#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "testing/image_checks.hpp"

#include <gtest/gtest.h>

using zevo::RgbaImage;
using zevo::watermark::rgba_to_i420;

namespace {

using zevo::testing::solid_image;

// The conversion written the plain way, one pixel at a time, as the
// reference for the vectorised code.
std::vector<std::uint8_t> reference(const RgbaImage& f) {
    // The halves round down, so an odd last column or row has no chroma sample: 3x3 gives 9 luma
    // bytes and one each of U and V.
    const std::uint32_t w = f.width, h = f.height, cw = w / 2, ch = h / 2;
    std::vector<std::uint8_t> out(std::size_t{w} * h + 2 * std::size_t{cw} * ch);
    for (std::uint32_t y = 0; y < h; ++y) {
        for (std::uint32_t x = 0; x < w; ++x) {
            const auto* p = f.pixel(x, y);
            // White gives 220 * 255 + 128 = 56228, shifted to 219, plus 16 = 235, so luma stays
            // within 16 to 235 and the cast loses nothing.
            out[std::size_t{y} * w + x] =
                static_cast<std::uint8_t>(((66 * p[0] + 129 * p[1] + 25 * p[2] + 128) >> 8) + 16);
        }
    }
    for (std::uint32_t j = 0; j < ch; ++j) {
        for (std::uint32_t i = 0; i < cw; ++i) {
            // Each channel is summed over the 2x2 block before the shift by 2 drops the remainder;
            // averaging pixel by pixel would lose more.
            int s[3] = {0, 0, 0};
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx)
                    for (int c = 0; c < 3; ++c)
                        s[c] += f.pixel(2 * i + dx, 2 * j + dy)[c];
            }
            const int r = s[0] >> 2, g = s[1] >> 2, b = s[2] >> 2;
            // U starts right after the w * h luma bytes, and V another cw * ch bytes on. For pure
            // red, U is (-9690 + 128) >> 8 = -38, plus 128 = 90.
            out[std::size_t{w} * h + std::size_t{j} * cw + i] =
                static_cast<std::uint8_t>(((-38 * r - 74 * g + 112 * b + 128) >> 8) + 128);
            out[std::size_t{w} * h + std::size_t{cw} * ch + std::size_t{j} * cw + i] =
                static_cast<std::uint8_t>(((112 * r - 94 * g - 18 * b + 128) >> 8) + 128);
        }
    }
    return out;
}

} // namespace

TEST(RgbaToI420, FlatColoursGiveTheirKnownBytes) {
    struct Case {
        std::array<std::uint8_t, 3> rgb;
        std::uint8_t y, u, v;
    };
    const Case cases[] = {
        {{255, 255, 255}, 235, 128, 128},
        {{0, 0, 0}, 16, 128, 128},
        {{255, 0, 0}, 82, 90, 240},
    };
    for (const auto& c : cases) {
        const auto out = rgba_to_i420(solid_image(2, 2, {c.rgb[0], c.rgb[1], c.rgb[2], 255}));
        // A 2x2 picture has four luma bytes and a single U and V.
        EXPECT_EQ(out, (std::vector<std::uint8_t>{c.y, c.y, c.y, c.y, c.u, c.v}))
            << int(c.rgb[0]) << "," << int(c.rgb[1]) << "," << int(c.rgb[2]);
    }
}

TEST(RgbaToI420, OddSizesHaveLumaOnlyInTheLastColumnAndRow) {
    RgbaImage img = solid_image(3, 3, {0, 0, 0, 255});
    // The top-left 2x2 block is red; everything else (the odd column and
    // row) is white and must not reach the chroma.
    for (std::uint32_t y = 0; y < 2; ++y)
        for (std::uint32_t x = 0; x < 2; ++x)
            img.pixel(x, y)[0] = 255;
    // One loop paints column 2 and row 2; the corner they share is simply painted twice.
    for (std::uint32_t i = 0; i < 3; ++i)
        for (auto* p : {img.pixel(2, i), img.pixel(i, 2)})
            p[0] = p[1] = p[2] = 255;
    const auto out = rgba_to_i420(img);
    // Nine luma bytes fill indexes 0 to 8, so U is at 9 and V at 10.
    ASSERT_EQ(out.size(), 11u);
    EXPECT_EQ(out[0], 82);
    EXPECT_EQ(out[2], 235);
    EXPECT_EQ(out[8], 235);
    EXPECT_EQ(out[9], 90);
    EXPECT_EQ(out[10], 240);

    // A single pixel has no full 2x2 block and so gives one luma byte and no chroma.
    EXPECT_EQ(rgba_to_i420(solid_image(1, 1, {255, 255, 255, 255})), (std::vector<std::uint8_t>{235}));
    EXPECT_TRUE(rgba_to_i420(RgbaImage{}).empty());
}

TEST(RgbaToI420, TruncatingAveragesAndFlooringShifts) {
    // Sums of 1+0+0+0 average to 0, not 0.25 rounded; a negative chroma sum
    // floors (arithmetic shift) instead of truncating towards zero.
    RgbaImage img = solid_image(2, 2, {0, 0, 0, 255});
    img.pixel(0, 0)[2] = 3; // blue 3 in one pixel: average 0
    img.pixel(1, 1)[1] = 7; // green 7: average 1
    const auto out = rgba_to_i420(img);
    // U = ((-74 + 128) >> 8) + 128 = 128; V = ((-94 + 128) >> 8) + 128 = 128.
    EXPECT_EQ(out[4], 128);
    EXPECT_EQ(out[5], 128);
    const auto green = rgba_to_i420(solid_image(2, 2, {0, 255, 0, 255}));
    // U = (-18870 + 128) >> 8 = -74 (floor of -73.2) + 128 = 54.
    EXPECT_EQ(green[4], 54);
    // V floors as well: (-23970 + 128) >> 8 = -94, plus 128 = 34.
    EXPECT_EQ(green[5], ((-94 * 255 + 128) >> 8) + 128);
}

TEST(RgbaToI420, MatchesThePlainFormulaOnRandomPictures) {
    // The fixed seed gives the same pictures on every run, so a failure can be repeated.
    std::mt19937 rng(7);
    for (auto [w, h] : {std::pair{1920u, 1080u}, {37u, 5u}, {64u, 2u}, {17u, 17u}, {1u, 9u}}) {
        RgbaImage img = RgbaImage::make(w, h);
        for (auto& b : img.pixels)
            b = static_cast<std::uint8_t>(rng());
        EXPECT_EQ(rgba_to_i420(img), reference(img)) << w << "x" << h;
    }
}

TEST(RgbaToI420, AlphaIsIgnored) {
    RgbaImage a = solid_image(4, 2, {10, 200, 30, 255});
    RgbaImage b = a;
    // Alpha is the fourth byte of each pixel, hence the start at 3 and the step of 4.
    for (std::size_t i = 3; i < b.pixels.size(); i += 4)
        b.pixels[i] = 0;
    EXPECT_EQ(rgba_to_i420(a), rgba_to_i420(b));
    // 1920 * 1080 luma bytes plus two planes of 960 * 540 make 3,110,400.
    EXPECT_EQ(rgba_to_i420(solid_image(1920, 1080, {1, 2, 3, 255})).size(), 3'110'400u);
}

TEST(RgbaToI420, VectorisedLoopsGiveThePlainLoopsBytes) {
    namespace rows = zevo::watermark::rows;
    // Widths around the vector steps and their leftovers, odd and even
    // heights, and channel values at both ends of the range (the sums are
    // widest there) between random ones.
    std::mt19937 rng(11);
    const std::uint8_t edges[] = {0, 1, 254, 255};
    for (std::uint32_t w : {1u, 7u, 33u, 1921u}) {
        for (std::uint32_t h : {1u, 2u, 5u}) {
            RgbaImage img = RgbaImage::make(w, h);
            // About a third of the bytes come from the edge values and the rest are random.
            for (std::size_t i = 0; i < img.pixels.size(); ++i)
                img.pixels[i] = (rng() % 3 == 0) ? edges[rng() % 4] : static_cast<std::uint8_t>(rng());
            // The two buffers start with different fill bytes, so a byte that both loops leave
            // unwritten still shows up as a difference.
            std::vector<std::uint8_t> plain(zevo::watermark::i420_size(w, h), 0xAA);
            std::vector<std::uint8_t> vectorised(plain.size(), 0x55);
            rows::convert(img, plain.data(), rows::portable());
            rows::convert(img, vectorised.data(), rows::fastest());
            EXPECT_EQ(vectorised, plain) << w << "x" << h;
            // Comparing the plain loops with the reference catches an error that both sets of
            // loops share.
            EXPECT_EQ(plain, reference(img)) << w << "x" << h;
        }
    }
}

TEST(RgbaToI420, ConvertsIntoTheCallersBuffer) {
    const RgbaImage img = solid_image(4, 2, {255, 0, 0, 255});
    std::vector<std::uint8_t> out(zevo::watermark::i420_size(4, 2), 7);
    rgba_to_i420(img, out);
    EXPECT_EQ(out, rgba_to_i420(img));

    // A buffer too short is left alone; a frame without its pixels gives zeros.
    std::vector<std::uint8_t> short_buffer(out.size() - 1, 7);
    rgba_to_i420(img, short_buffer);
    EXPECT_EQ(short_buffer, std::vector<std::uint8_t>(out.size() - 1, 7));
    // The buffer still holds the red picture, so the zeros show that it is overwritten and not
    // skipped.
    rgba_to_i420(RgbaImage{4, 2, {}}, out);
    EXPECT_EQ(out, std::vector<std::uint8_t>(out.size(), 0));
}
