// The pieces the number inputs and the colour popup share: their texts in
// and out without a locale, the names they give their controls, and the
// writes that put a field's text back to its value.
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui5/pieces.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace zevo::ui5 {
namespace pieces_tests {

using ui::WidgetRole;
using ui::testing::Harness;

// Every byte gets two digits even when the first is zero: the red of {10, 188, 222} is 10, which
// must come out as 0A, giving #0ABCDE and not #ABCDE.
TEST(Pieces, HexTextIsTwoUpperCaseDigitsAByte) {
    struct Case {
        Rgb colour;
        const char* text;
    };
    for (const Case& c : {Case{{31, 208, 138}, "#1FD08A"}, Case{{0, 0, 0}, "#000000"},
                          Case{{255, 255, 255}, "#FFFFFF"}, Case{{10, 188, 222}, "#0ABCDE"}})
        EXPECT_EQ(hex_text(c.colour), c.text) << c.text;
}

// parse_hex_colour is the way back from hex_text but accepts more: the case of the digits is free,
// and leading # signs may be missing or repeated. What is left must be exactly six characters that
// read as one number.
TEST(Pieces, TypedHexColours) {
    struct Case {
        const char* text;
        std::optional<Rgb> colour;
    };
    // The accepted spellings of 1FD08A share this value: 1F is 31, D0 is 208 and 8A is 138.
    const Rgb green{31, 208, 138};
    // A plus sign counts as one of the six characters, so +ABCDE has five digits and reads as
    // 0ABCDE, which is 10, 188, 222. A # is dropped only at the front: ### leaves nothing to read,
    // and the one inside 1F#D08A stays and spoils the text. Spaces are not trimmed here, unlike in
    // parse_number.
    for (const Case& c : {
             Case{"#1fd08a", green},
             Case{"1FD08A", green},
             Case{"##1FD08A", green},
             Case{"#1Fd08A", green},
             Case{"+ABCDE", Rgb{10, 188, 222}}, // a signed unsigned number, as it reads
             Case{"#+ABCDE", Rgb{10, 188, 222}},
             Case{"000000", Rgb{0, 0, 0}},
             Case{"1FD08", std::nullopt},   // five digits
             Case{"1FD08AB", std::nullopt}, // seven
             Case{"12345G", std::nullopt},
             Case{"", std::nullopt},
             Case{"###", std::nullopt},
             Case{"-ABCDE", std::nullopt},
             Case{"++ABCD", std::nullopt},
             Case{"+-ABCD", std::nullopt},
             Case{"0x1FD0", std::nullopt},
             Case{" 1FD08", std::nullopt},
             Case{"1FD08A ", std::nullopt},
             Case{"1F#D08A", std::nullopt},
         })
        EXPECT_EQ(parse_hex_colour(c.text), c.colour) << '"' << c.text << '"';
}

// The decimals are a fixed count and not a maximum: 7 with two places is 7.00, and with none it
// has no point at all.
TEST(Pieces, NumberTextHasExactlyTheDecimalsAsked) {
    struct Case {
        double value;
        std::uint16_t decimals;
        const char* text;
    };
    // The rounding cases matter most. 0.999 to two places carries into the whole part and gives
    // 1.00, while -1.25 is held exactly in binary, so it is a true tie at one place and goes to
    // the even digit, -1.2.
    for (const Case& c :
         {Case{3.14159, 2, "3.14"}, Case{7, 2, "7.00"}, Case{7, 0, "7"}, Case{9000, 0, "9000"},
          Case{2.5, 1, "2.5"}, Case{2.0 / 3.0, 2, "0.67"}, Case{-1.25, 1, "-1.2"}, Case{0.999, 2, "1.00"},
          Case{1e20, 0, "100000000000000000000"}, Case{65535, 0, "65535"}})
        EXPECT_EQ(number_text(c.value, c.decimals), c.text) << c.value << " with " << c.decimals;
    // Many places are written out too; the largest double fits without an
    // exponent.
    EXPECT_EQ(number_text(0.5, 40), "0.5" + std::string(39, '0'));
    // The largest double is about 1.8 times ten to the 308th, so it has 309 digits before the
    // point. A fixed buffer sized for everyday values would not hold it.
    EXPECT_EQ(number_text(1.7976931348623157e308, 0).size(), 309u);
}

// Text that is no number gives nullopt and not zero, so a caller can tell a typed 0 from a field
// that can't be read.
TEST(Pieces, TypedNumbersAreFiniteDecimalsOnly) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    // Blanks and tabs are trimmed at both ends but not inside, so 4 2 is refused. The whole text
    // must be used up, which rules out 4x. 1e999 has the form of a number but is too large for a
    // double, so it is refused along with inf and nan.
    for (const Case& c : {
             Case{"42", 42.0},
             Case{" 42 ", 42.0},
             Case{"\t7\t", 7.0},
             Case{"+3", 3.0},
             Case{"-0.25", -0.25},
             Case{"2.5", 2.5},
             Case{"70000", 70000.0},
             Case{"", std::nullopt},
             Case{"   ", std::nullopt},
             Case{"4x", std::nullopt},
             Case{"1,5", std::nullopt}, // no locale: a comma is no decimal point
             Case{"nan", std::nullopt},
             Case{"inf", std::nullopt},
             Case{"-inf", std::nullopt},
             Case{"1e999", std::nullopt},
             Case{"4 2", std::nullopt},
         })
        EXPECT_EQ(parse_number(c.text), c.value) << '"' << c.text << '"';
}

// The describing pieces on one control each; the tree shows what they said.
TEST(Pieces, DescriptionsNameTheControls) {
    // One row holds a describing function and what the tree must then say. In selected, nullopt
    // means the control reports no such state, which is different from false, the answer of a
    // swatch that is off.
    struct Case {
        const char* what;
        std::function<void(const ui::Response&)> describe;
        WidgetRole role;
        const char* label;
        std::optional<bool> selected;
        std::optional<double> number;
    };
    // The exact comparison of the last row's number works because 0.25 is the same value as float
    // and as double. A number like 0.1 would differ after widening.
    const Case cases[] = {
        {"more", stepper_more_label, WidgetRole::Button, "More", std::nullopt, std::nullopt},
        {"less", stepper_less_label, WidgetRole::Button, "Less", std::nullopt, std::nullopt},
        {"colours", more_colours_label, WidgetRole::Button, "More colours…", std::nullopt, std::nullopt},
        {"swatch on", [](const ui::Response& r) { swatch_label(r, true, "#1FD08A"); },
         WidgetRole::RadioButton, "#1FD08A", true, std::nullopt},
        {"swatch off", [](const ui::Response& r) { swatch_label(r, false, "#FFFFFF"); },
         WidgetRole::RadioButton, "#FFFFFF", false, std::nullopt},
        // A slider is named by its number and the suffix as given.
        {"spaced", [](const ui::Response& r) { slider_value_label(r, 250, 0, " ms"); }, WidgetRole::Slider,
         "250 ms", std::nullopt, 250.0},
        {"percent", [](const ui::Response& r) { slider_value_label(r, 50, 0, "%"); }, WidgetRole::Slider,
         "50%", std::nullopt, 50.0},
        {"places", [](const ui::Response& r) { slider_value_label(r, 0.25f, 2, ""); }, WidgetRole::Slider,
         "0.25", std::nullopt, 0.25},
    };
    for (const Case& c : cases) {
        // A new harness for each row leaves only that row's control in the tree, so a name from an
        // earlier row can't be found by mistake.
        Harness h;
        h.frame([&](ui::Ui& ui) { c.describe(ui.allocate_exact({40, 20}, ui::Sense::click_only())); });
        // The lookup needs both the label and the role to match, so a wrong name or a wrong role
        // ends here as null, before the node is read.
        const ui::TreeNode* node = h.find(c.label, c.role);
        ASSERT_NE(node, nullptr) << c.what;
        EXPECT_TRUE(node->enabled) << c.what;
        EXPECT_EQ(node->info->selected, c.selected) << c.what;
        EXPECT_EQ(node->info->number, c.number) << c.what;
    }
}

TEST(Pieces, WithNoTreeTheControlsAreNamedOnlyWithTheirEvents) {
    Harness h;
    // Collecting must be off before the first frame, or that frame would already fill the tree.
    h.ctx().set_collect_tree(false);
    ui::Rect rect;
    h.frame([&](ui::Ui& ui) {
        const ui::Response r = ui.allocate_exact({40, 20}, ui::Sense::click_only());
        // With no tree there is nothing to look a control up in, so its place is kept here for the
        // click below.
        rect = r.rect;
        stepper_more_label(r);
    });
    h.frame();
    EXPECT_TRUE(h.events().empty());
    EXPECT_TRUE(h.tree().empty());

    // The name now has to travel with the event, as the tree stays empty: one click gives one
    // Click event that carries More.
    h.click_at(rect.center());
    ASSERT_EQ(h.events().size(), 1u);
    EXPECT_EQ(h.events()[0].kind, ui::WidgetEvent::Click);
    EXPECT_EQ(h.events()[0].info.label, "More");
}

// A control drawn in a disabled scope says so.
TEST(Pieces, ADisabledControlIsDescribedDisabled) {
    Harness h;
    h.frame([&](ui::Ui& ui) {
        ui.disabled(true, [](ui::Ui& off) {
            stepper_less_label(off.allocate_exact({40, 20}, ui::Sense::click_only()));
        });
    });
    const ui::TreeNode* node = h.find("Less", WidgetRole::Button);
    ASSERT_NE(node, nullptr);
    EXPECT_FALSE(node->enabled);
}

// Both functions write under the id they are given, and the text found there afterwards is the
// formatted value, whatever stood there before.
TEST(Pieces, StoringReplacesTheFieldText) {
    Harness h;
    const ui::Id hex = ui::Id::root("hex");
    const ui::Id number = ui::Id::root("number");
    ui::Memory& memory = h.ctx().memory();
    // Both starting texts are ones the parsers above refuse, like a field left with unreadable
    // input. They have to give way to the value's own text.
    memory.insert(hex, std::string("12345G"));
    memory.insert(number, std::string("4x"));
    colour_picker_store_hex(h.ctx(), hex, {31, 208, 138});
    stepper_value_text(h.ctx(), number, 7, 2);
    EXPECT_EQ(memory.get<std::string>(hex), "#1FD08A");
    EXPECT_EQ(memory.get<std::string>(number), "7.00");
}

} // namespace pieces_tests
} // namespace zevo::ui5
