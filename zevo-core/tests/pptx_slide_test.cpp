/*
 * Builds small .pptx packages from XML snippets, opens them with pptx::open and compares the
 * resulting Slide with the expected items, text and colours. The SlideWalk fixture carries the
 * whole path: slide_of writes the zip into a temporary folder and returns its one slide, and
 * paragraphs_of narrows that to the lines of a single text box. Snippets are pasted into the XML
 * unescaped, so a test controls the exact markup the reader sees. The last two tests need no deck
 * and call the colour and number parsers directly.
 */
#include "deck_builder.hpp"

#include "zevo-core/pptx/deck.hpp"
#include "zevo-core/pptx/numbers.hpp"

#include <gtest/gtest.h>

using namespace zevo;
using zevo::test::Entries;

namespace {

// The geometry most tests share. Later checks rely on its numbers: x 10 for the grouped shape, and
// 100 by 200 for the pictures.
const std::string xfrm_100 = R"(<a:xfrm><a:off x="10" y="20"/><a:ext cx="100" cy="200"/></a:xfrm>)";

// GoogleTest builds a new fixture for each test, so tests don't share a folder. Within one test,
// every slide_of call writes the same deck.pptx again, and the Slide is returned by value, so
// earlier results stay usable.
class SlideWalk : public ::testing::Test {
protected:
    // Opens a 16:9 deck whose one slide holds `shapes`, with extra entries.
    Slide slide_of(const std::string& shapes, const std::string& background = {}, Entries extra = {}) {
        // The slide size matters beyond being valid: the default title and body places checked
        // further down are fractions of these two numbers.
        Entries entries = {
            {"ppt/presentation.xml", test::presentation_xml(R"(<p:sldSz cx="12192000" cy="6858000"/>)")},
            {"ppt/slides/slide1.xml", test::slide_xml(shapes, background)}};
        entries.insert(entries.end(), extra.begin(), extra.end());
        auto path = dir.file("deck.pptx");
        test::write_zip(path, entries);
        auto deck = pptx::open(path.string());
        // EXPECT rather than ASSERT, because ASSERT returns without a value and can't be used in a
        // function that returns a Slide. The error text is read only when the check fails.
        EXPECT_TRUE(deck) << deck.error();
        // A deck that failed to open gives an empty Slide, so callers must check the item count
        // before they index.
        return deck ? deck->slides.at(0) : Slide{};
    }
    // Gives an empty list unless the slide holds exactly one item and that item is a TextBox. A
    // stray Shape or second box therefore shows up as a wrong line count in the caller.
    std::vector<SlideParagraph> paragraphs_of(const std::string& text_body) {
        Slide slide = slide_of(test::shape_xml(xfrm_100, text_body));
        if (slide.items.size() != 1 || !std::holds_alternative<TextBox>(slide.items[0]))
            return {};
        return std::get<TextBox>(slide.items[0]).paragraphs;
    }
    test::TempDir dir;
};

// The text goes in as raw XML, so a caller has to write entities such as &amp; itself. The
// properties must be a complete a:rPr element, or nothing.
std::string run(const std::string& text, const std::string& properties = {}) {
    return "<a:r>" + properties + "<a:t>" + text + "</a:t></a:r>";
}

// An empty paragraph gives no line at all, while an a:br starts a new line inside its paragraph,
// even an empty one.
TEST_F(SlideWalk, ParagraphsAndLineBreaksBecomeLines) {
    auto lines = paragraphs_of("<a:p>" + run("Hello") + "</a:p><a:p></a:p><a:p>" + run("World") + "</a:p>");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "Hello");
    EXPECT_EQ(lines[1].text, "World");

