/*
 * Draws frame borders onto canvases and compares the pixels with values worked out by hand or by a
 * second, plain version of the rule. red_band supplies the settings, and the tests change further
 * fields where they need to. The first tests look at one property at a time: the band's shape, its
 * limits, its opacity and its fill. The last one recomputes whole canvases with band_by_rule and
 * wants equal bytes. It draws each band twice and returns to the first case at the end, so the
 * order of its calls is part of the test.
 */
#include "zevo-core/overlay/border_draw.hpp"
#include "zevo-core/overlay/numeric.hpp"

#include "testing/image_checks.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using zevo::testing::Pixel;
using zevo::testing::pixel_at;
using zevo::testing::solid_image;

using zevo::BorderFill;
using zevo::BorderSettings;
using zevo::RgbaImage;
namespace border = zevo::border;

// The fill is left at its default, so the band takes the colour set here unless a test chooses
// another fill. With inset 0 the band begins at the canvas edge.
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

// The alpha is the canvas's 77 and not 255, because drawing the band changes only the colour
// channels.
const Pixel red{255, 0, 0, 77};
const Pixel grey{40, 40, 40, 77}; // the canvas alpha stays 77 throughout

TEST(BorderDraw, SquareBandIsCrispAndLeavesTheAlpha) {
    RgbaImage canvas = solid_image(1920, 1080, grey);
    border::draw_border(canvas, red_band(18, 0), nullptr);
    for (std::uint32_t y = 0; y < 1080; ++y) {
        for (std::uint32_t x = 0; x < 1920; ++x) {
            // The far limits are the size less the thickness: 1920 - 18 = 1902 and 1080 - 18 =
            // 1062. With radius 0 the edges fall between pixels, so no pixel may be a blend of the
            // two colours.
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
            // The arcs lie in the 30x30 squares at the corners, which begin at 1920 - 30 = 1890
            // and 1080 - 30 = 1050 on the far sides. A blended pixel elsewhere would mean a
            // straight edge has gone soft.
            const bool corner = (x < 30 || x >= 1890) && (y < 30 || y >= 1050);
            ASSERT_TRUE(corner) << x << "," << y;
        }
    }
    // Without this count the loop would also pass if the corners were drawn with hard steps.
    EXPECT_GT(partial, 0u);
    EXPECT_EQ(pixel_at(canvas, 0, 0), grey); // outside the outer arc of radius 30
    EXPECT_EQ(pixel_at(canvas, 1919, 1079), grey);
    EXPECT_EQ(pixel_at(canvas, 18, 18), red); // inside the band: the inner arc has radius 12
    EXPECT_EQ(pixel_at(canvas, 960, 5), red);
    EXPECT_EQ(pixel_at(canvas, 960, 540), grey);
}

TEST(BorderDraw, ThickBandFillsTheWholeRoundedRectangle) {
    RgbaImage canvas = solid_image(192, 108, grey);
    // A thickness of 54 is half the height of 108, so the hole closes and the band covers the
    // canvas.
    border::draw_border(canvas, red_band(54, 0), nullptr);
    EXPECT_EQ(canvas, solid_image(192, 108, red));
    RgbaImage set_in = solid_image(192, 108, grey);
    // The thickness is far more than the canvas can hold, yet the inset still bounds the result:
    // columns 10 to 192 - 10 - 1 = 181 and rows 10 to 97 are filled.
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
    // Half the width is 960, so this inset leaves an outer rectangle of no width, and its height
    // of 20 is used up long before.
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
    // Half of 255 is 127.5, which rounds up to 128. Column 2 is the first one past the band of two
    // pixels and stays black.
    EXPECT_EQ(pixel_at(half, 0, 20), (Pixel{128, 0, 0, 255}));
    EXPECT_EQ(pixel_at(half, 2, 20), (Pixel{0, 0, 0, 255}));
}

TEST(BorderDraw, FillPictureColoursTheBandOnlyForPictureFills) {
    // Left half blue, right half green, a quarter of the canvas size.
    RgbaImage picture = solid_image(48, 27, {0, 255, 0, 0});
    // The picture starts green; this turns columns 0 to 23 blue. Its alpha is still 0 here, and
    // the next loop sets it to 255 for the whole picture.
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
    // The picture is stretched four times each way, so canvas column 1 falls in its blue half and
    // column 190 in its green half. The result keeps alpha 77 although the picture has 255.
    EXPECT_EQ(pixel_at(stretched, 1, 54), (Pixel{0, 0, 255, 77}));
    EXPECT_EQ(pixel_at(stretched, 190, 54), (Pixel{0, 255, 0, 77}));
    EXPECT_EQ(pixel_at(stretched, 96, 54), grey);

    // A picture fill with no picture falls back to the border colour and still draws the band.
    RgbaImage no_picture = solid_image(192, 108, grey);
    border::draw_border(no_picture, b, nullptr);
    EXPECT_EQ(pixel_at(no_picture, 1, 54), red);

    b.fill = BorderFill::Color;
    RgbaImage ignored = solid_image(192, 108, grey);
    border::draw_border(ignored, b, &picture);
    EXPECT_EQ(pixel_at(ignored, 1, 54), red);

    // A video fill takes its colours from the picture passed in, as an image fill does. Here the
    // picture already has the canvas's size.
    b.fill = BorderFill::Video;
    RgbaImage same_size = solid_image(48, 27, grey);
    border::draw_border(same_size, b, &picture);
    EXPECT_EQ(pixel_at(same_size, 47, 13), (Pixel{0, 255, 0, 77}));
}

} // namespace

