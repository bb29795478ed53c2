// Text through the font service and the layout: sizes and line heights,
// letter spacing, wrapping, row limits, alignment, CJK and the link symbol,
// masters baked at the pixel density, the layout cache and the painted
// texts of the accessibility tree.
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/shell/i18n_catalogue.hpp"
#include "zevo-app/ui/font_service.hpp"
#include "zevo-app/ui/fonts.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/text_field.hpp"
#include "zevo-app/ui/text_layout.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-base/utf8_append.hpp"
#include "zevo-core/utf8.hpp"

#include <gtest/gtest.h>
#include <imgui.h>
#include <stb/stb_truetype.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zevo::ui {
namespace {

using testing::Harness;

// Sets the family and the size and leaves the rest at the defaults of TextFormat, so that a test
// changes just the one property it is about.
TextFormat text_format(std::string family, float size) {
    TextFormat f;
    f.family = std::move(family);
    f.size = size;
    return f;
}

// One format covers the whole text. It need not stay on one row: a new line in the text, or a wrap
// width set on the result, gives several.
TextLayout line_of(std::string text, TextFormat f = text_format("proportional", 14)) {
    return TextLayout::single(std::move(text), std::move(f));
}

// The rows as the text they show.
std::vector<std::string> rows_of(const LaidOutText& laid) {
    // Built from the laid out code points and not from the source text, so spaces dropped at a row
    // break are missing here and an added ellipsis is present.
    std::vector<std::string> rows;
    for (const TextRow& row : laid.rows) {
        std::string text;
        for (const GlyphRun& run : row.runs)
            for (const LaidGlyph& g : run.glyphs)
                utf8::append(text, g.code_point);
        rows.push_back(text);
    }
    return rows;
}

// The interface language for one test.
class Language {
public:
    // The initialiser reads the old language before the body stores the new one. Swapping the two
    // would make the destructor restore the test's own language.
    explicit Language(std::string_view code) : previous_(i18n::LANGUAGE.load()) {
        i18n::LANGUAGE.store(i18n::language_index(code));
    }
    // Runs also when a failed ASSERT returns early, so the process-wide language does not leak
    // into the next test.
    ~Language() { i18n::LANGUAGE.store(previous_); }
    // A copy would put the old language back a second time, at a moment nobody expects.
    Language(const Language&) = delete;
    Language& operator=(const Language&) = delete;

private:
    unsigned previous_;
};

// One service for the whole process: masters and kept layouts can carry over from one test to
// another, so a test must not count on starting with an empty one.
FontService& service() {
    return FontService::process();
}

TEST(TextMeasure, TheFakeMeasurerGivesEveryCharacterPointFiftyFiveEm) {
    // Neither the character nor the family matters to it: 0.55 × 20 is 11 for an i, and 0.55 × 10
    // is 5.5 for a CJK character. The expected widths of the wrapping tests rest on this.
    const FakeTextMeasurer fake;
    EXPECT_FLOAT_EQ(fake.advance(U'i', "proportional", 20), 11.0f);
    EXPECT_FLOAT_EQ(fake.advance(U'語', "monospace", 10), 5.5f);
    const Vec2 size = fake.measure("abcd", "proportional", 20);
    EXPECT_FLOAT_EQ(size.x, 44.0f);
    EXPECT_FLOAT_EQ(size.y, 20.0f);
}

TEST(TextMeasure, ALineIsAsHighAsItsSizeOrItsLineHeight) {
    Harness h;
    // The body draws nothing, but the frame gives the service its masters at this harness's
    // density before anything is measured.
    h.frame([](Ui&) {});
    TextFormat tall = text_format("proportional", 14);
    tall.line_height = 17;
    const struct {
        const char* name;
        TextLayout layout;
        float height;
    } cases[] = {
        {"14 points", line_of("Hello", text_format("proportional", 14)), 14},
        {"line height 17", line_of("Hello", tall), 17},
        {"two rows of 17", line_of("Hello\nworld", tall), 34},
        {"28 points, bold", line_of("Hello", text_format("inter-bold", 28)), 28},
        {"empty", line_of("", text_format("proportional", 14)), 14},
    };
    // Each height is checked with the real fonts and with the fake measurer, since it must come
    // from the format and not from the glyphs. Text without characters still takes up one row.
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(Painter::text_size(c.layout).y, c.height) << c.name;
        EXPECT_FLOAT_EQ(lay_out(c.layout, FakeTextMeasurer()).size.y, c.height) << c.name;
    }
    // A line height of 17 around a size of 14 leaves 3 points, half of which, 1.5, push the
    // baseline down.
    const LaidOutText laid = lay_out(line_of("Hello", tall), service());
    ASSERT_EQ(laid.rows.size(), 1u);
    EXPECT_FLOAT_EQ(laid.rows[0].baseline, 1.5f + service().ascent("proportional", 14))
        << "the extra height is shared above and below";
}

