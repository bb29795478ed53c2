#include "zevo-core/overlay/border_draw.hpp"

#include "testing/image_checks.hpp"

#include <gtest/gtest.h>

#include <array>

namespace {

using zevo::testing::Pixel;
using zevo::testing::pixel_at;
using zevo::testing::solid_image;

using zevo::BorderFill;
using zevo::BorderSettings;
using zevo::RgbaImage;
namespace border = zevo::border;

BorderSettings red_band(std::uint32_t thickness, std::uint32_t radius) {
    BorderSettings b;
    b.enabled = true;
    b.thickness = thickness;
    b.inset = 0;
    b.corner_radius = radius;
    b.color = {255, 0, 0};
    b.opacity = 1.0f;
    return b;
}

const Pixel red{255, 0, 0, 77};
const Pixel grey{40, 40, 40, 77}; // the canvas alpha stays 77 throughout

TEST(BorderDraw, SquareBandIsCrispAndLeavesTheAlpha) {
    RgbaImage canvas = solid_image(1920, 1080, grey);
    border::draw_border(canvas, red_band(18, 0), nullptr);
    for (std::uint32_t y = 0; y < 1080; ++y) {
        for (std::uint32_t x = 0; x < 1920; ++x) {
            const bool band = x < 18 || x >= 1902 || y < 18 || y >= 1062;
            ASSERT_EQ(pixel_at(canvas, x, y), band ? red : grey) << x << "," << y;
        }
    }
}

TEST(BorderDraw, RoundedCornersArePartlyCoveredOnlyAlongTheArcs) {
    RgbaImage canvas = solid_image(1920, 1080, grey);
    border::draw_border(canvas, red_band(18, 30), nullptr);
    std::size_t partial = 0;
    for (std::uint32_t y = 0; y < 1080; ++y) {
        for (std::uint32_t x = 0; x < 1920; ++x) {
            const Pixel p = pixel_at(canvas, x, y);
            if (p == red || p == grey)
                continue;
            ++partial;
            const bool corner = (x < 30 || x >= 1890) && (y < 30 || y >= 1050);
            ASSERT_TRUE(corner) << x << "," << y;
        }
    }
    EXPECT_GT(partial, 0u);
    EXPECT_EQ(pixel_at(canvas, 0, 0), grey); // outside the outer arc of radius 30
    EXPECT_EQ(pixel_at(canvas, 1919, 1079), grey);
    EXPECT_EQ(pixel_at(canvas, 18, 18), red); // inside the band: the inner arc has radius 12
    EXPECT_EQ(pixel_at(canvas, 960, 5), red);
    EXPECT_EQ(pixel_at(canvas, 960, 540), grey);
}

TEST(BorderDraw, ThickBandFillsTheWholeRoundedRectangle) {
    RgbaImage canvas = solid_image(192, 108, grey);
    border::draw_border(canvas, red_band(54, 0), nullptr);
    EXPECT_EQ(canvas, solid_image(192, 108, red));
    RgbaImage set_in = solid_image(192, 108, grey);
    BorderSettings b = red_band(500, 0);
    b.inset = 10;
    border::draw_border(set_in, b, nullptr);
    EXPECT_EQ(pixel_at(set_in, 9, 50), grey);
    EXPECT_EQ(pixel_at(set_in, 10, 50), red);
    EXPECT_EQ(pixel_at(set_in, 96, 54), red);
    EXPECT_EQ(pixel_at(set_in, 181, 97), red);
    EXPECT_EQ(pixel_at(set_in, 182, 97), grey);
}

TEST(BorderDraw, NothingDrawnWhenOffEmptyOrSetInTooFar) {
    const RgbaImage before = solid_image(1920, 20, grey);
    BorderSettings off = red_band(4, 0);
    off.enabled = false;
    BorderSettings thin = red_band(0, 0);
    BorderSettings clear = red_band(4, 0);
    clear.opacity = 0.0f;
    BorderSettings far = red_band(4, 0);
    far.inset = 960;
    for (const BorderSettings& b : {off, thin, clear, far}) {
        RgbaImage canvas = before;
        border::draw_border(canvas, b, nullptr);
        EXPECT_EQ(canvas, before);
    }
}

TEST(BorderDraw, OpacityAboveOneActsAsOneAndBelowBlends) {
    RgbaImage strong = solid_image(40, 40, grey);
    BorderSettings b = red_band(2, 0);
    b.opacity = 2.0f;
    border::draw_border(strong, b, nullptr);
    EXPECT_EQ(pixel_at(strong, 0, 20), red);
    RgbaImage half = solid_image(40, 40, {0, 0, 0, 255});
    b.opacity = 0.5f;
    border::draw_border(half, b, nullptr);
    EXPECT_EQ(pixel_at(half, 0, 20), (Pixel{128, 0, 0, 255}));
    EXPECT_EQ(pixel_at(half, 2, 20), (Pixel{0, 0, 0, 255}));
}

TEST(BorderDraw, FillPictureColoursTheBandOnlyForPictureFills) {
    // Left half blue, right half green, a quarter of the canvas size.
    RgbaImage picture = solid_image(48, 27, {0, 255, 0, 0});
    for (std::uint32_t y = 0; y < 27; ++y)
        for (std::uint32_t x = 0; x < 24; ++x)
            picture.pixel(x, y)[1] = 0, picture.pixel(x, y)[2] = 255;
    for (std::uint32_t y = 0; y < 27; ++y)
        for (std::uint32_t x = 0; x < 48; ++x)
            picture.pixel(x, y)[3] = 255;

    BorderSettings b = red_band(4, 0);
    b.fill = BorderFill::Image;
    RgbaImage stretched = solid_image(192, 108, grey);
    border::draw_border(stretched, b, &picture);
    EXPECT_EQ(pixel_at(stretched, 1, 54), (Pixel{0, 0, 255, 77}));
    EXPECT_EQ(pixel_at(stretched, 190, 54), (Pixel{0, 255, 0, 77}));
    EXPECT_EQ(pixel_at(stretched, 96, 54), grey);

    RgbaImage no_picture = solid_image(192, 108, grey);
    border::draw_border(no_picture, b, nullptr);
    EXPECT_EQ(pixel_at(no_picture, 1, 54), red);

    b.fill = BorderFill::Color;
    RgbaImage ignored = solid_image(192, 108, grey);
    border::draw_border(ignored, b, &picture);
    EXPECT_EQ(pixel_at(ignored, 1, 54), red);

    b.fill = BorderFill::Video;
    RgbaImage same_size = solid_image(48, 27, grey);
    border::draw_border(same_size, b, &picture);
    EXPECT_EQ(pixel_at(same_size, 47, 13), (Pixel{0, 255, 0, 77}));
}

} // namespace
