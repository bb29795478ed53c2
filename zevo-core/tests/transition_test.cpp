// The transition record: new-scene values, derived lengths, JSON forms and
// error texts.
#include "testing/json_reads.hpp"
#include "zevo-base/json/json.hpp"
#include "zevo-core/transition/transition_json.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zevo {
namespace {

using testing::text_error;
using testing::value_error;

// Takes a transition record from its built-in values to its JSON form and back. JSON is read along
// two paths, directly from text and from an already parsed value, and the shared cases must give
// the same record or message on both. The error helpers return the message of a failed read, or
// "(read)" when it succeeds, so accepted and refused inputs fit one table. The colours below are
// spelled out rather than taken from Transition, so that a changed default shows up as a failure.
const std::vector<Rgb> kSixBars = {{230, 57, 70},  {247, 127, 0},  {252, 191, 73},
                                   {67, 170, 139}, {39, 125, 161}, {87, 63, 145}};

TEST(Transition, NewSceneValues) {
    const Transition t;
    EXPECT_EQ(t.kind, TransitionKind::Cut);
    EXPECT_EQ(t.direction, Direction::Right);
    EXPECT_EQ(t.duration_ms, 400u);
    EXPECT_EQ(t.blinds, 8u);
    EXPECT_FALSE(t.via);
    EXPECT_EQ(t.bars_colours, kSixBars);
    // The member initialiser and the static default are compared with the same literal list, so
    // neither can drift away from the other unnoticed.
    EXPECT_EQ(Transition::default_bars_colours(), kSixBars);
    EXPECT_EQ(t.zoom_mode, ZoomMode::In);
    EXPECT_EQ(t.zoom_amount, 1.8f);
    EXPECT_FALSE(t.stinger_logo_path);
    EXPECT_EQ(t.stinger_colour, (Rgb{17, 20, 26}));
    EXPECT_EQ(t.stinger_logo_scale, 0.42f);
}

TEST(Transition, EffectiveDuration) {
    struct Case {
        TransitionKind kind;
        std::uint32_t duration_ms;
        bool animated;
        std::uint32_t effective;
    };
    // A cut lasts 0 ms whatever is stored; the other kinds are clamped to 50..5000. A wipe of 49
    // therefore runs for 50 and a zoom of 5001 for 5000. The largest 32-bit value must also come
    // out as 5000, which a detour through a signed type could break.
    const Case cases[] = {
        {TransitionKind::Cut, 400, false, 0},     {TransitionKind::Cut, 0, false, 0},
        {TransitionKind::Fade, 0, true, 50},      {TransitionKind::Wipe, 49, true, 50},
        {TransitionKind::Bars, 400, true, 400},   {TransitionKind::StingerBurst, 5000, true, 5000},
        {TransitionKind::Zoom, 5001, true, 5000}, {TransitionKind::Blinds, 4294967295u, true, 5000},
    };
    for (const auto& c : cases) {
        Transition t;
        t.kind = c.kind;
        t.duration_ms = c.duration_ms;
        EXPECT_EQ(t.is_animated(), c.animated) << c.duration_ms;
        EXPECT_EQ(t.effective_duration_ms(), c.effective) << c.duration_ms;
    }
}

TEST(TransitionJson, MissingKeysTakeTheNewSceneValues) {
    Transition expected;
    expected.kind = TransitionKind::Fade;
    expected.direction = Direction::Left;
    expected.duration_ms = 500;
    // Three spellings of one record: an object with an unknown key that is skipped, an array, and
    // an array whose kind is an object with a null payload. The arrays need the fifth element,
    // null for no via colour, because four elements are refused; the remaining six then take their
    // defaults.
    for (const char* text : {R"({"kind":"Fade","direction":"Left","duration_ms":500,"blinds":8,"x":[{}]})",
                             R"(["Fade","Left",500,8,null])", R"([{"Fade":null},"Left",500,8,null])"}) {
        auto text_read = testing::read_text<Transition>(text);
        ASSERT_TRUE(text_read) << text << ": " << text_error<Transition>(text);
        EXPECT_EQ(*text_read, expected) << text;
        EXPECT_EQ(testing::read_value<Transition>(text), expected) << text;
    }
}

TEST(TransitionJson, ColoursOfViaAndBars) {
    const std::string keys = R"("kind":"Bars","direction":"Up","duration_ms":1,"blinds":0)";
    auto empty_bars = testing::read_text<Transition>("{" + keys + R"(,"bars_colours":[]})");
    ASSERT_TRUE(empty_bars);
    // A list that is present but empty stays empty; only a missing key brings back the six default
    // colours.
    EXPECT_TRUE(empty_bars->bars_colours.empty());
    EXPECT_EQ(empty_bars->blinds, 0u); // out of the drawn range, read unchanged

    auto via = testing::read_value<Transition>("{" + keys +
                                               R"(,"via":[1,2,3],"bars_colours":[{"r":4,"g":5,"b":6}]})");
    ASSERT_TRUE(via);
    EXPECT_EQ(via->via, (Rgb{1, 2, 3}));
    EXPECT_EQ(via->bars_colours, (std::vector<Rgb>{{4, 5, 6}}));

    // Null does not stand for the default here: the key may be left out, but once present it must
    // hold a list.
    EXPECT_EQ(value_error<Transition>("{" + keys + R"(,"bars_colours":null})"),
              "invalid type: null, expected a sequence");
    EXPECT_EQ(text_error<Transition>("{" + keys + R"(,"bars_colours":[[1,2,300]]})"),
              "invalid value: integer `300`, expected u8");
}

TEST(TransitionJson, WrittenFormReadsBack) {
    Transition t;
    t.kind = TransitionKind::StingerSweep;
    t.direction = Direction::Down;
    // Black is a set colour, so it must survive the round trip and not be taken for no colour.
    t.via = Rgb{0, 0, 0};
    t.bars_colours = {{1, 2, 3}};
    t.zoom_mode = ZoomMode::Out;
    t.stinger_logo_path = "logo.png";
    const std::string text = json::pretty(t);
    // Fixes key order, two-space indent and number format up to the opening brace of the stinger
    // colour, whose own values are left to the read-back checks.
    const std::string head = R"({
  "kind": "StingerSweep",
  "direction": "Down",
  "duration_ms": 400,
  "blinds": 8,
  "via": {
    "r": 0,
    "g": 0,
    "b": 0
  },
  "bars_colours": [
    {
      "r": 1,
      "g": 2,
      "b": 3
    }
  ],
  "zoom_mode": "Out",
  "zoom_amount": 1.8,
  "stinger_logo_path": "logo.png",
  "stinger_colour": {)";
    EXPECT_EQ(text.substr(0, head.size()), head) << text;
    // The closing brace right after the number shows that this is the last key, and that the float
    // is written as 0.42 without extra digits.
    EXPECT_NE(text.find("\"stinger_logo_scale\": 0.42\n}"), std::string::npos) << text;
    EXPECT_EQ(testing::read_text<Transition>(text), t);
    EXPECT_EQ(testing::read_value<Transition>(text), t);

    EXPECT_NE(json::pretty(Transition{}).find("\"via\": null,"), std::string::npos);
}

TEST(TransitionJson, ErrorTexts) {
    struct Case {
        std::string text;
        std::string (*read)(std::string_view);
        std::string message;
    };
    // Reading stops at the first problem, so an unknown kind is reported although other required
    // keys are missing too. A repeated key is an error on the text path. Two names are listed as
    // "`In` or `Out`", longer lists start with "one of". The bare "Cut" is a row that succeeds.
    const Case cases[] = {
        {R"({"kind":"Fade","direction":"Left","duration_ms":500})", text_error<Transition>,
         "missing field `blinds`"},
        {R"({"kind":"Fade","direction":"Left","duration_ms":500})", value_error<Transition>,
         "missing field `blinds`"},
        {"{}", value_error<Transition>, "missing field `kind`"},
        {R"(["Fade","Left",500,8])", text_error<Transition>,
         "invalid length 4, expected struct Transition with 11 elements"},
        {R"(["Fade","Left",500,8])", value_error<Transition>,
         "invalid length 4, expected struct Transition with 11 elements"},
        {"null", text_error<Transition>, "invalid type: null, expected struct Transition"},
        {R"({"kind":"Dissolve"})", text_error<Transition>,
         "unknown variant `Dissolve`, expected one of `Cut`, `Fade`, `Wipe`, `Blinds`, `Bars`, `Zoom`, "
         "`StingerSweep`, `StingerBurst`"},
        {R"({"kind":"Cut","direction":"left"})", text_error<Transition>,
         "unknown variant `left`, expected one of `Left`, `Right`, `Up`, `Down`"},
        {R"({"kind":"Cut","direction":"Left","duration_ms":1,"blinds":1,"zoom_mode":"Inward"})",
         value_error<Transition>, "unknown variant `Inward`, expected `In` or `Out`"},
        {R"({"kind":"Cut","direction":"Left","duration_ms":1.5})", text_error<Transition>,
         "invalid type: floating point `1.5`, expected u32"},
        {R"({"kind":"Cut","kind":"Cut"})", text_error<Transition>, "duplicate field `kind`"},
        {R"({"kind":"Cut","direction":"Left","duration_ms":1,"blinds":1,"zoom_amount":"big"})",
         text_error<Transition>, "invalid type: string \"big\", expected f32"},
        {R"({"kind":{"Cut":1}})", text_error<Transition>, "invalid type: integer `1`, expected unit"},
        {R"("Cut")", text_error<TransitionKind>, "(read)"},
        {R"({"Out":null})", value_error<ZoomMode>, "(read)"},
        {R"({"Out":null,"In":null})", value_error<ZoomMode>,
         "invalid value: map, expected map with a single key"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.read(c.text), c.message) << c.text;
}

} // namespace
} // namespace zevo
