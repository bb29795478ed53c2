/*
 * Checks how slide text is measured, wrapped and drawn, using a real font at 36 pixels. Wrapping
 * and width are compared as values. Drawing is checked by painting on a blank canvas and reducing
 * it with ink_of to the box of inked pixels, so the tests depend on positions and not on exact
 * glyph shapes. Most expected positions come from the font's own metrics.
 */
#include "zevo-core/pptx/text.hpp"

#include <gtest/gtest.h>

#include <cmath>

using namespace zevo;

namespace {

struct Ink {
    std::int64_t left = -1, right = -1, top = -1, bottom = -1; // inclusive; -1 when blank
    std::uint8_t max_alpha = 0;
};

// A pixel counts as inked when its alpha is not 0, so black text on a transparent canvas is found
// as well.
Ink ink_of(const RgbaImage& picture) {
    Ink ink;
    for (std::uint32_t y = 0; y < picture.height; ++y)
        for (std::uint32_t x = 0; x < picture.width; ++x) {
            std::uint8_t a = picture.pixel(x, y)[3];
            if (a == 0)
                continue;
            ink.max_alpha = std::max(ink.max_alpha, a);
            // The left edge needs a comparison on every row, as a lower row may start further
            // left.
            if (ink.left < 0 || x < ink.left)
                ink.left = x;
            // Rows are visited from the top down, so the first inked row is the top and the last
            // one written is the bottom.
            if (ink.top < 0)
                ink.top = y;
            ink.right = std::max<std::int64_t>(ink.right, x);
            ink.bottom = y;
        }
    return ink;
}

class SlideText : public ::testing::Test {
protected:
    void SetUp() override {
        font = overlay::load_font_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test dereferences an
        // empty font.
        ASSERT_TRUE(font) << "fonts-dejavu-core is needed";
    }
    // Rounded up, so that a limit of exactly this many pixels still fits the text.
    std::uint32_t width(const char* text) const {
        return static_cast<std::uint32_t>(std::ceil(pptx::text_width(text, *font, size)));
    }
    overlay::FontHandle font;
    const float size = 36.0f;
};

using Lines = std::vector<std::string>;

TEST_F(SlideText, WordsWrapAtWhiteSpaceToTheMaximumWidth) {
    struct Case {
        const char* text;
        std::uint32_t max_width;
        Lines lines;
    };
    // The limit is measured and not written as a number, so the first two cases sit exactly on
    // either side of the edge: at this width "two" still fits on the first line, and one pixel
    // less moves it down.
    const std::uint32_t two_words = width("one two");
    const Case cases[] = {
        {"one two three", two_words, {"one two", "three"}},
        {"one two three", two_words - 1, {"one", "two", "three"}}, // a pixel short
        {"one two three", 0, {"one", "two", "three"}},
        {"one two three", 100000, {"one two three"}},
        // Runs of white space of any kind (no-break and ideographic spaces,
        // tabs, line feeds) are one break; the ends are dropped.
        {"  one \t\n two\u00A0\u00A0three\u3000 ", 100000, {"one two three"}},
        {"", 100, {""}},
        {" \t\u00A0 ", 100, {""}},
        {"incomprehensibilities", 10, {"incomprehensibilities"}},
        {"a incomprehensibilities b", 40, {"a", "incomprehensibilities", "b"}},
    };
    // A word wider than the limit keeps a line of its own and is never split, even at a limit of
    // 0. Blank text gives one empty line, not an empty list.
    for (const Case& c : cases)
        EXPECT_EQ(pptx::layout_text(c.text, *font, size, size, c.max_width), c.lines)
            << c.text << " in " << c.max_width;
}

TEST_F(SlideText, WidthIsTheSumOfAdvancesWithoutKerning) {
    // A and V are a pair that fonts commonly kern, so a width with kerning would differ from this
    // plain sum.
    const float k = font->scale_for(size);
    const float av = k * (font->advance(font->glyph_id(U'A')) + font->advance(font->glyph_id(U'V')));
    EXPECT_FLOAT_EQ(pptx::text_width("AV", *font, size), av);
    EXPECT_FLOAT_EQ(pptx::text_width("", *font, size), 0.0f);
    // Bytes that are not UTF-8 have no glyph and take no room.
    EXPECT_FLOAT_EQ(pptx::text_width("A\xFFV", *font, size), av);
}

TEST_F(SlideText, LineSitsInItsLineBoxInTheGivenColourAndAlpha) {
    RgbaImage canvas = RgbaImage::make(200, 100);
    pptx::draw_text_line(canvas, "HH", *font, size, size, Rgb{255, 0, 0}, 255, false, 20, 30);
    Ink ink = ink_of(canvas);
    // The y given to draw_text_line is the top of the line box; the baseline lies one scaled
    // ascent below it.
    const float baseline = 30.0f + font->scale_for(size) * font->ascent();
    EXPECT_GE(ink.left, 20);
    // A few pixels are allowed because a glyph's ink starts a little to the right of its origin.
    EXPECT_LE(ink.left, 25);
    EXPECT_NEAR(ink.right, 20 + width("HH"), 6);
    EXPECT_GE(ink.top, 30);
    EXPECT_NEAR(static_cast<float>(ink.bottom), baseline - 1, 1.0f); // H stands on the baseline
    EXPECT_LT(ink.bottom, 30 + static_cast<std::int64_t>(size));
    // The middle of the first stem is fully covered.
    const std::uint8_t* stem = canvas.pixel(static_cast<std::uint32_t>(ink.left + 2),
                                            static_cast<std::uint32_t>((ink.top + ink.bottom) / 2));
    EXPECT_EQ(stem[0], 255);
    EXPECT_EQ(stem[1], 0);
    EXPECT_EQ(stem[3], 255);

    RgbaImage faint = RgbaImage::make(200, 100);
    pptx::draw_text_line(faint, "HH", *font, size, size, Rgb{255, 0, 0}, 100, false, 20, 30);
    // The given alpha is the ceiling: a fully covered pixel gets exactly 100, and edge pixels
    // less.
    EXPECT_EQ(ink_of(faint).max_alpha, 100);
}

TEST_F(SlideText, BoldDrawsTheGlyphsAgainOnePixelRightWithoutWideningTheAdvance) {
    RgbaImage plain = RgbaImage::make(200, 60);
    RgbaImage bold = RgbaImage::make(200, 60);
    pptx::draw_text_line(plain, "I I", *font, size, size, Rgb{0, 0, 0}, 255, false, 10, 0);
    pptx::draw_text_line(bold, "I I", *font, size, size, Rgb{0, 0, 0}, 255, true, 10, 0);
    Ink p = ink_of(plain);
    Ink b = ink_of(bold);
    EXPECT_EQ(b.left, p.left);
    EXPECT_EQ(b.right, p.right + 1); // the last glyph starts where it did
    EXPECT_EQ(b.top, p.top);
    EXPECT_EQ(b.bottom, p.bottom);
    // Every pixel the plain line inks, the bold one inks at least as much.
    for (std::size_t i = 3; i < plain.pixels.size(); i += 4)
        ASSERT_GE(bold.pixels[i], plain.pixels[i]) << i / 4;
}

TEST_F(SlideText, SizesStretchEachAxisAndLinesOffTheCanvasAreClipped) {
    RgbaImage narrow = RgbaImage::make(300, 120);
    RgbaImage tall = RgbaImage::make(300, 120);
    pptx::draw_text_line(narrow, "H", *font, size, size, Rgb{0, 0, 0}, 255, false, 0, 0);
    // The first size sets the width and the second the height, so doubling the second leaves the
    // horizontal extent as it was.
    pptx::draw_text_line(tall, "H", *font, size, 2 * size, Rgb{0, 0, 0}, 255, false, 0, 0);
    Ink n = ink_of(narrow);
    Ink t = ink_of(tall);
    EXPECT_EQ(t.right - t.left, n.right - n.left);
    EXPECT_NEAR(t.bottom - t.top, 2 * (n.bottom - n.top), 2);

    RgbaImage small = RgbaImage::make(10, 10);
    // The first line starts above and to the left of the canvas and runs across it. The second
    // starts far to the right, close to the 32-bit limit, where adding advances in 32-bit integers
    // could overflow. Returning from both calls is the whole check.
    pptx::draw_text_line(small, "HHHH", *font, size, size, Rgb{0, 0, 0}, 255, false, -30, -20);
    pptx::draw_text_line(small, "HHHH", *font, size, size, Rgb{0, 0, 0}, 255, false, 2000000000, 5);
    SUCCEED();
}

} // namespace