    // The second run has no properties of its own. It still comes out at 20 pt and bold, because
    // the line after a break keeps what its paragraph has set. Sizes are in hundredths of a point,
    // so 2000 is 20.
    lines = paragraphs_of(R"(<a:p><a:r><a:rPr sz="2000" b="1"/><a:t>Hello</a:t></a:r><a:br/>)" +
                          run("World") + "</a:p>");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "Hello");
    EXPECT_EQ(lines[1].text, "World");
    EXPECT_EQ(lines[0].size_pt, 20.0f);
    EXPECT_EQ(lines[1].size_pt, 20.0f);
    EXPECT_TRUE(lines[0].bold && lines[1].bold);

    // White space is kept as written, also in a run of only spaces.
    lines = paragraphs_of("<a:p>" + run("Hello") + run(" ") + run(" World\t") + "</a:p>");
    ASSERT_EQ(lines.size(), 1u);
    // The two spaces are the run of one space plus the space that opens the third run.
    EXPECT_EQ(lines[0].text, "Hello  World\t");

    // Two breaks in a row enclose an empty line, which is kept, unlike the empty paragraph above.
    lines = paragraphs_of("<a:p>" + run("A") + "<a:br/><a:br/>" + run("B") + "</a:p>");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].text, "");
    EXPECT_EQ(lines[2].text, "B");
}

// The size and font of the second run, 12 pt Arial, are dropped, since the first run has already
// set 24 pt Georgia. The second paragraph starts afresh and inherits nothing from the first.
TEST_F(SlideWalk, RunsJoinAndTheFirstSizeAndFontOfAParagraphWin) {
    auto lines = paragraphs_of(
        R"(<a:p><a:r><a:rPr sz="2400" b="1"><a:latin typeface="Georgia"/></a:rPr><a:t>Hel</a:t></a:r>)"
        R"(<a:r><a:rPr sz="1200"><a:latin typeface="Arial"/></a:rPr><a:t>lo &amp; &#x263A; </a:t></a:r></a:p>)"
        R"(<a:p><a:r><a:rPr b="true"/><a:t>plain</a:t></a:r></a:p>)");
    ASSERT_EQ(lines.size(), 2u);
    // Entities are decoded, the numeric one to the three UTF-8 bytes of U+263A, and the space at
    // the end is kept.
    EXPECT_EQ(lines[0].text, "Hello & \xE2\x98\xBA ");
    EXPECT_EQ(lines[0].size_pt, 24.0f);
    EXPECT_TRUE(lines[0].bold);
    EXPECT_EQ(lines[0].font, "Georgia");
    // Written as b="true", the attribute leaves the line plain; b="1" above makes it bold.
    EXPECT_FALSE(lines[1].bold);
    // An unset size or font stays empty instead of getting a default here, so the user of the
    // slide can tell the two apart.
    EXPECT_EQ(lines[1].size_pt, std::nullopt);
    EXPECT_EQ(lines[1].font, std::nullopt);
}

TEST_F(SlideWalk, TextColoursWithAlpha) {
    auto lines = paragraphs_of(
        R"(<a:p><a:r><a:rPr><a:solidFill><a:srgbClr val="FF0000"><a:alpha val="50000"/></a:srgbClr></a:solidFill></a:rPr><a:t>red</a:t></a:r></a:p>)"
        R"(<a:p><a:r><a:rPr><a:solidFill><a:schemeClr val="tx1"><a:alpha val="50000"/></a:schemeClr></a:solidFill></a:rPr><a:t>theme</a:t></a:r></a:p>)"
        R"(<a:p><a:r><a:rPr><a:solidFill><a:srgbClr val="00ff7f"/></a:solidFill></a:rPr><a:t>lower case</a:t></a:r></a:p>)");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].colour, (Rgb{255, 0, 0}));
    // Alpha is in thousandths of a percent: 50000 is half, and half of 255 is 127.5, cut to 127.
    EXPECT_EQ(lines[0].alpha, 127);
    // A theme colour isn't looked up. The line stays black and fully opaque, and the alpha nested
    // in the theme colour is ignored with it.
    EXPECT_EQ(lines[1].colour, (Rgb{0, 0, 0}));
    EXPECT_EQ(lines[1].alpha, 255);
    EXPECT_EQ(lines[2].colour, (Rgb{0, 255, 127}));
}

