/*
 * Checks text drawing from the measured size of a block down to single pixels. Many cases draw
 * onto an opaque black canvas, then find the painted box or compare two pictures drawn by
 * different routes. Expected positions are built from the measuring functions, so layout and
 * drawing must agree with each other. The font tests share a fixture that loads its font from an
 * absolute system path, while the coverage test works on bare bytes and needs no font.
 */
#include "zevo-core/overlay/blend.hpp"
#include "zevo-core/overlay/raster.hpp"
#include "zevo-core/overlay/system_font.hpp"
#include "zevo-core/overlay/text.hpp"

#include "testing/image_checks.hpp"

#include <gtest/gtest.h>

#include <array>

namespace {

using zevo::Anchor;
using zevo::Rgb;
using zevo::RgbaImage;
using zevo::TextAlign;
using zevo::TextStyle;
namespace ov = zevo::overlay;

const char* const dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Loads the font anew for each test. A failed ASSERT in SetUp makes GoogleTest skip the test body,
// so the bodies may dereference font without checking it.
class Text : public ::testing::Test {
protected:
    void SetUp() override {
        font = ov::load_font_file(dejavu);
        ASSERT_TRUE(font) << "fonts-dejavu-core is needed";
    }
    ov::FontHandle font;
};

RgbaImage black(std::uint32_t w, std::uint32_t h) {
    RgbaImage img = RgbaImage::make(w, h);
    for (std::size_t i = 3; i < img.pixels.size(); i += 4)
        img.pixels[i] = 255;
    return img;
}

using zevo::testing::Box;
using zevo::testing::painted;

TEST_F(Text, EmptyTextOrSizeMeasuresNothing) {
    EXPECT_EQ(ov::measure_text("", *font, 40.0f), (std::pair<std::uint32_t, std::uint32_t>{0, 0}));
    EXPECT_EQ(ov::measure_text("A", *font, 0.0f), (std::pair<std::uint32_t, std::uint32_t>{0, 0}));
    EXPECT_EQ(ov::layout_text_block("", *font, 40.0f, 1.15f),
              (std::pair<std::uint32_t, std::uint32_t>{0, 0}));
    EXPECT_EQ(ov::layout_text_block("A", *font, -1.0f, 1.15f),
              (std::pair<std::uint32_t, std::uint32_t>{0, 0}));
}

TEST_F(Text, LayoutFollowsAdvancesAndKerning) {
    ov::TextLayout layout = ov::layout_glyphs(*font, "AV", 40.0f);
    ASSERT_EQ(layout.glyphs.size(), 2u);
    // Factor from font units to pixels. The second glyph starts at the first one's advance plus
    // the pair's kerning, both multiplied by it, and its y is the baseline, one ascent below the
    // line's top.
    const float k = font->scale_for(40.0f);
    const std::uint16_t a = font->glyph_id(U'A');
    const std::uint16_t v = font->glyph_id(U'V');
    EXPECT_EQ(layout.glyphs[0].id, a);
    EXPECT_FLOAT_EQ(layout.glyphs[0].x, 0.0f);
    EXPECT_FLOAT_EQ(layout.glyphs[1].x, k * font->advance(a) + k * font->kerning(a, v));
    EXPECT_FLOAT_EQ(layout.glyphs[1].y, k * font->ascent());
    EXPECT_FLOAT_EQ(layout.glyphs[1].scale_x, 40.0f);
    EXPECT_FLOAT_EQ(layout.ascent, k * font->ascent());
    // The line box is the font's full height at the size (within rounding up).
    EXPECT_GE(layout.height, 40u);
    EXPECT_LE(layout.height, 41u);
}

TEST_F(Text, KerningPairIsTighterThanItsGlyphs) {
    ov::FontHandle liberation =
        ov::load_font_file("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf");
    ASSERT_TRUE(liberation) << "fonts-liberation is needed";
    const std::uint16_t a = liberation->glyph_id(U'A');
    const std::uint16_t v = liberation->glyph_id(U'V');
    ASSERT_LT(liberation->kerning(a, v), 0.0f);
    const auto av = ov::measure_text("AV", *liberation, 100.0f).first;
    const auto sum = ov::layout_glyphs(*liberation, "A", 100.0f).glyphs.size() == 1
                         ? ov::measure_text("A", *liberation, 100.0f).first +
                               ov::measure_text("V", *liberation, 100.0f).first
                         : 0;
    // Widths are whole pixels, so measuring the letters apart may round twice. Asking for a gap of
    // at least two pixels keeps one pixel of rounding from passing as kerning.
    EXPECT_LT(av + 1, sum);
}

TEST_F(Text, LinesAndLineAdvance) {
    const std::uint32_t line = ov::measure_text("A", *font, 40.0f).second;
    struct Case {
        const char* text;
        float line_height;
        std::uint32_t extra_height; // height beyond one line box
    };
    // The factor is clamped to the range 0.6 to 3.0, multiplied by the size and rounded. That
    // advance is added once per line feed: A, B and C at 1.0 add 2 * 40 = 80, and a single line
    // ignores the factor.
    const Case cases[] = {
        {"A\nB", 1.15f, 46},                       // round(1.15 * 40)
        {"A\n", 1.15f, 46},                        // the empty last line still counts
        {"\n", 1.0f, 40},                          // two empty lines
        {"A\nB\nC", 1.0f, 80}, {"A\nB", 0.2f, 24}, // 0.6 * 40
        {"A\nB", 5.0f, 120},                       // 3.0 * 40
        {"A\r\nB", 1.0f, 40},                      // the carriage return stays on the first line
        {"A", 2.0f, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ov::layout_text_block(c.text, *font, 40.0f, c.line_height).second, line + c.extra_height)
            << c.text;
    }
    // Empty lines have no advance, yet the block is reported one pixel wide, unlike the empty
    // string, which measures 0 by 0.
    EXPECT_EQ(ov::layout_text_block("\n", *font, 40.0f, 1.0f).first, 1u);
    EXPECT_EQ(ov::layout_text_block("Wide line\nx", *font, 40.0f, 1.0f).first,
              ov::measure_text("Wide line", *font, 40.0f).first);
    // measure_text keeps a line feed on the line
    EXPECT_EQ(ov::measure_text("A\nB", *font, 40.0f).second, line);
    EXPECT_EQ(ov::line_advance(40.0f, 1.15f), 46u);
}

TEST_F(Text, ScaledStyleRoundsPadding) {
    TextStyle style;
    style.size_px = 32.0f;
    style.padding = 9;
    style.offset_x = 0.25f;
    // Scaling covers lengths in pixels and leaves ratios alone: the offset is a share of the
    // picture, line_height a multiple of the size. Padding is rounded, 9 * 1.5 = 13.5 to 14, and
    // 4'000'000'000 * 10 stops at the largest 32-bit value instead of wrapping.
    TextStyle s = style.scaled(1.5f);
    EXPECT_FLOAT_EQ(s.size_px, 48.0f);
    EXPECT_EQ(s.padding, 14u);
    EXPECT_FLOAT_EQ(s.offset_x, 0.25f);
    EXPECT_FLOAT_EQ(s.line_height, 1.15f);
    style.padding = 4'000'000'000u;
    EXPECT_EQ(style.scaled(10.0f).padding, UINT32_MAX);
}

// An opaque background box shows exactly where the block lands.
TEST_F(Text, BoxSizeAndAnchoredPosition) {
    TextStyle style;
    style.size_px = 30.0f;
    style.padding = 10;
    style.background = true;
    style.background_color = Rgb{255, 0, 0};
    style.background_opacity = 1.0f;
    style.color = Rgb{255, 255, 255};
    const auto [w, h] = ov::layout_text_block("Hello\nWorld", *font, 30.0f, style.line_height);
    const std::int64_t bw = w + 20;
    const std::int64_t bh = h + 20;
    struct Case {
        Anchor anchor;
        // Offsets are shares of the canvas added to the anchored position: 0.1 * 1920 = 192 and
        // 0.5 * 1080 = 540. For -0.03 the product is -57.6 and the fraction is dropped towards
        // zero, giving x = 38 - 57 = -19. The margins match two per cent of each side, cut to
        // whole pixels: 38.4 to 38 and 21.6 to 21.
        float ox, oy;
        std::int64_t x, y;
    };
    // 1920x1080: margins 38 and 21
    const Case cases[] = {
        {Anchor::TopLeft, 0, 0, 38, 21},
        {Anchor::TopRight, 0, 0, 1920 - 38 - bw, 21},
        {Anchor::BottomLeft, 0, 0, 38, 1080 - 21 - bh},
        {Anchor::BottomRight, 0, 0, 1920 - 38 - bw, 1080 - 21 - bh},
        {Anchor::Center, 0, 0, (1920 - bw) / 2, (1080 - bh) / 2},
        {Anchor::TopLeft, 0.1f, 0.5f, 38 + 192, 21 + 540},
        {Anchor::TopLeft, -0.03f, 0, 38 - 57, 21}, // partly off the left edge
    };
    for (const Case& c : cases) {
        RgbaImage canvas = black(1920, 1080);
        ov::draw_text_raw(canvas, "Hello\nWorld", *font, style, c.anchor, c.ox, c.oy, false, false);
        Box b = painted(canvas);
        // What is painted starts at column 0 at the earliest, while the right edge stays put: the
        // box is cut, not shifted back inside.
        EXPECT_EQ(b.x0, std::max<std::int64_t>(c.x, 0)) << int(c.anchor);
        EXPECT_EQ(b.y0, c.y) << int(c.anchor);
        EXPECT_EQ(b.x1, c.x + bw - 1) << int(c.anchor);
        EXPECT_EQ(b.y1, c.y + bh - 1) << int(c.anchor);
    }
}

TEST_F(Text, StyledDrawingTakesThePlacement) {
    TextStyle style;
    style.background_opacity = 1.0f;
    style.background_color = Rgb{255, 0, 0};
    style.anchor = Anchor::TopLeft; // the placement wins over the style's own anchor
    zevo::Placement placement;      // BottomRight
    RgbaImage a = black(640, 360);
    RgbaImage b = black(640, 360);
    ov::draw_text_styled(a, "Hi", *font, style, placement);
    ov::draw_text_raw(b, "Hi", *font, style, Anchor::BottomRight, 0, 0, false, false);
    EXPECT_EQ(a, b);
    EXPECT_EQ(painted(a).x1, 640 - 12 - 1);
}

// Alignment of a narrow line within the block: white text, no background.
TEST_F(Text, AlignmentMovesNarrowLines) {
    TextStyle style;
    style.size_px = 40.0f;
    style.background = false;
    style.padding = 0;
    const std::int64_t wide = ov::measure_text("WWWWWW", *font, 40.0f).first;
    const std::int64_t narrow = ov::measure_text("i", *font, 40.0f).first;
    ov::TextLayout i_layout = ov::layout_glyphs(*font, "i", 40.0f);
    // Returns the column of the first ink in the second line, or -1 if there is none. It writes to
    // the captured style, so each call sets the alignment afresh.
    auto first_ink_of_second_line = [&](TextAlign align) {
        style.align = align;
        RgbaImage canvas = black(1000, 400);
        ov::draw_text_raw(canvas, "WWWWWW\ni", *font, style, Anchor::TopLeft, 0, 0, false, false);
        // rows of the second line only
        const std::uint32_t top = 8 + ov::line_advance(40.0f, style.line_height) + 5;
        // Goes column by column from the left, so the first hit is the leftmost ink. Rows start at
        // 8 + 46 + 5 = 59: top margin, one line advance, and five rows more to stay clear of the
        // first line.
        for (std::uint32_t x = 0; x < canvas.width; ++x) {
            for (std::uint32_t y = top; y < top + 30; ++y)
                if (canvas.pixel(x, y)[0] != 0)
                    return static_cast<std::int64_t>(x);
        }
        return std::int64_t{-1};
    };
    // The left-aligned column serves as the origin. The blank left edge of the glyph itself is in
    // each result and cancels in the difference, leaving just the shift of the line.
    const std::int64_t left = first_ink_of_second_line(TextAlign::Left);
    EXPECT_EQ(first_ink_of_second_line(TextAlign::Centre) - left, (wide - narrow) / 2);
    EXPECT_EQ(first_ink_of_second_line(TextAlign::Right) - left, wide - narrow);
    (void)i_layout;
}

// The mend: coverage written into a transparent box keeps the text colour, so
// that blending by alpha afterwards darkens each edge once, not twice.
TEST(Coverage, HalfCoveredWhiteOverBlackGives128) {
    std::uint8_t transparent[4] = {0, 0, 0, 0};
    // 0.5 * 255 = 127.5 rounds to 128 in the alpha, and the colour stays at 255. Had the colour
    // been mixed with the empty black too, the later blend would give 128 * 128 / 255, about 64.
    ov::put_coverage(transparent, Rgb{255, 255, 255}, 0.5f);
    EXPECT_EQ((std::array<int, 4>{transparent[0], transparent[1], transparent[2], transparent[3]}),
              (std::array<int, 4>{255, 255, 255, 128}));
    RgbaImage canvas = black(1, 1);
    ov::blend_pixel(canvas, 0, 0, Rgb{transparent[0], transparent[1], transparent[2]},
                    transparent[3] / 255.0f);
    EXPECT_EQ(canvas.pixel(0, 0)[0], 128);

    // Over an opaque pixel it is the plain channel rule.
    std::uint8_t opaque[4] = {0, 0, 0, 255};
    ov::put_coverage(opaque, Rgb{255, 255, 255}, 0.5f);
    EXPECT_EQ((std::array<int, 4>{opaque[0], opaque[3]}), (std::array<int, 4>{128, 255}));
    // Over a half-transparent red box, white at 0.5 gives the straight-alpha mix.
    std::uint8_t half[4] = {255, 0, 0, 128};
    // The result's alpha is 0.5 + 0.502 * 0.5 = 0.751, or 192. Green is the white's share of it,
    // 0.5 / 0.751 * 255 = 170, while red is 255 in both layers and stays.
    ov::put_coverage(half, Rgb{255, 255, 255}, 0.5f);
    EXPECT_EQ((std::array<int, 4>{half[0], half[1], half[3]}), (std::array<int, 4>{255, 170, 192}));
}

// End to end: drawing through the transparent box gives the same pixels as
// writing the glyphs straight onto the black canvas.
TEST_F(Text, BoxCompositeMatchesDirectDrawing) {
    TextStyle style;
    style.size_px = 37.3f;
    style.background = false;
    style.padding = 0;
    RgbaImage through_box = black(400, 120);
    ov::draw_text_raw(through_box, "Soft edges", *font, style, Anchor::TopLeft, 0, 0, false, false);
    RgbaImage direct = black(400, 120);
    // The point 8, 2 is where draw_text_raw puts a top-left box without padding on a 400 x 120
    // canvas, so both routes start at the same pixel.
    ov::draw_glyph_run(direct, "Soft edges", *font, 37.3f, 8, 2, style.color);
    EXPECT_EQ(through_box, direct);
    int partial = 0;
    for (std::size_t i = 0; i < direct.pixels.size(); i += 4)
        partial += direct.pixels[i] > 0 && direct.pixels[i] < 255;
    // Two blank or hard-edged pictures would also compare equal, so the match above counts for
    // soft edges only if enough partly covered pixels exist.
    EXPECT_GT(partial, 50);
}

TEST_F(Text, FlipMirrorsTheBox) {
    TextStyle style;
    style.background = false;
    style.padding = 0;
    RgbaImage plain = black(300, 100);
    RgbaImage flipped = black(300, 100);
    ov::draw_text_raw(plain, "L.", *font, style, Anchor::TopLeft, 0, 0, false, false);
    ov::draw_text_raw(flipped, "L.", *font, style, Anchor::TopLeft, 0, 0, true, false);
    const Box a = painted(plain);
    const Box b = painted(flipped);
    // The style's size is not set here, so this 32 has to match its default. Both boxes start at
    // column 6, the margin, and column c inside the box moves to box_w - 1 - c.
    const std::int64_t box_w = ov::measure_text("L.", *font, 32.0f).first;
    // The first character (the tall L) ends up at the right end of the box.
    EXPECT_EQ(b.x1 - 6, box_w - 1 - (a.x0 - 6));
    EXPECT_EQ(flipped.pixel(static_cast<std::uint32_t>(6 + box_w - 1 - (a.x0 - 6)),
                            static_cast<std::uint32_t>(a.y0))[0],
              plain.pixel(static_cast<std::uint32_t>(a.x0), static_cast<std::uint32_t>(a.y0))[0]);
}

TEST_F(Text, RenderTextImageIsOneLineWithPadding) {
    TextStyle style;
    style.size_px = 20.0f;
    style.padding = 5;
    style.background = true;
    style.background_opacity = 0.5f;
    auto [w, h] = ov::measure_text("A\nB", *font, 40.0f);
    // The scale of 2 turns size 20 into 40, the size measured above, and padding 5 into 10 on each
    // side, hence w + 20.
    std::optional<RgbaImage> img = ov::render_text_image("A\nB", *font, style, 2.0f);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, w + 20);
    EXPECT_EQ(img->height, h + 20);
    EXPECT_EQ(img->pixel(0, 0)[3], 128);
    EXPECT_FALSE(ov::render_text_image("", *font, style, 1.0f));
    style.size_px = 0.0f;
    EXPECT_FALSE(ov::render_text_image("A", *font, style, 1.0f));
}