TEST(TextMeasure, SizeMeansAscentMinusDescentAndWidthsScaleWithIt) {
    Harness h;
    h.frame([](Ui&) {});
    const float at14 = Painter::text_size("Settings", {"proportional", 14}).x;
    const float at28 = Painter::text_size("Settings", {"proportional", 28}).x;
    ASSERT_GT(at14, 0.0f);
    EXPECT_NEAR(at28, 2.0f * at14, 1e-3f);

    // The baked advance of a glyph is its advance in font units times the
    // size over the face's ascent minus descent.
    const auto bytes = installed_fonts()("inter");
    // The face set up below keeps a pointer into these bytes and does not copy them, so they must
    // stay alive while it is used.
    ASSERT_TRUE(bytes);
    stbtt_fontinfo face;
    ASSERT_NE(stbtt_InitFont(&face, bytes->data(), stbtt_GetFontOffsetForIndex(bytes->data(), 0)), 0);
    int ascent = 0;
    int descent = 0;
    int gap = 0;
    // The descent is negative here, so ascent minus descent is the full height. For example, with
    // 1900 and -500 the height is 2400 units, and an advance of 1200 units at size 14 comes to 7
    // points. The line gap plays no part.
    stbtt_GetFontVMetrics(&face, &ascent, &descent, &gap);
    int advance = 0;
    int bearing = 0;
    stbtt_GetCodepointHMetrics(&face, 'M', &advance, &bearing);
    EXPECT_NEAR(service().advance(U'M', "proportional", 14),
                static_cast<float>(advance) * 14.0f / static_cast<float>(ascent - descent), 1e-3f);
    EXPECT_NEAR(service().ascent("proportional", 14),
                14.0f * static_cast<float>(ascent) / static_cast<float>(ascent - descent), 1e-4f);
}

TEST(TextMeasure, LetterSpacingAddsItselfBetweenGlyphs) {
    Harness h;
    h.frame([](Ui&) {});
    const std::string text = "Spacing";
    TextFormat spaced = text_format("proportional", 14);
    spaced.letter_spacing = 0.78f;
    const float plain = Painter::text_size(line_of(text)).x;
    // Seven letters have six gaps, and nothing is added after the last letter; hence the size
    // minus one.
    EXPECT_NEAR(Painter::text_size(line_of(text, spaced)).x, plain + 0.78f * (text.size() - 1), 1e-3f);
    // The fake measurer gives 0.55 × 14 = 7.7 a letter, so the width is 53.9 plus 4.68, or 58.58.
    EXPECT_NEAR(lay_out(line_of(text, spaced), FakeTextMeasurer()).size.x, 7 * 7.7f + 6 * 0.78f, 1e-3f);
}

