/*
 * Builds small PowerPoint decks as zip files, loads them through the deck loader and checks single
 * pixels of the slides it draws. The helpers at the top write the XML for positions, fills and
 * pictures in picture pixels, and the fixture packs it into a deck. Tests then ask for a slide's
 * picture, or draw it under given limits to see what is left out. The blending function is also
 * tested directly, with positions far outside the canvas.
 */
#include "deck_builder.hpp"

#include "zevo-app/capture/assets.hpp"

#include "testing/image_checks.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace zevo;

namespace {

using zevo::testing::Pixel;
using zevo::testing::pixel_at;

// On a 16:9 deck one picture pixel is 6350 EMU.
constexpr std::int64_t px = 6350;

// For example, 100 pixels become 635000.
std::string emu(std::int64_t pixels) {
    return std::to_string(pixels * px);
}

// The rotation is in 60000ths of a degree, clockwise, so "5400000" is a quarter turn. The offset
// and size are those of the frame before it is turned.
std::string xfrm(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h, const char* rot = "0") {
    return std::string("<a:xfrm rot=\"") + rot + "\"><a:off x=\"" + emu(x) + "\" y=\"" + emu(y) +
           "\"/><a:ext cx=\"" + emu(w) + "\" cy=\"" + emu(h) + "\"/></a:xfrm>";
}

// Alpha is in thousandths of a percent: 100000 is opaque and 50000 is half.
std::string fill(const char* colour, const char* alpha = "100000") {
    return std::string("<a:solidFill><a:srgbClr val=\"") + colour + "\"><a:alpha val=\"" + alpha +
           "\"/></a:srgbClr></a:solidFill>";
}

// The id has to match a relationship of the slide, which leads to the media file.
std::string picture_xml(const std::string& id, const std::string& geometry) {
    return "<p:pic><p:blipFill><a:blip r:embed=\"" + id + "\"/></p:blipFill><p:spPr>" + geometry +
           "</p:spPr></p:pic>";
}

const Pixel white{255, 255, 255, 255};
const Pixel red{255, 0, 0, 255};
const Pixel blue{0, 0, 255, 255};

class SlidePicture : public ::testing::Test {
protected:
    // Writes the slides as slide1.xml, slide2.xml and so on, adds the extra entries and loads the
    // result. A deck that does not load is recorded as a failure and gives null, so callers check
    // the pointer before they use it.
    std::shared_ptr<const LoadedDeck>
    load(const std::vector<std::string>& slides,
         const std::string& size = R"(<p:sldSz cx="12192000" cy="6858000"/>)", test::Entries extra = {}) {
        test::Entries entries = {{"ppt/presentation.xml", test::presentation_xml(size)}};
        for (std::size_t i = 0; i < slides.size(); ++i)
            entries.emplace_back("ppt/slides/slide" + std::to_string(i + 1) + ".xml", slides[i]);
        entries.insert(entries.end(), extra.begin(), extra.end());
        // The name is the same for each load, so a second load in one test replaces the first
        // file.
        test::write_zip(dir.file("deck.pptx"), entries);
        DeckEntry entry = assets::load_deck(dir.file("deck.pptx").string());
        if (auto* error = std::get_if<std::string>(&entry)) {
            ADD_FAILURE() << *error;
            return nullptr;
        }
        return std::get<std::shared_ptr<const LoadedDeck>>(entry);
    }
    // One slide holding `shapes`, with pictures of the media entries named.
    SharedImage draw(const std::string& shapes, test::Entries media = {}) {
        // The name of each media entry serves both as its relationship id and as its file name:
        // "flat" is found at ppt/media/flat, and a shape embeds it as "flat".
        std::vector<std::pair<std::string, std::string>> rels;
        for (const auto& [name, bytes] : media)
            rels.emplace_back(name, "../media/" + name);
        test::Entries extra = {{"ppt/slides/_rels/slide1.xml.rels", test::relationships_xml(rels)}};
        for (const auto& [name, bytes] : media)
            extra.emplace_back("ppt/media/" + name, bytes);
        auto deck = load({test::slide_xml(shapes)}, R"(<p:sldSz cx="12192000" cy="6858000"/>)", extra);
        // The picture is shared, so it stays valid when the deck goes at the end of this function.
        return deck ? deck->slide_picture(0) : nullptr;
    }
    test::TempDir dir;
};

// The height follows from the deck's size: 9144000 by 6858000 is 4:3, so 1920 x 3 / 4 = 1440.
// Without a size the deck counts as 16:9, which gives 1080.
TEST_F(SlidePicture, IsAlways1920WideWithTheDecksAspect) {
    auto wide = load({test::slide_xml("")});
    ASSERT_TRUE(wide);
    auto picture = wide->slide_picture(0);
    EXPECT_EQ(picture->width, 1920u);
    EXPECT_EQ(picture->height, 1080u);
    auto four_three = load({test::slide_xml("")}, R"(<p:sldSz cx="9144000" cy="6858000"/>)");
    ASSERT_TRUE(four_three);
    EXPECT_EQ(four_three->slide_picture(0)->height, 1440u);
    auto defaults = load({test::slide_xml("")}, "");
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->slide_picture(0)->height, 1080u);
}