// Sizes from settings are unbounded; drawing stops at a bound instead of
// allocating gigabytes.
TEST_F(Text, AbsurdSizesDrawNothing) {
    RgbaImage canvas = black(64, 64);
    const RgbaImage before = canvas;
    TextStyle style;
    style.background_opacity = 1.0f;
    style.background_color = Rgb{255, 0, 0};
    style.size_px = 1e9f;
    ov::draw_text_raw(canvas, "A", *font, style, Anchor::TopLeft, 0, 0, false, false);
    style.size_px = 32.0f;
    // The size goes back to normal first, so the padding alone is what stops the drawing. Twice
    // this padding is 6'000'000'000, which no longer fits in 32 bits.
    style.padding = 3'000'000'000u;
    ov::draw_text_raw(canvas, "A", *font, style, Anchor::TopLeft, 0, 0, false, false);
    style.padding = 0;
    // Many lines instead of large glyphs: 200'001 empty lines at about 37 pixels each come to over
    // seven million rows.
    ov::draw_text_raw(canvas, std::string(200'000, '\n'), *font, style, Anchor::TopLeft, 0, 0, false, false);
    ov::draw_glyph_run(canvas, "A", *font, 1e12f, 0, 0, Rgb{255, 255, 255});
    EXPECT_EQ(canvas, before);
    style.padding = 3'000'000'000u;
    EXPECT_FALSE(ov::render_text_image("A", *font, style, 1.0f));
    style.padding = 0;
    style.size_px = 1e9f;
    EXPECT_FALSE(ov::render_text_image("A", *font, style, 1.0f));
}

TEST_F(Text, GlyphRunOnlyInsideThePicture) {
    RgbaImage canvas = black(40, 40);
    ov::draw_glyph_run(canvas, "WW", *font, 60.0f, -20, -20, Rgb{255, 255, 255});
    EXPECT_NE(painted(canvas).x0, -1);
    RgbaImage off = black(40, 40);
    ov::draw_glyph_run(off, "W", *font, 30.0f, 500, 500, Rgb{255, 255, 255});
    EXPECT_EQ(painted(off).x0, -1);
    ov::draw_glyph_run(off, "", *font, 30.0f, 0, 0, Rgb{255, 255, 255});
    ov::draw_glyph_run(off, "W", *font, 0.0f, 0, 0, Rgb{255, 255, 255});
    EXPECT_EQ(painted(off).x0, -1);
}

TEST_F(Text, SlideWriterKeepsTheLargerAlpha) {
    RgbaImage target = RgbaImage::make(60, 60);
    ov::TextLayout layout = ov::layout_glyphs(*font, "I", 50.0f);
    // The last argument caps the alpha: a fully covered pixel gets 128, not 255, and soft edges
    // get less.
    ov::write_slide_glyphs(target, *font, layout.glyphs, Rgb{255, 255, 255}, 128);
    int max_alpha = 0;
    for (std::size_t i = 3; i < target.pixels.size(); i += 4)
        max_alpha = std::max<int>(max_alpha, target.pixels[i]);
    EXPECT_EQ(max_alpha, 128);
}

TEST_F(Text, SlideWriterMixesByTheAlphaUnderneath) {
    ov::TextLayout layout = ov::layout_glyphs(*font, "I", 50.0f);
    // Over an opaque picture: (colour * e + old * (255 - e)) / 255, truncated.
    RgbaImage opaque = black(60, 60);
    ov::write_slide_glyphs(opaque, *font, layout.glyphs, Rgb{255, 0, 0}, 128);
    // Over a transparent one the colour stays the text's at every edge.
    RgbaImage clear = RgbaImage::make(60, 60);
    ov::write_slide_glyphs(clear, *font, layout.glyphs, Rgb{255, 0, 0}, 128);
    int edges = 0;
    for (std::uint32_t y = 0; y < 60; ++y) {
        for (std::uint32_t x = 0; x < 60; ++x) {
            // On the transparent picture the alpha is the strength e that the text had at this
            // pixel, which predicts the opaque one.
            const std::uint8_t a = clear.pixel(x, y)[3];
            if (a == 0)
                continue;
            EXPECT_EQ(clear.pixel(x, y)[0], 255) << x << "," << y;
            // The old value is 0, so the formula shrinks to 255 * e / 255, which is e: an edge of
            // 64 gives red 64.
            EXPECT_EQ(opaque.pixel(x, y)[0], (255u * a) / 255u) << x << "," << y;
            edges += a < 128;
        }
    }
    EXPECT_GT(edges, 0);
}

} // namespace