TEST(TextWrap, RowsBreakAtSpacesBetweenCjkCharactersAndInsideOverlongWords) {
    // Size 10 with the fake measurer: every character is 5.5 wide.
    const struct {
        const char* name;
        std::string text;
        float width;
        std::vector<std::string> rows;
    } cases[] = {
        {"at spaces", "aaa bbb ccc", 40, {"aaa bbb", "ccc"}},
        {"spaces hang at the end of a row", "aaa    bbb", 20, {"aaa", "bbb"}},
        {"between CJK characters", "日本語日本語", 20, {"日本語", "日本語"}},
        {"CJK after Latin", "ab日本語", 20, {"ab日", "本語"}},
        {"a closing mark never starts a row", "日本語。です", 20, {"日本", "語。で", "す"}},
        {"an opening bracket never ends a row", "日本「語」", 20, {"日本", "「語」"}},
        {"an overlong word anywhere", "abcdefghij", 20, {"abc", "def", "ghi", "j"}},
        {"new lines", "a\nb", 100, {"a", "b"}},
        {"a width that fits exactly", "abcd", 22, {"abcd"}},
    };
    // A width of 20 holds three characters (16.5) but not four (22), and "aaa bbb" takes 38.5 of
    // 40. The marks move breaks: 日本語 would fit, but 。 would then begin the next row, so 語 goes
    // down with it. In the same way 「 leaves the first row, though it would fit there. A break
    // needs more than the width, so four characters stay together at exactly 22.
    for (const auto& c : cases) {
        TextLayout layout = line_of(c.text, text_format("proportional", 10));
        layout.wrap_width = c.width;
        const LaidOutText laid = lay_out(layout, FakeTextMeasurer());
        EXPECT_EQ(rows_of(laid), c.rows) << c.name;
        for (const TextRow& row : laid.rows)
            EXPECT_LE(row.rect.width(), c.width + 1e-3f) << c.name;
    }
}

TEST(TextWrap, TheRealMeasurerWrapsJapaneseBetweenCharacters) {
    // Set before the first frame, so that the fonts are baked for Japanese from the start.
    Language ja("ja");
    Harness h;
    const std::string text = "日本語の文字列";
    // Painting the text makes its characters known to the service, and the frame after this one
    // has them baked. Measured earlier, the advance could be that of a fallback.
    h.frame([&](Ui& ui) {
        ui.painter().text({0, 0}, Align2::left_top(), text, {"proportional", 14}, white);
    });
    h.frame();
    const float em = service().advance(U'日', "proportional", 14);
    ASSERT_GT(em, 0.0f);
    TextLayout layout = line_of(text, text_format("proportional", 14));
    // Three and a half ems leave room for three full-width characters with half an em to spare
    // against rounding, so seven characters make rows of three, three and one.
    layout.wrap_width = 3.5f * em;
    EXPECT_EQ(rows_of(lay_out(layout, service())), (std::vector<std::string>{"日本語", "の文字", "列"}));
}

TEST(TextWrap, ACutLastRowEndsInAnEllipsisInsideTheWidth) {
    Harness h;
    h.frame([](Ui&) {});
    for (const std::size_t rows : {1u, 2u}) {
        TextLayout layout = line_of("The quick brown fox jumps over the lazy dog");
        layout.wrap_width = 90;
        layout.max_rows = rows;
        const FakeTextMeasurer fake;
        // The two measurers have different types and a braced list needs a single one, hence the
        // casts to the base.
        for (const TextMeasurer* measurer :
             {static_cast<const TextMeasurer*>(&service()), static_cast<const TextMeasurer*>(&fake)}) {
            const LaidOutText laid = lay_out(layout, *measurer);
            ASSERT_EQ(laid.rows.size(), rows);
            EXPECT_TRUE(laid.elided);
            EXPECT_LE(laid.size.x, 90.0f + 1e-3f) << rows << " rows";
            // The ellipsis belongs to the last run of the last row, as its final glyph.
            const GlyphRun& run = laid.rows.back().runs.back();
            EXPECT_EQ(run.glyphs.back().code_point, U'…');
            // The fake measurer fits eleven characters of 7.7 into 90. On a single row the
            // eleventh would be the ellipsis and the tenth the space after "quick", which
            // therefore has to be dropped.
            EXPECT_NE(run.glyphs[run.glyphs.size() - 2].code_point, U' ') << "no space before the ellipsis";
        }
    }
    // The row limit is set but never reached, so the text must come out untouched, without an
    // ellipsis.
    TextLayout fits = line_of("Short");
    fits.wrap_width = 90;
    fits.max_rows = 1;
    EXPECT_FALSE(lay_out(fits, service()).elided);
    EXPECT_EQ(rows_of(lay_out(fits, service())), std::vector<std::string>{"Short"});

    // Three rows meet a limit of two: "three" is dropped and the mark goes to the end of the
    // second row. No wrap width is set, so no letters have to make way for it.
    TextLayout lines = line_of("one\ntwo\nthree");
    lines.max_rows = 2;
    EXPECT_EQ(rows_of(lay_out(lines, FakeTextMeasurer())), (std::vector<std::string>{"one", "two…"}))
        << "without a width the cut row keeps its text";
}

