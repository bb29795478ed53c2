// The internally tagged settings types on the text and the value path: the
// tag stage (object or array, tag anywhere) and the payload of each variant
// read from buffered content. Where the paths differ, the text path takes
// the entries in document order and refuses a repeated key, the value path
// takes them in ascending key order and keeps a repeated key's last value.
#include "read_outcomes.hpp"

#include "zevo-core/config/layer_json.hpp"
#include "zevo-core/config/source_json.hpp"
#include "zevo-core/lower_third/trigger_json.hpp"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <utility>

namespace zevo {
namespace {

using testing_json::Outcome;
using testing_json::text_outcome;
using testing_json::value_outcome;

// One row of a table: a JSON input and what reading it must give. An outcome is one string, either
// the value written back as compact JSON or the error message, so successes and failures share a
// table.
struct Case {
    Case(std::string in, std::string on_text, std::string on_value = {})
        : input(std::move(in)), text(std::move(on_text)), value(std::move(on_value)) {}
    std::string input;
    std::string text;  // outcome on the text path
    std::string value; // outcome on the value path; empty: the same
};

// Runs each row through both paths. T can't be deduced from the rows, so a caller names it, as in
// check<Source>(cases). The checks are EXPECT ones, so a failing row doesn't hide the rows after
// it.
template <typename T> void check(std::span<const Case> cases) {
    for (const auto& c : cases) {
        EXPECT_EQ(text_outcome<T>(c.input), c.text) << "text: " << c.input;
        // An empty value string falls back to the text outcome, so a row can't demand an empty
        // outcome from the value path alone.
        EXPECT_EQ(value_outcome<T>(c.input), c.value.empty() ? c.text : c.value) << "value: " << c.input;
    }
}

// The written form of the blur settings a Camera or Video gets when its input has none. It also
// serves as input in array rows that must fill the blur position, where {} would fail with missing
// field `enabled`. Outcomes are compared as strings, so key order and number format count.
const std::string kBlur = R"({"enabled":false,"mode":"Blur","strength":0.7,"image_path":null,)"
                          R"("video_path":null,"colour":{"r":0,"g":177,"b":64},"feather":0.5})";
// What a Camera with no payload is written as. It is built from kBlur at program start, and such
// strings are initialised in order of definition within a source file, so kBlur must stay above
// it.
const std::string kCamera =
    R"({"type":"Camera","blur":)" + kBlur + R"(,"smart_zoom":false,"smart_zoom_amount":1.6})";
// A style as input, with nine keys: font_path, align and line_height are left out and both colours
// are arrays. Reading it and writing it back gives kStyle, so the two must be changed together.
const std::string kStyleIn = R"({"size_px":32,"color":[255,255,255],"anchor":"BottomLeft","offset_x":0,)"
                             R"("offset_y":0,"background":true,"background_color":[0,0,0],)"
                             R"("background_opacity":0.5,"padding":8})";
// What kStyleIn becomes once written. The three absent keys appear as null, Left and 1.15, the
// colour arrays become r, g, b objects, and 32 becomes 32.0 because the field is a float, while
// padding stays the integer 8.
const std::string kStyle = R"({"font_path":null,"size_px":32.0,"color":{"r":255,"g":255,"b":255},)"
                           R"("anchor":"BottomLeft","offset_x":0.0,"offset_y":0.0,"background":true,)"
                           R"("background_color":{"r":0,"g":0,"b":0},"background_opacity":0.5,"padding":8,)"
                           R"("align":"Left","line_height":1.15})";
// The written form of both {"scale":0.5,"opacity":1} and the array [0.5,1]. The absent rect, fit
// and crop are filled in, and opacity 1 is written as 1.0.
const std::string kMedia = R"({"scale":0.5,"opacity":1.0,"rect":null,"fit":"Fill",)"
                           R"("crop":{"left":0.0,"right":0.0,"top":0.0,"bottom":0.0}})";

// Covers the choice of variant. In an object the tag is the value under the exact key `type`; in
// an array it is the first element. So ["Type"] is an unknown variant called Type, while
// {"Type":"Camera"} has no tag at all. A bare string such as "Camera" is refused, even though it
// names a variant.
TEST(TaggedPayload, TagStage) {
    // The tag must be a string that matches a variant name exactly, case included. In the first
    // row url and orientation come before the tag and still reach Web; the nested x in the second
    // row is dropped as unknown. With Web followed by Image as repeated tags, the value path reads
    // an Image with path p.
    const Case cases[] = {
        {R"({"url":"u","orientation":"Landscape","type":"Web"})",
         R"({"type":"Web","url":"u","orientation":"Landscape"})"},
        {R"({"type":"Image","x":{"deep":[1,[{}]]},"path":"p"})", R"({"type":"Image","path":"p"})"},
        {"{}", "missing field `type`"},
        {"[]", "missing field `type`"},
        {R"({"path":"p"})", "missing field `type`"},
        {R"({"type":3})", "invalid type: integer `3`, expected variant identifier"},
        {R"({"type":null})", "invalid type: null, expected variant identifier"},
        {R"([3])", "invalid type: integer `3`, expected variant identifier"},
        {R"({"type":"camera"})",
         "unknown variant `camera`, expected one of `Camera`, `Screen`, `Window`, `Web`, `Colour`, `Image`, "
         "`PowerPoint`"},
        {R"(["Type"])",
         "unknown variant `Type`, expected one of `Camera`, `Screen`, `Window`, `Web`, `Colour`, `Image`, "
         "`PowerPoint`"},
        {R"("Camera")", "invalid type: string \"Camera\", expected internally tagged enum Source"},
        {"null", "invalid type: null, expected internally tagged enum Source"},
        {"7", "invalid type: integer `7`, expected internally tagged enum Source"},
        {R"({"Type":"Camera"})", "missing field `type`"},
        {R"({"type":"Web","type":"Image","path":"p"})", "duplicate field `type`",
         R"({"type":"Image","path":"p"})"},
        {R"({"type":"Image","type":"Image"})", "duplicate field `type`", R"({"type":"Image","path":null})"},
    };
    check<Source>(cases);
}

TEST(TaggedPayload, SourceVariants) {
    // A default covers an absent field; a value that is present is still read and can fail, as
    // smart_zoom null and blur {} do. The two forms also differ: {"type":"Image"} gives a null
    // path, whereas ["Image"] fails with length 0. With url 5 and orientation 7 both are wrong,
    // and the first one read decides the message: url on text, orientation on the value path, as o
    // sorts before u. The slide 18446744073709551615 is 2^64 - 1 and needs a 64-bit usize.
    const Case cases[] = {
        {R"({"type":"Camera"})", kCamera},
        {R"(["Camera"])", kCamera},
        {R"({"type":"Camera","blur":{}})", "missing field `enabled`"},
        {R"({"type":"Camera","smart_zoom_amount":2})",
         R"({"type":"Camera","blur":)" + kBlur + R"(,"smart_zoom":false,"smart_zoom_amount":2.0})"},
        {R"({"type":"Camera","smart_zoom_amount":"2"})", "invalid type: string \"2\", expected f32"},
        {R"({"type":"Camera","smart_zoom_amount":true})", "invalid type: boolean `true`, expected f32"},
        {R"({"type":"Camera","smart_zoom":1})", "invalid type: integer `1`, expected a boolean"},
        {R"({"type":"Camera","smart_zoom":null})", "invalid type: null, expected a boolean"},
        {R"(["Camera",)" + kBlur + ",false,1.6,1]", "invalid length 4, expected 3 elements in sequence"},
        {R"({"type":"Web"})", "missing field `url`"},
        {R"({"type":"Web","url":"u"})", "missing field `orientation`"},
        {R"({"type":"Web","url":null,"orientation":"Landscape"})", "invalid type: null, expected a string"},
        {R"({"type":"Web","url":"u","orientation":"landscape"})",
         "unknown variant `landscape`, expected `Landscape` or `Portrait`"},
        {R"({"type":"Web","url":"u","orientation":{"Portrait":null}})",
         R"({"type":"Web","url":"u","orientation":"Portrait"})"},
        // The payload is buffered content on both paths: an empty map is a
        // unit variant's payload there.
        {R"({"type":"Web","url":"u","orientation":{"Portrait":{}}})",
         R"({"type":"Web","url":"u","orientation":"Portrait"})"},
        {R"({"type":"Web","url":"u","orientation":{"Portrait":1}})",
         "invalid type: integer `1`, expected unit"},
        {R"({"type":"Web","url":"u","orientation":{}})",
         "invalid value: map, expected map with a single key"},
        {R"({"type":"Web","url":5,"orientation":7})", "invalid type: integer `5`, expected a string",
         "invalid type: integer `7`, expected string or map"},
        {R"({"type":"Web","url":"a","url":"b","orientation":"Portrait"})", "duplicate field `url`",
         R"({"type":"Web","url":"b","orientation":"Portrait"})"},
        {R"(["Web"])", "invalid length 0, expected struct variant Source::Web with 2 elements"},
        {R"(["Web","u"])", "invalid length 1, expected struct variant Source::Web with 2 elements"},
        {R"(["Web","u","Portrait"])", R"({"type":"Web","url":"u","orientation":"Portrait"})"},
        {R"(["Web","u","Portrait",1])", "invalid length 3, expected 2 elements in sequence"},
        {R"({"type":"Image"})", R"({"type":"Image","path":null})"},
        {R"({"type":"Image","path":null})", R"({"type":"Image","path":null})"},
        {R"({"type":"Image","path":5})", "invalid type: integer `5`, expected a string"},
        {R"(["Image","p"])", R"({"type":"Image","path":"p"})"},
        {R"(["Image"])", "invalid length 0, expected struct variant Source::Image with 1 element"},
        {R"(["Image","a","b"])", "invalid length 2, expected 1 element in sequence"},
        {R"({"type":"Image","path":"a","path":"b"})", "duplicate field `path`",
         R"({"type":"Image","path":"b"})"},
        {R"({"type":"PowerPoint","path":"d.pptx"})", R"({"type":"PowerPoint","path":"d.pptx","slide":0})"},
        {R"({"type":"PowerPoint","slide":-1})", "invalid value: integer `-1`, expected usize"},
        {R"({"type":"PowerPoint","slide":3.0})", "invalid type: floating point `3.0`, expected usize"},
        {R"({"type":"PowerPoint","slide":18446744073709551615})",
         R"({"type":"PowerPoint","path":null,"slide":18446744073709551615})"},
        {R"(["PowerPoint"])", "invalid length 0, expected struct variant Source::PowerPoint with 2 elements"},
        {R"(["PowerPoint","p"])", R"({"type":"PowerPoint","path":"p","slide":0})"},
        {R"(["PowerPoint","p",1,2])", "invalid length 3, expected 2 elements in sequence"},
        {R"({"type":"Colour"})", "missing field `r`"},
        {R"({"type":"Colour","r":1,"g":2,"b":3,"a":4})", R"({"type":"Colour","r":1,"g":2,"b":3})"},
        {R"(["Colour",1,2,3])", R"({"type":"Colour","r":1,"g":2,"b":3})"},
        {R"(["Colour",1,2])", "invalid length 2, expected struct Rgb with 3 elements"},
        {R"(["Colour",1,2,3,4])", "invalid length 4, expected 3 elements in sequence"},
        {R"({"type":"Screen","cursor":true})", R"({"type":"Screen","device":null,"cursor":true})"},
        {R"({"type":"Screen"})", "missing field `cursor`"},
        {R"(["Screen",null,true])", R"({"type":"Screen","device":null,"cursor":true})"},
        {R"(["Screen",true])", "invalid type: boolean `true`, expected a string"},
        {R"({"type":"Window","title":"t"})", "missing field `exe`"},
        {R"(["Window","t","e"])", R"({"type":"Window","title":"t","exe":"e"})"},
    };
    check<Source>(cases);
}

// Layer payloads nest further structs, and an error inside one surfaces with its own message: a
// style with only size_px reports missing `color`. When several fields are absent, the first in
// field order is named, so {"type":"Text"} reports text and not style. The length error for
// Temperature names the struct TemperatureLayer: six elements given, eight expected.
TEST(TaggedPayload, LayerKindVariants) {
    // Starts with a comma and leaves the object open, so a row can put it after another key and
    // then add the closing brace.
    const std::string style = R"(,"style":)" + kStyleIn;
    const std::string media = R"(,"media":{"scale":0.5,"opacity":1})";
    // The Web array rows show how a default in the middle counts. The fields are url, orientation,
    // transparent and media. With "u" and "Landscape" only, transparent takes its default and the
    // read stops at media, so the message says length 3 although two payload elements were given.
    // Adding true gives length 3 as well. Media can't move up into the free position: a map in
    // third place is read as transparent and fails as not a boolean.
    const Case cases[] = {
        {R"({"type":"Clock","format":"%H")" + style + "}",
         R"({"type":"Clock","format":"%H","timezone":null,"style":)" + kStyle + "}"},
        {R"({"type":"Clock","timezone":null,"format":"%H")" + style + "}",
         R"({"type":"Clock","format":"%H","timezone":null,"style":)" + kStyle + "}"},
        {R"({"type":"Clock","format":"%H"})", "missing field `style`"},
        {R"(["Clock","%H",null])",
         "invalid length 2, expected struct variant LayerKind::Clock with 3 elements"},
        {R"(["Clock","%H",null,)" + kStyleIn + ",1]", "invalid length 4, expected 3 elements in sequence"},
        {R"({"type":"Text")" + style + "}", "missing field `text`"},
        {R"({"type":"Text"})", "missing field `text`"},
        {R"({"type":"Text","text":"t"})", "missing field `style`"},
        {R"({"type":"Text","Text":"t")" + style + "}", "missing field `text`"},
        {R"({"type":"Text","text":"t","style":{"size_px":1}})", "missing field `color`"},
        {R"(["Text","s",)" + kStyleIn + ",1]", "invalid length 3, expected 2 elements in sequence"},
        {R"(["Text"])", "invalid length 0, expected struct variant LayerKind::Text with 2 elements"},
        {R"(["Countdown","%M"])",
         "invalid length 1, expected struct variant LayerKind::Countdown with 2 elements"},
        {R"(["Elapsed"])", "invalid length 0, expected struct variant LayerKind::Elapsed with 2 elements"},
        {R"({"type":"Elapsed")" + style + "}", "missing field `format`"},
        {R"({"type":"Web","url":"u","orientation":"Portrait")" + media + "}",
         R"({"type":"Web","url":"u","orientation":"Portrait","transparent":false,"media":)" + kMedia + "}"},
        {R"({"type":"Web","url":"u")" + media + "}", "missing field `orientation`"},
        {R"({"type":"Web","orientation":"Portrait"})", "missing field `url`"},
        {R"({"type":"Web","url":"u","orientation":"Portrait"})", "missing field `media`"},
        {R"({"type":"Web","url":"u","orientation":"Portrait","transparent":1)" + media + "}",
         "invalid type: integer `1`, expected a boolean"},
        {R"(["Web","u"])", "invalid length 1, expected struct variant LayerKind::Web with 4 elements"},
        {R"(["Web","u","Landscape"])",
         "invalid length 3, expected struct variant LayerKind::Web with 4 elements"},
        {R"(["Web","u","Landscape",{"scale":1,"opacity":1}])", "invalid type: map, expected a boolean"},
        {R"(["Web","u","Landscape",true])",
         "invalid length 3, expected struct variant LayerKind::Web with 4 elements"},
        {R"(["Web","u","Landscape",true,[0.5,1],1])", "invalid length 5, expected 4 elements in sequence"},
        {R"({"type":"Video")" + media + "}",
         R"({"type":"Video","path":null,"media":)" + kMedia + R"(,"blur":)" + kBlur + "}"},
        {R"(["Video",null,[0.5,1]])",
         R"({"type":"Video","path":null,"media":)" + kMedia + R"(,"blur":)" + kBlur + "}"},
        {R"(["Video","p"])", "invalid length 1, expected struct variant LayerKind::Video with 3 elements"},
        {R"(["Video",null,[0.5,1],)" + kBlur + ",1]", "invalid length 4, expected 3 elements in sequence"},
        {R"({"type":"Video","media":[0.5,1],"media":[1,1]})", "duplicate field `media`",
         R"({"type":"Video","path":null,"media":{"scale":1.0,"opacity":1.0,"rect":null,"fit":"Fill",)"
         R"("crop":{"left":0.0,"right":0.0,"top":0.0,"bottom":0.0}},"blur":)" +
             kBlur + "}"},
        {R"({"type":"Image"})", "missing field `media`"},
        {R"(["Image",null])", "invalid length 1, expected struct variant LayerKind::Image with 2 elements"},
        {R"({"type":"Source","source_id":3)" + media + "}",
         R"({"type":"Source","source_id":3,"media":)" + kMedia + "}"},
        {R"({"type":"Source","source_id":null)" + media + "}",
         R"({"type":"Source","source_id":null,"media":)" + kMedia + "}"},
        {R"({"type":"Source","source_id":-1)" + media + "}", "invalid value: integer `-1`, expected u64"},
        {R"({"type":"Source","source_id":1.5)" + media + "}",
         "invalid type: floating point `1.5`, expected u64"},
        {R"(["Source"])", "invalid length 0, expected struct variant LayerKind::Source with 2 elements"},
        {R"({"type":"Temperature","latitude":52,"longitude":-1,"location_label":"X","unit":"Fahrenheit",)"
         R"("format":"%t","refresh_mins":5,"placeholder":"-")" +
             style + "}",
         R"({"type":"Temperature","latitude":52.0,"longitude":-1.0,"location_label":"X","unit":"Fahrenheit",)"
         R"("format":"%t","refresh_mins":5,"placeholder":"-","style":)" +
             kStyle + "}"},
        {R"({"type":"Temperature"})", "missing field `latitude`"},
        {R"(["Temperature",1,2,"X","Celsius","%t",5])",
         "invalid length 6, expected struct TemperatureLayer with 8 elements"},
        {"5", "invalid type: integer `5`, expected internally tagged enum LayerKind"},
        {R"({"type":"image"})", "unknown variant `image`, expected one of `Image`, `Video`, `Text`, `Clock`, "
                                "`Countdown`, `Elapsed`, "
                                "`Temperature`, `Source`, `Web`"},
    };
    check<LayerKind>(cases);
}

// Trigger numbers are checked against their integer type and nothing narrower: hour 24 and minute
// 99 are read and written back unchanged, while 256 doesn't fit a u8, and 4294967296, one more
// than the largest u32, is refused for after_ms. Fractions are refused as a wrong type, negatives
// as a wrong value.
TEST(TaggedPayload, TriggerVariants) {
    // An OnScreen trigger with every field at its default. Both {"type":"OnScreen"} and
    // ["OnScreen"] must give it, unlike AtTime and InSequence, whose fields are required in both
    // forms.
    const std::string cue =
        R"({"type":"OnScreen","match_on":"Picture","hash":null,"text":"","ignore_case":true,)"
        R"("tolerance":6,"delay_ms":2000,"once_per_appearance":true})";
    // Manual has no fields, so the object form ignores whatever comes along, even a key such as
    // hour that AtTime would use, but the array form refuses a single extra element. Where minute
    // -1 comes before hour -2, text reports -1 as the first in the document; the value path
    // reports -2, since hour sorts before minute.
    const Case cases[] = {
        {R"({"type":"Manual","x":1,"hour":[{}]})", R"({"type":"Manual"})"},
        {R"(["Manual"])", R"({"type":"Manual"})"},
        {R"(["Manual",1])", "invalid length 1, expected 0 elements in sequence"},
        {R"("Manual")", "invalid type: string \"Manual\", expected internally tagged enum AutoTrigger"},
        {R"({"type":"AtTime","hour":7,"minute":30})", R"({"type":"AtTime","hour":7,"minute":30})"},
        {R"({"type":"AtTime","hour":24,"minute":99})", R"({"type":"AtTime","hour":24,"minute":99})"},
        {R"({"type":"AtTime","hour":256,"minute":0})", "invalid value: integer `256`, expected u8"},
        {R"({"type":"AtTime","hour":7.5,"minute":0})", "invalid type: floating point `7.5`, expected u8"},
        {R"({"type":"AtTime","hour":7})", "missing field `minute`"},
        {R"({"type":"AtTime"})", "missing field `hour`"},
        {R"({"type":"AtTime","minute":-1,"hour":-2})", "invalid value: integer `-1`, expected u8",
         "invalid value: integer `-2`, expected u8"},
        {R"(["AtTime",7])", "invalid length 1, expected struct variant AutoTrigger::AtTime with 2 elements"},
        {R"(["AtTime"])", "invalid length 0, expected struct variant AutoTrigger::AtTime with 2 elements"},
        {R"(["AtTime",1,2,3])", "invalid length 3, expected 2 elements in sequence"},
        {R"({"type":"InSequence","after_ms":0})", R"({"type":"InSequence","after_ms":0})"},
        {R"({"type":"InSequence","after_ms":4294967296})",
         "invalid value: integer `4294967296`, expected u32"},
        {R"({"type":"InSequence","after_ms":1.5})", "invalid type: floating point `1.5`, expected u32"},
        {R"({"type":"InSequence","after_ms":-5})", "invalid value: integer `-5`, expected u32"},
        {R"({"type":"InSequence"})", "missing field `after_ms`"},
        {R"(["InSequence",500,600])", "invalid length 2, expected 1 element in sequence"},
        {R"(["InSequence"])",
         "invalid length 0, expected struct variant AutoTrigger::InSequence with 1 element"},
        {R"({"type":"OnScreen"})", cue},
        {R"(["OnScreen"])", cue},
        {R"({"type":"OnScreen","match_on":"text"})", "unknown variant `text`, expected `Picture` or `Text`"},
        {R"({"type":"Later"})",
         "unknown variant `Later`, expected one of `Manual`, `AtTime`, `InSequence`, `OnScreen`"},
    };
    check<AutoTrigger>(cases);
}

} // namespace
} // namespace zevo
