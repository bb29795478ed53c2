/*
 * Checks how a picture is sized, placed and blended onto a canvas. The drawn width is a share of
 * the canvas width and the height follows the picture's aspect; the anchor, a margin and offsets
 * given as shares of the canvas then fix the corner. Most tests blend a flat picture onto a blank
 * canvas and read back the painted box, whose edges are inclusive. One test instead recomputes the
 * blend pixel by pixel and compares bytes.
 */
#include "zevo-core/overlay/anchor.hpp"
#include "zevo-core/overlay/layer_size.hpp"
#include "zevo-core/overlay/numeric.hpp"
#include "zevo-core/watermark/placement.hpp"

#include "testing/image_checks.hpp"

#include <gtest/gtest.h>

#include <random>

namespace {

using zevo::Anchor;
using zevo::RgbaImage;
namespace wm = zevo::watermark;

// Sets only red and alpha; green and blue stay as `make` left them.
RgbaImage solid(std::uint32_t w, std::uint32_t h, std::uint8_t r, std::uint8_t a) {
    RgbaImage img = RgbaImage::make(w, h);
    for (std::size_t i = 0; i < img.pixels.size(); i += 4) {
        img.pixels[i] = r;
        img.pixels[i + 3] = a;
    }
    return img;
}

using zevo::testing::Box;
using zevo::testing::painted;

TEST(ScaledLayerSize, KeepsAspectAndHasAFloor) {
    struct Case {
        std::uint32_t canvas, pw, ph;
        float scale;
        std::uint32_t w, h;
    };
    // At scale 0.25, 1920 gives a width of 480, and 480 * 200 / 400 gives 240. Scales of zero and
    // below end at 19, one hundredth of the canvas width. A picture width of 0 counts as 1, hence
    // 480 * 200 = 96000. Neither side falls below 1, as the 1000x1 picture shows, where 0.48
    // becomes 1.
    const Case cases[] = {
        {1920, 400, 200, 0.25f, 480, 240}, {1920, 400, 200, 0.0f, 19, 10}, {1920, 400, 200, -3.0f, 19, 10},
        {1920, 0, 200, 0.25f, 480, 96000}, {0, 400, 200, 0.5f, 1, 1},      {1920, 1000, 1, 0.25f, 480, 1},
        {1920, 300, 100, 0.5f, 960, 320},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zevo::overlay::scaled_layer_size(c.canvas, c.pw, c.ph, c.scale),
                  (std::pair<std::uint32_t, std::uint32_t>{c.w, c.h}))
            << c.pw << "x" << c.ph << " scale " << c.scale;
    }
}

TEST(BlendAt, AnchorsAndOffsets) {
    struct Case {
        Anchor anchor;
        float ox, oy;
        std::int64_t x, y;
    };
    // 480x240 on 1920x1080: margins 38 and 21.
    const Case cases[] = {
        {Anchor::TopLeft, 0, 0, 38, 21},
        {Anchor::TopRight, 0, 0, 1402, 21},
        {Anchor::BottomLeft, 0, 0, 38, 819},
        {Anchor::BottomRight, 0, 0, 1402, 819},
        {Anchor::Center, 0, 0, 720, 420},
        {Anchor::Center, 0.1f, 0, 912, 420},
        {Anchor::TopRight, 0.05f, 0.1f, 1498, 129}, // positive offsets move right and down
    };
    // For TopRight with offsets, x is 1920 - 480 - 38 + 0.05 * 1920 = 1498 and y is 21 + 0.1 *
    // 1080 = 129. The box would end at column 1977, so the expected right edge is cut to 1919.
    for (const Case& c : cases) {
        RgbaImage canvas = RgbaImage::make(1920, 1080);
        wm::blend_at(canvas, solid(400, 200, 255, 255), c.ox, c.oy, 0.25f, 1.0f, c.anchor, false, false);
        Box b = painted(canvas);
        EXPECT_EQ(b.x0, std::min<std::int64_t>(c.x, 1920)) << int(c.anchor);
        EXPECT_EQ(b.y0, c.y) << int(c.anchor);
        EXPECT_EQ(b.x1, std::min<std::int64_t>(c.x + 479, 1919)) << int(c.anchor);
        EXPECT_EQ(b.y1, c.y + 239) << int(c.anchor);
        // This pixel lies inside the drawn rectangle for the Center cases only, so those are the
        // ones that test the alpha.
        EXPECT_EQ(canvas.pixel(960, 540)[3], 0); // the canvas alpha is never touched
    }
}

