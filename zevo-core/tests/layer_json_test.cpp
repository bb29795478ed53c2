// JSON forms of layers: defaults of missing keys, object and array forms, the
// tagged kind with its payloads, error texts and the written form.
#include "json_paths.hpp"

#include "zevo-core/config/layer_json.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace zevo {
namespace {

using testing_json::from_text;
using testing_json::from_value;
using testing_json::text_message;
using testing_json::value_message;

// A full text style whose values have to equal those of a default TextStyle, since the tests
// compare what is read from it with TextStyle{}. A changed default has to be repeated here.
const std::string kStyle = R"({"font_path":null,"size_px":32,"color":[255,255,255],"anchor":"BottomLeft",)"
                           R"("offset_x":0,"offset_y":0,"background":true,"background_color":[0,0,0],)"
                           R"("background_opacity":0.5,"padding":8})";
// Holds only the two required keys. Its opacity has to equal MediaStyle's default, because media()
// sets nothing but the scale.
const std::string kMedia = R"({"scale":0.22,"opacity":1})";

// Reads the text directly and again through a parsed value, and expects both to succeed with equal
// results, so each use below checks both paths. A failed read gives a default T, which lets the
// test go on to its other checks.
template <typename T> T read(const std::string& text) {
    auto v = json::from_str<T>(text);
    // The message after << is built only when the check fails, so error() is not called on a good
    // result.
    EXPECT_TRUE(v) << text << ": " << v.error().to_string();
    // The parse result is dereferenced unchecked, so callers have to pass well-formed JSON.
    auto w = json::from_value<T>(*json::value_from_str(text));
    EXPECT_TRUE(w) << text << ": " << w.error().to_string();
    if (v && w)
        EXPECT_EQ(*v, *w) << text;
    return v ? *v : T{};
}

// Gives the expected style for kMedia and similar texts: every field but the scale keeps its
// default.
MediaStyle media(float scale) {
    MediaStyle m;
    m.scale = scale;
    return m;
}

TEST(LayerJson, MissingKeysTakeTheirDefaults) {
    // The text leaves out visibility and placement as a whole, and both records come from their
    // defaults.
    const Layer layer = read<Layer>(
        R"({"id":4,"name":"L","enabled":false,"kind":{"type":"Text","text":"t","style":)" + kStyle + "}}");
    EXPECT_EQ(layer.id, 4u);
    EXPECT_EQ(layer.visibility, (Visibility{true, true, true}));
    EXPECT_EQ(layer.placement, Placement{});
    EXPECT_EQ(layer.placement.anchor, Anchor::BottomRight);
    EXPECT_EQ(layer.kind, LayerKind(TextLayer{"t", TextStyle{}}));

    // Rotate is the only key of a placement missing here, and it becomes 0.
    const Placement p =
        read<Placement>(R"({"anchor":"TopLeft","offset_x":0.5,"offset_y":-1,"flip_h":true,"flip_v":false})");
    EXPECT_EQ(p.rotate, 0u);
    // An array may leave out trailing elements that have defaults: five of the six fields are
    // given and rotate is filled in.
    EXPECT_EQ(read<Placement>(R"(["TopLeft",0.5,-1,true,false])"), p);

    EXPECT_EQ(read<LayerKind>(R"({"type":"Image","media":)" + kMedia + "}"),
              LayerKind(ImageLayer{std::nullopt, media(0.22f)}));
    // In the array form the kind's name comes first and its fields follow in order. The empty path
    // has to be written as null here, since media stands after it; the object form can leave it
    // out.
    EXPECT_EQ(read<LayerKind>(R"(["Image",null,[0.22,1]])"),
              LayerKind(ImageLayer{std::nullopt, media(0.22f)}));
    // A video has a background effect besides its media, and it takes its default when the key is
    // missing.
    EXPECT_EQ(read<LayerKind>(R"({"type":"Video","media":)" + kMedia + "}"),
              LayerKind(VideoLayer{std::nullopt, media(0.22f), BackgroundEffect{}}));
    // The effect is the last element, so the array form can drop it too. The media inside an array
    // may itself be an object.
    EXPECT_EQ(read<LayerKind>(R"(["Video",null,)" + kMedia + "]"),
              LayerKind(VideoLayer{std::nullopt, media(0.22f), BackgroundEffect{}}));
    EXPECT_EQ(read<LayerKind>(R"({"type":"Clock","format":"%H","style":)" + kStyle + "}"),
              LayerKind(ClockLayer{"%H", std::nullopt, TextStyle{}}));
    // An explicit null timezone reads the same as a missing one.
    EXPECT_EQ(read<LayerKind>(R"({"type":"Clock","format":"%H","timezone":null,"style":)" + kStyle + "}"),
              LayerKind(ClockLayer{"%H", std::nullopt, TextStyle{}}));
    // Transparent is left out and becomes false, while url, orientation and media have no
    // defaults.
    EXPECT_EQ(read<LayerKind>(
                  R"({"type":"Web","url":"u","orientation":"Portrait","media":{"scale":0.5,"opacity":1}})"),
              LayerKind(WebLayer{"u", Orientation::Portrait, false, media(0.5f)}));
    EXPECT_EQ(read<LayerKind>(R"({"type":"Source","source_id":3,"media":)" + kMedia + "}"),
              LayerKind(SourceLayer{3, media(0.22f)}));
    // The tag may come after the payload, so keys met before it have to be held back until the
    // kind is known.
    EXPECT_EQ(read<LayerKind>(R"({"media":)" + kMedia + R"(,"type":"Source"})"),
              LayerKind(SourceLayer{std::nullopt, media(0.22f)}));
    EXPECT_EQ(read<LayerKind>(R"(["Countdown","%M:%S",)" + kStyle + "]"),
              LayerKind(CountdownLayer{"%M:%S", TextStyle{}}));
    EXPECT_EQ(read<LayerKind>(R"({"type":"Elapsed","format":"%H","style":)" + kStyle + "}"),
              LayerKind(ElapsedLayer{"%H", TextStyle{}}));

    // A media style with only its two required keys, in both forms.
    EXPECT_EQ(read<MediaStyle>(R"({"scale":1,"opacity":0.5})"),
              (MediaStyle{1, 0.5f, std::nullopt, Fit::Fill, {}}));
    EXPECT_EQ(read<MediaStyle>("[1,0.5]"), (MediaStyle{1, 0.5f, std::nullopt, Fit::Fill, {}}));
    // An enumeration name may also be the single key of an object holding null, and a null rect
    // means the same as a missing one.
    EXPECT_EQ(read<MediaStyle>(R"({"scale":1,"opacity":0.5,"rect":null,"fit":{"Contain":null}})"),
              (MediaStyle{1, 0.5f, std::nullopt, Fit::Contain, {}}));
    // Array elements follow the field order of the record: left, right, top, bottom.
    EXPECT_EQ(read<Crop>("[0.1,0.1,0,0]"), (Crop{0.1f, 0.1f, 0, 0}));
    // Nothing is clamped on the way in.
    EXPECT_EQ(read<LayerRect>(R"({"x":2,"y":-5,"w":0,"h":9})"), (LayerRect{2, -5, 0, 9}));
}

TEST(LayerJson, PayloadRecordsTakeTheBufferedForms) {
    // Inside a layer kind, enumeration names may also come as a single-key
    // object holding an empty object.
    const auto fit =
        read<LayerKind>(R"({"type":"Image","media":{"scale":1,"opacity":1,"fit":{"Contain":{}}}})");
    EXPECT_EQ(std::get<ImageLayer>(fit).media.fit, Fit::Contain);
    // The two-element media array gives scale and opacity, and whole numbers are accepted for
    // float fields.
    const auto web = read<LayerKind>(
        R"({"type":"Web","url":"u","orientation":{"Portrait":{}},"transparent":true,"media":[1,1]})");
    EXPECT_EQ(std::get<WebLayer>(web).orientation, Orientation::Portrait);
    EXPECT_TRUE(std::get<WebLayer>(web).transparent);

    const auto video = read<LayerKind>(
        R"({"type":"Video","path":"v.mp4","media":[1,1],"blur":{"enabled":true,"strength":0.4}})");
    // The effect's other keys are missing from the text, so the expected value starts from the
    // defaults and changes only the two that are given.
    BackgroundEffect blur;
    blur.enabled = true;
    blur.strength = 0.4f;
    EXPECT_EQ(std::get<VideoLayer>(video).blur, blur);
    EXPECT_EQ(std::get<VideoLayer>(video).path, "v.mp4");

    // The temperature record has no object of its own: its fields stand beside the tag, and only
    // the style is nested.
    const auto t =
        read<LayerKind>(R"({"type":"Temperature","latitude":52,"longitude":13.4,"location_label":"Berlin",)"
                        R"("unit":"Fahrenheit","format":"%t","refresh_mins":30,"placeholder":"?",)"
                        R"("style":)" +
                        kStyle + "}");
    // The reference points into t, which has to outlive it. std::get throws if another kind was
    // read, which fails the test.
    const auto& temperature = std::get<TemperatureLayer>(t);
    EXPECT_EQ(temperature.latitude, 52.0);
    EXPECT_EQ(temperature.longitude, 13.4);
    EXPECT_EQ(temperature.unit, TemperatureUnit::Fahrenheit);
    EXPECT_EQ(temperature.refresh_mins, 30u);

    // 1e39 is above the largest float, about 3.4e38, so it becomes infinity with its sign kept and
    // is not refused. Infinities compare equal, so the comparison of both paths in read still
    // works.
    const auto huge = read<LayerKind>(R"({"type":"Image","media":{"scale":1e39,"opacity":-1e39}})");
    EXPECT_EQ(std::get<ImageLayer>(huge).media.scale, INFINITY);
    EXPECT_EQ(std::get<ImageLayer>(huge).media.opacity, -INFINITY);
}

// A text to be refused and the exact message expected for it, without a position, so that one
// table serves both paths.
struct ErrorCase {
    std::string text;
    std::string message;
};

TEST(LayerJson, LayerAndPlacementErrors) {
    const std::string kind = R"({"type":"Text","text":"t","style":)" + kStyle + "}";
    // When several fields are missing, the first in field order is named: without id and kind the
    // message says id. Kind is the last field and has no default, so the array form of a layer
    // needs all six elements, visibility and placement included.
    const ErrorCase layer_cases[] = {
        {R"({"id":1,"name":"L","enabled":true})", "missing field `kind`"},
        {R"({"name":"L","enabled":true})", "missing field `id`"},
        {R"({"id":1,"name":"L","enabled":1,"kind":)" + kind + "}",
         "invalid type: integer `1`, expected a boolean"},
        {R"([1,"L",true,{"live":true,"blanked":true,"counting":true},)"
         R"({"anchor":"Center","offset_x":0,"offset_y":0,"flip_h":false,"flip_v":false}])",
         "invalid length 5, expected struct Layer with 6 elements"},
        {R"([1,"L"])", "invalid length 2, expected struct Layer with 6 elements"},
        {"[]", "invalid length 0, expected struct Layer with 6 elements"},
        {"5", "invalid type: integer `5`, expected struct Layer"},
    };
    for (const auto& c : layer_cases) {
        // Only the message is compared, because errors of the value path have no position to
        // compare.
        EXPECT_EQ(text_message<Layer>(c.text), c.message) << c.text;
        EXPECT_EQ(value_message<Layer>(c.text), c.message) << c.text;
    }

    // 256 is one above the largest u8 and is refused for its value and not its type. Variant names
    // are case-sensitive. An array of four ends before flip_v, which is required, although the
    // message counts all six fields.
    const ErrorCase placement_cases[] = {
        {R"({"anchor":"Center","offset_x":0,"offset_y":0,"flip_h":false,"flip_v":false,"rotate":256})",
         "invalid value: integer `256`, expected u8"},
        {R"({"anchor":"Center","offset_x":0,"offset_y":0,"flip_h":false})", "missing field `flip_v`"},
        {R"({"anchor":"center","offset_x":0,"offset_y":0,"flip_h":false,"flip_v":false})",
         "unknown variant `center`, expected one of `TopLeft`, `TopRight`, `BottomLeft`, `BottomRight`, "
         "`Center`"},
        {R"(["Center",0,0,false])", "invalid length 4, expected struct Placement with 6 elements"},
    };
    for (const auto& c : placement_cases) {
        EXPECT_EQ(text_message<Placement>(c.text), c.message) << c.text;
        EXPECT_EQ(value_message<Placement>(c.text), c.message) << c.text;
    }

    // A layer may leave out its visibility as a whole, but a visibility that is given needs all
    // three flags, and numbers do not stand in for booleans.
    const ErrorCase visibility_cases[] = {
        {R"({"live":true,"blanked":false})", "missing field `counting`"},
        {R"({"live":true,"blanked":0,"counting":true})", "invalid type: integer `0`, expected a boolean"},
        {"[true,true]", "invalid length 2, expected struct Visibility with 3 elements"},
    };
    for (const auto& c : visibility_cases) {
        EXPECT_EQ(text_message<Visibility>(c.text), c.message) << c.text;
        EXPECT_EQ(value_message<Visibility>(c.text), c.message) << c.text;
    }

    EXPECT_EQ(text_message<LayerRect>(R"({"x":0,"y":0,"w":1})"), "missing field `h`");
    // Checked on the text path only: a bare number fails here as malformed input for a name, while
    // the same mistake inside a layer kind gives "expected string or map", as in the table of the
    // next test.
    EXPECT_EQ(text_message<Fit>("1"), "expected value");
    EXPECT_EQ(text_message<Fit>(R"("fill")"),
              "unknown variant `fill`, expected one of `Fill`, `Contain`, `Stretch`");
    // Two possible names are joined with "or"; three or more are listed after "one of".
    EXPECT_EQ(text_message<Orientation>(R"("landscape")"),
              "unknown variant `landscape`, expected `Landscape` or `Portrait`");
    EXPECT_EQ(text_message<TemperatureUnit>(R"("Kelvin")"),
              "unknown variant `Kelvin`, expected `Celsius` or `Fahrenheit`");
    EXPECT_EQ(text_message<BackgroundMode>(R"("Color")"),
              "unknown variant `Color`, expected one of `Blur`, `Image`, `Video`, `Colour`");
}

// Unknown keys are ignored, so a payload key in the wrong case, such as Text for text, is reported
// as the missing field. Values are checked as they are read: a temperature with the unit Kelvin
// fails on that name although its later fields are missing as well.
TEST(LayerJson, LayerKindErrors) {
    const std::string m = kMedia;
    const std::string s = kStyle;
    // Lengths do not count the kind's name. For an array that is too short, the number is the
    // index of the first required element not found, with defaulted ones passed over: Web with url
    // and orientation reports 3, because transparent at index 2 has a default and media at 3 has
    // none. For one that is too long, it is the number of elements present. A defaulted element in
    // the middle cannot be skipped, so a style straight after Clock's format is read as the
    // timezone and refused as a map.
    const ErrorCase cases[] = {
        {R"({"type":"Picture"})",
         "unknown variant `Picture`, expected one of `Image`, `Video`, `Text`, `Clock`, "
         "`Countdown`, `Elapsed`, `Temperature`, `Source`, `Web`"},
        {R"({"type":"image","media":)" + m + "}",
         "unknown variant `image`, expected one of `Image`, `Video`, "
         "`Text`, `Clock`, `Countdown`, `Elapsed`, `Temperature`, "
         "`Source`, `Web`"},
        {R"({"media":{}})", "missing field `type`"},
        {"5", "invalid type: integer `5`, expected internally tagged enum LayerKind"},
        {R"("Image")", "invalid type: string \"Image\", expected internally tagged enum LayerKind"},
        {R"({"type":"Image"})", "missing field `media`"},
        {R"({"type":"Image","path":5,"media":)" + m + "}", "invalid type: integer `5`, expected a string"},
        {R"(["Image",null])", "invalid length 1, expected struct variant LayerKind::Image with 2 elements"},
        {R"(["Image",null,)" + m + ",1]", "invalid length 3, expected 2 elements in sequence"},
        {R"(["Video","p"])", "invalid length 1, expected struct variant LayerKind::Video with 3 elements"},
        {R"(["Video",null,)" + m + R"(,{"enabled":false,"strength":1},1])",
         "invalid length 4, expected 3 elements in sequence"},
        {R"({"type":"Video","media":)" + m + R"(,"blur":null})",
         "invalid type: null, expected struct BackgroundEffect"},
        {R"({"type":"Video","media":)" + m + R"(,"blur":[true]})",
         "invalid length 2, expected struct BackgroundEffect with 7 elements"},
        {R"({"type":"Video","media":)" + m + R"(,"blur":{"enabled":1,"strength":1}})",
         "invalid type: integer `1`, expected a boolean"},
        {R"({"type":"Video","media":)" + m + R"(,"blur":{"enabled":true,"mode":"Color","strength":1}})",
         "unknown variant `Color`, expected one of `Blur`, `Image`, `Video`, `Colour`"},
        {R"({"type":"Text","text":"t"})", "missing field `style`"},
        {R"({"type":"Text"})", "missing field `text`"},
        {R"({"type":"Text","Text":"t","style":)" + s + "}", "missing field `text`"},
        {R"(["Text","t",)" + s + ",1]", "invalid length 3, expected 2 elements in sequence"},
        {R"(["Text"])", "invalid length 0, expected struct variant LayerKind::Text with 2 elements"},
        {R"({"type":"Text","text":"t","style":{"size_px":32}})", "missing field `color`"},
        {R"({"type":"Countdown","style":)" + s + "}", "missing field `format`"},
        {R"(["Countdown","%M"])",
         "invalid length 1, expected struct variant LayerKind::Countdown with 2 elements"},
        {R"(["Elapsed"])", "invalid length 0, expected struct variant LayerKind::Elapsed with 2 elements"},
        {R"({"type":"Clock","timezone":"UTC","style":)" + s + "}", "missing field `format`"},
        {R"(["Clock","%H",)" + s + "]", "invalid type: map, expected a string"},
        {R"(["Clock","%H",null])",
         "invalid length 2, expected struct variant LayerKind::Clock with 3 elements"},
        {R"(["Clock","%H",null,)" + s + ",1]", "invalid length 4, expected 3 elements in sequence"},
        {R"({"type":"Temperature"})", "missing field `latitude`"},
        {R"({"type":"Temperature","latitude":1,"longitude":2,"location_label":"x","unit":"Celsius","format":"f",)"
         R"("refresh_mins":1,"placeholder":"p"})",
         "missing field `style`"},
        {R"({"type":"Temperature","latitude":1,"longitude":2,"location_label":"x","unit":"Kelvin"})",
         "unknown variant `Kelvin`, expected `Celsius` or `Fahrenheit`"},
        {R"(["Temperature",1,2])", "invalid length 2, expected struct TemperatureLayer with 8 elements"},
        {R"({"type":"Source","source_id":-1,"media":)" + m + "}",
         "invalid value: integer `-1`, expected u64"},
        {R"({"type":"Source","source_id":1.0,"media":)" + m + "}",
         "invalid type: floating point `1.0`, expected u64"},
        {R"(["Source",null])", "invalid length 1, expected struct variant LayerKind::Source with 2 elements"},
        {R"({"type":"Web","url":"u","media":)" + m + "}", "missing field `orientation`"},
        {R"({"type":"Web","orientation":"Portrait"})", "missing field `url`"},
        {R"({"type":"Web","url":"u","orientation":"Portrait"})", "missing field `media`"},
        {R"({"type":"Web","url":"u","orientation":"Portrait","transparent":1,"media":)" + m + "}",
         "invalid type: integer `1`, expected a boolean"},
        {R"({"type":"Web","url":"u","orientation":"landscape","media":)" + m + "}",
         "unknown variant `landscape`, expected `Landscape` or `Portrait`"},
        {R"(["Web"])", "invalid length 0, expected struct variant LayerKind::Web with 4 elements"},
        {R"(["Web","u"])", "invalid length 1, expected struct variant LayerKind::Web with 4 elements"},
        {R"(["Web","u","Landscape"])",
         "invalid length 3, expected struct variant LayerKind::Web with 4 elements"},
        {R"(["Web","u","Portrait",{"scale":0.5,"opacity":1}])", "invalid type: map, expected a boolean"},
        {R"(["Web","u","Portrait",false,)" + m + ",1]", "invalid length 5, expected 4 elements in sequence"},
        // The media style and the records inside it.
        {R"({"type":"Image","media":{}})", "missing field `scale`"},
        {R"({"type":"Image","media":{"scale":1}})", "missing field `opacity`"},
        {R"({"type":"Image","media":[1]})", "invalid length 1, expected struct MediaStyle with 5 elements"},
        {R"({"type":"Image","media":null})", "invalid type: null, expected struct MediaStyle"},
        {R"({"type":"Image","media":{"scale":1,"opacity":1,"crop":null}})",
         "invalid type: null, expected struct Crop"},
        {R"({"type":"Image","media":{"scale":1,"opacity":1,"crop":[0,0,0]}})",
         "invalid length 3, expected struct Crop with 4 elements"},
        {R"({"type":"Image","media":{"scale":1,"opacity":1,"rect":{"x":0,"y":0,"w":1}}})",
         "missing field `h`"},
        {R"({"type":"Image","media":{"scale":1,"opacity":1,"rect":[0,0,1,1,1]}})",
         "invalid length 5, expected 4 elements in sequence"},
        {R"({"type":"Image","media":{"scale":1,"opacity":1,"fit":3}})",
         "invalid type: integer `3`, expected string or map"},
        {R"({"type":"Image","media":{"scale":1,"opacity":1,"fit":{"Fill":null,"Contain":null}}})",
         "invalid value: map, expected map with a single key"},
        {R"({"type":"Image","media":{"scale":1,"opacity":1,"fit":{"Fill":1}}})",
         "invalid type: integer `1`, expected unit"},
        {R"({"type":"Image","media":{"scale":"1","opacity":1}})", "invalid type: string \"1\", expected f32"},
        {R"({"type":"Text","text":"t","style":{"font_path":null,"size_px":32,"color":[1,2,3],"anchor":"TopLeft",)"
         R"("offset_x":0,"offset_y":0,"background":true,"background_color":[0,0,0],"background_opacity":0.5,)"
         R"("padding":4.5}})",
         "invalid type: floating point `4.5`, expected u32"},
    };
    for (const auto& c : cases) {
        // Both paths have to word each error alike, even though one reads from text and the other
        // from a value already in memory.
        EXPECT_EQ(text_message<LayerKind>(c.text), c.message) << c.text;
        EXPECT_EQ(value_message<LayerKind>(c.text), c.message) << c.text;
    }
}

TEST(LayerJson, RepeatedPayloadKeysFailOnlyOnTheTextPath) {
    // The first media has scale 1 and the second scale 2, which tells below which of them was
    // kept.
    const std::string text =
        R"({"type":"Video","media":{"scale":1,"opacity":1},"media":{"scale":2,"opacity":1}})";
    // The text path meets the keys one after another and stops at the second media.
    EXPECT_EQ(text_message<LayerKind>(text), "duplicate field `media`");
    // A parsed object holds one value for each key, the last one written, so the repetition is
    // gone before the layer kind is read and the scale is 2.
    auto v = json::from_value<LayerKind>(*json::value_from_str(text));
    ASSERT_TRUE(v);
    EXPECT_EQ(std::get<VideoLayer>(*v).media.scale, 2.0f);

    // The same holds one level down, for a key repeated inside the media record.
    EXPECT_EQ(text_message<LayerKind>(R"({"type":"Image","media":{"scale":1,"scale":2,"opacity":1}})"),
              "duplicate field `scale`");
    EXPECT_EQ(value_message<LayerKind>(R"({"type":"Image","media":{"scale":1,"scale":2,"opacity":1}})"),
              "(read)");
}

TEST(LayerJson, ErrorsOfTheTextPathCarryTheirPosition) {
    EXPECT_EQ(from_text<Layer>("{\"id\":1,\n\"name\":\"L\",\"enabled\":true}"),
              "missing field `kind` at line 2 column 26");
    EXPECT_EQ(from_text<LayerKind>(R"({"type":"Image"})"), "missing field `media` at line 1 column 16");
    // A parsed value no longer knows where it stood in the text, so the message comes without line
    // and column.
    EXPECT_EQ(from_value<LayerKind>(R"({"type":"Image"})"), "missing field `media`");
}

TEST(LayerJson, WrittenForm) {
    // The name and the payload come from the kind alone; the id is the one passed in.
    const Layer image = Layer::make_of_kind(NewLayerKind::Image, 3);
    // The comparison covers every space and line break of the two-space indent. Float fields keep
    // a decimal point even when whole, as in 1.0, while integers such as rotate have none. Empty
    // optionals are written as null and not left out, and 0.22 is the short text of the float, not
    // its longer value as a double.
    EXPECT_EQ(json::pretty(image), R"({
  "id": 3,
  "name": "Image",
  "enabled": true,
  "visibility": {
    "live": true,
    "blanked": true,
    "counting": true
  },
  "placement": {
    "anchor": "BottomRight",
    "offset_x": 0.0,
    "offset_y": 0.0,
    "flip_h": false,
    "flip_v": false,
    "rotate": 0
  },
  "kind": {
    "type": "Image",
    "path": null,
    "media": {
      "scale": 0.22,
      "opacity": 1.0,
      "rect": null,
      "fit": "Fill",
      "crop": {
        "left": 0.0,
        "right": 0.0,
        "top": 0.0,
        "bottom": 0.0
      }
    }
  }
})");

