/*
 * Checks how a font is found and loaded: by file path with a chain of fallbacks, and by family
 * name through a table of installed fonts. A file that is missing or holds no font leads to the
 * next candidate, and in the end to an empty handle. Name matching runs on a fixed table first and
 * then on the fonts of the machine, so the DejaVu and Liberation fonts must be installed where
 * these tests run.
 */
#include "zevo-core/overlay/fontmatch.hpp"
#include "zevo-core/overlay/system_font.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace ov = zevo::overlay;
namespace fm = zevo::fontmatch;

const std::string dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string dejavu_mono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

TEST(SystemFont, PreferredPathThenTheFallbackChain) {
    // A file that exists but does not parse takes a different way through the loader than a
    // missing one, and both must move on to the next fallback.
    const std::string bogus = (std::filesystem::temp_directory_path() / "zevo-not-a-font.ttf").string();
    { std::ofstream(bogus) << "not a font"; }
    struct Case {
        std::optional<std::string> preferred;
        std::vector<std::string> fallbacks;
        bool found;
        std::string same_as; // the file the result must match
    };
    const Case cases[] = {
        {dejavu_mono, {dejavu}, true, dejavu_mono},
        {"/nonexistent/font.ttf", {dejavu}, true, dejavu},
        {bogus, {"/nonexistent/a.ttf", bogus, dejavu_mono}, true, dejavu_mono},
        {std::nullopt, {dejavu}, true, dejavu},
        {"/nonexistent/font.ttf", {"/nonexistent/a.ttf", bogus}, false, ""},
        {std::nullopt, {}, false, ""},
    };
    for (const Case& c : cases) {
        ov::FontHandle font = ov::system_font(c.preferred, c.fallbacks);
        ASSERT_EQ(static_cast<bool>(font), c.found) << c.preferred.value_or("none");
        if (font) {
            ov::FontHandle expected = ov::load_font_file(c.same_as);
            // The handle is not asked which file it came from, so the fonts are compared by
            // measure. The width of "m" tells the proportional DejaVu from the monospaced one.
            EXPECT_EQ(font->advance(font->glyph_id(U'm')), expected->advance(expected->glyph_id(U'm')));
            EXPECT_EQ(font->ascent(), expected->ascent());
        }
    }
    std::filesystem::remove(bogus);
}

TEST(SystemFont, DefaultChainFindsADebianFont) {
    ov::FontHandle font = ov::system_font(std::nullopt);
    ASSERT_TRUE(font);
    // Glyph 0 is the one a font shows for characters it lacks, so any other id means that the
    // letter is really there.
    EXPECT_NE(font->glyph_id(U'A'), 0);
    EXPECT_EQ(ov::fallback_font_files().front(), dejavu);
}

// Empty data, junk, a missing file and a folder all give an empty handle, which callers must test
// before use.
TEST(Font, RejectsBytesThatAreNoFont) {
    EXPECT_FALSE(ov::Font::from_bytes({}));
    EXPECT_FALSE(ov::Font::from_bytes({1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_FALSE(ov::load_font_file("/nonexistent"));
    EXPECT_FALSE(ov::load_font_file("/usr/share/fonts"));
}

TEST(Font, SpaceHasNoOutline) {
    ov::FontHandle font = ov::load_font_file(dejavu);
    ASSERT_TRUE(font);
    // A space has a glyph and an advance but nothing to draw, so a missing outline is a normal
    // result and no sign of a broken font.
    EXPECT_FALSE(font->outline(font->glyph_id(U' ')));
    std::optional<ov::GlyphOutline> a = font->outline(font->glyph_id(U'A'));
    ASSERT_TRUE(a);
    EXPECT_GT(a->x_max, a->x_min);
    EXPECT_LT(font->descent(), 0.0f);
}

// Names carry the font type in brackets, and the data is either a bare file name or a full path.
// Bold stands before the regular Segoe UI on purpose for the prefix case, and Arial appears twice
// so that the later entry has to win.
fm::FontTable fixture_table() {
    return {
        {"Arial (TrueType)", "arial.ttf"},
        {"Arial Bold (TrueType)", "/opt/fonts/arialbd.ttf"},
        {"Segoe UI Bold (TrueType)", "segoeuib.ttf"},
        {"Segoe UI (OpenType)", "segoeui.otf"},
        {"Gill Sans (OpenType)", "gill.otf"},
        {"Ärger Sans (TrueType)", "aerger.ttf"},
        {"Arial (TrueType)", "/home/me/.fonts/my-arial.ttf"}, // the user's entry wins
    };
}

TEST(FontMatch, FindsByFamilyName) {
    struct Case {
        const char* family;
        std::optional<std::string> path;
    };
    // Blanks around the name and its case do not count. "Segoe" fits two entries, and the regular
    // one is taken because an opening bracket sorts before the "b" of Bold, whatever the table
    // order. A name of nothing but blanks, the no-break space included, must find nothing, though
    // as an empty prefix it would fit every entry.
    const Case cases[] = {
        {"  ARIAL \t", "/home/me/.fonts/my-arial.ttf"},
        {"Arial Bold", "/opt/fonts/arialbd.ttf"},
        {"Gill Sans", "/usr/share/fonts/gill.otf"},    // only by prefix
        {"Segoe", "/usr/share/fonts/segoeui.otf"},     // first prefix match in name order
        {"ärger sans", "/usr/share/fonts/aerger.ttf"}, // Unicode lower-casing
        {"", std::nullopt},
        {" \u00a0 ", std::nullopt},
        {"Helvetica", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fm::find_font_file(c.family, fixture_table()), c.path) << c.family;
}

TEST(FontMatch, PathOfRegistryData) {
    // A full path is kept as it is, while a bare file name is placed in the system font folder.
    EXPECT_EQ(fm::font_path("/srv/fonts/a.ttf"), "/srv/fonts/a.ttf");
    EXPECT_EQ(fm::font_path("arial.ttf"), "/usr/share/fonts/arial.ttf");
}

TEST(FontMatch, InstalledFontsAreFound) {
    EXPECT_EQ(fm::find_font_file(" dejavu sans "), dejavu);
    EXPECT_EQ(fm::find_font_file("DejaVu Sans Bold"), "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    EXPECT_EQ(fm::find_font_file("No Such Family Here"), std::nullopt);
    EXPECT_EQ(fm::find_font_file(""), std::nullopt);
    ov::FontHandle font = fm::load_font_by_name("Liberation Sans");
    ASSERT_TRUE(font);
    EXPECT_NE(font->glyph_id(U'Q'), 0);
    EXPECT_FALSE(fm::load_font_by_name("No Such Family Here"));
}

TEST(FontFace, LabelJoinsNonEmptyParts) {
    // The empty middle part takes its separator with it, so no double comma is left.
    EXPECT_EQ((zevo::FontFace{"Inter", "", "Bold"}.label()), "Inter, Bold");
    EXPECT_EQ((zevo::FontFace{"Inter", "", ""}.label()), "Inter");
    EXPECT_EQ((zevo::FontFace{"Paris", "Île-de-France", "France"}.label()), "Paris, Île-de-France, France");
}

} // namespace
