/*
 * Checks the pixel arithmetic of the overlays on small canvases of one colour, where each expected
 * channel can be worked out by hand. The weight of a drawn pixel comes from opacity, source alpha
 * and, for round shapes, how far the outline covers the pixel; the mixed channel is then rounded
 * to a byte. Blending an image or a single pixel leaves the canvas alpha as it was, while
 * fill_rect raises it. Drawing beyond the edges is clipped, and the last test covers the limits of
 * the pointer halo's settings.
 */
#include "zevo-core/overlay/blend.hpp"
#include "zevo-core/overlay/numeric.hpp"
#include "zevo-core/overlay/style.hpp"

#include "testing/image_checks.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

using zevo::testing::pixel_at;
using zevo::testing::solid_image;

using zevo::Rgb;
using zevo::RgbaImage;
namespace ov = zevo::overlay;

TEST(ChannelRule, RoundsHalfAwayFromZeroAndClamps) {
    struct Case {
        float value;
        int expected;
    };
    // 0.49999997 is the largest float below one half. Adding 0.5 and cutting off the fraction
    // would turn it into 1, because the float sum itself rounds up to 1.0. 2.5 giving 3 rules out
    // rounding to even, and NaN has to end as 0 because converting it straight to an integer is
    // undefined.
    const Case cases[] = {
        {0.5f, 1},  {0.49999997f, 0}, {1.5f, 2},   {2.5f, 3},          {254.5f, 255}, {254.49998f, 254},
        {-3.0f, 0}, {-0.5f, 0},       {1e9f, 255}, {std::nanf(""), 0}, {127.5f, 128}, {64.0f, 64},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zevo::overlay::detail::to_byte(c.value), c.expected) << c.value;
}

TEST(BlendImage, ChannelRuleRounding) {
    struct Case {
        std::uint8_t src;
        std::uint8_t src_alpha;
        float opacity;
        std::uint8_t expected;
    };
    // On a black canvas the result is the source times its weight, which is the opacity held to
    // 0..1 times alpha / 255. So 128 at one half gives 64, and 255 with alpha 128 gives 255 * 128
    // / 255 = 128.
    const Case cases[] = {
        {128, 255, 0.5f, 64},                         // 64.0
        {1, 255, 0.5f, 1},                            // 0.5 rounds up
        {200, 255, 1.0f, 200},                        // full weight takes the source exactly
        {200, 255, 3.0f, 200},                        // opacity above 1 acts as 1
        {200, 0, 1.0f, 0},                            // transparent source leaves the canvas
        {200, 255, 0.0f, 0},                          // opacity 0 changes nothing
        {200, 255, -1.0f, 0},  {255, 128, 1.0f, 128}, // weight 128 / 255
    };
    for (const Case& c : cases) {
        // The canvas alpha of 77 is neither 0 nor 255, so any write to that channel would show in
        // the comparison below.
        RgbaImage canvas = solid_image(1, 1, {0, 0, 0, 77});
        ov::blend_image(canvas, solid_image(1, 1, {c.src, c.src, c.src, c.src_alpha}), 0, 0, c.opacity);
        EXPECT_EQ(pixel_at(canvas, 0, 0),
                  (std::array<std::uint8_t, 4>{c.expected, c.expected, c.expected, 77}))
            << int(c.src) << " alpha " << int(c.src_alpha) << " opacity " << c.opacity;
    }
}

// The painted count is the number of columns left after clipping times the number of rows left. At
// x = -2 one of the three columns remains, and with two rows that makes 2; at (3, 3) just the
// corner pixel is hit. A limit of 100 columns is more than the picture has and changes nothing.
TEST(BlendImage, ClipsAtEveryEdgeAndHonoursMaxColumns) {
    struct Case {
        std::int32_t x, y;
        std::uint32_t max_columns;
        int painted; // count of changed canvas pixels
    };
    // 4x4 canvas, 3x2 picture
    const Case cases[] = {
        {0, 0, ov::all_columns, 6},
        {-2, 0, ov::all_columns, 2},
        {3, 3, ov::all_columns, 1},
        {-3, 0, ov::all_columns, 0},
        {4, 0, ov::all_columns, 0},
        {0, -2, ov::all_columns, 0},
        {0, 0, 0, 0},
        {0, 0, 2, 4},
        {0, 0, 100, 6},
        {2, 0, 2, 4},
    };
    for (const Case& c : cases) {
        RgbaImage canvas = solid_image(4, 4, {0, 0, 0, 255});
        ov::blend_image(canvas, solid_image(3, 2, {255, 255, 255, 255}), c.x, c.y, 1.0f, c.max_columns);
        int painted = 0;
        // White at full opacity over black gives exactly 255, so the red channel alone tells a
        // painted pixel from an untouched one.
        for (std::uint32_t y = 0; y < 4; ++y)
            for (std::uint32_t x = 0; x < 4; ++x)
                painted += pixel_at(canvas, x, y)[0] == 255;
        EXPECT_EQ(painted, c.painted) << c.x << "," << c.y << " cols " << c.max_columns;
    }
}

