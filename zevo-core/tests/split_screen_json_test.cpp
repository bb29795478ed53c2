/*
 * Pins the JSON form of the split-screen records: the exact text written, the defaults filled in
 * when reading, and the exact messages for refused input. Reading is exercised on two paths,
 * straight from text (read_text, text_error) and by way of a parsed JSON value (read_value,
 * value_error). The two word some errors differently, and only the text path adds a position.
 * Written layouts are compared as whole strings, so a change of key order, indentation or float
 * printing fails here.
 */
#include "zevo-base/json/json.hpp"
#include "zevo-core/config/split_screen_json.hpp"

#include "testing/json_reads.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zevo {
namespace {

// Text-path errors here carry their line and column.
template <typename T> std::string text_error(std::string_view text) {
    return testing::text_error_at<T>(text);
}
using testing::value_error;

// Reads straight from text. A failed read is recorded without ending the test, and T{} is handed
// back so the caller can go on; the recorded failure still fails the test even where the caller
// expects T{}.
template <typename T> T read_text(std::string_view text) {
    auto v = json::from_str<T>(text);
    EXPECT_TRUE(v) << text << ": " << v.error().to_string();
    return v ? *v : T{};
}

template <typename T> T read_value(std::string_view text) {
    auto parsed = json::value_from_str(text);
    EXPECT_TRUE(parsed);
    auto v = json::from_value<T>(std::move(*parsed));
    EXPECT_TRUE(v) << text << ": " << v.error().to_string();
    return v ? *v : T{};
}

// Compares floats more strictly than ==, which takes -0.0 and 0.0 as equal: their bit patterns are
// 0x80000000 and 0x00000000.
std::uint32_t bits(float f) {
    return std::bit_cast<std::uint32_t>(f);
}

// The style of an untouched caption as it is pretty-printed. It ends with a comma and a newline,
// because inside a caption the keys align and gap follow it.
constexpr std::string_view kCaptionStyle = R"(    "style": {
      "font_path": null,
      "size_px": 32.0,
      "color": {
        "r": 255,
        "g": 255,
        "b": 255
      },
      "anchor": "BottomLeft",
      "offset_x": 0.0,
      "offset_y": 0.0,
      "background": true,
      "background_color": {
        "r": 0,
        "g": 0,
        "b": 0
      },
      "background_opacity": 0.5,
      "padding": 8,
      "align": "Left",
      "line_height": 1.15
    },
)";

// Puts the given number of blanks in front of each line of the block. The block has to end in a
// newline: without one, find returns npos, end + 1 wraps round to 0 and the loop begins again at
// the first line.
std::string indent(std::string_view block, std::size_t spaces) {
    std::string out;
    const std::string pad(spaces, ' ');
    std::size_t start = 0;
    while (start < block.size()) {
        std::size_t end = block.find('\n', start);
        out += pad;
        out.append(block.substr(start, end - start + 1));
        start = end + 1;
    }
    return out;
}

TEST(SplitScreenJson, WrittenFormHasEveryKeyInOrderAndNoLegacyBoxes) {
    SplitScreen split;
    Slot slot;
    slot.source_id = 3;
    slot.rect = {0.035f, 0.6f, 0.2f, 0.3556f};
    slot.fit = Fit::Contain;
    slot.shape = SlotShape::Circle;
    slot.above.text = "Guest";
    slot.below.align = CaptionAlign::Right;
    split.slots.push_back(slot);
    split.backdrop = {1, 2, 3};
    split.first = slot; // legacy boxes are never written
    split.second = slot;

    // Four spaces here plus the four in the constant give eight, the depth of a caption's keys:
    // the outer object, the slots array, the slot and the caption add two each.
    const std::string caption_style = indent(kCaptionStyle, 4);
    const std::string expected = std::string(R"({
  "slots": [
    {
      "source_id": 3,
      "rect": {
        "x": 0.035,
        "y": 0.6,
        "w": 0.2,
        "h": 0.3556
      },
      "fit": "Contain",
      "shape": "Circle",
      "above": {
        "text": "Guest",
)") + caption_style + R"(        "align": "Centre",
        "gap": 0.012
      },
      "below": {
        "text": "",
)" + caption_style + R"(        "align": "Right",
        "gap": 0.012
      }
    }
  ],
  "backdrop": {
    "r": 1,
    "g": 2,
    "b": 3
  }
})";
    EXPECT_EQ(json::pretty(split), expected);

    EXPECT_EQ(json::compact(SplitScreen{}), R"({"slots":[],"backdrop":{"r":0,"g":0,"b":0}})");
    // Only the start is compared, since the two captions with their long styles follow. An unset
    // source_id is written as null rather than left out.
    Slot empty;
    EXPECT_TRUE(json::compact(empty).starts_with(
        R"({"source_id":null,"rect":{"x":0.0,"y":0.0,"w":0.0,"h":0.0},"fit":"Fill","shape":"Rectangle",)"));
}

