// Unit enums read from parsed values and from buffered content: the name as
// a string or the single key of an object. The two paths differ only in an
// empty object as the payload, which buffered content takes as unit.
#include "read_outcomes.hpp"

#include "zevo-core/config/layer_json.hpp"
#include "zevo-core/config/note_json.hpp"
#include "zevo-core/config/split_screen_json.hpp"
#include "zevo-core/lower_third/lower_third_json.hpp"
#include "zevo-core/lower_third/trigger_json.hpp"
#include "zevo-core/overlay/border_json.hpp"
#include "zevo-core/overlay/settings_json.hpp"
#include "zevo-core/overlay/style_json.hpp"
#include "zevo-core/transition/transition_json.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace zevo {
namespace {

using testing_json::content_outcome;
using testing_json::Outcome;
using testing_json::value_content_outcome;
using testing_json::value_outcome;

// Runs JSON snippets through the enum readers and compares each outcome, which is the value
// written back as JSON on success and the error message on failure. The first test uses one enum
// to go through the accepted and refused shapes; the second repeats a few shapes over a table of
// enums to check their names. Both send input down the parsed-value path and the buffered-content
// path, since a change to one can leave the other behind. Expected messages are complete texts, so
// a reworded error or reordered name list fails here.
TEST(UnitEnumValue, FormsOnBothPaths) {
    struct Case {
        // The third argument is given only where the paths disagree. Empty can mean "same as the
        // value" because no expected outcome in the table is an empty string.
        Case(std::string in, std::string on_value, std::string on_content = {})
            : input(std::move(in)), value(std::move(on_value)), content(std::move(on_content)) {}
        std::string input, value, content; // content empty: as the value
    };
    // Only the row with an empty object as payload has two outcomes: the parsed value refuses it
    // as a map, while buffered content reads "Contain". An object with an entry in it is refused
    // on both paths. The order of checks shows in two rows: {"fill":5} has a bad name and a bad
    // payload but reports the name, and the object with keys x and y reports the count, not the
    // unknown names.
    const Case cases[] = {
        {R"("Fill")", R"("Fill")"},
        {R"("Stretch")", R"("Stretch")"},
        {R"("fill")", "unknown variant `fill`, expected one of `Fill`, `Contain`, `Stretch`"},
        {R"({"Fill":null})", R"("Fill")"},
        {R"({"Contain":{}})", "invalid type: map, expected unit", R"("Contain")"},
        {R"({"Fill":{"a":1}})", "invalid type: map, expected unit"},
        {R"({"Fill":0})", "invalid type: integer `0`, expected unit"},
        {R"({"Fill":[]})", "invalid type: sequence, expected unit"},
        {R"({"Fill":false})", "invalid type: boolean `false`, expected unit"},
        {R"({"Fill":"Fill"})", "invalid type: string \"Fill\", expected unit"},
        // The name is checked before the payload, the count before the name.
        {R"({"fill":5})", "unknown variant `fill`, expected one of `Fill`, `Contain`, `Stretch`"},
        {"{}", "invalid value: map, expected map with a single key"},
        {R"({"Fill":null,"Stretch":null})", "invalid value: map, expected map with a single key"},
        {R"({"x":null,"y":null})", "invalid value: map, expected map with a single key"},
        {"2", "invalid type: integer `2`, expected string or map"},
        {"-2", "invalid type: integer `-2`, expected string or map"},
        {"2.5", "invalid type: floating point `2.5`, expected string or map"},
        {"true", "invalid type: boolean `true`, expected string or map"},
        {"null", "invalid type: null, expected string or map"},
        {R"(["Fill"])", "invalid type: sequence, expected string or map"},
    };
    for (const auto& c : cases) {
        const std::string content = c.content.empty() ? c.value : c.content;
        EXPECT_EQ(value_outcome<Fit>(c.input), c.value) << c.input;
        EXPECT_EQ(content_outcome<Fit>(c.input), content) << c.input;
        // Held to the content expectation, not the value one, so the empty payload must be
        // accepted here as well.
        EXPECT_EQ(value_content_outcome<Fit>(c.input), content) << c.input;
    }
    // A text keeps both entries of a repeated key, a parsed value one.
    EXPECT_EQ(content_outcome<Fit>(R"({"Fill":null,"Fill":null})"),
              "invalid value: map, expected map with a single key");
    EXPECT_EQ(value_outcome<Fit>(R"({"Fill":null,"Fill":null})"), R"("Fill")");
}

TEST(UnitEnumValue, EveryEnumListsItsNamesInOrder) {
    // The function pointers hide the enum type, which lets different enums share one table and one
    // loop. The names text is the end of the error message, with "one of" or "or" included, so it
    // also covers the middle names that are never read successfully below.
    struct Case {
        Outcome value, content;
        std::string first, last, names;
    };
    const Case cases[] = {
        {&value_outcome<Fit>, &content_outcome<Fit>, "Fill", "Stretch",
         "one of `Fill`, `Contain`, `Stretch`"},
        {&value_outcome<SlotShape>, &content_outcome<SlotShape>, "Rectangle", "Squircle",
         "one of `Rectangle`, `Circle`, `Squircle`"},
        {&value_outcome<CaptionAlign>, &content_outcome<CaptionAlign>, "Left", "Right",
         "one of `Left`, `Centre`, `Right`"},
        {&value_outcome<TextAlign>, &content_outcome<TextAlign>, "Left", "Right",
         "one of `Left`, `Centre`, `Right`"},
        {&value_outcome<NoteAlign>, &content_outcome<NoteAlign>, "Left", "Right",
         "one of `Left`, `Center`, `Right`"},
        {&value_outcome<BorderFill>, &content_outcome<BorderFill>, "Color", "Image",
         "one of `Color`, `Video`, `Image`"},
        {&value_outcome<BlankMode>, &content_outcome<BlankMode>, "Color", "Image", "`Color` or `Image`"},
        {&value_outcome<Anchor>, &content_outcome<Anchor>, "TopLeft", "Center",
         "one of `TopLeft`, `TopRight`, `BottomLeft`, `BottomRight`, `Center`"},
        {&value_outcome<Direction>, &content_outcome<Direction>, "Left", "Down",
         "one of `Left`, `Right`, `Up`, `Down`"},
        {&value_outcome<TransitionKind>, &content_outcome<TransitionKind>, "Cut", "StingerBurst",
         "one of `Cut`, `Fade`, `Wipe`, `Blinds`, `Bars`, `Zoom`, `StingerSweep`, `StingerBurst`"},
        {&value_outcome<ZoomMode>, &content_outcome<ZoomMode>, "In", "Out", "`In` or `Out`"},
        {&value_outcome<LowerThirdAnim>, &content_outcome<LowerThirdAnim>, "SlideLeft", "Wipe",
         "one of `SlideLeft`, `SlideRight`, `SlideUp`, `SlideDown`, `Fade`, `Wipe`"},
        {&value_outcome<TemperatureUnit>, &content_outcome<TemperatureUnit>, "Celsius", "Fahrenheit",
         "`Celsius` or `Fahrenheit`"},
        {&value_outcome<CueMatch>, &content_outcome<CueMatch>, "Picture", "Text", "`Picture` or `Text`"},
        {&value_outcome<BackgroundMode>, &content_outcome<BackgroundMode>, "Blur", "Colour",
         "one of `Blur`, `Image`, `Video`, `Colour`"},
        {&value_outcome<Orientation>, &content_outcome<Orientation>, "Landscape", "Portrait",
         "`Landscape` or `Portrait`"},
    };
    // Spellings that belong to a neighbour: Centre/Center, Color/Colour.
    const std::string near_misses[] = {"Centre", "Center", "Colour", "Color", "Zoom", "", "left"};
    for (const auto& c : cases) {
        for (const auto& name : {c.first, c.last}) {
            // The quoted name serves as the string input, as the object key and as the expected
            // outcome, because an enum is written back as a plain string whichever form it was
            // read from.
            const std::string quoted = "\"" + name + "\"";
            EXPECT_EQ(c.value(quoted), quoted);
            EXPECT_EQ(c.value("{" + quoted + ":null}"), quoted);
            // The empty object is tried on the content path alone; the value path would refuse it.
            EXPECT_EQ(c.content("{" + quoted + ":{}}"), quoted);
        }
        for (const auto& name : near_misses) {
            // Skips names that are valid for this enum: "Centre" is left out for TextAlign, while
            // "Center" must still fail there. The backticks make the search match whole names, and
            // they keep the empty name in play: a bare empty string is found in any text and would
            // be skipped every time.
            if (c.names.find("`" + name + "`") != std::string::npos)
                continue;
            const std::string message = "unknown variant `" + name + "`, expected " + c.names;
            EXPECT_EQ(c.value("\"" + name + "\""), message) << c.names;
            // The string form goes down one path and the object form down the other, so both forms
            // and both paths meet every wrong name without doubling the checks.
            EXPECT_EQ(c.content("{\"" + name + "\":null}"), message) << c.names;
        }
    }
}

} // namespace
} // namespace zevo