TEST(BlendAt, OffCanvasOpacityAndTransparentPixels) {
    RgbaImage picture = solid(480, 240, 200, 255);
    RgbaImage canvas = RgbaImage::make(1920, 1080);
    // The offset is 0.9 * 1920 = 1728 on top of the margin of 38, so the picture starts at 1766
    // and its right part falls off the canvas.
    wm::blend_at(canvas, picture, 0.9f, 0, 0.25f, 3.0f, Anchor::TopLeft, false, false);
    Box b = painted(canvas);
    EXPECT_EQ(b.x0, 38 + 1728);
    EXPECT_EQ(b.x1, 1919);
    EXPECT_EQ(canvas.pixel(1900, 100)[0], 200); // opacity 3 acts as 1

    // Five calls share this canvas, and each must leave it blank: too far right, wholly above,
    // zero opacity, a transparent picture and an enormous scale. The one comparison at the end
    // covers them together.
    RgbaImage off = RgbaImage::make(1920, 1080);
    wm::blend_at(off, picture, 2.0f, 0, 0.25f, 1.0f, Anchor::TopLeft, false, false);
    wm::blend_at(off, picture, 0, -1.0f, 0.25f, 1.0f, Anchor::TopLeft, false, false);
    wm::blend_at(off, picture, 0, 0, 0.25f, 0.0f, Anchor::TopLeft, false, false);
    wm::blend_at(off, solid(480, 240, 200, 0), 0, 0, 0.25f, 1.0f, Anchor::TopLeft, false, false);
    wm::blend_at(off, picture, 0, 0, 1e6f, 1.0f, Anchor::TopLeft, false, false); // beyond the size bound
    EXPECT_EQ(off, RgbaImage::make(1920, 1080));

    // A canvas without pixels must come back still empty.
    RgbaImage empty;
    wm::blend_at(empty, picture, 0, 0, 0.25f, 1.0f, Anchor::TopLeft, false, false);
    EXPECT_EQ(empty.pixels.size(), 0u);
}

TEST(BlendAt, FlipsWithinTheRectangle) {
    // 4x2 picture, left column bright; on a 200-wide canvas at scale 0.02 it
    // is drawn 4x2 without resampling.
    RgbaImage picture = solid(4, 2, 10, 255);
    // Only the top left pixel is bright, so each pair of flips puts it in a different corner.
    picture.pixel(0, 0)[0] = 250;
    struct Case {
        bool flip_h, flip_v;
        std::uint32_t bright_x, bright_y;
    };
    // The margins are 4 and 2, so the picture covers columns 4 to 7 and rows 2 to 3. A horizontal
    // flip moves the bright pixel from column 4 to 7, a vertical one from row 2 to 3.
    const Case cases[] = {{false, false, 4, 2}, {true, false, 7, 2}, {false, true, 4, 3}, {true, true, 7, 3}};
    for (const Case& c : cases) {
        RgbaImage canvas = RgbaImage::make(200, 100);
        zevo::Placement placement;
        placement.anchor = Anchor::TopLeft;
        placement.flip_h = c.flip_h;
        placement.flip_v = c.flip_v;
        zevo::MediaStyle style;
        style.scale = 0.02f;
        wm::draw_placed(canvas, picture, placement, style);
        EXPECT_EQ(canvas.pixel(c.bright_x, c.bright_y)[0], 250) << c.flip_h << c.flip_v;
        // Flipping must not move the rectangle itself.
        EXPECT_EQ(painted(canvas).x0, 4);
        EXPECT_EQ(painted(canvas).y1, 3);
    }
}