TEST_F(SlidePicture, BackgroundOrWhiteAndTheLastSlideForAnIndexPastTheEnd) {
    auto background = [](const char* colour) {
        return test::slide_xml("", std::string(R"(<p:bg><p:bgPr><a:solidFill><a:srgbClr val=")") + colour +
                                       R"("/></a:solidFill></p:bgPr></p:bg>)");
    };
    auto deck = load({background("1F1F1F"), test::slide_xml(""), background("0000FF")});
    ASSERT_TRUE(deck);
    EXPECT_EQ(pixel_at(*deck->slide_picture(0), 5, 5), (Pixel{31, 31, 31, 255}));
    // The last pixel of the slide, which shows that the white reaches the far corner.
    EXPECT_EQ(pixel_at(*deck->slide_picture(1), 1919, 1079), white);

    // Three slides are numbered 0 to 2, so index 7 gives slide 2, the blue one.
    auto past_end = deck->slide_picture(7);
    EXPECT_EQ(pixel_at(*past_end, 0, 0), blue);
    // Slide 7 was stored as the last slide, so asking for it again costs nothing.
    EXPECT_EQ(deck->slide_picture(2), past_end);
    EXPECT_EQ(deck->slide_picture(7), past_end);
    EXPECT_NE(deck->slide_picture(0), past_end);
}

