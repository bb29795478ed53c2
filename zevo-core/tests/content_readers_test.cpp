// The records inside tagged payloads read from buffered content. Content
// built from a text keeps document order and repeated keys; content built
// from a parsed value has ascending keys, one entry each. Extra elements are
// counted as "N elements in sequence".
#include "read_outcomes.hpp"

#include "zevo-core/config/layer_json.hpp"
#include "zevo-core/config/source_json.hpp"
#include "zevo-core/lower_third/trigger_json.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <span>
#include <string>

namespace zevo {
namespace {

using testing_json::content_outcome;
using testing_json::Outcome;
using testing_json::value_content_outcome;

// The two readers are plain function pointers, so rows for different record types fit in one
// table. Each takes the input text and returns either the record written back as JSON or the error
// message, which makes both kinds of result a string to compare.
struct Case {
    Outcome content;    // buffered from the text
    Outcome from_value; // buffered from the parsed value
    std::string input;
    std::string outcome;
    std::string value; // outcome of the value-built content; empty: the same
};

// `T` selects the readers and is not stored in the row. Leaving out `value` claims that entry
// order and repeated keys make no difference to the outcome.
template <typename T> Case row(std::string input, std::string outcome, std::string value = {}) {
    return {&content_outcome<T>, &value_content_outcome<T>, std::move(input), std::move(outcome),
            std::move(value)};
}

// The full record as it is written back: whole numbers in float fields come out as 32.0, and
// colours as objects even when they were read from arrays. Shared by the TextStyle rows and by the
// style nested in TemperatureLayer.
const std::string kStyle = R"({"font_path":null,"size_px":32.0,"color":{"r":255,"g":255,"b":255},)"
                           R"("anchor":"BottomLeft","offset_x":0.0,"offset_y":0.0,"background":true,)"
                           R"("background_color":{"r":0,"g":0,"b":0},"background_opacity":0.5,"padding":8,)"
                           R"("align":"Left","line_height":1.15})";
// Leaves out `font_path`, `align` and `line_height`, so a match with kStyle also proves their
// defaults: null, "Left" and 1.15.
const std::string kStyleIn = R"({"size_px":32,"color":[255,255,255],"anchor":"BottomLeft","offset_x":0,)"
                             R"("offset_y":0,"background":true,"background_color":[0,0,0],)"
                             R"("background_opacity":0.5,"padding":8})";
// Only `scale` and `opacity` are required; `rect`, `fit` and `crop` show their defaults here, so
// an input that gives just 1 and 0.5 must arrive at this text.
const std::string kMedia = R"({"scale":1.0,"opacity":0.5,"rect":null,"fit":"Fill",)"
                           R"("crop":{"left":0.0,"right":0.0,"top":0.0,"bottom":0.0}})";

// Pins the exact error texts as well as the results. An entry is checked when its turn comes, and
// a missing field is reported only after the last entry: {"padding":4.5} lacks `size_px` too, yet
// fails on the 4.5. Unknown keys are skipped with their whole value, and keys are case-sensitive,
// so "R" leaves `r` missing. A whole number is accepted for a float field, but 1.0 is refused for
// an integer one.
TEST(ContentReaders, TheTenPayloadRecords) {
    // For arrays that are too short, the length in the message is the position, from 0, of the
    // first required element that is absent. BackgroundEffect from [true] thus reports 2, not 1:
    // `mode` at position 1 has a default and `strength` at 2 has none. ScreenCue accepts []
    // because all its elements have defaults. For arrays that are too long it is the real number
    // of elements, as in 8 against 7. An enum may be a name or a map with one key whose value is
    // null or {}; two keys or a number are refused.
    const Case cases[] = {
        row<Rgb>(R"({"r":10,"g":20,"b":30,"alpha":255})", R"({"r":10,"g":20,"b":30})"),
        row<Rgb>("[10,20]", "invalid length 2, expected struct Rgb with 3 elements"),
        row<Rgb>("[10,20,30,40]", "invalid length 4, expected 3 elements in sequence"),
        row<Rgb>(R"({"r":256,"g":0,"b":0})", "invalid value: integer `256`, expected u8"),
        row<Rgb>(R"({"r":-1,"g":0,"b":0})", "invalid value: integer `-1`, expected u8"),
        row<Rgb>(R"({"r":1.0,"g":0,"b":0})", "invalid type: floating point `1.0`, expected u8"),
        row<Rgb>(R"({"R":1,"g":0,"b":0})", "missing field `r`"),
        row<Rgb>(R"({"skip":{"a":[[[{"b":null}]]]},"r":1,"g":2,"b":3})", R"({"r":1,"g":2,"b":3})"),
        row<Rgb>("null", "invalid type: null, expected struct Rgb"),
        // Entry order decides: the text's order, or ascending keys.
        row<Rgb>(R"({"r":-1,"b":-2,"g":0})", "invalid value: integer `-1`, expected u8",
                 "invalid value: integer `-2`, expected u8"),
        row<Rgb>(R"({"r":1,"g":2,"b":3,"r":4})", "duplicate field `r`", R"({"r":4,"g":2,"b":3})"),
        row<LayerRect>("[0,0,1]", "invalid length 3, expected struct LayerRect with 4 elements"),
        row<Crop>(R"({"left":0.1,"right":0.1,"top":0})", "missing field `bottom`"),
        row<Crop>("[0,0,0,0,0]", "invalid length 5, expected 4 elements in sequence"),
        row<MediaStyle>("{}", "missing field `scale`"),
        row<MediaStyle>(R"({"scale":1})", "missing field `opacity`"),
        row<MediaStyle>(R"({"scale":1,"opacity":0.5})", kMedia),
        row<MediaStyle>("[1,0.5]", kMedia),
        row<MediaStyle>("[1]", "invalid length 1, expected struct MediaStyle with 5 elements"),
        row<MediaStyle>(R"({"scale":1,"opacity":0.5,"rect":null})", kMedia),
        row<MediaStyle>(R"({"scale":1,"opacity":0.5,"crop":null})",
                        "invalid type: null, expected struct Crop"),
        row<MediaStyle>(R"({"scale":1,"opacity":0.5,"fit":{"Contain":null}})",
                        R"({"scale":1.0,"opacity":0.5,"rect":null,"fit":"Contain",)"
                        R"("crop":{"left":0.0,"right":0.0,"top":0.0,"bottom":0.0}})"),
        row<MediaStyle>(R"({"scale":1,"opacity":0.5,"fit":{"Contain":{}}})",
                        R"({"scale":1.0,"opacity":0.5,"rect":null,"fit":"Contain",)"
                        R"("crop":{"left":0.0,"right":0.0,"top":0.0,"bottom":0.0}})"),
        row<MediaStyle>(R"({"scale":1,"opacity":0.5,"fit":{"Contain":null,"Fill":null}})",
                        "invalid value: map, expected map with a single key"),
        row<MediaStyle>(R"({"scale":1,"opacity":0.5,"fit":3})",
                        "invalid type: integer `3`, expected string or map"),
        row<MediaStyle>(R"({"scale":1,"scale":2,"opacity":0.5})", "duplicate field `scale`",
                        R"({"scale":2.0,"opacity":0.5,"rect":null,"fit":"Fill",)"
                        R"("crop":{"left":0.0,"right":0.0,"top":0.0,"bottom":0.0}})"),
        row<BackgroundEffect>(R"({"enabled":true,"strength":0.4})",
                              R"({"enabled":true,"mode":"Blur","strength":0.4,"image_path":null,)"
                              R"("video_path":null,"colour":{"r":0,"g":177,"b":64},"feather":0.5})"),
        row<BackgroundEffect>("[true]", "invalid length 2, expected struct BackgroundEffect with 7 elements"),
        row<BackgroundEffect>(R"({"enabled":1,"strength":0.4})",
                              "invalid type: integer `1`, expected a boolean"),
        row<BackgroundEffect>(R"({"enabled":true,"strength":0.4,"mode":"Color"})",
                              "unknown variant `Color`, expected one of `Blur`, `Image`, `Video`, `Colour`"),
        row<BackgroundEffect>(R"({"enabled":true})", "missing field `strength`"),
        row<BackgroundEffect>(R"({"enabled":true,"strength":1,"colour":[0,0]})",
                              "invalid length 2, expected struct Rgb with 3 elements"),
        row<TextStyle>(kStyleIn, kStyle),
        row<TextStyle>(R"([null,32,[255,255,255],"BottomLeft",0,0,true,[0,0,0],0.5,8])", kStyle),
        row<TextStyle>(R"([null,32,[255,255,255],"BottomLeft",0,0,true,[0,0,0],0.5])",
                       "invalid length 9, expected struct TextStyle with 12 elements"),
        row<TextStyle>(R"({"padding":4.5})", "invalid type: floating point `4.5`, expected u32"),
        row<TextStyle>(R"({"anchor":{"Center":{}},"align":{"Right":null}})", "missing field `size_px`"),
        row<TextStyle>(R"({"align":"Center"})",
                       "unknown variant `Center`, expected one of `Left`, `Centre`, `Right`"),
        row<ScreenTarget>(R"({"cursor":true})", R"({"device":null,"cursor":true})"),
        row<ScreenTarget>("{}", "missing field `cursor`"),
        row<ScreenTarget>("[null,true]", R"({"device":null,"cursor":true})"),
        row<ScreenTarget>("[null]", "invalid length 1, expected struct ScreenTarget with 2 elements"),
        row<ScreenTarget>(R"(["d"])", "invalid length 1, expected struct ScreenTarget with 2 elements"),
        row<WindowTarget>(R"({"exe":"e"})", "missing field `title`"),
        row<WindowTarget>(R"(["t",5])", "invalid type: integer `5`, expected a string"),
        row<TemperatureLayer>("{}", "missing field `latitude`"),
        row<TemperatureLayer>(R"({"latitude":52,"longitude":1,"location_label":"L","unit":"Celsius",)"
                              R"("format":"f","refresh_mins":1,"placeholder":"p"})",
                              "missing field `style`"),
        row<TemperatureLayer>(R"({"unit":"Kelvin"})",
                              "unknown variant `Kelvin`, expected `Celsius` or `Fahrenheit`"),
        row<TemperatureLayer>(R"({"latitude":"52"})", "invalid type: string \"52\", expected f64"),
        row<TemperatureLayer>(R"([52,1,"L","Celsius","f",1,"p",)" + kStyleIn + "]",
                              R"({"latitude":52.0,"longitude":1.0,"location_label":"L","unit":"Celsius",)"
                              R"("format":"f","refresh_mins":1,"placeholder":"p","style":)" +
                                  kStyle + "}"),
        row<ScreenCue>("{}",
                       R"({"match_on":"Picture","hash":null,"text":"","ignore_case":true,"tolerance":6,)"
                       R"("delay_ms":2000,"once_per_appearance":true})"),
        row<ScreenCue>("[]",
                       R"({"match_on":"Picture","hash":null,"text":"","ignore_case":true,"tolerance":6,)"
                       R"("delay_ms":2000,"once_per_appearance":true})"),
        row<ScreenCue>(R"({"delay_ms":-5})", "invalid value: integer `-5`, expected u32"),
        row<ScreenCue>(R"({"hash":1.5})", "invalid type: floating point `1.5`, expected u64"),
        row<ScreenCue>(R"({"hash":-1})", "invalid value: integer `-1`, expected u64"),
        row<ScreenCue>(R"(["Text",null,"x",false,1,2,true,0])",
                       "invalid length 8, expected 7 elements in sequence"),
        row<ScreenCue>("true", "invalid type: boolean `true`, expected struct ScreenCue"),
    };
    for (const auto& c : cases) {
        // EXPECT lets the remaining rows run after a mismatch, and the input printed with it tells
        // which row failed.
        EXPECT_EQ(c.content(c.input), c.outcome) << c.input;
        // Only the rows about entry order and repeated keys pass a third text.
        // {"r":-1,"b":-2,"g":0} buffered from the text fails on `r`, which comes first there; the
        // value-built form puts `b` first and fails on -2. With `r` given twice the text form
        // reports the duplicate, while the parsed value has kept just the last entry, 4.
        EXPECT_EQ(c.from_value(c.input), c.value.empty() ? c.outcome : c.value) << c.input;
    }
}

// A float field takes a number that overflows as infinity with its sign instead of an error, in
// contrast to the integer fields, which refuse 256 for a u8.
TEST(ContentReaders, FloatsBeyondTheirRangeAreInfinite) {
    // 1e39 lies above the largest float, about 3.4e38, but well within a double, so it is the
    // narrowing to float that overflows.
    json::TextReader r(R"({"x":1e39,"y":-1e39,"w":1,"h":1})");
    auto rect = json::from_content<LayerRect>(*json::parse_buffered(r));
    // An ASSERT, since the lines below dereference `rect` and must not run when reading failed.
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->x, std::numeric_limits<float>::infinity());
    EXPECT_EQ(rect->y, -std::numeric_limits<float>::infinity());
}

} // namespace
} // namespace zevo