TEST(TextWrap, RowsStandLeftCentredOrRightWithinTheWidest) {
    const struct {
        Align align;
        // Six characters are 33 wide and two are 11, which leaves 22: none of it on the left, half
        // of it, or the whole.
        float second_left;
    } cases[] = {{Align::Min, 0}, {Align::Center, 11}, {Align::Max, 22}};
    for (const auto& c : cases) {
        TextLayout layout = line_of("abcdef\nab", text_format("proportional", 10));
        layout.align = c.align;
        const LaidOutText laid = lay_out(layout, FakeTextMeasurer());
        ASSERT_EQ(laid.rows.size(), 2u);
        EXPECT_FLOAT_EQ(laid.size.x, 33);
        EXPECT_FLOAT_EQ(laid.rows[1].rect.min.x, c.second_left);
        // Glyph positions count from the left of the layout and not of their row, so they carry
        // the same shift as the row's rect.
        EXPECT_FLOAT_EQ(laid.rows[1].runs[0].glyphs[0].x, c.second_left);
    }
}

TEST(TextFonts, JapaneseDrawsWithoutBoxesAfterTheRebuild) {
    Language ja("ja");
    Harness h;
    // A colour used for nothing else in these frames, so that the vertices found by it further
    // down are those of the three characters.
    const Color32 ink{200, 10, 10, 255};
    h.frame([&](Ui& ui) {
        ui.painter().text({10, 10}, Align2::left_top(), "日本語", {"proportional", 14}, ink);
    });
    h.frame();
    const FontMaster m = service().master("proportional", 14);
    ASSERT_NE(m.font, nullptr);
    // シ and 閉 are not in the painted text, so the master must hold more of the language than what
    // is on screen.
    for (const char32_t c : {U'日', U'本', U'語', U'シ', U'閉'}) {
        // This lookup gives null for a character the font lacks, while the service's own lookup
        // gives the fallback glyph; each is checked in its own way.
        EXPECT_NE(m.font->FindGlyphNoFallback(static_cast<ImWchar>(c)), nullptr) << static_cast<unsigned>(c);
        EXPECT_NE(FontService::glyph(m.font, c), m.font->FallbackGlyph) << static_cast<unsigned>(c);
    }
    // A quad has four corners, so three characters make 12 vertices.
    EXPECT_EQ(h.draw_data().positions_of(theme::to_straight(ink)).size(), 12u) << "three glyph quads";
    const auto has_go = [](std::string_view family, float size) {
        return service().master(family, size).font->FindGlyphNoFallback(static_cast<ImWchar>(U'語')) !=
               nullptr;
    };
    EXPECT_TRUE(has_go("inter-semibold", 18))
        << "the families made from the proportional one fall back to CJK";
    // The monospace family gets no CJK fallback, so 語 is absent from it even while Japanese is
    // shown.
    EXPECT_FALSE(has_go("monospace", 13));
}

// A size looks the same in every script: the CJK face's capitals stand as
// tall as the Latin face's, so its characters are not drawn smaller than
// the Latin text beside them.
TEST(TextFonts, CjkCharactersStandAsTallAsTheLatinTextOfTheSameSize) {
    Language ja("ja");
    Harness h;
    h.frame([&](Ui& ui) {
        ui.painter().text({10, 10}, Align2::left_top(), "H設定", {"proportional", 14}, white);
    });
    h.frame();
    const FontMaster m = service().master("proportional", 14);
    ASSERT_NE(m.font, nullptr);
    // Both glyphs come from the same baked font, so their heights can be compared directly,
    // without any scale.
    const ImFontGlyph* latin = m.font->FindGlyphNoFallback(static_cast<ImWchar>(U'H'));
    const ImFontGlyph* han = m.font->FindGlyphNoFallback(static_cast<ImWchar>(U'設'));
    ASSERT_NE(latin, nullptr);
    ASSERT_NE(han, nullptr);
    // H is flat at top and bottom, so its ink is exactly the height of a capital. With a capital
    // of 10 the Han character must reach at least 11.5.
    const float cap = latin->Y1 - latin->Y0;
    // Han characters fill most of their em: clearly taller than a capital
    // (sized by ascent and descent alone they stood about as tall).
    EXPECT_GE(han->Y1 - han->Y0, cap * 1.15f)
        << "ink " << han->Y1 - han->Y0 << " against a capital's " << cap;
    EXPECT_LE(han->Y1 - han->Y0, m.font->FontSize) << "within the row";
}

