/*
 * Checks the two ways a slide's plain fills reach the canvas: whole-pixel rectangles, and shapes
 * given by centre, size and angle. A fill blends its colour by an alpha from 0 to 255 and leaves
 * the canvas alpha alone. Most tests start from a black canvas and compare the touched pixels with
 * a small text picture, so a wrong edge shows up as a shifted '#'.
 */
#include "deck_builder.hpp"

#include "zevo-core/pptx/fill.hpp"

#include <gtest/gtest.h>

#include <cmath>

using namespace zevo;

namespace {

// Copies the four channels out, so one comparison covers the whole pixel.
std::array<std::uint8_t, 4> at(const RgbaImage& picture, std::uint32_t x, std::uint32_t y) {
    const std::uint8_t* p = picture.pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
}

// The set of pixels a fill touched, as a picture of '#' and '.'.
std::string coverage(const RgbaImage& canvas) {
    std::string rows;
    for (std::uint32_t y = 0; y < canvas.height; ++y) {
        // Red alone decides, so this works only for fills with some red on a canvas that had none.
        for (std::uint32_t x = 0; x < canvas.width; ++x)
            rows += canvas.pixel(x, y)[0] != 0 ? '#' : '.';
        rows += '\n';
    }
    return rows;
}

TEST(FillRect, BlendsInIntegersAndKeepsTheCanvasAlpha) {
    RgbaImage canvas = test::solid(4, 4, 0, 0, 0);
    // Black under white at 128 gives 255 * 128 / 255 = 128 in each colour.
    pptx::fill_rect(canvas, 0, 0, 4, 4, Rgb{255, 255, 255}, 128);
    EXPECT_EQ(at(canvas, 2, 2), (std::array<std::uint8_t, 4>{128, 128, 128, 255}));

    RgbaImage translucent = test::solid(2, 2, 10, 20, 30, 77);
    pptx::fill_rect(translucent, 0, 0, 2, 2, Rgb{255, 255, 255}, 255);
    EXPECT_EQ(at(translucent, 1, 1), (std::array<std::uint8_t, 4>{255, 255, 255, 77}));

    RgbaImage untouched = test::solid(2, 2, 10, 20, 30);
    pptx::fill_rect(untouched, 0, 0, 2, 2, Rgb{255, 255, 255}, 0);
    EXPECT_EQ(untouched, test::solid(2, 2, 10, 20, 30));
}

TEST(FillRect, IsClippedToTheCanvas) {
    RgbaImage canvas = test::solid(12, 3, 0, 0, 0);
    // The rectangle spans columns -5 to 4, of which 0 to 4 are on the canvas.
    pptx::fill_rect(canvas, -5, 1, 10, 1, Rgb{255, 0, 0}, 255);
    EXPECT_EQ(coverage(canvas), "............\n#####.......\n............\n");

    // Extremes neither overflow nor draw outside.
    RgbaImage big = test::solid(3, 3, 0, 0, 0);
    // Even the greatest width leaves the right edge far below zero, so nothing is drawn.
    pptx::fill_rect(big, INT64_MIN, INT64_MIN, UINT32_MAX, UINT32_MAX, Rgb{255, 0, 0}, 255);
    EXPECT_EQ(big, test::solid(3, 3, 0, 0, 0));
    // Starts above the canvas and runs past its lower edge, which leaves column 2 in all three
    // rows.
    pptx::fill_rect(big, 2, -10, UINT32_MAX, UINT32_MAX, Rgb{255, 0, 0}, 255);
    EXPECT_EQ(coverage(big), "..#\n..#\n..#\n");
    // Here x plus the width would not fit in 64 bits. A sum that wrapped could bring the rectangle
    // back onto the canvas, and green in the corner would show it.
    pptx::fill_rect(big, INT64_MAX, 0, UINT32_MAX, 1, Rgb{0, 255, 0}, 255);
    EXPECT_EQ(at(big, 2, 0)[1], 0);
}

TEST(DrawShape, UnturnedRectangleCoversWholePixels) {
    RgbaImage canvas = test::solid(10, 8, 0, 0, 0);
    // Centre (5, 5) and size 4x2 give x from 3 to 7 and y from 4 to 6, that is columns 3 to 6 and
    // rows 4 to 5.
    pptx::draw_shape(canvas, 5, 5, 4, 2, 0, Rgb{255, 0, 0}, 255);
    EXPECT_EQ(coverage(canvas), "..........\n"
                                "..........\n"
                                "..........\n"
                                "..........\n"
                                "...####...\n"
                                "...####...\n"
                                "..........\n"
                                "..........\n");
}

TEST(DrawShape, FortyFiveDegreesGivesADiamond) {
    RgbaImage canvas = test::solid(20, 20, 0, 0, 0);
    pptx::draw_shape(canvas, 10, 10, 10, 10, 45, Rgb{255, 0, 0}, 200);
    // Half the diagonal of the 10x10 square: 5 * sqrt(2) = sqrt(50).
    double half_diagonal = std::sqrt(50.0); // about 7.07
    for (std::uint32_t y = 0; y < 20; ++y) {
        for (std::uint32_t x = 0; x < 20; ++x) {
            // A square turned by 45 degrees holds the points whose horizontal and vertical
            // distances from the centre add up to at most half the diagonal. Distances are taken
            // from pixel centres, hence the 0.5. Pixels within 0.01 of the edge are left unjudged,
            // since rounding may put them on either side.
            double d = std::abs(x + 0.5 - 10) + std::abs(y + 0.5 - 10);
            std::uint8_t red = canvas.pixel(x, y)[0];
            if (d < half_diagonal - 0.01)
                EXPECT_EQ(red, 200) << x << "," << y;
            else if (d > half_diagonal + 0.01)
                EXPECT_EQ(red, 0) << x << "," << y;
        }
    }
    EXPECT_EQ(canvas.pixel(10, 10)[3], 255);
}

TEST(DrawShape, PixelCentreOnAnEdgeIsFilled) {
    RgbaImage canvas = test::solid(4, 4, 0, 0, 0);
    // Edges at x = 0.5 and 2.5: the centres of columns 0 and 2 lie on them.
    pptx::draw_shape(canvas, 1.5, 2, 2, 4, 0, Rgb{255, 0, 0}, 255);
    EXPECT_EQ(coverage(canvas), "###.\n###.\n###.\n###.\n");
}

TEST(DrawShape, ClippedAndHarmlessFarOffTheCanvas) {
    RgbaImage canvas = test::solid(4, 4, 0, 0, 0);
    pptx::draw_shape(canvas, -1e12, -1e12, 10, 10, 30, Rgb{255, 0, 0}, 255);
    // The huge rectangle does cover the canvas; only its alpha of 0 keeps it from showing.
    pptx::draw_shape(canvas, 2, 2, 1e12, 1e12, 0, Rgb{0, 255, 0}, 0);
    EXPECT_EQ(canvas, test::solid(4, 4, 0, 0, 0));
    // Comes after the comparison with the untouched canvas because this one paints every pixel.
    pptx::draw_shape(canvas, 2, 2, 1e9, 1e9, 10, Rgb{255, 0, 0}, 255);
    EXPECT_EQ(coverage(canvas), "####\n####\n####\n####\n");
}

} // namespace
