// A name card's trigger: starting values, the cue's need for screen text,
// and the tagged JSON form with its payloads.
#include "testing/json_reads.hpp"
#include "zevo-base/json/json.hpp"
#include "zevo-core/lower_third/trigger_json.hpp"

#include <gtest/gtest.h>

#include <string>

namespace zevo {
namespace {

using testing::content_error;
using testing::text_error;

// Used wherever a cue should come out untouched: from the list of choices, from JSON without any
// cue fields, and from buffered content.
void expect_default_cue(const ScreenCue& cue) {
    EXPECT_EQ(cue.match_on, CueMatch::Picture);
    EXPECT_FALSE(cue.hash);
    EXPECT_EQ(cue.text, "");
    EXPECT_TRUE(cue.ignore_case);
    EXPECT_EQ(cue.tolerance, 6u);
    EXPECT_EQ(cue.delay_ms, 2000u);
    EXPECT_TRUE(cue.once_per_appearance);
}

// The order of the choices is fixed here: by hand, time of day, sequence, screen cue. If a kind
// moved to another index, std::get would throw and the test would fail.
TEST(AutoTrigger, ChoicesAreTheStartingValueOfEachKind) {
    auto choices = auto_trigger::choices();
    ASSERT_TRUE(std::holds_alternative<auto_trigger::Manual>(choices[0]));
    EXPECT_EQ(std::get<auto_trigger::AtTime>(choices[1]), (auto_trigger::AtTime{9, 0}));
    EXPECT_EQ(std::get<auto_trigger::InSequence>(choices[2]).after_ms, 500u);
    expect_default_cue(std::get<ScreenCue>(choices[3]));
    EXPECT_TRUE(std::holds_alternative<auto_trigger::Manual>(AutoTrigger{}));
}

// Two conditions must hold together: the cue looks for text, and its words are more than white
// space, Unicode spaces included. A picture cue needs no text even when words are stored in it, as
// they may be after switching the match kind.
TEST(ScreenCue, NeedsTextOnlyForTextCuesWithWords) {
    struct Case {
        CueMatch match_on;
        std::string text;
        bool needs;
    };
    const Case cases[] = {
        {CueMatch::Text, "Question time", true},
        {CueMatch::Text, "  x ", true},
        {CueMatch::Text, "   ", false},
        {CueMatch::Text, "\u2003\n", false},
        {CueMatch::Picture, "Question time", false},
    };
    for (const auto& c : cases) {
        ScreenCue cue;
        cue.match_on = c.match_on;
        cue.text = c.text;
        EXPECT_EQ(cue.needs_text(), c.needs) << c.text;
    }
}

TEST(AutoTriggerJson, ReadsEachVariant) {
    // The tag may come anywhere in the object. Here the hour is met before the type is known, so
    // it has to be kept until the variant can be chosen.
    auto at = testing::read_text<AutoTrigger>(R"({"hour":7,"type":"AtTime","minute":30})");
    ASSERT_TRUE(at);
    EXPECT_EQ(std::get<auto_trigger::AtTime>(*at), (auto_trigger::AtTime{7, 30}));
    // Reading checks only that the numbers fit in 8 bits, not that they form a time. An hour of 24
    // and a minute of 61 are kept as they are, so code using the trigger cannot assume a real time
    // of day.
    auto late = testing::read_text<AutoTrigger>(R"(["AtTime",24,61])"); // taken unchanged
    ASSERT_TRUE(late);
    EXPECT_EQ(std::get<auto_trigger::AtTime>(*late), (auto_trigger::AtTime{24, 61}));

    // An explicit 0 must survive; it is not the same as the default pause of 500 ms.
    auto seq = testing::read_text<AutoTrigger>(R"({"type":"InSequence","after_ms":0})");
    ASSERT_TRUE(seq);
    EXPECT_EQ(std::get<auto_trigger::InSequence>(*seq).after_ms, 0u);

    // The object form of Manual skips whatever else is in it, even an hour of the wrong type, so
    // fields left over from another kind do no harm. The array form takes no elements after the
    // tag.
    for (const char* manual : {R"({"type":"Manual","hour":"x","cards":[1,{}]})", R"(["Manual"])"}) {
        auto m = testing::read_text<AutoTrigger>(manual);
        ASSERT_TRUE(m) << manual;
        EXPECT_TRUE(std::holds_alternative<auto_trigger::Manual>(*m)) << manual;
    }

    // A screen cue needs nothing but its tag. This differs from AtTime and InSequence, whose
    // fields are required.
    for (const char* screen : {R"({"type":"OnScreen"})", R"(["OnScreen"])"}) {
        auto s = testing::read_text<AutoTrigger>(screen);
        ASSERT_TRUE(s) << screen;
        expect_default_cue(std::get<ScreenCue>(*s));
    }
    // The match kind can be given as a plain string or, as here, as a map with the variant as its
    // one key and an empty payload. A null hash means that no fingerprint is stored.
    auto words = testing::read_text<AutoTrigger>(
        R"({"type":"OnScreen","match_on":{"Text":{}},"text":"Q&A","ignore_case":false,"hash":null})");
    ASSERT_TRUE(words) << text_error<AutoTrigger>(R"({"type":"OnScreen","match_on":{"Text":{}}})");
    const auto& cue = std::get<ScreenCue>(*words);
    EXPECT_EQ(cue.match_on, CueMatch::Text);
    EXPECT_EQ(cue.text, "Q&A");
    EXPECT_FALSE(cue.ignore_case);
    // The elements after the tag are match kind, hash, words, ignore case and tolerance; the list
    // stops there, so the delay keeps its default of 2000. The hash uses all 64 bits and would
    // lose digits if it passed through a double.
    auto hashed = testing::read_text<AutoTrigger>(R"(["OnScreen","Picture",18446744073709551615,"",true,0])");
    ASSERT_TRUE(hashed);
    EXPECT_EQ(std::get<ScreenCue>(*hashed).hash, UINT64_MAX);
    EXPECT_EQ(std::get<ScreenCue>(*hashed).tolerance, 0u);
    EXPECT_EQ(std::get<ScreenCue>(*hashed).delay_ms, 2000u);
}

// Whatever order was read, the tag is written first and the fields follow in a fixed order. Manual
// has no fields, so its tag stands alone.
TEST(AutoTriggerJson, WrittenWithTheTagFirstAndReadsBack) {
    EXPECT_EQ(json::pretty(AutoTrigger{}), "{\n  \"type\": \"Manual\"\n}");
    EXPECT_EQ(json::compact(AutoTrigger{auto_trigger::AtTime{9, 5}}),
              R"({"type":"AtTime","hour":9,"minute":5})");
    EXPECT_EQ(json::compact(AutoTrigger{auto_trigger::InSequence{}}),
              R"({"type":"InSequence","after_ms":500})");
    // Values that are unset or still at their default are written too, such as the empty words, so
    // the output does not depend on what the defaults are when it is read again.
    ScreenCue cue;
    cue.hash = 42;
    cue.match_on = CueMatch::Text;
    EXPECT_EQ(json::compact(AutoTrigger{cue}),
              R"({"type":"OnScreen","match_on":"Text","hash":42,"text":"","ignore_case":true,"tolerance":6,)"
              R"("delay_ms":2000,"once_per_appearance":true})");
    // Sends the starting value of each kind through text and back, so a new kind added to the
    // choices is covered without a new test.
    for (const auto& choice : auto_trigger::choices())
        EXPECT_EQ(testing::read_text<AutoTrigger>(json::pretty(choice)), choice);
}

// Fixes the exact wording for bad triggers, including which of several problems in one input is
// named.
TEST(AutoTriggerJson, ErrorTexts) {
    struct Case {
        std::string text;
        std::string message;
    };
    // Lengths in the array form are counted without the tag, so ["AtTime",7] has length 1 and
    // ["Manual",1] has one element too many. An hour of 300 is reported even though the minute is
    // missing as well, because a bad value stops the read first. 256 and 4294967296 are the first
    // values too large for 8 and 32 bits. Whole numbers out of range are an invalid value, while
    // fractions are an invalid type.
    const Case cases[] = {
        {R"("Manual")", "invalid type: string \"Manual\", expected internally tagged enum AutoTrigger"},
        {"null", "invalid type: null, expected internally tagged enum AutoTrigger"},
        {"{}", "missing field `type`"},
        {"[]", "missing field `type`"},
        {R"({"type":"manual"})",
         "unknown variant `manual`, expected one of `Manual`, `AtTime`, `InSequence`, `OnScreen`"},
        {R"({"type":3})", "invalid type: integer `3`, expected variant identifier"},
        {R"({"type":"Manual","type":"Manual"})", "duplicate field `type`"},
        {R"(["Manual",1])", "invalid length 1, expected 0 elements in sequence"},
        {R"({"type":"AtTime","hour":7})", "missing field `minute`"},
        {R"({"type":"AtTime"})", "missing field `hour`"},
        {R"({"type":"AtTime","hour":256,"minute":0})", "invalid value: integer `256`, expected u8"},
        {R"({"type":"AtTime","hour":300})", "invalid value: integer `300`, expected u8"},
        {R"({"type":"AtTime","hour":7.5,"minute":0})", "invalid type: floating point `7.5`, expected u8"},
        {R"({"type":"AtTime","hour":1,"hour":2,"minute":0})", "duplicate field `hour`"},
        {R"(["AtTime"])", "invalid length 0, expected struct variant AutoTrigger::AtTime with 2 elements"},
        {R"(["AtTime",7])", "invalid length 1, expected struct variant AutoTrigger::AtTime with 2 elements"},
        {R"(["AtTime",7,0,0])", "invalid length 3, expected 2 elements in sequence"},
        {R"({"type":"InSequence"})", "missing field `after_ms`"},
        {R"({"type":"InSequence","after_ms":4294967296})",
         "invalid value: integer `4294967296`, expected u32"},
        {R"({"type":"InSequence","after_ms":-5})", "invalid value: integer `-5`, expected u32"},
        {R"({"type":"InSequence","after_ms":1.5})", "invalid type: floating point `1.5`, expected u32"},
        {R"(["InSequence"])",
         "invalid length 0, expected struct variant AutoTrigger::InSequence with 1 element"},
        {R"(["InSequence",500,600])", "invalid length 2, expected 1 element in sequence"},
        {R"({"type":"OnScreen","delay_ms":-5})", "invalid value: integer `-5`, expected u32"},
        {R"({"type":"OnScreen","hash":1.5})", "invalid type: floating point `1.5`, expected u64"},
        {R"({"type":"OnScreen","match_on":"Words"})",
         "unknown variant `Words`, expected `Picture` or `Text`"},
        {R"({"type":"OnScreen","match_on":{}})", "invalid value: map, expected map with a single key"},
        {R"({"type":"OnScreen","text":"a","text":"b"})", "duplicate field `text`"},
        {R"(["OnScreen","Picture",null,"",true,6,2000,true,0])",
         "invalid length 8, expected 7 elements in sequence"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text_error<AutoTrigger>(c.text), c.message) << c.text;
}

// Reads a cue on its own, without the type tag, from content already held in memory. The messages
// must match those of the direct route, as the first two rows repeat errors from the table above.
TEST(ScreenCueJson, ReadFromBufferedContent) {
    for (const char* text : {"{}", "[]"}) {
        auto cue = testing::read_content<ScreenCue>(text);
        ASSERT_TRUE(cue) << text;
        expect_default_cue(*cue);
    }
    struct Case {
        std::string text;
        std::string message;
    };
    // A payload of 1 under "Text" is refused where an empty map is accepted, since the variant
    // carries no data. In the last row the key "Hash" differs in case from "hash", so it is
    // skipped as unknown and its string is not checked as a number; "(read)" is the result when
    // there is no error.
    const Case cases[] = {
        {R"({"delay_ms":-5})", "invalid value: integer `-5`, expected u32"},
        {R"({"hash":1.5})", "invalid type: floating point `1.5`, expected u64"},
        {R"({"ignore_case":1})", "invalid type: integer `1`, expected a boolean"},
        {R"({"text":null})", "invalid type: null, expected a string"},
        {R"({"match_on":{"Text":1}})", "invalid type: integer `1`, expected unit"},
        {R"({"match_on":5})", "invalid type: integer `5`, expected string or map"},
        {"true", "invalid type: boolean `true`, expected struct ScreenCue"},
        {R"({"match_on":{"Text":{}},"Hash":"skipped"})", "(read)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(content_error<ScreenCue>(c.text), c.message) << c.text;
}

} // namespace
} // namespace zevo