// Each language's column of the catalogue, drawn with the fonts that
// language bakes: no character comes out as the fallback box.
TEST(TextFonts, EveryCatalogueCellDrawsWithoutBoxesInItsLanguage) {
    Harness h;
    for (std::size_t language = 0; language < i18n::language_count; ++language) {
        // Made anew for each language, so the previous one is restored before the next is stored.
        Language shown(i18n::LANGUAGE_CODES[language]);
        h.frame([](Ui&) {});
        h.frame();
        // Fetched after the two frames and again for each language, as a change of language bakes
        // other fonts.
        const FontMaster m = service().master("proportional", 14);
        ASSERT_NE(m.font, nullptr);
        for (const auto table : i18n::catalogue_tables())
            for (const i18n::CatalogueRow& row : table) {
                // The cells of a row stand in the order of LANGUAGE_CODES, so one index picks the
                // language and its column.
                const std::string_view cell = row[language];
                for (std::size_t at = 0; at < cell.size();) {
                    const auto c = utf8::decode_at(cell, at);
                    // Must come before the step forward: a failed decode has no size to advance
                    // by, and the loop would otherwise have nothing valid to read.
                    ASSERT_TRUE(c) << "not UTF-8: " << cell;
                    at += c->size;
                    // New lines and tabs steer the layout and draw no ink, so a font need not have
                    // glyphs for them.
                    if (c->c == U'\n' || c->c == U'\t')
                        continue;
                    EXPECT_NE(FontService::glyph(m.font, c->c), m.font->FallbackGlyph)
                        << i18n::LANGUAGE_CODES[language] << " \"" << cell << "\": U+" << std::hex
                        << static_cast<unsigned>(c->c);
                }
            }
    }
}

TEST(TextFonts, SwitchingFromJapaneseToKoreanShowsKoreanOnTheNextFrame) {
    Language ja("ja");
    Harness h;
    // The text is looked up inside the body, so each frame asks for it in the language of that
    // moment.
    const auto body = [](Ui& ui) { label(ui, i18n::tr("Close")); };
    h.frame(body);
    EXPECT_NE(h.find("閉じる"), nullptr);
    // Stored directly, without a second guard: the one above still remembers the language from
    // before the test and puts that back.
    i18n::LANGUAGE.store(i18n::language_index("ko"));
    // A single frame has to be enough. The tree holds the words, so this checks the translation
    // and not the glyphs.
    h.frame(body);
    EXPECT_NE(h.find("닫기"), nullptr);
    EXPECT_EQ(h.find("閉じる"), nullptr);
}

TEST(TextFonts, TextTypedIntoAFieldIsBakedForTheNextFrame) {
    // Characters no layout, catalogue or earlier test met: only the field
    // draws them, through the toolkit's own text code.
    Harness h;
    std::string text = "龘龗";
    FieldSetup setup;
    setup.label = "Field";
    // The body is used again by the frame without an argument and captures by reference, so text
    // and setup must live until then.
    h.frame([&](Ui& ui) { text_field(ui, Id::root("field"), text, setup); });
    h.frame();
    const FontMaster m = service().master("proportional", 14);
    ASSERT_NE(m.font, nullptr);
    for (const char32_t c : {U'龘', U'龗'})
        EXPECT_NE(m.font->FindGlyphNoFallback(static_cast<ImWchar>(c)), nullptr) << static_cast<unsigned>(c);
}

TEST(TextFonts, TheCjkFaceFollowsTheLanguage) {
    const struct {
        const char* code;
        // The index of the face within its font file, as the atlas configuration records it.
        // German expects 0, the same face as Japanese.
        int face;
    } cases[] = {{"ja", 0}, {"ko", 1}, {"zh", 2}, {"de", 0}};
    Harness h;
    // German comes after Chinese on purpose of the order here: the face must return to 0 and not
    // stay at the 2 baked just before.
    for (const auto& c : cases) {
        Language language(c.code);
        h.frame([](Ui&) {});
        h.frame();
        int face = 0;
        // A file with one face has number 0, so the largest number in the atlas is that of the
        // face chosen from the CJK collection.
        for (const ImFontConfig& config : service().atlas()->ConfigData)
            face = std::max(face, config.FontNo);
        EXPECT_EQ(face, c.face) << c.code;
    }
}