TEST_F(SlidePicture, ThreadsAskingForDifferentSlidesEachGetTheirOwn) {
    auto deck = load(
        {test::slide_xml(
             "", R"(<p:bg><p:bgPr><a:solidFill><a:srgbClr val="FF0000"/></a:solidFill></p:bgPr></p:bg>)"),
         test::slide_xml(
             "", R"(<p:bg><p:bgPr><a:solidFill><a:srgbClr val="0000FF"/></a:solidFill></p:bgPr></p:bg>)")});
    ASSERT_TRUE(deck);
    std::atomic<int> wrong = 0;
    // Runs on both threads at once, so mistakes are counted in an atomic and checked after the
    // threads have ended.
    auto ask = [&](std::size_t slide, Pixel expected) {
        for (int i = 0; i < 10; ++i)
            if (pixel_at(*deck->slide_picture(slide), 7, 7) != expected)
                ++wrong;
    };
    {
        // A jthread joins when it is destroyed, so both threads have finished at the closing
        // brace, before the count is read.
        std::jthread first(ask, 0, red);
        std::jthread second(ask, 1, blue);
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(SlidePicture, WhatASlideCannotAffordIsLeftOutAndNamed) {
    // Five characters ("h\u00e9llo" is six bytes) and two pictures of 10,000 pixels each.
    const std::string text = test::shape_xml(
        xfrm(0, 0, 800, 200), "<a:p><a:r><a:rPr sz=\"4000\"><a:solidFill><a:srgbClr val=\"00FF00\"/>"
                              "</a:solidFill></a:rPr><a:t>h\xC3\xA9llo</a:t></a:r></a:p>");
    const std::string pictures =
        picture_xml("a", xfrm(100, 400, 100, 100)) + picture_xml("b", xfrm(300, 400, 100, 100));
    test::Entries extra = {{"ppt/slides/_rels/slide1.xml.rels",
                            test::relationships_xml({{"a", "../media/a.png"}, {"b", "../media/b.png"}})},
                           {"ppt/media/a.png", test::png_bytes(test::solid(100, 100, 255, 0, 0))},
                           {"ppt/media/b.png", test::png_bytes(test::solid(100, 100, 0, 0, 255))}};
    auto deck = load({test::slide_xml(text + pictures)}, R"(<p:sldSz cx="12192000" cy="6858000"/>)", extra);
    ASSERT_TRUE(deck);

    struct Case {
        const char* name;
        SlideLimits limits;
        bool text_drawn;
        bool second_picture_drawn;
        std::optional<std::string> left_out;
    };
    // A limit is the most that still fits: 5 characters pass at 5, though they take 6 bytes, and
    // 10,000 + 10,000 pixels pass at 20000 but not at 19999. Going over one budget does not affect
    // the other, and the messages count slides from 1 although the index is 0.
    const Case cases[] = {
        {"at both limits", {5, 20000}, true, true, std::nullopt},
        {"one character too many",
         {4, 20000},
         false,
         true,
         "slide 1 holds a text box of more than 4 characters; it is left out"},
        {"room for one picture",
         {5, 19999},
         true,
         false,
         "slide 1 holds pictures of more than 19999 pixels in all; the ones past that are left out"},
        {"over both",
         {4, 10000},
         false,
         false,
         "slide 1 holds a text box of more than 4 characters and more picture than can be decoded; they are "
         "left out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SlideDrawing drawing = deck->draw_slide(0, c.limits);
        ASSERT_TRUE(drawing.picture);
        // Looks for anything but white in the frame of the text, since where the glyphs fall
        // depends on the font. The pictures start at y 400 and cannot be mistaken for text.
        bool ink = false;
        for (std::uint32_t y = 0; y < 200 && !ink; ++y)
            for (std::uint32_t x = 0; x < 800 && !ink; ++x)
                ink = pixel_at(*drawing.picture, x, y) != white;
        EXPECT_EQ(ink, c.text_drawn);
        EXPECT_EQ(pixel_at(*drawing.picture, 150, 450), red) << "the first picture fits every budget here";
        EXPECT_EQ(pixel_at(*drawing.picture, 350, 450), c.second_picture_drawn ? blue : white);
        EXPECT_EQ(drawing.left_out, c.left_out);
    }
}

// A frame covers its first pixel but not the one at its end: from x 100 and 200 wide it fills
// columns 100 to 299, and column 300 stays white.
TEST_F(SlidePicture, FillsLandOnTheirPixels) {
    auto picture =
        draw(test::shape_xml(xfrm(100, 100, 200, 100) + fill("FF0000", "50000")) +
             test::shape_xml(xfrm(500, 100, 200, 100, "5400000") + fill("0000FF")) +
             test::shape_xml("<a:xfrm><a:off x=\"" + emu(900) + "\" y=\"0\"/><a:ext cx=\"1\" cy=\"" +
                             emu(50) + "\"/></a:xfrm>" + fill("00FF00")));
    ASSERT_TRUE(picture);
    // Half of red over white: red stays 255, and green and blue come to 255 / 2, rounded up to
    // 128.
    const Pixel half_red{255, 128, 128, 255};
    EXPECT_EQ(pixel_at(*picture, 100, 100), half_red);
    EXPECT_EQ(pixel_at(*picture, 299, 199), half_red);
    EXPECT_EQ(pixel_at(*picture, 99, 100), white);
    EXPECT_EQ(pixel_at(*picture, 300, 150), white);
    EXPECT_EQ(pixel_at(*picture, 200, 200), white);

    // Turned by 90 about its centre (600, 150): 100 wide and 200 high.
    EXPECT_EQ(pixel_at(*picture, 560, 60), blue);
    EXPECT_EQ(pixel_at(*picture, 640, 240), blue);
    // Inside the frame before the turn (x 500 to 700) but outside it afterwards (x 550 to 650).
    EXPECT_EQ(pixel_at(*picture, 520, 150), white);
    // Just below the turned frame, which ends at y 250.
    EXPECT_EQ(pixel_at(*picture, 600, 255), white);

    // Less than a pixel wide still draws one column.
    EXPECT_EQ(pixel_at(*picture, 900, 20), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(pixel_at(*picture, 901, 20), white);
    EXPECT_EQ(pixel_at(*picture, 899, 20), white);
}

TEST_F(SlidePicture, PicturesAreStretchedTurnedAndCentredOnTheirFrame) {
    // Two pixels stretched to 200 x 100. The checks below stay well away from the middle, where
    // scaling may mix the two colours.
    RgbaImage halves = test::solid(2, 1, 255, 0, 0);
    halves.pixel(1, 0)[0] = 0, halves.pixel(1, 0)[2] = 255; // left red, right blue
    std::string png = test::png_bytes(halves);
    auto picture = draw(picture_xml("flat", xfrm(0, 200, 200, 100)) +
                            picture_xml("turned", xfrm(400, 200, 200, 100, "5400000")),
                        {{"flat", png}, {"turned", png}});
    ASSERT_TRUE(picture);
    EXPECT_EQ(pixel_at(*picture, 10, 250), red);
    EXPECT_EQ(pixel_at(*picture, 190, 250), blue);
    EXPECT_EQ(pixel_at(*picture, 210, 250), white);

    // 200 x 100 turned clockwise into 100 x 200, centred on (500, 250): the
    // red left half is now the top half.
    EXPECT_EQ(pixel_at(*picture, 500, 160), red);
    EXPECT_EQ(pixel_at(*picture, 500, 340), blue);
    // Inside the frame before the turn (x 400 to 600), outside it afterwards (x 450 to 550).
    EXPECT_EQ(pixel_at(*picture, 420, 250), white);
}

// The picture lies exactly over a green square, so any trace of it, even a blank one, would hide
// the green.
TEST_F(SlidePicture, UndecodablePicturesLeaveWhatLiesBeneath) {
    auto picture = draw(test::shape_xml(xfrm(0, 0, 100, 100) + fill("00FF00")) +
                            picture_xml("bad", xfrm(0, 0, 100, 100)),
                        {{"bad", "this is no picture"}});
    ASSERT_TRUE(picture);
    EXPECT_EQ(pixel_at(*picture, 50, 50), (Pixel{0, 255, 0, 255}));
}

// Half-opaque red over white keeps red at 255, while green and blue come to 127.5; that is why
// they may be off by one.
TEST_F(SlidePicture, TranslucentSvgBlendsWithStraightAlpha) {
    std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">)"
                      R"(<rect width="10" height="10" fill="#ff0000" fill-opacity="0.5"/></svg>)";
    auto picture = draw(picture_xml("svg", xfrm(0, 0, 100, 100)), {{"svg", svg}});
    ASSERT_TRUE(picture);
    Pixel middle = pixel_at(*picture, 50, 50);
    EXPECT_EQ(middle[0], 255); // premultiplied colour blended as straight would give 191
    EXPECT_NEAR(middle[1], 127, 1);
    EXPECT_NEAR(middle[2], 127, 1);
    EXPECT_EQ(middle[3], 255);
}

TEST(CompositeOver, BlendsSourceOverAndDropsWhatFallsOutside) {
    RgbaImage canvas = test::solid(4, 2, 0, 0, 0, 0);
    RgbaImage picture = test::solid(2, 2, 255, 255, 255, 128);
    // At (-1, 1) the 2 x 2 picture covers columns -1 and 0 and rows 1 and 2, so only its top right
    // pixel lands on the canvas, at (0, 1).
    assets::composite_over(canvas, picture, -1, 1);
    EXPECT_EQ(pixel_at(canvas, 0, 1), (Pixel{255, 255, 255, 128})); // over transparent: the picture itself
    EXPECT_EQ(pixel_at(canvas, 1, 1), (Pixel{0, 0, 0, 0}));
    EXPECT_EQ(pixel_at(canvas, 0, 0), (Pixel{0, 0, 0, 0}));

    RgbaImage opaque = test::solid(4, 2, 0, 0, 0);
    assets::composite_over(opaque, picture, 3, 0);
    // White at alpha 128 over black gives 255 x 128 / 255 = 128, and the opaque canvas stays
    // opaque.
    EXPECT_EQ(pixel_at(opaque, 3, 0), (Pixel{128, 128, 128, 255}));
    EXPECT_EQ(pixel_at(opaque, 2, 0), (Pixel{0, 0, 0, 255}));

    // At -2 the picture ends just before the canvas and at 4 it starts just past it. At the
    // extremes, adding the picture's size to the offset or negating it would overflow 64 bits.
    for (std::int64_t far : {INT64_MIN, INT64_MIN + 1, INT64_MAX, std::int64_t{-2}, std::int64_t{4}})
        assets::composite_over(opaque, picture, far, far);
    EXPECT_EQ(pixel_at(opaque, 0, 0), (Pixel{0, 0, 0, 255}));
}

TEST_F(SlidePicture, ItemsFarOffTheSlideAreHarmless) {
    std::string png = test::png_bytes(test::solid(1, 1, 255, 0, 0));
    // The offsets are the smallest and the largest 64-bit values, so adding even a small size to y
    // would overflow.
    std::string far =
        R"(<a:xfrm><a:off x="-9223372036854775808" y="9223372036854775807"/><a:ext cx="6350" cy="6350"/></a:xfrm>)";
    std::string far_turned = far;
    // Replaces the seven characters of "<a:xfrm" to add a turn of 45 degrees, which takes the
    // drawing of turned shapes through the same extremes.
    far_turned.replace(0, 7, R"(<a:xfrm rot="2700000")");
    auto picture = draw(picture_xml("p", far) + test::shape_xml(far + fill("FF0000")) +
                            test::shape_xml(far_turned + fill("FF0000")),
                        {{"p", png}});
    ASSERT_TRUE(picture);
    EXPECT_EQ(pixel_at(*picture, 0, 0), white);
    EXPECT_EQ(pixel_at(*picture, 1919, 1079), white);
}

} // namespace
