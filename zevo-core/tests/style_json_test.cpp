/*
 * Checks how TextStyle, TextAlign, Anchor and PointerHalo are read from JSON text, and how a
 * TextStyle is written. Successful reads are compared with a value built in C++ or with single
 * fields, failed reads with the exact error text. A struct may come as an object or as an array in
 * field order, and a TextStyle that is written and read again must compare equal.
 */
#include "zevo-base/json/json.hpp"
#include "zevo-core/overlay/style_json.hpp"

#include "testing/json_reads.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace zevo {
namespace {

// Holds the ten keys without braces, so a caller can append further keys before closing the
// object.
constexpr std::string_view kTenStyleKeys =
    R"("font_path":null,"size_px":32,"color":{"r":255,"g":255,"b":255},"anchor":"BottomLeft",)"
    R"("offset_x":0,"offset_y":0,"background":true,"background_color":[0,0,0],)"
    R"("background_opacity":0.5,"padding":8)";

TEST(StyleJson, TextStyleWithoutAlignOrLineHeightTakesTheirDefaults) {
    auto from_object = json::from_str<TextStyle>("{" + std::string(kTenStyleKeys) + R"(,"extra":[1,2]})");
    ASSERT_TRUE(from_object) << from_object.error().to_string();
    EXPECT_EQ(*from_object, TextStyle{});

    // The array form stops after ten of the twelve fields; the last two, align and line_height,
    // keep their defaults.
    auto from_array =
        json::from_str<TextStyle>(R"([null,32,[255,255,255],"BottomLeft",0,0,true,[0,0,0],0.5,8])");
    ASSERT_TRUE(from_array) << from_array.error().to_string();
    EXPECT_EQ(*from_array, TextStyle{});
}

TEST(StyleJson, WrittenTextStyleStartsWithANullFontAndReadsBack) {
    TextStyle style;
    style.align = TextAlign::Centre;
    const std::string text = json::pretty(style);
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(text.rfind("{\n  \"font_path\": null,\n  \"size_px\": 32.0,", 0), 0u) << text;
    EXPECT_NE(text.find("\"align\": \"Centre\""), std::string::npos);
    auto back = json::from_str<TextStyle>(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, style);
}

TEST(StyleJson, ErrorTexts) {
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"{}", "missing field `enabled`"},
        {R"({"enabled":true})", "missing field `radius`"},
        {R"([true,0.05,[255,193,7]])", "invalid length 3, expected struct PointerHalo with 4 elements"},
        {R"({"enabled":true,"radius":5,"Color":[1,2,3],"opacity":1})", "missing field `color`"},
        {"7", "invalid type: integer `7`, expected struct PointerHalo"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(testing::text_error<PointerHalo>(c.text), c.message) << c.text;

    // One element fewer than the shortest accepted array: nine are given, ten would do, and the
    // message names all twelve.
    EXPECT_EQ(testing::text_error<TextStyle>(R"([null,32,[255,255,255],"BottomLeft",0,0,true,[0,0,0],0.5])"),
              "invalid length 9, expected struct TextStyle with 12 elements");
    EXPECT_EQ(testing::text_error<TextStyle>(R"({"font_path":null,"font_path":"a.ttf"})"),
              "duplicate field `font_path`");
    EXPECT_EQ(testing::text_error<TextAlign>(R"("Center")"),
              "unknown variant `Center`, expected one of `Left`, `Centre`, `Right`");
    EXPECT_EQ(testing::text_error<Anchor>(R"("center")"),
              "unknown variant `center`, expected one of `TopLeft`, "
              "`TopRight`, `BottomLeft`, `BottomRight`, `Center`");
}

// Reading checks types, not ranges: opacity -1 arrives as -1.0.
TEST(StyleJson, OutOfRangeHaloValuesAreReadUnchanged) {
    auto halo = json::from_str<PointerHalo>(R"({"enabled":true,"radius":5,"color":[1,2,3],"opacity":-1})");
    ASSERT_TRUE(halo);
    EXPECT_EQ(halo->radius, 5.0f);
    EXPECT_EQ(halo->opacity, -1.0f);
}

} // namespace
} // namespace zevo