TEST(TextFonts, TheLinkSymbolDrawsTheIconFontsLinkAndOtherAstralCharactersABox) {
    Harness h;
    h.frame([](Ui&) {});
    const FontMaster m = service().master("proportional", 14);
    ASSERT_NE(m.font, nullptr);
    const ImFontGlyph* link = m.font->FindGlyphNoFallback(0xF0C1);
    ASSERT_NE(link, nullptr);
    // The font holds the link under the icon font's private-use code, and the service's lookup
    // leads U+1F517 there. It is the same glyph object, not a second copy.
    EXPECT_EQ(FontService::glyph(m.font, U'\U0001F517'), link);
    // The glyph's advance is in the units of the baked master; the master's scale turns it into
    // points at the size asked for.
    EXPECT_NEAR(Painter::text_size("\U0001F517", {"proportional", 14}).x, link->AdvanceX * m.scale, 1e-4f);
    EXPECT_EQ(m.font->FallbackChar, 0x25A1) << "the fallback is a box";
    // Other characters beyond the 16-bit range have no such mapping and end at the box.
    EXPECT_EQ(FontService::glyph(m.font, U'\U0001F600'), m.font->FallbackGlyph);
    const FontMaster icons = service().master("fa", 12);
    ASSERT_NE(icons.font, nullptr);
    EXPECT_NE(icons.font->FindGlyphNoFallback(0xF0C1), nullptr);
    ASSERT_NE(icons.font->FindGlyphNoFallback(' '), nullptr) << "icons are spaced";
    // Text fonts show a box for what they lack, whereas the icon font shows a space, so it needs a
    // real space glyph for that.
    EXPECT_EQ(icons.font->FallbackChar, ' ') << "a missing icon is blank";
}

TEST(TextFonts, MastersBakeAtTheDensityAndMeasureTheSameInPoints) {
    float at_one = 0;
    {
        // Kept in a block of its own so that this harness is gone before the next one sets another
        // density on the shared service.
        Harness h({800, 600}, 1.0f);
        h.frame([](Ui&) {});
        ASSERT_NE(service().exact("proportional", 14), nullptr);
        EXPECT_FLOAT_EQ(service().exact("proportional", 14)->FontSize, 14.0f);
        at_one = Painter::text_size("Measured in points", {"proportional", 14}).x;
    }
    Harness h({800, 600}, 1.5f);
    h.frame([](Ui&) {});
    ImFont* master = service().exact("proportional", 14);
    ASSERT_NE(master, nullptr);
    // 14 × 1.5 is 21 pixels. The global scale of 1 / 1.5 below brings those 21 pixels back to 14
    // points.
    EXPECT_FLOAT_EQ(master->FontSize, 21.0f) << "baked at size × pixels per point";
    EXPECT_FLOAT_EQ(service().pixels_per_point(), 1.5f);
    EXPECT_FLOAT_EQ(ImGui::GetIO().FontGlobalScale, 1.0f / 1.5f) << "the toolkit's own text stays in points";
    EXPECT_NEAR(Painter::text_size("Measured in points", {"proportional", 14}).x, at_one, 1e-3f);
}

TEST(TextFonts, ASizeFarFromEveryMasterJoinsThemAtTheNextRebuild) {
    Harness h;
    const auto paint = [](float size) {
        // The size is captured by value because the body runs after this function has returned.
        return [size](Ui& ui) {
            ui.painter().text({0, 0}, Align2::left_top(), "Big", {"proportional", size}, white);
        };
    };
    h.frame(paint(13.5f));
    h.frame();
    // Kept as a copy, so the rebuild that follows cannot change what is checked.
    const std::vector<float> before = service().master_sizes("proportional");
    EXPECT_EQ(std::count(before.begin(), before.end(), 13.5f), 0) << "13.5 is drawn from 14";

    // Measured before this test paints at 40, so that the same width can be asked for again once a
    // master of that size is there.
    const float width = Painter::text_size("Big", {"proportional", 40}).x;
    h.frame(paint(40));
    h.frame();
    const std::vector<float> after = service().master_sizes("proportional");
    // Exactly one: the size must join the masters and must not be added twice.
    EXPECT_EQ(std::count(after.begin(), after.end(), 40.0f), 1);
    EXPECT_NEAR(Painter::text_size("Big", {"proportional", 40}).x, width, 1e-3f)
        << "widths do not depend on the master";
    EXPECT_LE(service().master_count(), 64u);
}

