/*
 * Checks how a .pptx archive is opened: which entries count as slides, their order, the slide
 * size, and which files are refused with which text. Each test writes a small archive into a
 * temporary directory, opens it by path and looks at the deck or the error. Some archives are
 * altered after writing, either to state false part sizes or to damage them at chosen places.
 * Slides carry a text label, so their order can be read back. The error texts are compared
 * literally, so rewording one in the reader means changing it here.
 */
#include "deck_builder.hpp"

#include "zevo-core/pptx/deck.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <stop_token>
#include <string>
#include <vector>

using namespace zevo;
using zevo::test::Entries;

namespace {

// The same size the reader falls back on when a presentation states none.
const std::string sld_16x9 = R"(<p:sldSz cx="12192000" cy="6858000"/>)";

// A slide whose only item is a text box saying `text`, so the order of slides
// can be read back from their items.
std::string labelled_slide(const std::string& text) {
    return test::slide_xml(
        test::shape_xml(R"(<a:xfrm><a:off x="0" y="0"/><a:ext cx="100" cy="100"/></a:xfrm>)",
                        "<a:p><a:r><a:t>" + text + "</a:t></a:r></a:p>"));
}

std::string label_of(const Slide& slide) {
    // Anything but exactly one text box gives "?", so a slide read wrongly fails the comparison
    // instead of throwing from `std::get`.
    if (slide.items.size() != 1 || !std::holds_alternative<TextBox>(slide.items[0]))
        return "?";
    return std::get<TextBox>(slide.items[0]).paragraphs.at(0).text;
}

class DeckFile : public ::testing::Test {
protected:
    // The archive goes to the same path each time, so a test that calls this twice replaces its
    // own earlier file. The returned deck is judged on its own and doesn't depend on that file's
    // name.
    Result<Deck> open_with(const Entries& entries) {
        auto path = dir.file("deck.pptx");
        test::write_zip(path, entries);
        return pptx::open(path.string());
    }
    test::TempDir dir;
};

TEST_F(DeckFile, MissingFileGivesTheSystemText) {
    auto deck = pptx::open(dir.file("absent.pptx").string());
    ASSERT_FALSE(deck);
    // The part after the colon is the operating system's own wording for a missing file.
    EXPECT_EQ(deck.error(), "couldn't open the file: No such file or directory");
}

TEST_F(DeckFile, FileThatIsNoZipArchiveIsRefused) {
    // The older binary format begins with an OLE compound file header.
    std::ofstream(dir.file("old.ppt"), std::ios::binary)
        << std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) << std::string(600, '\0');
    auto deck = pptx::open(dir.file("old.ppt").string());
    ASSERT_FALSE(deck);
    EXPECT_EQ(deck.error(), "that doesn't look like a .pptx file (it isn't a zip archive)");
}

TEST_F(DeckFile, ArchiveWithoutSlideEntriesIsRefused) {
    // None of these names gives a usable slide number: no digits, a letter, a minus sign, a number
    // too large to hold, and a relationships part that lies in a subdirectory. Without a single
    // slide the file is refused, even though its presentation part is fine.
    auto deck = open_with({{"ppt/presentation.xml", test::presentation_xml(sld_16x9)},
                           {"ppt/slides/slide.xml", labelled_slide("no number")},
                           {"ppt/slides/slideX.xml", labelled_slide("not a number")},
                           {"ppt/slides/slide-1.xml", labelled_slide("signed")},
                           {"ppt/slides/slide99999999999.xml", labelled_slide("too large")},
                           {"ppt/slides/_rels/slide1.xml.rels", test::relationships_xml({})}});
    ASSERT_FALSE(deck);
    EXPECT_EQ(deck.error(), "no slides found inside that file");
}

TEST_F(DeckFile, SlidesFollowTheirFileNumbersNotTheArchiveOrder) {
    // The numbers are compared as numbers: as text, "10" would come before "2". A plus sign is
    // accepted, so "slide+3" takes third place, while the entry without a number is dropped. The
    // relationships part of slide 10 must not count as a further slide.
    auto deck = open_with({{"ppt/presentation.xml", test::presentation_xml(sld_16x9)},
                           {"ppt/slides/slide2.xml", labelled_slide("two")},
                           {"ppt/slides/slide10.xml", labelled_slide("ten")},
                           {"ppt/slides/_rels/slide10.xml.rels", test::relationships_xml({})},
                           {"ppt/slides/slide1.xml", labelled_slide("one")},
                           {"ppt/slides/slide+3.xml", labelled_slide("three")},
                           {"ppt/slides/slide.xml", labelled_slide("none")}});
    ASSERT_TRUE(deck) << deck.error();
    ASSERT_EQ(deck->slides.size(), 4u);
    EXPECT_EQ(label_of(deck->slides[0]), "one");
    EXPECT_EQ(label_of(deck->slides[1]), "two");
    EXPECT_EQ(label_of(deck->slides[2]), "three");
    EXPECT_EQ(label_of(deck->slides[3]), "ten");
}