TEST(BlendPixel, SkipsOutsideAndNonPositiveAlpha) {
    // The first two calls lie just outside the 2x2 canvas, one left of it and one below, and the
    // third has no weight, so all three must leave it unchanged.
    RgbaImage canvas = solid_image(2, 2, {0, 0, 0, 0});
    ov::blend_pixel(canvas, -1, 0, Rgb{255, 255, 255}, 1.0f);
    ov::blend_pixel(canvas, 0, 2, Rgb{255, 255, 255}, 1.0f);
    ov::blend_pixel(canvas, 0, 0, Rgb{255, 255, 255}, 0.0f);
    EXPECT_EQ(canvas, solid_image(2, 2, {0, 0, 0, 0}));
    ov::blend_pixel(canvas, 1, 1, Rgb{255, 0, 10}, 0.5f);
    // 255 at one half is 127.5 and rounds up to 128, and 10 becomes 5. Alpha stays 0 although the
    // pixel was coloured.
    EXPECT_EQ(pixel_at(canvas, 1, 1), (std::array<std::uint8_t, 4>{128, 0, 5, 0}));
}

// The short side of 100 is the diameter, and the circle sits in the middle of the width, from
// about column 50 to column 150. The strips on both sides stay black.
TEST(BlendShapes, CircleIsCentredInTheShortSide) {
    RgbaImage canvas = solid_image(200, 100, {0, 0, 0, 255});
    ov::blend_image_circle(canvas, solid_image(200, 100, {255, 255, 255, 255}), 0, 0, 1.0f);
    EXPECT_EQ(pixel_at(canvas, 100, 50)[0], 255);     // centre
    EXPECT_EQ(pixel_at(canvas, 10, 50)[0], 0);        // side strip
    EXPECT_EQ(pixel_at(canvas, 190, 50)[0], 0);       // side strip
    EXPECT_EQ(pixel_at(canvas, 50, 0)[0], 0);         // corner of the square
    EXPECT_EQ(pixel_at(canvas, 51, 50)[0], 255);      // inner edge of the circle
    EXPECT_EQ(pixel_at(canvas, 100, 1)[0], 255);      // top of the circle
    EXPECT_NEAR(pixel_at(canvas, 100, 0)[0], 128, 2); // the outline pixel is half covered
    EXPECT_EQ(pixel_at(canvas, 49, 50)[0], 0);
    // The edge is anti-aliased: a pixel straddling the outline is partly drawn.
    int partial = 0;
    // Row 25 lies 25 above the centre, so the outline crosses it about 43 columns left of the
    // middle, near column 57. The range from 40 to 69 leaves room on both sides of that crossing.
    for (std::uint32_t x = 40; x < 70; ++x) {
        std::uint8_t v = pixel_at(canvas, x, 25)[0];
        partial += v > 0 && v < 255;
    }
    EXPECT_GE(partial, 1);
}

TEST(BlendShapes, SquircleFillsTheRectangleButNotItsCorners) {
    RgbaImage canvas = solid_image(200, 100, {0, 0, 0, 255});
    ov::blend_image_squircle(canvas, solid_image(200, 100, {255, 255, 255, 255}), 0, 0, 1.0f);
    EXPECT_EQ(pixel_at(canvas, 100, 50)[0], 255);
    EXPECT_EQ(pixel_at(canvas, 10, 50)[0], 255); // reaches the side, unlike the circle
    EXPECT_EQ(pixel_at(canvas, 0, 0)[0], 0);
    EXPECT_EQ(pixel_at(canvas, 199, 99)[0], 0);
    // An ellipse filling the same rectangle would have its outline at about this pixel, as 0.8
    // squared plus 0.6 squared is 1. Full white here shows that the squircle reaches further into
    // the corners.
    EXPECT_EQ(pixel_at(canvas, 20, 20)[0], 255);
}

