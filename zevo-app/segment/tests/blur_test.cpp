#include "zevo-app/segment/blur.hpp"

#include "zevo-app/segment/mask.hpp"

#include "testing/image_checks.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

using namespace zevo;
using namespace zevo::blur;

namespace {

// The person threshold the masks of these tests were cleaned with.
constexpr float person = 0.6f;

using zevo::testing::solid_image;

// Vertical stripes of changing colour, with a given alpha.
RgbaImage stripes(std::uint32_t w, std::uint32_t h, std::uint8_t alpha = 255) {
    RgbaImage img = RgbaImage::make(w, h);
    for (std::uint32_t y = 0; y < h; ++y) {
        for (std::uint32_t x = 0; x < w; ++x) {
            std::uint8_t* p = img.pixel(x, y);
            p[0] = (x / 4) % 2 ? 250 : 10;
            p[1] = static_cast<std::uint8_t>(x * 7);
            p[2] = static_cast<std::uint8_t>(y * 5);
            p[3] = alpha;
        }
    }
    return img;
}

std::vector<float> uniform(std::uint32_t n, float v) {
    return std::vector<float>(static_cast<std::size_t>(n) * n, v);
}

} // namespace

TEST(Blur, StrengthZeroAndFullPersonLeaveThePicture) {
    const RgbaImage original = stripes(64, 48);
    RgbaImage picture = original;
    blur_background(picture, uniform(16, 0.0f), 16, 0.0f, 0.5f, person);
    EXPECT_EQ(picture, original);
    blur_background(picture, uniform(16, 1.0f), 16, 1.0f, 0.5f, person);
    EXPECT_EQ(picture, original);
    replace_background(picture, uniform(16, 1.0f), 16, Rgb{0, 255, 0}, 0.5f, person);
    EXPECT_EQ(picture, original);

    blur_background(picture, uniform(16, 0.0f), 16, 0.01f, 0.5f, person);
    EXPECT_NE(picture, original);
}

TEST(Blur, InputsThatDoNotFitAreIgnored) {
    const RgbaImage original = stripes(32, 32);
    RgbaImage picture = original;
    blur_background(picture, std::vector<float>(10, 0.0f), 16, 1.0f, 0.0f, person);
    blur_background(picture, uniform(1, 0.0f), 1, 1.0f, 0.0f, person);
    replace_background(picture, std::vector<float>(255, 0.0f), 16, Rgb{1, 2, 3}, 0.0f, person);
    replace_background(picture, uniform(16, 0.0f), 16, SharedImage{}, 0.0f, person);
    EXPECT_EQ(picture, original);
    RgbaImage empty;
    blur_background(empty, uniform(16, 0.0f), 16, 1.0f, 0.0f, person);
    replace_background(empty, uniform(16, 0.0f), 16, Rgb{1, 2, 3}, 0.0f, person);
    EXPECT_TRUE(empty.pixels.empty());
}

TEST(Blur, FullBackgroundBlurKeepsAlphaAndMixesTheWholeSmallPicture) {
    // 16 x 16 blurs at 2 x 2 with radius 2: every small pixel averages all
    // four, so the result is one colour.
    RgbaImage picture = stripes(16, 16, 77);
    blur_background(picture, uniform(8, 0.0f), 8, 1.0f, 0.0f, person);
    for (std::uint32_t y = 0; y < 16; ++y) {
        for (std::uint32_t x = 0; x < 16; ++x) {
            const std::uint8_t* p = picture.pixel(x, y);
            const std::uint8_t* first = picture.pixel(0, 0);
            ASSERT_EQ(p[0], first[0]);
            ASSERT_EQ(p[1], first[1]);
            ASSERT_EQ(p[2], first[2]);
            ASSERT_EQ(p[3], 77);
        }
    }
}

TEST(Blur, BlurredBackgroundTakesLittleColourFromThePerson) {
    // A white person on the left half in front of a black background: the
    // background next to the person stays dark because person pixels weigh
    // only 0.002 (a plain blur would give about linear 0.5 there, sRGB 188).
    // What little light there is comes from the edge that the reduction to
    // 1/8 mixes into the first background column.
    RgbaImage picture = solid_image(256, 128, {0, 0, 0, 255});
    std::vector<float> mask = uniform(32, 0.0f);
    for (std::uint32_t y = 0; y < 32; ++y)
        for (std::uint32_t x = 0; x < 16; ++x)
            mask[y * 32 + x] = 1.0f;
    for (std::uint32_t y = 0; y < 128; ++y) {
        for (std::uint32_t x = 0; x < 128; ++x) {
            std::uint8_t* p = picture.pixel(x, y);
            p[0] = p[1] = p[2] = 255;
        }
    }
    blur_background(picture, mask, 32, 1.0f, 0.0f, person);
    EXPECT_EQ(picture.pixel(60, 60)[0], 255); // person unchanged
    EXPECT_LT(picture.pixel(150, 60)[0], 64); // background beside the person
    EXPECT_LT(picture.pixel(250, 60)[0], 40);
}

