// The frame border record: new-scene values, JSON forms and error texts.
#include "testing/json_reads.hpp"
#include "zevo-base/json/json.hpp"
#include "zevo-core/overlay/border_json.hpp"

#include <gtest/gtest.h>

#include <string>

namespace zevo {
namespace {

using testing::text_error;
using testing::value_error;

TEST(BorderSettings, NewSceneValues) {
    const BorderSettings b;
    EXPECT_FALSE(b.enabled);
    EXPECT_EQ(b.thickness, 12u);
    EXPECT_EQ(b.inset, 0u);
    EXPECT_EQ(b.corner_radius, 24u);
    EXPECT_EQ(b.color, (Rgb{255, 255, 255}));
    EXPECT_EQ(b.opacity, 1.0f);
    EXPECT_EQ(b.fill, BorderFill::Color);
    EXPECT_FALSE(b.video_path);
    EXPECT_FALSE(b.image_path);
}

TEST(BorderSettingsJson, WrittenWithNineKeysAndColorSpelledColor) {
    // The raw string keeps its spaces and line breaks, so its lines must stay at the left margin.
    // The order of the keys matters as well, and the opacity has to be written as 1.0, not 1.
    const std::string expected = R"({
  "enabled": false,
  "thickness": 12,
  "inset": 0,
  "corner_radius": 24,
  "color": {
    "r": 255,
    "g": 255,
    "b": 255
  },
  "opacity": 1.0,
  "fill": "Color",
  "video_path": null,
  "image_path": null
})";
    EXPECT_EQ(json::pretty(BorderSettings{}), expected);

    BorderSettings b;
    b.enabled = true;
    b.fill = BorderFill::Video;
    b.video_path = "loop.mp4";
    b.opacity = 2.0f; // out of the drawn range, kept as stored
    const std::string text = json::pretty(b);
    // Reading directly from text and reading through a parsed value are separate routes, so both
    // must give the record back unchanged.
    EXPECT_EQ(testing::read_text<BorderSettings>(text), b);
    EXPECT_EQ(testing::read_value<BorderSettings>(text), b);
}

TEST(BorderSettingsJson, PathsMayBeLeftOut) {
    // The object also uses the looser spellings: the colour as a list, the opacity as a whole
    // number and the fill as a map from its name to null. Both path keys are absent.
    const char* object = R"({"enabled":true,"thickness":18,"inset":0,"corner_radius":0,)"
                         R"("color":[255,0,0],"opacity":1,"fill":{"Image":null}})";
    // A list is read by position in the order of the written keys. The eighth element is the video
    // path, so only the image path is left out here.
    const char* eight = R"([true,18,0,0,[255,0,0],1,"Image",null])";
    for (const char* text : {object, eight}) {
        auto b = testing::read_text<BorderSettings>(text);
        ASSERT_TRUE(b) << text_error<BorderSettings>(text);
        EXPECT_EQ(b->fill, BorderFill::Image);
        EXPECT_FALSE(b->video_path);
        EXPECT_FALSE(b->image_path);
        EXPECT_EQ(testing::read_value<BorderSettings>(text), b) << text;
    }
    auto nine = testing::read_text<BorderSettings>(R"([true,18,0,0,[255,0,0],1,"Image","v.mp4","i.png"])");
    ASSERT_TRUE(nine);
    EXPECT_EQ(nine->video_path, "v.mp4");
    EXPECT_EQ(nine->image_path, "i.png");
}

TEST(BorderSettingsJson, ErrorTexts) {
    struct Case {
        std::string text;
        // Each case names its own reader, so a text can be tried through the text route, the value
        // route or both.
        std::string (*read)(std::string_view);
        std::string message;
    };
    // Some cases fix which fault is reported. With only enabled given, thickness is named as the
    // first missing field; with a thickness of -3, the bad value comes before the missing enabled.
    // The list of seven is told that nine elements are expected, although eight are accepted.
    // "(read)" is the helper's answer for text that was read without an error.
    const Case cases[] = {
        {R"([true,18,0,0,[255,0,0],1,"Color"])", text_error<BorderSettings>,
         "invalid length 7, expected struct BorderSettings with 9 elements"},
        {R"([true,18,0,0,[255,0,0],1,"Color"])", value_error<BorderSettings>,
         "invalid length 7, expected struct BorderSettings with 9 elements"},
        {R"({"enabled":true,"thickness":1,"inset":0,"corner_radius":0,"color":[0,0,0],"opacity":1})",
         text_error<BorderSettings>, "missing field `fill`"},
        {R"({"enabled":true})", value_error<BorderSettings>, "missing field `thickness`"},
        {R"({"enabled":true,"thickness":1,"inset":0,"corner_radius":0,"color":[0,0,0],"opacity":1,)"
         R"("fill":"Colour"})",
         text_error<BorderSettings>, "unknown variant `Colour`, expected one of `Color`, `Video`, `Image`"},
        {R"({"thickness":-3})", value_error<BorderSettings>, "invalid value: integer `-3`, expected u32"},
        {R"({"enabled":true,"enabled":false})", text_error<BorderSettings>, "duplicate field `enabled`"},
        {"true", text_error<BorderSettings>, "invalid type: boolean `true`, expected struct BorderSettings"},
        {R"("Video")", text_error<BorderFill>, "(read)"},
        {"1", value_error<BorderFill>, "invalid type: integer `1`, expected string or map"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.read(c.text), c.message) << c.text;
}

} // namespace
} // namespace zevo