// Written, read back on both paths and written again: the same floats to
// the bit, and the arrangement is still recognised.
TEST(SplitScreenJson, EveryArrangementRoundTripsBitExactly) {
    for (SplitArrangement a = 0; a < arrangement_count; ++a) {
        SCOPED_TRACE(a);
        const SplitScreen split = SplitScreen::from_arrangement(a);
        const std::string text = json::pretty(split);
        for (const SplitScreen& back : {read_text<SplitScreen>(text), read_value<SplitScreen>(text)}) {
            // Ends the test on a wrong count, because the loop indexes back.slots by the size of
            // split.slots.
            ASSERT_EQ(back.slots.size(), split.slots.size());
            for (std::size_t i = 0; i < split.slots.size(); ++i) {
                const LayerRect& want = split.slots[i].rect;
                const LayerRect& got = back.slots[i].rect;
                EXPECT_EQ(bits(got.x), bits(want.x));
                EXPECT_EQ(bits(got.y), bits(want.y));
                EXPECT_EQ(bits(got.w), bits(want.w));
                EXPECT_EQ(bits(got.h), bits(want.h));
                EXPECT_EQ(bits(back.slots[i].above.gap), bits(0.012f));
            }
            EXPECT_EQ(back, split);
            // Recognition compares rectangles exactly, so a float that moved by one step in
            // writing or reading would give custom_arrangement here.
            EXPECT_EQ(back.detect_arrangement(), a);
            EXPECT_EQ(json::pretty(back), text);
        }
    }
}

TEST(SplitScreenJson, MissingKeysTakeTheirDefaults) {
    // A scene's `dual`: null is no split layout, an empty object one without boxes.
    EXPECT_EQ(read_text<std::optional<SplitScreen>>(" null"), std::nullopt);
    EXPECT_EQ(read_text<std::optional<SplitScreen>>("{}"), SplitScreen{});
    EXPECT_EQ(read_value<std::optional<SplitScreen>>("null"), std::nullopt);

    // Empty forms: no boxes, black backdrop, no legacy boxes.
    EXPECT_EQ(read_text<SplitScreen>("{}"), SplitScreen{});
    // A record may also be given as an array of its fields in order, and elements missing at the
    // end take their defaults, so [] means the same as {} for records without a required field.
    EXPECT_EQ(read_text<SplitScreen>("[]"), SplitScreen{});
    EXPECT_EQ(read_value<SplitScreen>("[]"), SplitScreen{});
    EXPECT_EQ(read_text<Caption>("{}"), Caption{});
    EXPECT_EQ(read_text<Caption>("[]"), Caption{});
    EXPECT_EQ(read_value<Caption>("[]"), Caption{});

    Slot full_frame;
    full_frame.rect = {0, 0, 1, 1};
    SplitScreen one_box;
    one_box.slots = {full_frame};
    EXPECT_EQ(read_text<SplitScreen>(R"({"slots":[{"rect":{"x":0,"y":0,"w":1,"h":1}}]})"), one_box);
    EXPECT_EQ(read_value<SplitScreen>(R"({"slots":[{"rect":{"x":0,"y":0,"w":1,"h":1}}]})"), one_box);
    // By position: null is source_id and [0,0,1,1] is rect, itself an array of x, y, w and h. The
    // four fields after them, fit, shape, above and below, are missing and take their defaults.
    EXPECT_EQ(read_text<Slot>("[null,[0,0,1,1]]"), full_frame);
    EXPECT_EQ(read_value<Slot>("[null,[0,0,1,1]]"), full_frame);
    EXPECT_EQ(read_text<Slot>(R"({"rect":[0,0,1,1],"source_id":null})"), full_frame);

    // The earlier two-box form keeps its boxes for normalize() to move.
    const auto legacy = read_text<SplitScreen>(
        R"({"first":{"rect":[0,0,0.5,1],"source_id":1},"second":{"rect":[0.5,0,0.5,1]},"backdrop":[9,9,9]})");
    EXPECT_TRUE(legacy.slots.empty());
    ASSERT_TRUE(legacy.first && legacy.second);
    EXPECT_EQ(legacy.first->source_id, 1u);
    EXPECT_EQ(legacy.second->rect, (LayerRect{0.5f, 0, 0.5f, 1}));
    EXPECT_EQ(legacy.backdrop, (Rgb{9, 9, 9}));
    // The positions are slots, backdrop, first, second. The null leaves first unset, while the
    // fourth element still becomes second.
    const auto legacy_array = read_text<SplitScreen>(R"([[],[0,0,0],null,{"rect":[1,1,1,1]}])");
    EXPECT_FALSE(legacy_array.first);
    ASSERT_TRUE(legacy_array.second);

    // Unknown keys are skipped, whatever they hold, and are no duplicates.
    Caption c;
    c.text = "Hi";
    c.align = CaptionAlign::Left;
    c.gap = 5; // no range checks
    // txt occurs twice without counting as a duplicate, and the variant Left is accepted as a map
    // with a null value as well as a plain string.
    EXPECT_EQ(read_text<Caption>(R"({"txt":1,"text":"Hi","txt":[{}],"align":{"Left":null},"gap":5})"), c);
    // Keys match by exact case: Shape is an unknown key, so its Oval is never taken as a shape and
    // the slot stays a Rectangle.
    EXPECT_EQ(read_text<Slot>(R"({"rect":[0,0,1,1],"shape":"Rectangle","Shape":"Oval"})"), full_frame);
    EXPECT_EQ(read_text<LayerRect>(R"({"x":-1,"y":0,"w":-2,"h":3e0})"), (LayerRect{-1, 0, -2, 3}));
}