TEST(BlendAt, RowsGiveTheBytesOfThePerPixelRule) {
    // Pictures already at their drawn size (scale = width / canvas width),
    // random colours with the edge alphas among them, flipped every way.
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> byte(0, 255);
    const std::uint8_t edges[] = {0, 1, 254, 255};
    // About half of the alpha bytes are drawn from `edges`, because a uniform draw would seldom
    // hit fully transparent or fully opaque pixels.
    auto random_image = [&](std::uint32_t w, std::uint32_t h) {
        RgbaImage img = RgbaImage::make(w, h);
        for (std::size_t i = 0; i < img.pixels.size(); ++i)
            img.pixels[i] =
                static_cast<std::uint8_t>(i % 4 == 3 && byte(rng) % 2 ? edges[byte(rng) % 4] : byte(rng));
        return img;
    };
    struct Case {
        std::uint32_t width, canvas_width;
        Anchor anchor;
    };
    const Case cases[] = {{1, 100, Anchor::TopLeft},
                          {7, 100, Anchor::BottomRight},
                          {33, 100, Anchor::Center},
                          {1921, 2000, Anchor::TopRight}};
    for (const Case& c : cases) {
        const RgbaImage picture = random_image(c.width, 3);
        const RgbaImage canvas = random_image(c.canvas_width, 9);
        const float scale = static_cast<float>(c.width) / static_cast<float>(c.canvas_width);
        const auto [w, h] = zevo::overlay::scaled_layer_size(c.canvas_width, c.width, 3, scale);
        // The reference below reads the picture one to one, so it holds only if no resampling
        // takes place. A rounding slip in the scale would stop the test here instead of showing up
        // as wrong bytes.
        ASSERT_EQ(w, c.width);
        ASSERT_EQ(h, 3u);
        const auto at = zevo::overlay::anchored_position(c.anchor, canvas.width, canvas.height, w, h, 0, 0);
        for (const float o : {1.0f, 0.6f}) {
            // Bit 0 is the horizontal flip and bit 1 the vertical one, so 0 to 3 cover the four
            // combinations.
            for (const int flips : {0, 1, 2, 3}) {
                const bool fh = flips & 1;
                const bool fv = flips & 2;
                RgbaImage want = canvas;
                for (std::uint32_t j = 0; j < h; ++j) {
                    for (std::uint32_t i = 0; i < w; ++i) {
                        const std::int64_t x = at.x + std::int64_t{i};
                        const std::int64_t y = at.y + std::int64_t{j};
                        if (x < 0 || y < 0 || x >= want.width || y >= want.height)
                            continue;
                        // The flip mirrors the source position while the destination keeps its
                        // order.
                        const std::uint8_t* p = picture.pixel(fh ? w - 1 - i : i, fv ? h - 1 - j : j);
                        std::uint8_t* d =
                            want.pixel(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
                        const float a = static_cast<float>(p[3]) / 255.0f * o;
                        // Three channels only: the canvas alpha stays as it was, and comparing the
                        // whole pixel buffers checks that as well.
                        for (int k = 0; k < 3; ++k)
                            d[k] = zevo::overlay::detail::mix(d[k], p[k], a);
                    }
                }
                RgbaImage got = canvas;
                wm::blend_at(got, picture, 0, 0, scale, o, c.anchor, fh, fv);
                EXPECT_EQ(got.pixels, want.pixels)
                    << "width " << c.width << " opacity " << o << " flips " << flips;
            }
        }
    }
}

TEST(BlendAt, ResizesPicturesNotAtTheTargetSize) {
    RgbaImage canvas = RgbaImage::make(100, 100);
    // Half of 100 gives a 50x50 square, and the margin of 2 puts it on columns and rows 2 to 51.
    wm::blend_at(canvas, solid(10, 10, 180, 255), 0, 0, 0.5f, 1.0f, Anchor::TopLeft, false, false);
    Box b = painted(canvas);
    EXPECT_EQ(b.x0, 2);
    EXPECT_EQ(b.x1, 51);
    EXPECT_EQ(b.y1, 51);
    EXPECT_EQ(canvas.pixel(20, 20)[0], 180); // a flat picture stays flat
}

TEST(Placement, NewRecordValues) {
    zevo::Placement p;
    EXPECT_EQ(p.anchor, Anchor::BottomRight);
    EXPECT_EQ(p.rotate, 0);
    zevo::MediaStyle m;
    EXPECT_FLOAT_EQ(m.opacity, 1.0f);
    EXPECT_FALSE(m.rect);
    EXPECT_EQ(m.fit, zevo::Fit::Fill);
}

} // namespace