TEST(Blur, ColourReplacementKeepsAlphaAndMixesInLinearLight) {
    RgbaImage picture = stripes(40, 30, 90);
    replace_background(picture, uniform(8, 0.0f), 8, Rgb{12, 200, 34}, 0.0f, person);
    for (std::size_t i = 0; i < picture.pixels.size(); i += 4) {
        ASSERT_EQ(picture.pixels[i], 12);
        ASSERT_EQ(picture.pixels[i + 1], 200);
        ASSERT_EQ(picture.pixels[i + 2], 34);
        ASSERT_EQ(picture.pixels[i + 3], 90);
    }

    // Half person (0.5 = threshold - 0.1 gives m = 0.5): black over white
    // mixes to linear 0.5, which is sRGB 188, not 128.
    RgbaImage black = solid_image(20, 20, {0, 0, 0, 255});
    replace_background(black, uniform(8, 0.5f), 8, Rgb{255, 255, 255}, 0.0f, person);
    EXPECT_NEAR(black.pixel(10, 10)[0], 188, 1);
}

TEST(Blur, CoverCropCentresThePart) {
    EXPECT_EQ(cover_crop(400, 300, 1920, 1080), (Rect{0, 37, 400, 225}));    // 4:3: top and bottom
    EXPECT_EQ(cover_crop(2100, 900, 1920, 1080), (Rect{250, 0, 1600, 900})); // 21:9: left and right
    EXPECT_EQ(cover_crop(1600, 900, 1920, 1080), (Rect{0, 0, 1600, 900}));
    EXPECT_EQ(cover_crop(1, 1000, 1920, 1080), (Rect{0, 499, 1, 1}));
}

TEST(Blur, PictureReplacementShowsTheCentralPart) {
    // A 4:3 picture: red bands top and bottom that a 16:9 frame crops away.
    RgbaImage background = solid_image(400, 300, {0, 255, 0, 255});
    for (std::uint32_t y = 0; y < 300; ++y) {
        if (y < 36 || y >= 264) {
            for (std::uint32_t x = 0; x < 400; ++x) {
                background.pixel(x, y)[0] = 255;
                background.pixel(x, y)[1] = 0;
            }
        }
    }
    RgbaImage picture = stripes(320, 180);
    replace_background(picture, uniform(16, 0.0f), 16, std::make_shared<const RgbaImage>(background), 1.0f,
                       person);
    for (std::uint32_t x = 0; x < 320; x += 13) {
        EXPECT_EQ(picture.pixel(x, 0)[0], 0) << x;
        EXPECT_EQ(picture.pixel(x, 179)[1], 255) << x;
    }
}

TEST(RefineMask, SmoothstepBelowTheThreshold) {
    const struct {
        float in;
        float out;
    } cases[] = {{0.6f, 1.0f}, {0.9f, 1.0f}, {0.5f, 0.5f}, {0.4f, 0.0f}, {0.0f, 0.0f}};
    for (const auto& c : cases) {
        const auto soft = refine_mask(uniform(4, c.in), 4, 100, 100, 0.0f, person);
        EXPECT_NEAR(soft[5], c.out, 1e-5f) << c.in;
    }
}

TEST(RefineMask, TheSoftEdgeFollowsTheThresholdHandedIn) {
    const struct {
        float threshold;
        float in;
        float out;
    } cases[] = {{0.3f, 0.2f, 0.5f}, {0.3f, 0.5f, 1.0f}, {0.9f, 0.6f, 0.0f}, {0.9f, 0.8f, 0.5f}};
    for (const auto& c : cases) {
        const auto soft = refine_mask(uniform(4, c.in), 4, 100, 100, 0.0f, c.threshold);
        EXPECT_NEAR(soft[5], c.out, 1e-5f) << c.threshold << " " << c.in;
    }
}