TEST_F(DeckFile, SlideSizeComesFromThePresentationOrTheDefault) {
    struct Case {
        const char* name;
        // Without a value the archive gets no presentation part at all.
        std::optional<std::string> presentation;
        std::int64_t width, height;
    };
    // The size is taken whole or not at all: with a width of 9144000 and an absent or unreadable
    // height, both numbers fall back to 12192000 x 6858000. A missing or broken presentation part
    // doesn't stop the deck from opening.
    const Case cases[] = {
        {"4:3 deck", test::presentation_xml(R"(<p:sldSz cx="9144000" cy="6858000" type="screen4x3"/>)"),
         9144000, 6858000},
        {"no size tag", test::presentation_xml(""), 12192000, 6858000},
        {"width only", test::presentation_xml(R"(<p:sldSz cx="9144000"/>)"), 12192000, 6858000},
        {"size not a number", test::presentation_xml(R"(<p:sldSz cx="9144000" cy="tall"/>)"), 12192000,
         6858000},
        {"no presentation part", std::nullopt, 12192000, 6858000},
        {"broken presentation part", std::string("<p:presentation><p:sldSz cx="), 12192000, 6858000},
    };
    for (const Case& c : cases) {
        // The slide is written first, so the size must be found even when the presentation part
        // comes later in the archive.
        Entries entries = {{"ppt/slides/slide1.xml", labelled_slide("one")}};
        if (c.presentation)
            entries.emplace_back("ppt/presentation.xml", *c.presentation);
        auto deck = open_with(entries);
        ASSERT_TRUE(deck) << c.name << ": " << deck.error();
        EXPECT_EQ(deck->width_emu, c.width) << c.name;
        EXPECT_EQ(deck->height_emu, c.height) << c.name;
    }
}

TEST_F(DeckFile, SlideSizesNoRealSlideHasAreRefused) {
    // Unlike a size that can't be read, one that reads as numbers but is impossible refuses the
    // file instead of falling back on the default.
    const char* sizes[] = {
        R"(<p:sldSz cx="0" cy="6858000"/>)",             // zero width
        R"(<p:sldSz cx="12192000" cy="-5"/>)",           // negative height
        R"(<p:sldSz cx="9000000000000" cy="6858000"/>)", // far wider than any slide
        R"(<p:sldSz cx="914400" cy="51206400"/>)",       // 56 times as tall as wide
    };
    for (const char* size : sizes) {
        auto deck = open_with({{"ppt/presentation.xml", test::presentation_xml(size)},
                               {"ppt/slides/slide1.xml", labelled_slide("one")}});
        ASSERT_FALSE(deck) << size;
        EXPECT_TRUE(deck.error().starts_with("the slide size inside that file can't be right ("))
            << deck.error();
    }
    // The full text is compared once, to fix that both stated numbers appear in it as width x
    // height.
    auto zero =
        open_with({{"ppt/presentation.xml", test::presentation_xml(R"(<p:sldSz cx="0" cy="6858000"/>)")},
                   {"ppt/slides/slide1.xml", labelled_slide("one")}});
    EXPECT_EQ(zero.error(), "the slide size inside that file can't be right (0 x 6858000 EMU)");
}

TEST_F(DeckFile, PictureOrTextBoxFarLargerThanTheSlideIsRefused) {
    // The box is about 74000 times as wide as the default slide of 12192000, which applies here
    // because the archive has no presentation part.
    std::string huge_box = test::shape_xml(
        R"(<a:xfrm><a:off x="0" y="0"/><a:ext cx="900000000000" cy="900000000000"/></a:xfrm>)",
        "<a:p><a:r><a:t>big</a:t></a:r></a:p>");
    auto deck = open_with({{"ppt/slides/slide1.xml", labelled_slide("one")},
                           {"ppt/slides/slide2.xml", test::slide_xml(huge_box)}});
    ASSERT_FALSE(deck);
    // The message counts slides from 1, as their file names do.
    EXPECT_EQ(deck.error(), "slide 2 holds a picture or text box far larger than the slide");

    // A fill of that size costs nothing (it is clipped when drawn) and stays.
    std::string huge_fill = test::shape_xml(
        R"(<a:xfrm><a:off x="-5" y="0"/><a:ext cx="900000000000" cy="900000000000"/></a:xfrm>)"
        R"(<a:solidFill><a:srgbClr val="00FF00"/></a:solidFill>)");
    // The same extent, but as a shape with a fill and no text, must come back as one item.
    auto filled = open_with({{"ppt/slides/slide1.xml", test::slide_xml(huge_fill)}});
    ASSERT_TRUE(filled) << filled.error();
    EXPECT_EQ(filled->slides[0].items.size(), 1u);
}