namespace {

// The band's rule for every pixel of the canvas: the outer rounded
// rectangle's coverage less the inner one's, times the opacity.
struct Rounded {
    // Half the width, half the height and the corner radius, in pixels, of a rectangle centred on
    // the canvas.
    float hx, hy, r;
};

// d is the distance from the outline, negative inside. A pixel half a step or more inside is fully
// covered, one centred on the outline has 0.5, and one half a step outside has none. dx and dy are
// distances from the centre, so one quarter of the shape stands for all four.
float rule_coverage(const Rounded& k, float dx, float dy) {
    const float qx = dx - k.hx + k.r;
    const float qy = dy - k.hy + k.r;
    const float ox = std::max(qx, 0.0f);
    const float oy = std::max(qy, 0.0f);
    const float d = std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - k.r;
    return std::clamp(0.5f - d, 0.0f, 1.0f);
}

RgbaImage band_by_rule(RgbaImage canvas, const BorderSettings& b) {
    const float w = static_cast<float>(canvas.width);
    const float h = static_cast<float>(canvas.height);
    const float t = static_cast<float>(b.thickness);
    const float corner = static_cast<float>(b.corner_radius);
    // The radius cannot pass half of the shorter side: the 120x120 case with radius 200 gets 60.
    // The inner radius is the corner less the thickness, limited in the same way, here min(194,
    // 54) = 54.
    const Rounded outer{w * 0.5f - b.inset, h * 0.5f - b.inset,
                        std::max(std::min({corner, w * 0.5f - b.inset, h * 0.5f - b.inset}), 0.0f)};
    const Rounded inner{outer.hx - t, outer.hy - t,
                        std::max(std::min({std::max(corner - t, 0.0f), outer.hx - t, outer.hy - t}), 0.0f)};
    // When the thickness uses up either half side, there is nothing to cut out. For 64x48 with
    // thickness 40 the inner half width is 32 - 40 = -8, and the distance rule would have no
    // meaning there.
    const bool hole = inner.hx > 0.0f && inner.hy > 0.0f;
    for (std::uint32_t y = 0; y < canvas.height; ++y) {
        for (std::uint32_t x = 0; x < canvas.width; ++x) {
            const float dx = std::fabs(static_cast<float>(x) + 0.5f - w * 0.5f);
            const float dy = std::fabs(static_cast<float>(y) + 0.5f - h * 0.5f);
            const float c_out = rule_coverage(outer, dx, dy);
            const float c_in = hole ? rule_coverage(inner, dx, dy) : 0.0f;
            const float a = std::clamp(c_out - c_in, 0.0f, 1.0f) * std::min(b.opacity, 1.0f);
            if (!(c_out > 0.0f) || !(a > 0.0f))
                continue;
            std::uint8_t* px = canvas.pixel(x, y);
            const std::uint8_t colour[3] = {b.color.r, b.color.g, b.color.b};
            for (int c = 0; c < 3; ++c)
                px[c] = zevo::overlay::detail::mix(px[c], colour[c], a);
        }
    }
    return canvas;
}

TEST(BorderDraw, SharedRowWeightsGiveTheBytesOfThePerPixelRule) {
    struct Case {
        std::uint32_t w, h, thickness, inset, radius;
        float opacity;
    };
    const Case cases[] = {
        {193, 111, 9, 0, 18, 1.0f},  {193, 111, 9, 3, 18, 0.6f},  {200, 120, 1, 0, 0, 1.0f},
        {201, 99, 30, 5, 60, 0.8f},  {64, 48, 40, 0, 10, 1.0f},   {7, 33, 2, 1, 3, 0.9f},
        {1921, 41, 12, 0, 24, 0.5f}, {120, 120, 6, 0, 200, 1.0f}, {1920, 1080, 18, 0, 36, 1.0f},
        {641, 361, 5, 2, 11, 0.7f},
    };
    for (const Case& c : cases) {
        RgbaImage canvas = RgbaImage::make(c.w, c.h);
        // The pattern repeats every 251 bytes, which is not a multiple of 4, so the channels and
        // alphas vary from pixel to pixel and a wrongly touched byte is likely to show.
        for (std::size_t i = 0; i < canvas.pixels.size(); ++i)
            canvas.pixels[i] = static_cast<std::uint8_t>(i * 13 % 251);
        BorderSettings b = red_band(c.thickness, c.radius);
        b.inset = c.inset;
        b.opacity = c.opacity;
        b.color = {30, 200, 90};
        const RgbaImage want = band_by_rule(canvas, b);
        // The second canvas is copied before the first drawing, so both drawings start from the
        // same bytes and must end with the same result.
        RgbaImage again = canvas;
        border::draw_border(canvas, b, nullptr);
        EXPECT_EQ(canvas.pixels, want.pixels)
            << c.w << "x" << c.h << " band " << c.thickness << " inset " << c.inset << " radius " << c.radius;
        // The second frame of the same band takes the weights kept from the first.
        border::draw_border(again, b, nullptr);
        EXPECT_EQ(again.pixels, want.pixels) << c.w << "x" << c.h << " drawn again";
    }
    // Back to the first case after the others: its weights are worked out anew.
    RgbaImage canvas = RgbaImage::make(cases[0].w, cases[0].h);
    // red_band's inset of 0 and opacity of 1 are those of the first case too, so thickness and
    // radius are all that has to be passed.
    BorderSettings b = red_band(cases[0].thickness, cases[0].radius);
    b.color = {30, 200, 90};
    const RgbaImage want = band_by_rule(canvas, b);
    border::draw_border(canvas, b, nullptr);
    EXPECT_EQ(canvas.pixels, want.pixels);
}

} // namespace