TEST_F(SlideWalk, ShapeFillsFromTheirShapeProperties) {
    struct Case {
        const char* name;
        std::string properties;
        // Empty when the shape must add no item to the slide.
        std::optional<Shape> expected;
    };
    const std::string ext = R"(<a:xfrm><a:off x="1" y="2"/><a:ext cx="30" cy="40"/></a:xfrm>)";
    // The expected Shape lists colour, alpha, rotation, x, y, cx and cy. Where several RGB colours
    // occur, the first one written wins: the fill before the outline, and the first gradient stop.
    // Alpha is cut, not rounded: 25 % of 255 is 63.75 and gives 63, while 40 % is exactly 102.
    const Case cases[] = {
        {"solid fill and a line",
         ext + R"(<a:solidFill><a:srgbClr val="00FF00"/></a:solidFill>)"
               R"(<a:ln><a:solidFill><a:srgbClr val="0000FF"/></a:solidFill></a:ln>)",
         Shape{{0, 255, 0}, 255, 0, 1, 2, 30, 40}},
        {"translucent fill",
         ext + R"(<a:solidFill><a:srgbClr val="102030"><a:alpha val="25000"/></a:srgbClr></a:solidFill>)",
         Shape{{16, 32, 48}, 63, 0, 1, 2, 30, 40}},
        {"theme colour only", ext + R"(<a:solidFill><a:schemeClr val="accent1"/></a:solidFill>)",
         std::nullopt},
        {"gradient",
         ext + R"(<a:gradFill><a:gsLst><a:gs pos="0"><a:srgbClr val="112233"/></a:gs>)"
               R"(<a:gs pos="100000"><a:srgbClr val="445566"/></a:gs></a:gsLst></a:gradFill>)",
         Shape{{0x11, 0x22, 0x33}, 255, 0, 1, 2, 30, 40}},
        {"shadow colour without fill",
         ext +
             R"(<a:effectLst><a:outerShdw><a:srgbClr val="000000"><a:alpha val="40000"/></a:srgbClr></a:outerShdw></a:effectLst>)",
         Shape{{0, 0, 0}, 102, 0, 1, 2, 30, 40}},
        {"zero width (a line)",
         R"(<a:xfrm><a:off x="1" y="2"/><a:ext cx="0" cy="40"/></a:xfrm>)"
         R"(<a:solidFill><a:srgbClr val="00FF00"/></a:solidFill>)",
         std::nullopt},
    };
    for (const Case& c : cases) {
        Slide slide = slide_of(test::shape_xml(c.properties));
        if (!c.expected) {
            EXPECT_TRUE(slide.items.empty()) << c.name;
            continue;
        }
        // ASSERT stops the test here, since the next lines index the item and std::get throws on
        // another type.
        ASSERT_EQ(slide.items.size(), 1u) << c.name;
        ASSERT_TRUE(std::holds_alternative<Shape>(slide.items[0])) << c.name;
        EXPECT_EQ(std::get<Shape>(slide.items[0]), *c.expected) << c.name;
    }
}

// One shape element can give two items. The order matters to code that paints items one after
// another, as a fill painted last would cover its own text.
TEST_F(SlideWalk, FillComesBeforeTheTextOfTheSameShape) {
    Slide slide =
        slide_of(test::shape_xml(xfrm_100 + R"(<a:solidFill><a:srgbClr val="00FF00"/></a:solidFill>)",
                                 "<a:p>" + run("on top") + "</a:p>"));
    ASSERT_EQ(slide.items.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<Shape>(slide.items[0]));
    EXPECT_TRUE(std::holds_alternative<TextBox>(slide.items[1]));
}

TEST_F(SlideWalk, RotationsAreWholeDegreesFrom0To359) {
    // Angles are in 60000ths of a degree and are cut toward zero before wrapping. 21659999 is
    // 360.99 degrees, cut to 360 and wrapped to 0; -5400000 is -90 and wraps to 270. -59999 cuts
    // to 0, not to -1 and so 359. Text that is no number counts as 0.
    const std::pair<const char*, std::int32_t> cases[] = {{"5400000", 90}, {"-5400000", 270}, {"21659999", 0},
                                                          {"+60000", 1},   {"-59999", 0},     {"ninety", 0}};
    for (auto [rot, degrees] : cases) {
        Slide slide = slide_of(test::shape_xml(std::string("<a:xfrm rot=\"") + rot +
                                               R"("><a:off x="0" y="0"/><a:ext cx="10" cy="10"/></a:xfrm>)"
                                               R"(<a:solidFill><a:srgbClr val="00FF00"/></a:solidFill>)"));
        ASSERT_EQ(slide.items.size(), 1u) << rot;
        EXPECT_EQ(std::get<Shape>(slide.items[0]).rotation, degrees) << rot;
    }
}