TEST_F(DeckFile, OversizedEntryIsRefusedWithoutReadingIt) {
    // The picture is reached through the relationship rId1, whose target is relative to the
    // slide's directory: "../media/big.png" becomes ppt/media/big.png, the name in the error.
    std::string picture_slide = test::slide_xml(
        R"(<p:pic><p:blipFill><a:blip r:embed="rId1"/></p:blipFill>)"
        R"(<p:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="100" cy="100"/></a:xfrm></p:spPr></p:pic>)");
    // The picture entry holds one byte more than 128 MiB, the smallest size past the limit on a
    // single part.
    auto deck = open_with(
        {{"ppt/slides/slide1.xml", picture_slide},
         {"ppt/slides/_rels/slide1.xml.rels", test::relationships_xml({{"rId1", "../media/big.png"}})},
         {"ppt/media/big.png", std::string((128u << 20) + 1, '\0')}});
    ASSERT_FALSE(deck);
    EXPECT_EQ(deck.error(), "a part inside that file is too large to read (ppt/media/big.png)");
}

TEST_F(DeckFile, EntryWhoseHeaderUnderstatesItsSizeIsCutAtTheCap) {
    std::string slide = test::slide_xml("");
    auto path = dir.file("liar.pptx");
    // The blanks alone exceed the cap of 128 MiB, and a proper slide follows them. A reader that
    // believed the header would take 16 blanks for the slide and report no error, so the expected
    // error shows that the inflated bytes are counted too.
    test::write_zip(path, {{"ppt/slides/slide1.xml", std::string((128u << 20) + 4096, ' ') + slide}});
    // Patch the stated uncompressed size in the local and central headers.
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Closed before the same path is opened again for writing.
    in.close();
    auto patch = [&](const std::string& signature, std::size_t offset) {
        // The first match is the right one, since the archive has a single entry and its local
        // header opens the file.
        auto at = bytes.find(signature);
        ASSERT_NE(at, std::string::npos);
        // The size is stored with its lowest byte first, so these four bytes read as 16.
        bytes.replace(at + offset, 4, std::string("\x10\x00\x00\x00", 4));
    };
    // The uncompressed size lies 22 bytes into a local header and 24 bytes into a central one.
    // Both are changed so that they agree with each other.
    patch("PK\x03\x04", 22);
    patch("PK\x01\x02", 24);
    // The stream is a temporary that closes at the end of this statement, so the bytes are on file
    // before the archive is opened.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;

    auto deck = pptx::open(path.string());
    ASSERT_FALSE(deck);
    EXPECT_EQ(deck.error(), "a part inside that file is too large to read (ppt/slides/slide1.xml)");
}

