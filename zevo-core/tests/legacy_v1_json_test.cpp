// The version-1 scene records read from parsed values: defaults of every
// missing key, object and array forms, and the error texts.
#include "read_outcomes.hpp"

#include "zevo-core/config/legacy_v1_json.hpp"

#include <gtest/gtest.h>

#include <string>

namespace zevo {
namespace {

using testing_json::Outcome;
using testing_json::value_outcome;

// Reads version-1 records from JSON text and compares either the compact text written back or the
// error text. The constants hold the written form of each record's defaults and are spliced into
// one another, so a changed default in the text style also reaches the clock, elapsed, countdown
// and whole-scene texts. They are initialised from top to bottom, so a constant must stand below
// those it uses. Texts are compared character by character, which makes the order of the keys part
// of what is checked.
const std::string kStyle = R"({"font_path":null,"size_px":32.0,"color":{"r":255,"g":255,"b":255},)"
                           R"("anchor":"BottomLeft","offset_x":0.0,"offset_y":0.0,"background":true,)"
                           R"("background_color":{"r":0,"g":0,"b":0},"background_opacity":0.5,"padding":8})";
const std::string kMusic = R"({"enabled":false,"path":null,"device":null,"volume":0.6,"fade_in_ms":1500,)"
                           R"("fade_out_ms":1500,"loop_music":true})";
const std::string kWatermark = R"({"anchor":"BottomRight","offset_x":0.0,"offset_y":0.0,"scale":0.22,)"
                               R"("opacity":0.8,"flip_h":false,"flip_v":false})";
const std::string kFlip = R"({"horizontal":false,"vertical":false})";
// The raw string stops right after the style key and resumes with a comma, so the spliced text
// must be one complete JSON value.
const std::string kClock =
    R"({"enabled":false,"format":"%Y-%m-%d %H:%M:%S","style":)" + kStyle + R"(,"show_when_blank":true})";
// Differs from the clock in its format alone, which has no date.
const std::string kElapsed =
    R"({"enabled":false,"format":"%H:%M:%S","style":)" + kStyle + R"(,"show_when_blank":true})";
// The backdrop is an object of its own here, while the blank record below carries the same three
// keys directly.
const std::string kCountdown =
    R"({"duration_secs":300,"format":"%M:%S","style":)" + kStyle +
    R"(,"backdrop":{"mode":"Color","color":{"r":0,"g":0,"b":0},"image_path":null},)"
    R"("use_blank_backdrop":false,"show_watermark":true,"show_clock":false,)"
    R"("show_elapsed":false,"mute_mic":true,"unmute_on_stop":true,"music":)" +
    kMusic + "}";
// The music text is shared with the countdown, so both records must start with the same music
// defaults.
const std::string kBlank = R"({"mode":"Color","color":{"r":0,"g":0,"b":0},"image_path":null,)"
                           R"("show_watermark":true,"music":)" +
                           kMusic + R"(,"unmute_on_stop":true})";
const std::string kBorder = R"({"enabled":false,"thickness":12,"inset":0,"corner_radius":24,)"
                            R"("color":{"r":255,"g":255,"b":255},"opacity":1.0,"fill":"Color",)"
                            R"("video_path":null,"image_path":null})";

// Builds the full written form of a scene in which only the name was given. The name goes in
// without escaping, so it must hold no quote or backslash. The ten members stand in the order that
// the array form of the record follows too.
std::string scene(const std::string& name) {
    return R"({"name":")" + name + R"(","watermark_path":null,"watermark":)" + kWatermark + R"(,"flip":)" +
           kFlip + R"(,"clock":)" + kClock + R"(,"elapsed":)" + kElapsed + R"(,"countdown":)" + kCountdown +
           R"(,"blank":)" + kBlank + R"(,"border":)" + kBorder + R"(,"mute_with_blank":false})";
}

TEST(LegacyV1, EveryMissingKeyTakesItsDefault) {
    struct Case {
        // Each row carries its own reader, which lets a single table cover different record types.
        Outcome read;
        std::string input, result;
    };
    // Only the scene has a required member, its name; the other records here accept an empty
    // object and an empty array alike. An array that ends early is treated like an object with
    // missing keys.
    const Case cases[] = {
        {&value_outcome<ProfileV1>, R"({"name":"A"})", scene("A")},
        {&value_outcome<ProfileV1>, R"(["A"])", scene("A")},
        {&value_outcome<TextStyleV1>, "{}", kStyle},
        {&value_outcome<TextStyleV1>, "[]", kStyle},
        {&value_outcome<WatermarkSettingsV1>, "{}", kWatermark},
        {&value_outcome<WatermarkSettingsV1>, "[]", kWatermark},
        {&value_outcome<FlipV1>, "{}", kFlip},
        {&value_outcome<FlipV1>, "[]", kFlip},
        {&value_outcome<ClockSettingsV1>, "{}", kClock},
        {&value_outcome<ClockSettingsV1>, "[]", kClock},
        {&value_outcome<ElapsedSettingsV1>, "{}", kElapsed},
        {&value_outcome<ElapsedSettingsV1>, "[]", kElapsed},
        {&value_outcome<CountdownSettingsV1>, "{}", kCountdown},
        {&value_outcome<CountdownSettingsV1>, "[]", kCountdown},
        {&value_outcome<BlankSettingsV1>, "{}", kBlank},
        {&value_outcome<BlankSettingsV1>, "[]", kBlank},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.read(c.input), c.result) << c.input;

    // The default records are the members' initialisers.
    ProfileV1 named;
    named.name = "A";
    // Compares the records themselves and not their text, so the expected side comes from the C++
    // member defaults instead of the constants above.
    EXPECT_EQ(*json::from_value<ProfileV1>(*json::value_from_str(R"({"name":"A"})")), named);
    // The default timer layer must write the same text as a version-1 countdown read from an empty
    // object.
    EXPECT_EQ(json::compact(config::timer_layer_default()), kCountdown);
}

TEST(LegacyV1, GivenValuesAreReadInBothForms) {
    struct Case {
        Outcome read;
        std::string input, result;
    };
    // Array entries are taken by position, and an empty object among them, as for the style, gives
    // that record's defaults. Whole numbers are accepted for floating-point members and written
    // back as 20.0 or 1.0. An anchor may be a plain name or an object with that name and null.
    // Unknown keys are skipped however deep their value goes, and since case matters, "Horizontal"
    // is such a key and leaves horizontal false.
    const Case cases[] = {
        // An empty format stays empty; only a missing one takes the default.
        {&value_outcome<ClockSettingsV1>, R"({"format":"","enabled":true})",
         R"({"enabled":true,"format":"","style":)" + kStyle + R"(,"show_when_blank":true})"},
        {&value_outcome<ClockSettingsV1>, R"([true,"%H",{},false])",
         R"({"enabled":true,"format":"%H","style":)" + kStyle + R"(,"show_when_blank":false})"},
        {&value_outcome<ElapsedSettingsV1>, R"([true])",
         R"({"enabled":true,"format":"%H:%M:%S","style":)" + kStyle + R"(,"show_when_blank":true})"},
        {&value_outcome<TextStyleV1>, R"({"size_px":20,"anchor":{"Center":null},"color":[1,2,3]})",
         R"({"font_path":null,"size_px":20.0,"color":{"r":1,"g":2,"b":3},"anchor":"Center",)"
         R"("offset_x":0.0,"offset_y":0.0,"background":true,"background_color":{"r":0,"g":0,"b":0},)"
         R"("background_opacity":0.5,"padding":8})"},
        {&value_outcome<WatermarkSettingsV1>, R"(["TopLeft",0.1,-0.1,1,0.5,true])",
         R"({"anchor":"TopLeft","offset_x":0.1,"offset_y":-0.1,"scale":1.0,"opacity":0.5,"flip_h":true,)"
         R"("flip_v":false})"},
        {&value_outcome<FlipV1>, R"({"vertical":true,"Horizontal":true})",
         R"({"horizontal":false,"vertical":true})"},
        {&value_outcome<BlankSettingsV1>, R"({"mode":"Image","image_path":"b.png","show_watermark":false})",
         R"({"mode":"Image","color":{"r":0,"g":0,"b":0},"image_path":"b.png","show_watermark":false,)"
         R"("music":)" +
             kMusic + R"(,"unmute_on_stop":true})"},
        {&value_outcome<ProfileV1>, R"({"name":"W","watermark_path":null,"x":{"deep":[[{}]]}})", scene("W")},
        {&value_outcome<ProfileV1>, R"({"name":"M","mute_with_blank":true,"flip":[true]})",
         R"({"name":"M","watermark_path":null,"watermark":)" + kWatermark +
             R"(,"flip":{"horizontal":true,"vertical":false},"clock":)" + kClock + R"(,"elapsed":)" +
             kElapsed + R"(,"countdown":)" + kCountdown + R"(,"blank":)" + kBlank + R"(,"border":)" +
             kBorder + R"(,"mute_with_blank":true})"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.read(c.input), c.result) << c.input;
}

// The texts are compared in full, so a changed word in a message fails here as surely as a changed
// rule.
TEST(LegacyV1, ErrorTexts) {
    struct Case {
        Outcome read;
        std::string input, error;
    };
    // A value of the wrong JSON type gives "invalid type", while -1 for an unsigned member has the
    // right type and gives "invalid value"; 8.0 is refused for an integer although it is whole.
    // Null is fine for watermark_path, which is optional, but not for a record or the name. Too
    // many array entries are an error, too few only when a required one is absent. The
    // eleven-entry row spells out the border because that record has required keys and an empty
    // object would fail first.
    const Case cases[] = {
        {&value_outcome<ProfileV1>, "{}", "missing field `name`"},
        {&value_outcome<ProfileV1>, R"({"Name":"A"})", "missing field `name`"},
        // Entries are read before the required key is looked for.
        {&value_outcome<ProfileV1>, R"({"clock":5})",
         "invalid type: integer `5`, expected struct ClockSettingsV1"},
        // Of two bad values the one whose key sorts first is reported.
        {&value_outcome<ProfileV1>, R"({"name":5,"blank":5})",
         "invalid type: integer `5`, expected struct BlankSettingsV1"},
        {&value_outcome<ProfileV1>, R"({"name":"A","clock":null})",
         "invalid type: null, expected struct ClockSettingsV1"},
        {&value_outcome<ProfileV1>, R"({"name":null})", "invalid type: null, expected a string"},
        {&value_outcome<ProfileV1>, R"({"name":"A","watermark_path":5})",
         "invalid type: integer `5`, expected a string"},
        {&value_outcome<ProfileV1>, R"({"name":"A","clock":{"style":{"padding":8.0}}})",
         "invalid type: floating point `8.0`, expected u32"},
        {&value_outcome<ProfileV1>, R"({"name":"A","countdown":{"duration_secs":-1}})",
         "invalid value: integer `-1`, expected u32"},
        {&value_outcome<ProfileV1>, R"({"name":"A","watermark":{"anchor":"center"}})",
         "unknown variant `center`, expected one of `TopLeft`, `TopRight`, `BottomLeft`, `BottomRight`, "
         "`Center`"},
        {&value_outcome<ProfileV1>, R"({"name":"A","blank":{"mode":"Colour"}})",
         "unknown variant `Colour`, expected `Color` or `Image`"},
        // Nested current records keep their own required keys.
        {&value_outcome<ProfileV1>, R"({"name":"A","border":{"enabled":true}})", "missing field `thickness`"},
        {&value_outcome<ProfileV1>, R"({"name":"A","blank":{"music":{"enabled":true}}})",
         "missing field `volume`"},
        {&value_outcome<ProfileV1>,
         R"({"name":"A","countdown":{"music":{"enabled":true,"volume":1,"fade_in_ms":0,"fade_out_ms":0}}})",
         "missing field `loop_music`"},
        {&value_outcome<ProfileV1>, R"({"name":"A","countdown":{"backdrop":{}}})", "missing field `mode`"},
        {&value_outcome<ProfileV1>, R"({"name":"A","elapsed":{"enabled":1}})",
         "invalid type: integer `1`, expected a boolean"},
        {&value_outcome<ProfileV1>, "[]", "invalid length 0, expected struct ProfileV1 with 10 elements"},
        {&value_outcome<ProfileV1>, R"(["A",null,{},{},{},{},{},{},)" + kBorder + ",false,1]",
         "invalid length 11, expected fewer elements in array"},
        {&value_outcome<ProfileV1>, R"(["A",null,null])",
         "invalid type: null, expected struct WatermarkSettingsV1"},
        {&value_outcome<ClockSettingsV1>, R"([true,"f",{},true,1])",
         "invalid length 5, expected fewer elements in array"},
        {&value_outcome<FlipV1>, "[false,false,false]", "invalid length 3, expected fewer elements in array"},
        // Every record refuses what is neither an object nor an array.
        {&value_outcome<ProfileV1>, "\"A\"", "invalid type: string \"A\", expected struct ProfileV1"},
        {&value_outcome<WatermarkSettingsV1>, "1.5",
         "invalid type: floating point `1.5`, expected struct WatermarkSettingsV1"},
        {&value_outcome<FlipV1>, "true", "invalid type: boolean `true`, expected struct FlipV1"},
        {&value_outcome<ClockSettingsV1>, "null", "invalid type: null, expected struct ClockSettingsV1"},
        {&value_outcome<ElapsedSettingsV1>, "7",
         "invalid type: integer `7`, expected struct ElapsedSettingsV1"},
        {&value_outcome<CountdownSettingsV1>, "-7",
         "invalid type: integer `-7`, expected struct CountdownSettingsV1"},
        {&value_outcome<TextStyleV1>, "\"\"", "invalid type: string \"\", expected struct TextStyleV1"},
        {&value_outcome<BlankSettingsV1>, "false",
         "invalid type: boolean `false`, expected struct BlankSettingsV1"},
    };
    // The reader returns the error text in the place of the result, so a row that is wrongly
    // accepted shows the written record in the failure message.
    for (const auto& c : cases)
        EXPECT_EQ(c.read(c.input), c.error) << c.input;
}

} // namespace
} // namespace zevo