TEST_F(SlideWalk, PlaceholdersWithoutGeometryGetTheTitleAndBodyPlaces) {
    // The third shape has an offset, but its zero width makes the geometry unusable, so it is
    // placed like a shape without any.
    Slide slide = slide_of(test::shape_xml("", "<a:p>" + run("Title") + "</a:p>") +
                           test::shape_xml("", "<a:p>" + run("Body") + "</a:p>") +
                           test::shape_xml(R"(<a:xfrm><a:off x="7" y="8"/><a:ext cx="0" cy="5"/></a:xfrm>)",
                                           "<a:p>" + run("Line text") + "</a:p>"));
    ASSERT_EQ(slide.items.size(), 3u);
    auto box = [&](std::size_t i) { return std::get<TextBox>(slide.items[i]); };
    // On this slide of 12192000 by 6858000 the title starts at 8 % and 6 % and measures 84 % by 22
    // %: 0.08 * 12192000 = 975360.
    EXPECT_EQ((std::array{box(0).x, box(0).y, box(0).cx, box(0).cy}),
              (std::array<std::int64_t, 4>{975360, 411480, 10241280, 1508760}));
    // The body keeps the title's left edge and width, starts at 30 % of the height and is 62 %
    // high.
    EXPECT_EQ((std::array{box(1).x, box(1).y, box(1).cx, box(1).cy}),
              (std::array<std::int64_t, 4>{975360, 2057400, 10241280, 4251960}));
    // The body place again, not the 7 and 8 of its own offset. Several boxes can thus share one
    // place.
    EXPECT_EQ((std::array{box(2).x, box(2).y}), (std::array<std::int64_t, 2>{975360, 2057400}));
    EXPECT_EQ(box(2).paragraphs[0].text, "Line text");
}

TEST_F(SlideWalk, Backgrounds) {
    Slide own =
        slide_of("", R"(<p:bg><p:bgPr><a:solidFill><a:srgbClr val="1F1F1F"/></a:solidFill></p:bgPr></p:bg>)");
    EXPECT_EQ(own.background, (Rgb{31, 31, 31}));
    Slide from_layout =
        slide_of("", R"(<p:bg><p:bgRef idx="1001"><a:schemeClr val="bg1"/></p:bgRef></p:bg>)");
    // A background that refers to a theme colour is reported as none, so the caller has to choose
    // what to paint.
    EXPECT_EQ(from_layout.background, std::nullopt);
}

std::string picture_xml(const std::string& blips) {
    return "<p:pic><p:blipFill>" + blips + "</p:blipFill><p:spPr>" + xfrm_100 + "</p:spPr></p:pic>";
}

TEST_F(SlideWalk, PicturePathsResolveAgainstThePptFolder) {
    // Each file's bytes are a short distinct word, so the result shows which file a picture was
    // read from. Targets are relative to ppt/slides, where the slide lies: ../media/image1.png
    // means ppt/media/image1.png, and media/x.png means ppt/slides/media/x.png.
    Entries extra = {
        {"ppt/slides/_rels/slide1.xml.rels", test::relationships_xml({{"up", "../media/image1.png"},
                                                                      {"here", "media/x.png"},
                                                                      {"absolute", "/ppt/media/image1.png"},
                                                                      {"svg", "../media/pic.svg"}})},
        {"ppt/media/image1.png", "one"},
        {"ppt/slides/media/x.png", "x"},
        {"ppt/media/pic.svg", "svg"}};
    Slide slide = slide_of(
        picture_xml(R"(<a:blip r:embed="up"/>)") + picture_xml(R"(<a:blip r:embed="here"/>)") +
            picture_xml(R"(<a:blip r:embed="absolute"/>)") + picture_xml(R"(<a:blip r:embed="missing"/>)") +
            picture_xml(
                R"(<a:blip><a:extLst><a:ext uri="x"><asvg:svgBlip r:embed="svg"/></a:ext></a:extLst></a:blip>)") +
            picture_xml(
                R"(<a:blip r:embed="up"><a:extLst><a:ext uri="x"><asvg:svgBlip r:embed="svg"/></a:ext></a:extLst></a:blip>)"),
        "", extra);
    std::vector<std::string> found;
    for (const auto& item : slide.items) {
        const auto& picture = std::get<Picture>(item);
        found.emplace_back(picture.bytes.begin(), picture.bytes.end());
        // An extension entry's a:ext without sizes keeps the picture's extent.
        EXPECT_EQ(picture.cx, 100);
        EXPECT_EQ(picture.cy, 200);
    }
    // Six pictures give four items. The target with a leading slash and the unknown relationship
    // id add nothing. The SVG is used when the blip has no r:embed of its own; when both are
    // there, as in the last picture, the blip's own image wins.
    EXPECT_EQ(found, (std::vector<std::string>{"one", "x", "svg", "one"}));
}