    // The temperature record's fields stand right after the tag.
    EXPECT_EQ(
        json::compact(layer_kind::default_for(NewLayerKind::Temperature))
            .rfind(
                R"({"type":"Temperature","latitude":51.5072,"longitude":-0.1276,"location_label":"London",)"
                R"("unit":"Celsius","format":"%L %t°%u","refresh_mins":15,"placeholder":"--°","style":{)",
                0),
        0u);
    // rfind with start position 0 gives 0 only if the text begins with the prefix. The style's own
    // fields are left out of the comparison.
    EXPECT_EQ(json::compact(LayerKind(TextLayer{"hi", TextStyle{}}))
                  .rfind(R"({"type":"Text","text":"hi","style":{)", 0),
              0u);
    // Rect and fit are given values other than their defaults, so that a field written from a
    // default would show.
    MediaStyle m = media(0.5f);
    m.rect = LayerRect{0.1f, 0.2f, 0.3f, 0.4f};
    m.fit = Fit::Contain;
    // The whole text is compared here, which fixes the order of the keys: the tag first, then the
    // fields in the order that the array form uses.
    EXPECT_EQ(json::compact(LayerKind(WebLayer{"u", Orientation::Portrait, true, m})),
              R"({"type":"Web","url":"u","orientation":"Portrait","transparent":true,"media":{"scale":0.5,)"
              R"("opacity":1.0,"rect":{"x":0.1,"y":0.2,"w":0.3,"h":0.4},"fit":"Contain",)"
              R"("crop":{"left":0.0,"right":0.0,"top":0.0,"bottom":0.0}}})");
    // A source without an id still writes the key, as null, and reads back as no id.
    EXPECT_EQ(json::compact(LayerKind(SourceLayer{std::nullopt, media(0.25f)}))
                  .rfind(R"({"type":"Source","source_id":null,"media":{)", 0),
              0u);
}

TEST(LayerJson, EveryNewLayerReadsBackFromItsWrittenForm) {
    // The kinds are listed by hand, so one added to NewLayerKind is covered only when it is named
    // here too.
    for (auto choice : {NewLayerKind::Image, NewLayerKind::Video, NewLayerKind::Text, NewLayerKind::Clock,
                        NewLayerKind::Countdown, NewLayerKind::Elapsed, NewLayerKind::Temperature,
                        NewLayerKind::Web, NewLayerKind::Source}) {
        Layer layer = Layer::make_of_kind(choice, 9);
        // Rotate and offset_x are moved off their defaults, since a field lost in writing would
        // otherwise come back right by its default. -0.125 is exact in binary.
        layer.placement.rotate = 3;
        layer.placement.offset_x = -0.125f;
        const std::string text = json::pretty(layer);
        // The read takes both paths, so each kind is checked twice, and from the indented form,
        // which puts white space between the tokens.
        EXPECT_EQ(read<Layer>(text), layer) << text;
    }
}

} // namespace
} // namespace zevo