// A default stands in only for an absent key or element. A null for above, style, backdrop or
// slots is refused, while first takes null; even then, naming first twice is a duplicate.
TEST(SplitScreenJson, RefusedFormsGiveTheirErrors) {
    struct Case {
        std::string (*read)(std::string_view);
        std::string_view text;
        std::string_view error;
    };
    // Columns count from 1 and show where the fault became known: a missing rect at the closing
    // brace, column 14 of the first row, and a repeated rect at the end of its second key, column
    // 24. For a short array, the length is the position, from 0, of the first required element
    // that is absent: [] and [null] both give 1 for a Slot, because source_id may be missing and
    // rect may not. With too many elements the text path stops at the first extra one, while the
    // value path gives the full length, such as 7.
    const Case cases[] = {
        // Slot
        {text_error<Slot>, R"({"fit":"Fill"})", "missing field `rect` at line 1 column 14"},
        {text_error<Slot>, "[]", "invalid length 1, expected struct Slot with 6 elements at line 1 column 2"},
        {text_error<Slot>, "[null]",
         "invalid length 1, expected struct Slot with 6 elements at line 1 column 6"},
        {value_error<Slot>, "[]", "invalid length 1, expected struct Slot with 6 elements"},
        {value_error<Slot>, "[null]", "invalid length 1, expected struct Slot with 6 elements"},
        {text_error<Slot>, "null", "invalid type: null, expected struct Slot at line 1 column 4"},
        {text_error<Slot>, R"({"rect":[0,0,1,1],"above":null})",
         "invalid type: null, expected struct Caption at line 1 column 30"},
        {value_error<Slot>, R"({"rect":[0,0,1,1],"above":null})",
         "invalid type: null, expected struct Caption"},
        {text_error<Slot>, R"({"source_id":-1,"rect":[0,0,1,1]})",
         "invalid value: integer `-1`, expected u64 at line 1 column 15"},
        {text_error<Slot>, R"({"source_id":1.0,"rect":[0,0,1,1]})",
         "invalid type: floating point `1.0`, expected u64 at line 1 column 16"},
        {text_error<Slot>, R"({"rect":[0,0,1,1],"shape":"circle"})",
         "unknown variant `circle`, expected one of `Rectangle`, `Circle`, `Squircle` at line 1 column 34"},
        {text_error<Slot>, R"({"rect":[0,0,1,1],"fit":"fill"})",
         "unknown variant `fill`, expected one of `Fill`, `Contain`, `Stretch` at line 1 column 30"},
        {text_error<Slot>, R"({"rect":[0,0,1,1],"fit":1})", "expected value at line 1 column 25"},
        {value_error<Slot>, R"({"rect":[0,0,1,1],"fit":{"Fill":{}}})", "invalid type: map, expected unit"},
        {text_error<Slot>, R"([null,[0,0,1,1],"Fill","Rectangle",{},{},7])",
         "trailing characters at line 1 column 42"},
        {value_error<Slot>, R"([null,[0,0,1,1],"Fill","Rectangle",{},{},7])",
         "invalid length 7, expected fewer elements in array"},
        {text_error<Slot>, R"({"rect":[0,0,1,1],"rect":[0,0,1,1]})",
         "duplicate field `rect` at line 1 column 24"},
        // LayerRect
        {text_error<LayerRect>, R"({"x":0,"y":0,"w":1})", "missing field `h` at line 1 column 19"},
        {text_error<LayerRect>, "[0,0]",
         "invalid length 2, expected struct LayerRect with 4 elements at line 1 column 5"},
        {value_error<LayerRect>, "[0,0]", "invalid length 2, expected struct LayerRect with 4 elements"},
        {text_error<LayerRect>, R"({"x":0,"x":1})", "duplicate field `x` at line 1 column 10"},
        {text_error<LayerRect>, R"({"X":0,"y":0,"w":1,"h":1})", "missing field `x` at line 1 column 25"},
        {text_error<LayerRect>, R"({"x":0,"y":0,"width":1,"h":1})", "missing field `w` at line 1 column 29"},
        {text_error<LayerRect>, R"({"x":"0"})",
         R"(invalid type: string "0", expected f32 at line 1 column 8)"},
        // Caption
        {text_error<Caption>, R"({"align":"Center"})",
         "unknown variant `Center`, expected one of `Left`, `Centre`, `Right` at line 1 column 17"},
        {value_error<Caption>, R"({"align":"Center"})",
         "unknown variant `Center`, expected one of `Left`, `Centre`, `Right`"},
        {text_error<Caption>, "[null]", "invalid type: null, expected a string at line 1 column 5"},
        {text_error<Caption>, R"({"style":{}})", "missing field `size_px` at line 1 column 11"},
        {text_error<Caption>, R"(["a",null,"Left",0,1])",
         "invalid type: null, expected struct TextStyle at line 1 column 9"},
        // SplitScreen
        {text_error<SplitScreen>, "5",
         "invalid type: integer `5`, expected struct SplitScreen at line 1 column 1"},
        {text_error<SplitScreen>, R"({"backdrop":null})",
         "invalid type: null, expected struct Rgb at line 1 column 16"},
        {text_error<SplitScreen>, R"([[],null])",
         "invalid type: null, expected struct Rgb at line 1 column 8"},
        {text_error<SplitScreen>, R"({"slots":[null]})",
         "invalid type: null, expected struct Slot at line 1 column 14"},
        {text_error<SplitScreen>, R"({"slots":null})",
         "invalid type: null, expected a sequence at line 1 column 13"},
        {text_error<SplitScreen>, R"([[],[0,0,0],null,null,null])",
         "trailing characters at line 1 column 23"},
        {value_error<SplitScreen>, R"([[],[0,0,0],null,null,null])",
         "invalid length 5, expected fewer elements in array"},
        {text_error<SplitScreen>, R"({"first":null,"first":null})",
         "duplicate field `first` at line 1 column 21"},
        {text_error<SplitScreen>, R"({"first":{}})", "missing field `rect` at line 1 column 11"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.read(c.text), c.error) << c.text;
}

// The value path visits keys in byte order, so of two faults the one under
// the smaller key is reported; the text path reports the one met first.
TEST(SplitScreenJson, FaultOrderDiffersBetweenTheReadingPaths) {
    // above sorts before rect and shape, so the value path fails on its null first. The text path
    // reaches shape first and stops at column 15, the closing quote of Oval.
    constexpr std::string_view text = R"({"shape":"Oval","above":null,"rect":[0,0,1,1]})";
    EXPECT_EQ(
        text_error<Slot>(text),
        "unknown variant `Oval`, expected one of `Rectangle`, `Circle`, `Squircle` at line 1 column 15");
    EXPECT_EQ(value_error<Slot>(text), "invalid type: null, expected struct Caption");
}

} // namespace
} // namespace zevo