TEST(FillRect, MovesAlphaTowardsOpaqueAndClips) {
    RgbaImage canvas = RgbaImage::make(4, 4);
    ov::fill_rect(canvas, 2, 2, 5, 5, Rgb{255, 0, 0}, 0.5f);
    // On a fully transparent canvas colour and alpha both go halfway from 0 to 255, which is 127.5
    // and rounds to 128. The 5x5 rectangle is cut to the 2x2 pixels that lie on the canvas.
    EXPECT_EQ(pixel_at(canvas, 3, 3), (std::array<std::uint8_t, 4>{128, 0, 0, 128}));
    EXPECT_EQ(pixel_at(canvas, 1, 1), (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
    RgbaImage untouched = RgbaImage::make(4, 4);
    // No height, no width, no opacity, and a rectangle that ends at -5 before the canvas begins:
    // none of them may change a pixel.
    ov::fill_rect(untouched, 0, 0, 4, 0, Rgb{255, 0, 0}, 1.0f);
    ov::fill_rect(untouched, 0, 0, 0, 4, Rgb{255, 0, 0}, 1.0f);
    ov::fill_rect(untouched, 0, 0, 4, 4, Rgb{255, 0, 0}, 0.0f);
    ov::fill_rect(untouched, -10, -10, 5, 5, Rgb{255, 0, 0}, 1.0f);
    EXPECT_EQ(untouched, RgbaImage::make(4, 4));
}

TEST(DrawHalo, CentreTakesTheOpacityAndEdgeFades) {
    RgbaImage canvas = solid_image(200, 200, {0, 0, 0, 255});
    // 100.5 is the middle of pixel 100, so the distance there is zero and the weight is the full
    // 0.5: 200 becomes 100. Pixel 111 has its middle 11 away, beyond the radius of 10.
    ov::draw_halo(canvas, 100.5f, 100.5f, 10.0f, Rgb{200, 200, 200}, 0.5f);
    EXPECT_EQ(pixel_at(canvas, 100, 100)[0], 100); // weight exactly the opacity
    EXPECT_EQ(pixel_at(canvas, 100, 100)[3], 255);
    EXPECT_LT(pixel_at(canvas, 108, 100)[0], pixel_at(canvas, 103, 100)[0]);
    EXPECT_EQ(pixel_at(canvas, 111, 100)[0], 0);

    RgbaImage tiny = solid_image(10, 10, {0, 0, 0, 255});
    // Neither call leaves a trace: the first has a radius of half a pixel, the second no opacity
    // and coordinates far beyond any integer pixel index.
    ov::draw_halo(tiny, 5.0f, 5.0f, 0.5f, Rgb{255, 255, 255}, 1.0f);
    ov::draw_halo(tiny, 1e30f, -1e30f, 1e30f, Rgb{255, 255, 255}, 0.0f);
    EXPECT_EQ(tiny, solid_image(10, 10, {0, 0, 0, 255}));
}

TEST(PointerHalo, ClampsRadiusAndConvertsToPixels) {
    struct Case {
        float radius;
        std::uint32_t height;
        float px;
        float share;
    };
    // The radius is a share of the picture height, held between 0.005 and 0.35. So 1.0 at height
    // 1080 gives 0.35 * 1080 = 378 pixels and 0.0 gives 5.4. A height of 0 still gives 1 pixel,
    // and the second result is the share after clamping.
    const Case cases[] = {
        {1.0f, 1080, 378.0f, 0.35f},
        {0.0f, 1080, 5.4f, 0.005f},
        {0.1f, 0, 1.0f, 0.1f},
        {0.05f, 720, 36.0f, 0.05f},
    };
    for (const Case& c : cases) {
        zevo::PointerHalo halo;
        halo.radius = c.radius;
        auto [px, share] = halo.radius_px(c.height);
        EXPECT_NEAR(px, c.px, 1e-3f) << c.radius << " " << c.height;
        EXPECT_FLOAT_EQ(share, c.share);
    }
    // clamped() pulls both numbers into their ranges, 9 to 0.35 and -4 to 0, and leaves the switch
    // and the colour alone.
    zevo::PointerHalo wild{true, 9.0f, Rgb{1, 2, 3}, -4.0f};
    EXPECT_EQ(wild.clamped(), (zevo::PointerHalo{true, 0.35f, Rgb{1, 2, 3}, 0.0f}));
    EXPECT_EQ(zevo::PointerHalo{}, (zevo::PointerHalo{false, 0.05f, Rgb{255, 193, 7}, 0.55f}));
}

} // namespace