TEST_F(SlideWalk, TableTextIsDroppedAndGroupedShapesKeepTheirCoordinates) {
    // Shapes inside a group keep their own coordinates; the group's transform
    // is not applied.
    Slide slide = slide_of(
        R"(<p:graphicFrame><a:graphic><a:graphicData><a:tbl><a:tr><a:tc><a:txBody><a:p><a:r><a:t>cell</a:t></a:r></a:p></a:txBody></a:tc></a:tr></a:tbl></a:graphicData></a:graphic></p:graphicFrame>)"
        R"(<p:grpSp><p:grpSpPr><a:xfrm><a:off x="500" y="500"/><a:ext cx="9" cy="9"/></a:xfrm></p:grpSpPr>)" +
        test::shape_xml(xfrm_100, "<a:p>" + run("grouped") + "</a:p>") + "</p:grpSp>");
    // The table's frame adds no item, so the grouped text box is the only one.
    ASSERT_EQ(slide.items.size(), 1u);
    // Adding the group's offset would give 510.
    EXPECT_EQ(std::get<TextBox>(slide.items[0]).x, 10);
    ASSERT_EQ(std::get<TextBox>(slide.items[0]).paragraphs.size(), 1u);
    EXPECT_EQ(std::get<TextBox>(slide.items[0]).paragraphs[0].text, "grouped");
}

TEST(HexColour, ExactlySixHexDigits) {
    // The last two bad values have six characters, so a length check is not enough: strtol, for
    // one, would accept the leading space or plus sign.
    EXPECT_EQ(pptx::parse_hex_colour("1f1F1f"), (Rgb{31, 31, 31}));
    for (const char* bad : {"", "12345", "1234567", "GG0000", " 00000", "+00000"})
        EXPECT_EQ(pptx::parse_hex_colour(bad), std::nullopt) << bad;
}

TEST(AttributeNumbers, IntegersAndDecimals) {
    // A leading plus is allowed, which std::from_chars alone would refuse. Removing it must not
    // let "+-1" through.
    EXPECT_EQ(pptx::parse_integer("+12"), 12);
    // Both ends of the 64-bit range count: the lowest value parses, and one above the highest is
    // refused instead of wrapping or being clamped.
    EXPECT_EQ(pptx::parse_integer("-9223372036854775808"), INT64_MIN);
    for (const char* bad : {"", "+", "-", "+-1", "1.0", " 1", "1 ", "9223372036854775808", "0x10"})
        EXPECT_EQ(pptx::parse_integer(bad), std::nullopt) << bad;
    // Exponents and a missing leading zero are fine. Refused are infinities, NaN, hexadecimal,
    // values beyond float's range such as 1e99, and numbers with anything after them: "12pt" is
    // not read as 12.
    EXPECT_EQ(pptx::parse_decimal("2400"), 2400.0f);
    EXPECT_EQ(pptx::parse_decimal("+1.5e3"), 1500.0f);
    EXPECT_EQ(pptx::parse_decimal("-.5"), -0.5f);
    for (const char* bad : {"", "inf", "nan", "1e99", "0x1p3", "12pt"})
        EXPECT_EQ(pptx::parse_decimal(bad), std::nullopt) << bad;
}

} // namespace