TEST(TextFonts, LayoutsAreKeptAcrossFramesUntilARebuild) {
    Harness h;
    h.frame([](Ui&) {});
    // The comparisons below are about identity and not content: the same text must give the same
    // object after a frame and another one after a rebuild. The size is part of what is looked up,
    // so 15 points gives a different layout from 14.
    const auto first = service().layout(line_of("Kept"));
    h.frame();
    EXPECT_EQ(service().layout(line_of("Kept")), first);
    EXPECT_NE(service().layout(line_of("Kept", text_format("proportional", 15))), first);
    service().rebuild();
    EXPECT_NE(service().layout(line_of("Kept")), first);
}

TEST(TextPaint, PaintedTextIsLoggedAndInTheTreeAsText) {
    Harness h;
    const Color32 ink{10, 200, 10, 255};
    TextFormat slanted = text_format("proportional", 20);
    slanted.italic = true;
    slanted.color = ink;
    Rect placed;
    h.frame([&](Ui& ui) {
        // The returned rect is where the text was put after centring, and the paint log and the
        // tree must both report that same rect.
        placed = ui.painter().text({100, 100}, Align2::center_center(), line_of("Slanted", slanted));
        ui.invisible([](Ui& hidden) {
            hidden.painter().text({0, 0}, Align2::left_top(), "Hidden", {"proportional", 14}, white);
        });
    });
    const std::vector<PaintCall> texts = h.paint().of_kind(PaintKind::Text);
    // The text in the invisible scope would make this two.
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "Slanted");
    EXPECT_EQ(texts[0].font_family, "proportional");
    EXPECT_EQ(texts[0].font_size, 20.0f);
    EXPECT_EQ(texts[0].fill, ink);
    EXPECT_EQ(texts[0].rect, placed);

    const TreeNode* node = h.find("Slanted", WidgetRole::Text);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->rect, placed);
    EXPECT_EQ(h.find("Hidden"), nullptr) << "an invisible scope paints no text";

    // Each glyph quad leans right: its top edge stands right of its bottom.
    const std::vector<Vec2> corners = h.draw_data().positions_of(theme::to_straight(ink));
    ASSERT_FALSE(corners.empty());
    ASSERT_EQ(corners.size() % 4, 0u);
    // Corners come four to a glyph, with i at the top left and i + 3 at the bottom left. On an
    // upright glyph the two would have the same x, so the strict comparison fails without the
    // slant.
    for (std::size_t i = 0; i < corners.size(); i += 4)
        EXPECT_GT(corners[i].x, corners[i + 3].x);
}

TEST(TextPaint, AWidgetsNodeIsClickedBeforeTheTextPaintedOnIt) {
    Harness h;
    bool clicked = false;
    h.frame([&](Ui& ui) {
        const Response r = ui.allocate_exact({120, 40}, Sense::click_only());
        ui.painter().text(r.rect.center(), Align2::center_center(), "Press", {"proportional", 14}, white);
        r.widget_info([&] { return WidgetInfo::labeled(WidgetRole::Button, true, "Press"); });
        // A click is reported in one frame while the click helper may run further ones, so the
        // flag gathers the result and a later frame cannot clear it.
        clicked = clicked || r.clicked;
    });
    // The painted text and the button carry the same label and so make two nodes. Asked for
    // without a role, the label must give the button, or the click below would have the text as
    // its target.
    ASSERT_NE(h.find("Press", WidgetRole::Text), nullptr);
    EXPECT_EQ(h.find("Press")->info->role, WidgetRole::Button);
    ASSERT_TRUE(h.click("Press"));
    EXPECT_TRUE(clicked);
}

} // namespace
} // namespace zevo::ui