// Archives that state parts of 100 MB each and hold a few bytes: only the
// stated sizes can refuse them, so a refusal shows that the caps were
// checked before anything was inflated.
TEST_F(DeckFile, PartsPastTheCapsAreRefusedFromTheirStatedSizesBeforeAnyIsInflated) {
    const std::string picture_item =
        R"(<p:pic><p:blipFill><a:blip r:embed="rId1"/></p:blipFill>)"
        R"(<p:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="100" cy="100"/></a:xfrm></p:spPr></p:pic>)";
    const std::string tiny_png = test::png_bytes(test::solid(2, 2, 9, 9, 9));
    // Below the limit of 128 MiB for one part, so only the sum over several parts can be too much.
    constexpr std::uint32_t hundred_mb = 100u << 20;
    struct Case {
        const char* name;
        int slides;
        bool pictures;
        std::vector<std::string> stated; // parts that claim 100 MB
        std::uint32_t size;
        std::string error;
    };
    std::vector<std::string> twenty_pictures, twelve_slides;
    for (int i = 1; i <= 20; ++i)
        twenty_pictures.push_back("ppt/media/p" + std::to_string(i) + ".png");
    for (int i = 1; i <= 12; ++i)
        twelve_slides.push_back("ppt/slides/slide" + std::to_string(i) + ".xml");
    // Ten parts of 100 MiB make 1000 and still pass; the eleventh makes 1100 and is the one named.
    // The sum counts slides as well as pictures. In the last case a single part of 200 MiB is over
    // the limit for one part.
    const Case cases[] = {
        {"20 pictures of 100 MB", 20, true, twenty_pictures, hundred_mb,
         "a part inside that file is too large to read (ppt/media/p11.png)"},
        {"12 slides of 100 MB", 12, false, twelve_slides, hundred_mb,
         "a part inside that file is too large to read (ppt/slides/slide11.xml)"},
        {"one picture of 200 MB",
         1,
         true,
         {"ppt/media/p1.png"},
         2 * hundred_mb,
         "a part inside that file is too large to read (ppt/media/p1.png)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Entries entries = {{"ppt/presentation.xml", test::presentation_xml(sld_16x9)}};
        // Slide n refers to picture n through its own relationships part, so pictures are met in
        // slide order and the eleventh is p11.
        for (int i = 1; i <= c.slides; ++i) {
            const std::string n = std::to_string(i);
            entries.emplace_back("ppt/slides/slide" + n + ".xml",
                                 test::slide_xml(c.pictures ? picture_item : ""));
            if (!c.pictures)
                continue;
            entries.emplace_back("ppt/slides/_rels/slide" + n + ".xml.rels",
                                 test::relationships_xml({{"rId1", "../media/p" + n + ".png"}}));
            entries.emplace_back("ppt/media/p" + n + ".png", tiny_png);
        }
        const auto path = dir.file("claims.pptx");
        test::write_zip(path, entries);
        // Shows that the archive is sound before its sizes are changed, so the refusal further
        // down can come only from the stated sizes.
        ASSERT_TRUE(pptx::open(path.string())) << "as written, the deck opens";
        test::state_sizes(path, c.stated, c.size);
        auto deck = pptx::open(path.string());
        ASSERT_FALSE(deck);
        EXPECT_EQ(deck.error(), c.error);
    }

    // Asked to stop, the opening ends without reading on.
    std::stop_source stop;
    // The request is made before the opening starts, so the result doesn't depend on timing. The
    // archive itself is a good one, so "stopped" can't come from its content.
    stop.request_stop();
    test::write_zip(dir.file("deck.pptx"), {{"ppt/slides/slide1.xml", labelled_slide("one")}});
    auto stopped = pptx::open(dir.file("deck.pptx").string(), stop.get_token());
    ASSERT_FALSE(stopped);
    EXPECT_EQ(stopped.error(), "stopped");
}

TEST_F(DeckFile, DamagedArchivesFailOrDegradeWithoutCrashing) {
    Entries entries = {{"ppt/presentation.xml", test::presentation_xml(sld_16x9)},
                       {"ppt/slides/slide1.xml", labelled_slide("one")},
                       {"ppt/slides/slide2.xml", "<p:sld><p:cSld><p:spTree><p:sp><a:t>"},
                       {"ppt/slides/slide3.xml", std::string("\xFF\xFE not text", 11)}};
    auto path = dir.file("deck.pptx");
    test::write_zip(path, entries);
    auto good = pptx::open(path.string());
    ASSERT_TRUE(good) << good.error();
    // A slide that can't be read keeps its place as an empty one, so the slides after it don't
    // move up.
    ASSERT_EQ(good->slides.size(), 3u);
    EXPECT_TRUE(good->slides[1].items.empty()); // malformed XML: what was read
    EXPECT_TRUE(good->slides[2].items.empty()); // not UTF-8: empty slide

    // Every truncation and every flipped byte of the archive gives a deck or
    // an error, never a crash.
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Offsets are sampled in steps of 7, starting with a cut at 0, which gives an empty file. The
    // results are dropped on purpose: a deck and an error are both fine, and the test fails only
    // if opening crashes or throws.
    for (std::size_t cut = 0; cut < bytes.size(); cut += 7) {
        std::ofstream(dir.file("cut.pptx"), std::ios::binary) << bytes.substr(0, cut);
        (void)pptx::open(dir.file("cut.pptx").string());
        std::string flipped = bytes;
        // The mask isn't zero, so the byte does change.
        flipped[cut] = static_cast<char>(flipped[cut] ^ 0x5A);
        std::ofstream(dir.file("flip.pptx"), std::ios::binary) << flipped;
        (void)pptx::open(dir.file("flip.pptx").string());
    }
}

} // namespace
