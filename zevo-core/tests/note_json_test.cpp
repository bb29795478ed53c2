/*
 * Checks the JSON form of a Note in both directions: the exact text written, and what is accepted
 * or refused on reading. Reading is tried on two paths, straight from text with from_str and
 * through a parsed value with from_value, and both must give the same note. Their errors differ in
 * one point: the text path adds line and column, which a parsed value no longer has.
 */
#include "zevo-base/json/json.hpp"
#include "zevo-core/config/note_json.hpp"

#include "testing/json_reads.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace zevo {
namespace {

// Text-path errors here carry their line and column.
template <typename T> std::string text_error(std::string_view text) {
    // Wrapped so that it has the same signature as value_error and fits the function pointer in
    // the table of refused forms.
    return testing::text_error_at<T>(text);
}
using testing::value_error;

// The text holds a line break and quotes to exercise escaping, and font_size and opacity are whole
// numbers to show how such floats are written. Alignment, line height, opacity and font path all
// differ from their defaults, so a key lost on the way cannot go unnoticed.
Note sample() {
    Note n;
    n.id = 4;
    n.text = "Smile\n\"slides\"";
    n.rect = {0.1f, 0.2f, 0.3f, 0.4f};
    n.font_color = {20, 20, 20};
    n.background = {255, 235, 150};
    n.font_size = 24;
    n.align = NoteAlign::Center;
    n.line_height = 1.5f;
    n.opacity = 1;
    n.font_path = "note.ttf";
    return n;
}

TEST(NoteJson, WrittenFormHasTheTenKeysInOrder) {
    // Floats are written in their short form, 0.1 and not the longer digits of the nearest double,
    // and whole ones keep a ".0". The integer id and the colour channels have none.
    EXPECT_EQ(json::pretty(sample()), R"({
  "id": 4,
  "text": "Smile\n\"slides\"",
  "rect": {
    "x": 0.1,
    "y": 0.2,
    "w": 0.3,
    "h": 0.4
  },
  "font_color": {
    "r": 20,
    "g": 20,
    "b": 20
  },
  "background": {
    "r": 255,
    "g": 235,
    "b": 150
  },
  "font_size": 24.0,
  "align": "Center",
  "line_height": 1.5,
  "opacity": 1.0,
  "font_path": "note.ttf"
})");
    Note no_font = sample();
    no_font.font_path.reset();
    const std::string text = json::compact(no_font);
    // The tail of 17 characters is the whole last key with its value and the closing brace: a
    // missing font is written as null, not left out.
    EXPECT_EQ(text.substr(text.size() - 17), R"("font_path":null})");
}

TEST(NoteJson, WrittenNotesReadBackOnBothPaths) {
    const std::string text = json::pretty(sample());
    auto from_text = json::from_str<Note>(text);
    ASSERT_TRUE(from_text) << from_text.error().to_string();
    EXPECT_EQ(*from_text, sample());
    auto value = json::value_from_str(text);
    ASSERT_TRUE(value);
    // The parsed value is handed over by move and must not be used afterwards.
    auto from_value = json::from_value<Note>(std::move(*value));
    ASSERT_TRUE(from_value) << from_value.error().to_string();
    EXPECT_EQ(*from_value, sample());
}

TEST(NoteJson, TheLastFourKeysHaveDefaults) {
    // align, line_height, opacity and font_path are left alone, so the defaults of the struct
    // itself serve as the expected values.
    Note expected;
    expected.id = 1;
    expected.text = "t";
    expected.rect = {0, 0, 1, 1};
    expected.font_color = {1, 2, 3};
    expected.background = {4, 5, 6};
    expected.font_size = 18;
    // Three spellings of one note: the required keys in order, the same keys reversed with a null
    // font and an unknown key that is ignored, and a plain array read by position. Rectangle and
    // colours are given as arrays too, although they are written as objects.
    const std::string_view forms[] = {
        R"({"id":1,"text":"t","rect":[0,0,1,1],"font_color":[1,2,3],"background":[4,5,6],"font_size":18})",
        R"({"font_size":18,"background":[4,5,6],"font_color":[1,2,3],"rect":[0,0,1,1],"text":"t","id":1,)"
        R"("font_path":null,"colour":7})",
        R"([1,"t",[0,0,1,1],[1,2,3],[4,5,6],18])",
    };
    for (std::string_view text : forms) {
        auto from_text = json::from_str<Note>(text);
        ASSERT_TRUE(from_text) << text << ": " << from_text.error().to_string();
        EXPECT_EQ(*from_text, expected) << text;
        auto value = json::value_from_str(text);
        ASSERT_TRUE(value);
        auto from_value = json::from_value<Note>(std::move(*value));
        ASSERT_TRUE(from_value) << text << ": " << from_value.error().to_string();
        EXPECT_EQ(*from_value, expected) << text;
    }
    // The loop compares the reader with the struct's own defaults and would pass if both changed
    // together. These lines pin the numbers.
    EXPECT_EQ(expected.align, NoteAlign::Left);
    EXPECT_EQ(expected.line_height, 1.25f);
    EXPECT_EQ(expected.opacity, 0.92f);
}

TEST(NoteJson, RefusedFormsGiveTheirErrors) {
    // Holds the keys from id to background and stops before font_size, so a row can close the
    // object there to provoke the missing field or go on with further keys.
    constexpr std::string_view six =
        R"("id":1,"text":"t","rect":[0,0,1,1],"font_color":[1,2,3],"background":[4,5,6])";
    struct Case {
        std::string (*read)(std::string_view);
        std::string text;
        std::string_view error;
    };
    // The column is that of the last character read. The shared part is 76 characters long, so
    // with both braces the missing font_size is noticed at column 78; a repeated id is noticed at
    // the closing quote of the second key, column 12. The array messages speak of 10 elements,
    // though six are enough because the last four have defaults.
    const Case cases[] = {
        {text_error<Note>, "{" + std::string(six) + "}", "missing field `font_size` at line 1 column 78"},
        {value_error<Note>, "{" + std::string(six) + "}", "missing field `font_size`"},
        {text_error<Note>, "{}", "missing field `id` at line 1 column 2"},
        {text_error<Note>, "[]",
         "invalid length 0, expected struct Note with 10 elements at line 1 column 2"},
        {value_error<Note>, "[]", "invalid length 0, expected struct Note with 10 elements"},
        {text_error<Note>, R"([1,"t",[0,0,1,1],[1,2,3],[4,5,6]])",
         "invalid length 5, expected struct Note with 10 elements at line 1 column 33"},
        {text_error<Note>, "{" + std::string(six) + R"(,"font_size":1,"align":"Centre"})",
         "unknown variant `Centre`, expected one of `Left`, `Center`, `Right` at line 1 column 108"},
        {value_error<Note>, "{" + std::string(six) + R"(,"font_size":1,"align":"Centre"})",
         "unknown variant `Centre`, expected one of `Left`, `Center`, `Right`"},
        {text_error<Note>, R"({"id":"1"})", R"(invalid type: string "1", expected u64 at line 1 column 9)"},
        {text_error<Note>, R"({"id":1,"id":2})", "duplicate field `id` at line 1 column 12"},
        {text_error<Note>, "{" + std::string(six) + R"(,"font_size":1,"font_path":3})",
         "invalid type: integer `3`, expected a string at line 1 column 105"},
        {text_error<Note>, "null", "invalid type: null, expected struct Note at line 1 column 4"},
        {text_error<NoteAlign>, R"("center")",
         "unknown variant `center`, expected one of `Left`, `Center`, `Right` at line 1 column 8"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.read(c.text), c.error) << c.text;
}

} // namespace
} // namespace zevo