TEST(RefineMask, FeatherRadiiFollowThePictureSize) {
    // One cell on: two box averages per axis spread it over 4r + 1 cells.
    const auto spread = [](float feather_px, std::uint32_t w, std::uint32_t h) {
        std::vector<float> mask = uniform(256, 0.0f);
        mask[128 * 256 + 128] = 1.0f;
        const auto soft = refine_mask(mask, 256, w, h, feather_px, person);
        int columns = 0, rows = 0;
        for (int i = 0; i < 256; ++i) {
            columns += soft[128 * 256 + i] > 0.0f;
            rows += soft[i * 256 + 128] > 0.0f;
        }
        return std::pair{columns, rows};
    };
    EXPECT_EQ(spread(24.0f, 1920, 1080), (std::pair{9, 13})); // rx 2, ry 3
    EXPECT_EQ(spread(0.0f, 1920, 1080), (std::pair{5, 5}));   // still radius 1, twice

    std::vector<float> mask = uniform(8, 0.0f);
    mask[4 * 8 + 4] = 1.0f;
    const auto soft = refine_mask(mask, 8, 1920, 1080, 0.0f, person);
    EXPECT_NEAR(soft[4 * 8 + 4], 1.0f / 9, 1e-6f);
    EXPECT_NEAR(soft[2 * 8 + 2], 1.0f / 81, 1e-6f);
    // At the edge the window shrinks: a corner cell averages two values.
    std::vector<float> corner = uniform(8, 0.0f);
    corner[0] = 1.0f;
    const auto soft_corner = refine_mask(corner, 8, 1920, 1080, 0.0f, person);
    const float one_axis = 0.5f * 0.5f + 1.0f / 3 * 0.5f; // [1/2,1/2,0] then again
    EXPECT_NEAR(soft_corner[0], one_axis * one_axis, 1e-6f);
}

TEST(Blur, UniformBackgroundKeepsItsColourAtFullSize) {
    // The normalised blur and the row-wise enlargement keep a plain colour.
    RgbaImage picture = solid_image(1920, 1080, {37, 150, 220, 255});
    std::vector<float> mask = uniform(256, 0.0f);
    for (std::uint32_t y = 80; y < 256; ++y)
        for (std::uint32_t x = 90; x < 166; ++x)
            mask[y * 256 + x] = 1.0f;
    blur_background(picture, mask, 256, 0.7f, 1.0f, person);
    for (std::uint32_t y = 0; y < 1080; y += 7) {
        for (std::uint32_t x = 0; x < 1920; x += 11) {
            const std::uint8_t* p = picture.pixel(x, y);
            ASSERT_NEAR(p[0], 37, 1) << x << "," << y;
            ASSERT_NEAR(p[1], 150, 1) << x << "," << y;
            ASSERT_NEAR(p[2], 220, 1) << x << "," << y;
        }
    }
}

TEST(Blur, PreparedBackgroundFollowsTheFrameSizeAndThePicture) {
    auto red = std::make_shared<const RgbaImage>(solid_image(64, 48, {255, 0, 0, 255}));
    auto blue = std::make_shared<const RgbaImage>(solid_image(64, 48, {0, 0, 255, 255}));
    for (const auto& [w, h, image, r] :
         {std::tuple{32u, 18u, red, 255}, std::tuple{20u, 20u, red, 255}, std::tuple{20u, 20u, blue, 0}}) {
        RgbaImage picture = stripes(w, h);
        replace_background(picture, uniform(8, 0.0f), 8, image, 0.0f, person);
        EXPECT_EQ(picture.pixel(w - 1, h - 1)[0], r) << w << "x" << h;
        EXPECT_EQ(picture.pixel(0, 0)[2], 255 - r) << w << "x" << h;
    }
}

TEST(Blur, ColourTablesFollowTheSrgbCurve) {
    const auto& to_linear = srgb_to_linear();
    EXPECT_FLOAT_EQ(to_linear[0], 0.0f);
    EXPECT_FLOAT_EQ(to_linear[255], 1.0f);
    EXPECT_NEAR(to_linear[10], 10.0f / 255.0f / 12.92f, 1e-7); // the linear segment
    EXPECT_NEAR(to_linear[128], 0.2158605f, 1e-6);

    const auto& to_srgb = linear_to_srgb();
    EXPECT_EQ(to_srgb[0], 0);
    EXPECT_EQ(to_srgb[4095], 255);
    // Round trip through both tables stays within one code.
    for (int c = 0; c < 256; ++c) {
        const int back = to_srgb[static_cast<std::size_t>(to_linear[c] * 4095.0f + 0.5f)];
        EXPECT_NEAR(back, c, 1) << c;
    }
}
