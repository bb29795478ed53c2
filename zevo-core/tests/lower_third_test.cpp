// A name card: its new-card values, the timing of one play, whether it has
// anything to show, and its JSON form.
#include "testing/json_reads.hpp"
#include "zevo-base/json/json.hpp"
#include "zevo-core/lower_third/lower_third_json.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace zevo {
namespace {

using testing::text_error;
using testing::value_error;

// One list of expected values serves both a card made in code and a card read from JSON with no
// keys, so the two sets of defaults cannot drift apart unnoticed. A changed default has to be
// changed here as well.
void expect_new_card(const LowerThird& c) {
    EXPECT_TRUE(c.enabled);
    EXPECT_EQ(c.title, "Your Name");
    EXPECT_EQ(c.subtitle, "What you do");
    EXPECT_EQ(c.anchor, Anchor::BottomLeft);
    EXPECT_EQ(c.offset_x, 0.0f);
    EXPECT_EQ(c.offset_y, 0.0f);
    EXPECT_EQ(c.anim, LowerThirdAnim::SlideLeft);
    EXPECT_EQ(c.in_ms, 450u);
    EXPECT_EQ(c.hold_ms, 4000u);
    EXPECT_EQ(c.out_ms, 350u);
    EXPECT_FALSE(c.font_path);
    EXPECT_FALSE(c.subtitle_font_path);
    EXPECT_EQ(c.title_size, 38.0f);
    EXPECT_EQ(c.subtitle_size, 22.0f);
    EXPECT_EQ(c.title_colour, (Rgb{255, 255, 255}));
    EXPECT_EQ(c.subtitle_colour, (Rgb{210, 214, 222}));
    EXPECT_EQ(c.panel_colour, (Rgb{16, 20, 28}));
    EXPECT_EQ(c.panel_opacity, 0.82f);
    EXPECT_EQ(c.padding, 18u);
    EXPECT_TRUE(c.accent);
    EXPECT_EQ(c.accent_colour, (Rgb{90, 170, 255}));
}

// The default texts are also available as static functions, which must agree with the members of a
// fresh card.
TEST(LowerThird, NewCardValues) {
    expect_new_card(LowerThird{});
    EXPECT_EQ(LowerThird::default_title(), "Your Name");
    EXPECT_EQ(LowerThird::default_subtitle(), "What you do");
}

// Each time is clamped before the sum: the entrance and exit to at most 5000 ms, the hold to
// between 200 and 120000 ms. The stored members may lie outside those ranges.
TEST(LowerThird, TotalLengthCountsClampedTimes) {
    struct Case {
        std::uint32_t in, hold, out, total;
    };
    // An entrance of 9000 counts as 5000, and with a hold of 4000 gives 9000. Three zeros still
    // give the least hold, 200. Three times the largest 32-bit value gives 5000 + 120000 + 5000 =
    // 130000; added up unclamped they would overflow 32 bits.
    const Case cases[] = {
        {450, 4000, 350, 4800},       {0, 0, 0, 200},
        {9000, 4000, 0, 9000},        {0, 500000, 0, 120000},
        {5000, 120000, 5000, 130000}, {4294967295u, 4294967295u, 4294967295u, 130000},
    };
    for (const auto& c : cases) {
        LowerThird card;
        card.in_ms = c.in, card.hold_ms = c.hold, card.out_ms = c.out;
        EXPECT_EQ(card.total_ms(), c.total) << c.in << " " << c.hold << " " << c.out;
    }
}

// Progress runs from 0 to 1 during the entrance, stays at 1 for the hold and falls back during the
// exit. Outside the play it is empty rather than 0, so a caller can tell a card that is about to
// appear from one that has finished.
TEST(LowerThird, ProgressEasesInHoldsAndEasesOut) {
    const LowerThird card; // 450 in, 4000 hold, 350 out
    EXPECT_EQ(card.progress_at(0), 0.0f);
    // Dereferenced because the tolerant float comparison takes plain floats; the exact checks can
    // compare the optional itself and fail if it is empty.
    EXPECT_FLOAT_EQ(*card.progress_at(225), 0.5f); // smoothstep is symmetric about the middle
    EXPECT_EQ(card.progress_at(450), 1.0f);
    EXPECT_EQ(card.progress_at(4449), 1.0f);
    // The exit begins at 450 + 4000 = 4450 and starts from full progress, so there is no jump at
    // the change of phase. Its middle is 175 ms later, at 4625.
    EXPECT_EQ(card.progress_at(4450), 1.0f);
    EXPECT_FLOAT_EQ(*card.progress_at(4625), 0.5f);
    // One millisecond of 350 is left, about 0.0029 of the exit. Near its end the smoothstep curve
    // is almost flat, roughly 3 times the square of that, or 0.00002: small, but still above 0.
    auto last = card.progress_at(4799);
    ASSERT_TRUE(last);
    EXPECT_GT(*last, 0.0f);
    EXPECT_LT(*last, 0.001f);
    // The end is exclusive: at exactly the total length the play is over. A huge elapsed time is
    // over as well and must not wrap back into the play.
    EXPECT_FALSE(card.progress_at(4800));
    EXPECT_FALSE(card.progress_at(UINT64_MAX));

    // With no entrance or exit the card is at full progress from the first millisecond to the
    // last, and a phase of zero length must not lead to a division by zero.
    LowerThird instant;
    instant.in_ms = 0;
    instant.out_ms = 0;
    instant.hold_ms = 0; // holds for 200 ms
    EXPECT_EQ(instant.progress_at(0), 1.0f);
    EXPECT_EQ(instant.progress_at(199), 1.0f);
    EXPECT_FALSE(instant.progress_at(200));

    // The curve uses the clamped length, not the stored one, so it agrees with total_ms: the
    // middle is at 2500 and not at 4500.
    LowerThird long_entrance;
    long_entrance.in_ms = 9000; // enters over 5000 ms
    EXPECT_FLOAT_EQ(*long_entrance.progress_at(2500), 0.5f);
    EXPECT_EQ(long_entrance.progress_at(5000), 1.0f);
}

// One of the two texts is enough, but it must hold something other than white space. The
// ideographic and no-break spaces count as white space too, so a card made up of them would show
// an empty panel and is refused.
TEST(LowerThird, ShowableNeedsAnEnabledCardWithText) {
    struct Case {
        bool enabled;
        std::string title, subtitle;
        bool showable;
    };
    const Case cases[] = {
        {true, "Ada", "", true},
        {true, "   ", "Engineer", true},
        {true, " \t", "\u3000\u00a0", false}, // Unicode white space only
        {false, "Ada", "Engineer", false},
        {true, "", "", false},
    };
    for (const auto& c : cases) {
        LowerThird card;
        card.enabled = c.enabled, card.title = c.title, card.subtitle = c.subtitle;
        EXPECT_EQ(card.is_showable(), c.showable) << c.title << "/" << c.subtitle;
    }
}

// The same input goes through three ways of reading, which must agree: straight from text, from a
// parsed value and from buffered content.
TEST(LowerThirdJson, EveryKeyHasTheNewCardDefault) {
    for (const char* text : {"{}", "[]"}) {
        auto from_text = testing::read_text<LowerThird>(text);
        ASSERT_TRUE(from_text) << text;
        expect_new_card(*from_text);
        EXPECT_EQ(testing::read_value<LowerThird>(text), LowerThird{});
        EXPECT_EQ(testing::read_content<LowerThird>(text), LowerThird{});
    }
    // A null is accepted for a font path, where it means none, and an unknown key is skipped. A
    // null title is an error, as the table of error texts shows.
    auto only_title = testing::read_text<LowerThird>(R"({"title":"Ada","font_path":null,"unknown":1})");
    ASSERT_TRUE(only_title);
    EXPECT_EQ(only_title->title, "Ada");
    EXPECT_EQ(only_title->subtitle, "What you do");
    EXPECT_FALSE(only_title->font_path);

    // The array form may stop after any element.
    auto three = testing::read_value<LowerThird>(R"([false,"A","B"])");
    // Array elements are taken by position in the order of the written keys, here enabled, title
    // and subtitle, and the missing rest takes its defaults.
    ASSERT_TRUE(three);
    EXPECT_FALSE(three->enabled);
    EXPECT_EQ(three->subtitle, "B");
    EXPECT_EQ(three->anim, LowerThirdAnim::SlideLeft);
}

// The order of the keys matters beyond looks, because the array form relies on the same order.
// Moving a field would change the meaning of arrays already written.
TEST(LowerThirdJson, WrittenFormHasTwentyOneKeysInOrderAndReadsBack) {
    LowerThird card;
    card.title = "Ada Lovelace";
    card.anchor = Anchor::Center;
    card.anim = LowerThirdAnim::Wipe;
    card.subtitle_font_path = "serif.ttf";
    const std::string text = json::pretty(card);
    const char* keys[] = {"enabled",      "title",         "subtitle",     "anchor",
                          "offset_x",     "offset_y",      "anim",         "in_ms",
                          "hold_ms",      "out_ms",        "font_path",    "subtitle_font_path",
                          "title_size",   "subtitle_size", "title_colour", "subtitle_colour",
                          "panel_colour", "panel_opacity", "padding",      "accent",
                          "accent_colour"};
    // Each search starts just after the previous hit, so a key that is present but out of order is
    // not found. The line break and two spaces in the pattern tie it to the outermost level, and
    // the opening quote keeps "title" from matching inside "subtitle".
    std::size_t at = 0;
    for (const char* key : keys) {
        auto found = text.find("\n  \"" + std::string(key) + "\": ", at);
        ASSERT_NE(found, std::string::npos) << key << " in\n" << text;
        at = found + 1;
    }
    EXPECT_NE(text.find(R"("anim": "Wipe")"), std::string::npos);
    // The unset path is written as null and not left out. The subtitle's path is set above, so
    // this can only be the other key.
    EXPECT_NE(text.find(R"("font_path": null)"), std::string::npos);
    EXPECT_EQ(testing::read_text<LowerThird>(text), card);
    EXPECT_EQ(testing::read_value<LowerThird>(text), card);
}

TEST(LowerThirdJson, ErrorTexts) {
    struct Case {
        std::string text;
        std::string (*read)(std::string_view);
        std::string message;
    };
    // The title and number rows go through a parsed value as well as text where noted, and the
    // wording must be the same. Enum errors list the accepted spellings, so a new variant changes
    // these texts. The last row has 22 elements, one more than the card has fields; the first 21
    // are valid, so the surplus itself is what gets reported.
    const Case cases[] = {
        {R"({"title":null})", text_error<LowerThird>, "invalid type: null, expected a string"},
        {R"({"title":null})", value_error<LowerThird>, "invalid type: null, expected a string"},
        {R"({"subtitle":5})", value_error<LowerThird>, "invalid type: integer `5`, expected a string"},
        {R"({"anim":"SlideIn"})", text_error<LowerThird>,
         "unknown variant `SlideIn`, expected one of `SlideLeft`, `SlideRight`, `SlideUp`, `SlideDown`, "
         "`Fade`, `Wipe`"},
        {R"({"anchor":"Centre"})", text_error<LowerThird>,
         "unknown variant `Centre`, expected one of `TopLeft`, `TopRight`, `BottomLeft`, `BottomRight`, "
         "`Center`"},
        {R"({"title":"a","title":"b"})", text_error<LowerThird>, "duplicate field `title`"},
        {R"({"accent":"yes"})", text_error<LowerThird>, "invalid type: string \"yes\", expected a boolean"},
        {R"({"padding":-1})", value_error<LowerThird>, "invalid value: integer `-1`, expected u32"},
        {R"({"title_colour":[1,2]})", text_error<LowerThird>,
         "invalid length 2, expected struct Rgb with 3 elements"},
        {"\"card\"", text_error<LowerThird>, "invalid type: string \"card\", expected struct LowerThird"},
        {R"([true,"a","b","Center",0,0,"Fade",1,1,1,null,null,1,1,[1,1,1],[1,1,1],[1,1,1],1,1,true,)"
         R"([1,1,1],0])",
         value_error<LowerThird>, "invalid length 22, expected fewer elements in array"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.read(c.text), c.message) << c.text;
}

} // namespace
} // namespace zevo
