#include "zevo-core/overlay/layer_size.hpp"
#include "zevo-core/watermark/placement.hpp"

#include "testing/image_checks.hpp"

#include <gtest/gtest.h>

namespace {

using zevo::Anchor;
using zevo::RgbaImage;
namespace wm = zevo::watermark;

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
    for (const Case& c : cases) {
        RgbaImage canvas = RgbaImage::make(1920, 1080);
        wm::blend_at(canvas, solid(400, 200, 255, 255), c.ox, c.oy, 0.25f, 1.0f, c.anchor, false, false);
        Box b = painted(canvas);
        EXPECT_EQ(b.x0, std::min<std::int64_t>(c.x, 1920)) << int(c.anchor);
        EXPECT_EQ(b.y0, c.y) << int(c.anchor);
        EXPECT_EQ(b.x1, std::min<std::int64_t>(c.x + 479, 1919)) << int(c.anchor);
        EXPECT_EQ(b.y1, c.y + 239) << int(c.anchor);
        EXPECT_EQ(canvas.pixel(960, 540)[3], 0); // the canvas alpha is never touched
    }
}

TEST(BlendAt, OffCanvasOpacityAndTransparentPixels) {
    RgbaImage picture = solid(480, 240, 200, 255);
    RgbaImage canvas = RgbaImage::make(1920, 1080);
    wm::blend_at(canvas, picture, 0.9f, 0, 0.25f, 3.0f, Anchor::TopLeft, false, false);
    Box b = painted(canvas);
    EXPECT_EQ(b.x0, 38 + 1728);
    EXPECT_EQ(b.x1, 1919);
    EXPECT_EQ(canvas.pixel(1900, 100)[0], 200); // opacity 3 acts as 1

    RgbaImage off = RgbaImage::make(1920, 1080);
    wm::blend_at(off, picture, 2.0f, 0, 0.25f, 1.0f, Anchor::TopLeft, false, false);
    wm::blend_at(off, picture, 0, -1.0f, 0.25f, 1.0f, Anchor::TopLeft, false, false);
    wm::blend_at(off, picture, 0, 0, 0.25f, 0.0f, Anchor::TopLeft, false, false);
    wm::blend_at(off, solid(480, 240, 200, 0), 0, 0, 0.25f, 1.0f, Anchor::TopLeft, false, false);
    wm::blend_at(off, picture, 0, 0, 1e6f, 1.0f, Anchor::TopLeft, false, false); // beyond the size bound
    EXPECT_EQ(off, RgbaImage::make(1920, 1080));

    RgbaImage empty;
    wm::blend_at(empty, picture, 0, 0, 0.25f, 1.0f, Anchor::TopLeft, false, false);
    EXPECT_EQ(empty.pixels.size(), 0u);
}

TEST(BlendAt, FlipsWithinTheRectangle) {
    // 4x2 picture, left column bright; on a 200-wide canvas at scale 0.02 it
    // is drawn 4x2 without resampling.
    RgbaImage picture = solid(4, 2, 10, 255);
    picture.pixel(0, 0)[0] = 250;
    struct Case {
        bool flip_h, flip_v;
        std::uint32_t bright_x, bright_y;
    };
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
        EXPECT_EQ(painted(canvas).x0, 4);
        EXPECT_EQ(painted(canvas).y1, 3);
    }
}

TEST(BlendAt, ResizesPicturesNotAtTheTargetSize) {
    RgbaImage canvas = RgbaImage::make(100, 100);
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
