/*
 * Checks how slide text is sized, placed, wrapped, turned and given a font. The drawing tests pass
 * paragraph() into text_box(), then draw() zips that XML into a one-slide deck, loads it and
 * returns the slide as a picture. ink_where() reduces the picture to the bounds of its non-white
 * pixels, and the tests compare these with positions in picture pixels on a 1920 by 1080 slide.
 * Text sizes, font lookups and the loader's errors are checked directly on returned values.
 */
#include "deck_builder.hpp"

#include "zevo-app/capture/assets.hpp"
#include "zevo-core/overlay/system_font.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <tuple>

using namespace zevo;

namespace {

// On a 16:9 deck one picture pixel is 6350 EMU and a point is 2 pixels.
std::string emu(std::int64_t pixels) {
    return std::to_string(pixels * 6350);
}

// Gives one 18-point run, which is 36 pixels high on these decks. The text goes in unescaped, so
// it must not hold XML characters such as & or <. Whatever is in extra lands inside the run's
// properties, ahead of the fill.
std::string paragraph(const std::string& text, const char* colour = "FF0000", const std::string& extra = {}) {
    return "<a:p><a:r><a:rPr sz=\"1800\">" + extra + "<a:solidFill><a:srgbClr val=\"" + colour +
           "\"/></a:solidFill></a:rPr><a:t>" + text + "</a:t></a:r></a:p>";
}

// Takes pixels and writes EMU, so a width of 600 becomes 3810000. The rotation is in 60000ths of a
// degree: 5400000 is 90 degrees and 2700000 is 45.
std::string text_box(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h, const std::string& body,
                     const char* rot = "0") {
    return test::shape_xml(std::string("<a:xfrm rot=\"") + rot + "\"><a:off x=\"" + emu(x) + "\" y=\"" +
                               emu(y) + "\"/><a:ext cx=\"" + emu(w) + "\" cy=\"" + emu(h) + "\"/></a:xfrm>",
                           body);
}

// Bounds of the pixels that are not white, inclusive; left < 0 when none.
struct Ink {
    std::int64_t left = -1, right = -1, top = -1, bottom = -1;
};

template <typename Keep> Ink ink_where(const RgbaImage& picture, Keep keep) {
    Ink ink;
    for (std::uint32_t y = 0; y < picture.height; ++y)
        for (std::uint32_t x = 0; x < picture.width; ++x) {
            const std::uint8_t* p = picture.pixel(x, y);
            // A pixel is skipped as white only when all three channels are 255, so the blended
            // edges of glyphs count as ink too.
            if ((p[0] == 255 && p[1] == 255 && p[2] == 255) || !keep(p))
                continue;
            if (ink.left < 0 || x < ink.left)
                ink.left = x;
            // Rows are scanned downwards, so the first hit fixes the top and the last one the
            // bottom. Columns start over on each row, which is why left and right need comparing.
            if (ink.top < 0)
                ink.top = y;
            ink.right = std::max<std::int64_t>(ink.right, x);
            ink.bottom = y;
        }
    return ink;
}

Ink ink_of(const RgbaImage& picture) {
    return ink_where(picture, [](const std::uint8_t*) { return true; });
}

class SlideTextBox : public ::testing::Test {
protected:
    // Records a load error and returns null, because gtest's ASSERT macros can only be used in
    // functions that return void.
    std::shared_ptr<const LoadedDeck> load(const std::string& shapes) {
        test::write_zip(
            dir.file("deck.pptx"),
            {{"ppt/presentation.xml", test::presentation_xml(R"(<p:sldSz cx="12192000" cy="6858000"/>)")},
             {"ppt/slides/slide1.xml", test::slide_xml(shapes)}});
        DeckEntry entry = assets::load_deck(dir.file("deck.pptx").string());
        if (auto* error = std::get_if<std::string>(&entry)) {
            ADD_FAILURE() << *error;
            return nullptr;
        }
        return std::get<std::shared_ptr<const LoadedDeck>>(entry);
    }
    RgbaImage draw(const std::string& shapes) {
        auto deck = load(shapes);
        if (!deck)
            return {};
        // Copies the picture out, as this function's own hold on the deck ends here.
        return *deck->slide_picture(0);
    }
    test::TempDir dir;
};

// The expected height is points times scale, held between 6 and 400 pixels, and the advance is
// that height rounded up: 10.25 points at 2 give 20.5 pixels and an advance of 21. NaN compares
// false with both limits, so a plain clamp could let it through; here it has to come out as 6.
TEST(SlideTextSize, PointsBecomePixelsWithinLimitsAndTheAdvanceRoundsUp) {
    struct Case {
        std::optional<float> size_pt;
        float points_to_pixels;
        float pixels;
        std::uint32_t advance;
    };
    const Case cases[] = {
        {std::nullopt, 2.0f, 36.0f, 36}, // 18 points when the paragraph sets none
        {12.0f, 2.0f, 24.0f, 24},
        {10.25f, 2.0f, 20.5f, 21},
        {18.0f, 1.5f, 27.0f, 27},
        {2.0f, 2.0f, 6.0f, 6},       // too small to read
        {3.0f, 2.0f, 6.0f, 6},       // exactly the smallest
        {200.0f, 2.0f, 400.0f, 400}, // exactly the largest
        {4000.0f, 2.0f, 400.0f, 400},
        {std::numeric_limits<float>::quiet_NaN(), 2.0f, 6.0f, 6},
        {std::numeric_limits<float>::infinity(), 2.0f, 400.0f, 400},
    };
    for (const Case& c : cases) {
        assets::SlideTextSize size = assets::slide_text_size(c.size_pt, c.points_to_pixels);
        EXPECT_FLOAT_EQ(size.pixels, c.pixels) << c.size_pt.value_or(-1);
        EXPECT_EQ(size.advance, c.advance) << c.size_pt.value_or(-1);
    }
}

TEST_F(SlideTextBox, EighteenPointParagraphsAre36PixelLinesOneBelowTheOther) {
    RgbaImage slide =
        draw(text_box(100, 200, 600, 300, paragraph("HH", "FF0000") + paragraph("HH", "0000FF")));
    // Red blended with white still has more red than blue, so the soft edges of each line are
    // counted with the right colour.
    Ink red = ink_where(slide, [](const std::uint8_t* p) { return p[0] > p[2]; });
    Ink blue = ink_where(slide, [](const std::uint8_t* p) { return p[2] > p[0]; });
    ASSERT_GE(red.left, 0);
    ASSERT_GE(blue.left, 0);
    EXPECT_GE(red.left, 100);
    EXPECT_LE(red.left, 106);
    EXPECT_EQ(blue.left, red.left);
    EXPECT_GE(red.top, 200);
    EXPECT_LT(red.bottom, 236);
    // Both lines hold the same letters, so their ink must differ by exactly one line advance, 18
    // points times 2 pixels.
    EXPECT_EQ(blue.top, red.top + 36);
    EXPECT_EQ(blue.bottom, red.bottom + 36);
    // Only the text box's lines are drawn on the white slide.
    Ink all = ink_of(slide);
    EXPECT_EQ(all.top, red.top);
    EXPECT_EQ(all.bottom, blue.bottom);
    EXPECT_LT(all.right, 100 + 80);
}

TEST_F(SlideTextBox, WordsWrapToTheBoxWidth) {
    // At 36 pixels HH is about 47 pixels wide: a 60-pixel box holds one HH.
    RgbaImage slide = draw(text_box(300, 100, 60, 200, paragraph("HH HH")));
    Ink ink = ink_of(slide);
    EXPECT_GE(ink.left, 300);
    EXPECT_LT(ink.right, 300 + 55);
    EXPECT_GE(ink.top, 100);
    // The second line takes rows 136 to 171. Ink there shows that the second HH moved down instead
    // of right, and the next check rules out a third line.
    EXPECT_GE(ink.bottom, 136);
    EXPECT_LT(ink.bottom, 172);
}

TEST_F(SlideTextBox, StopsAtTheFirstLineMoreThanTwoAndAHalfBoxHeightsBelowTheTop) {
    std::string body;
    // Without a limit the twelfth line would start at 100 + 11 * 36 = 496. With it, seven lines
    // are expected, the last starting at 100 + 6 * 36 = 316.
    for (int i = 0; i < 12; ++i)
        body += paragraph("H");
    RgbaImage slide = draw(text_box(100, 100, 600, 100, body));
    Ink ink = ink_of(slide);
    // Pens 100, 136, ..., 316 lie within 250 pixels of the top; 352 does not.
    EXPECT_GE(ink.bottom, 316);
    EXPECT_LT(ink.bottom, 352);
}

TEST_F(SlideTextBox, TurnedBoxesAreLaidOutUnturnedAndCentredOnTheBox) {
    // A 400 x 100 box at (400, 400): its centre is (600, 450).
    RgbaImage plain = draw(text_box(400, 400, 400, 100, paragraph("HH")));
    RgbaImage quarter = draw(text_box(400, 400, 400, 100, paragraph("HH"), "5400000"));
    RgbaImage slanted = draw(text_box(400, 400, 400, 100, paragraph("HH"), "2700000"));
    Ink p = ink_of(plain);
    Ink q = ink_of(quarter);
    ASSERT_GE(q.left, 0);
    // Turned clockwise into a 100 x 400 picture at (550, 250): the text that
    // began at the box's top-left now runs down along its right edge.
    EXPECT_LE(q.right, 649);
    // The only line is 36 pixels deep, and after the turn that depth is measured leftwards from
    // the right edge.
    EXPECT_GE(q.left, 649 - 36);
    EXPECT_GE(q.top, 250);
    EXPECT_EQ(q.right - q.left, p.bottom - p.top);
    EXPECT_EQ(q.bottom - q.top, p.right - p.left);
    // A clockwise quarter turn makes the distance from the left edge the distance from the top:
    // ink 3 pixels right of x = 400 ends up 3 pixels below y = 250.
    EXPECT_EQ(q.top - 250, p.left - 400);
    // 45 degrees is not a right angle: drawn unturned in the same place.
    Ink s = ink_of(slanted);
    EXPECT_EQ(std::tie(s.left, s.right, s.top, s.bottom), std::tie(p.left, p.right, p.top, p.bottom));
}

TEST_F(SlideTextBox, AFontThatIsNotInstalledDrawsWithTheFallbackFont) {
    RgbaImage named = draw(text_box(
        100, 100, 600, 100, paragraph("Hello", "000000", "<a:latin typeface=\"Zz No Such Family\"/>")));
    RgbaImage unnamed = draw(text_box(100, 100, 600, 100, paragraph("Hello", "000000")));
    // Two blank pictures would also be equal, so first make sure that some text was drawn.
    EXPECT_GE(ink_of(unnamed).left, 0);
    EXPECT_EQ(named.pixels, unnamed.pixels);
}

TEST(DeckFonts, EachNameIsLookedUpOncePerDeckAndMissingOnesTakeTheFallback) {
    overlay::FontHandle fallback = overlay::system_font(std::nullopt);
    ASSERT_TRUE(fallback) << "fonts-dejavu-core is needed";
    overlay::FontHandle other = overlay::load_font_file(overlay::fallback_font_files()[0]);
    ASSERT_TRUE(other);
    // The lookup below notes each name it is asked for. The final comparison then shows that a
    // missing name is remembered just like a found one, and that asking without a name does not
    // reach the lookup.
    std::vector<std::string> asked;
    LoadedDeck deck(Deck{}, fallback, [&](std::string_view family) {
        asked.emplace_back(family);
        return family == "Other" ? other : nullptr;
    });

    EXPECT_EQ(deck.font_for(std::nullopt), fallback);
    EXPECT_EQ(deck.font_for("Missing"), fallback);
    EXPECT_EQ(deck.font_for("Missing"), fallback);
    EXPECT_EQ(deck.font_for("Other"), other);
    EXPECT_EQ(deck.font_for("Other"), other);
    EXPECT_EQ(deck.font_for("other"), fallback); // names are kept exactly as slides give them
    EXPECT_EQ(asked, (std::vector<std::string>{"Missing", "Other", "other"}));
}

TEST(DeckFonts, ADeckWithoutAnyUsableFontFailsWithItsSentence) {
    test::TempDir dir;
    test::write_zip(dir.file("deck.pptx"),
                    {{"ppt/slides/slide1.xml", test::slide_xml(text_box(0, 0, 100, 100, paragraph("Hi")))}});
    // The temporary stream is destroyed at the end of this statement, so the text is on disk
    // before the loader reads it.
    std::ofstream(dir.file("not-a-font.ttf")) << "plain text";
    const std::vector<std::string> none = {dir.file("missing.ttf").string(),
                                           dir.file("not-a-font.ttf").string()};

    DeckEntry entry = assets::load_deck(dir.file("deck.pptx").string(), none);
    ASSERT_TRUE(std::holds_alternative<std::string>(entry));
    EXPECT_EQ(std::get<std::string>(entry), "no usable font found on this machine");

    // The deck's own error comes first.
    entry = assets::load_deck(dir.file("absent.pptx").string(), none);
    ASSERT_TRUE(std::holds_alternative<std::string>(entry));
    EXPECT_TRUE(std::get<std::string>(entry).starts_with("couldn't open the file: "));

    // The first file of the list that is a font becomes the fallback font.
    std::vector<std::string> some = none;
    // The working font goes last, so the loader has to get past the missing file and the plain
    // text one to reach it.
    some.push_back(overlay::fallback_font_files()[0]);
    entry = assets::load_deck(dir.file("deck.pptx").string(), some);
    ASSERT_TRUE(std::holds_alternative<std::shared_ptr<const LoadedDeck>>(entry));
    EXPECT_TRUE(std::get<std::shared_ptr<const LoadedDeck>>(entry)->fallback_font);
}

} // namespace
