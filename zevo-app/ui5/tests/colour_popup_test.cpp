// The colour popup through headless frames: typed hex colours, the text
// the field returns to, the rings drawn against the colour the frame began
// with, the outline for a colour of its own, spacing and the field's width.
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/colour_popup.hpp"
#include "zevo-app/ui5/markers.hpp"
#include "zevo-app/ui5/pieces.hpp"
#include "zevo-app/ui5/tests/support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace zevo::ui5 {
namespace colour_popup_tests {

using ui::Key;
using ui::PaintCall;
using ui::PaintKind;
using ui::WidgetRole;
using ui::testing::Harness;
using ui5::testing::calls_in;

// This colour and the next must be among the swatches, because tests look up their cells by hex
// text.
constexpr Rgb white_swatch{255, 255, 255};
constexpr Rgb green{31, 208, 138};
constexpr Rgb own{10, 188, 222}; // no swatch has it

// The popup's colours have no alpha, while painted colours do, so full opacity is added for
// comparing them.
ui::Color32 opaque(Rgb c) {
    return {c.r, c.g, c.b, 255};
}

// The constructor's body captures the fixture and the harness keeps it, so a plain h.frame() draws
// the popup again with whatever the test has put in the colour. The popup writes its edits
// straight into that colour.
struct Popup : ::testing::Test {
    Harness h;
    Rgb colour = white_swatch;
    ColourPopupResult result;
    // Counts the frames that reported a change, including those run inside clicks and typing,
    // whereas the result holds just the latest frame's answer.
    int changes = 0;

    Popup() {
        h.frame([this](ui::Ui& ui) {
            result = colour_popup(ui, "test-row", colour);
            changes += result.changed ? 1 : 0;
        });
        // Text sizes hold from the second frame on, so the tests start with settled positions.
        h.frame();
    }

    const ui::TreeNode& field() {
        for (const ui::TreeNode& n : h.tree())
            if (n.info && n.info->role == WidgetRole::TextField)
                return n;
        ADD_FAILURE() << "no hex field";
        static const ui::TreeNode none;
        return none;
    }
    std::string field_text() { return field().info->value.value_or("(none)"); }
    const ui::TreeNode& swatch(Rgb c) {
        const ui::TreeNode* n = h.find(hex_text(c), WidgetRole::RadioButton);
        EXPECT_NE(n, nullptr) << hex_text(c);
        static const ui::TreeNode none;
        return n ? *n : none;
    }
    std::vector<std::string> selected_swatches() {
        std::vector<std::string> selected;
        for (const ui::TreeNode& n : h.tree())
            if (n.info && n.info->role == WidgetRole::RadioButton && n.info->selected == true)
                selected.push_back(n.info->label);
        return selected;
    }
    // Replaces the field's text in one frame.
    void type(const std::string& text) {
        // The click gives the field focus and Ctrl+A selects what it holds, so the typed text
        // replaces it. The frames in between let each step take effect before the next. The whole
        // text arrives together, so six or seven characters cause at most one change.
        h.click_at(field().rect.center());
        h.frame();
        h.tap(Key::A, {.ctrl = true});
        h.frame();
        h.type(text);
        h.frame();
    }
    void leave_field() {
        // Escape takes the focus away; the frames after it let the field drop what was typed and
        // show the colour's own text.
        h.tap(Key::Escape);
        h.frame();
        h.frame();
    }
    // Rectangles outlined 2 points wide in `colour`.
    std::vector<PaintCall> rings(ui::Color32 colour) {
        std::vector<PaintCall> found;
        // The check of the stroke leaves out rectangles that merely have this colour as their
        // fill, and outlines of another width.
        for (const PaintCall& c : calls_in(h.paint(), PaintKind::Rect, colour))
            if (c.stroke.width == 2 && c.stroke.color == colour)
                found.push_back(c);
        return found;
    }
    // The outer ring of a selected swatch.
    std::vector<PaintCall> accent_rings() { return rings(palette(12)); }
};

// Leading # signs are optional and may be repeated, and lower case is accepted. What remains must
// have six characters: "1FD08" and "1FD08AB" leave the colour alone, as does the G in "12345G".
// "+ABCDE" does count, with the plus as a sign before five digits, so it reads as 0ABCDE, which is
// 10, 188, 222.
TEST_F(Popup, TypedHexColours) {
    struct Case {
        const char* typed;
        Rgb expected;
        bool changed;
        const char* after_leaving;
    };
    for (const Case& c : {
             Case{"#1fd08a", green, true, "#1FD08A"},
             Case{"1FD08A", green, true, "#1FD08A"},
             Case{"##1FD08A", green, true, "#1FD08A"},
             Case{"+ABCDE", own, true, "#0ABCDE"},
             Case{"1FD08", white_swatch, false, "#FFFFFF"},
             Case{"1FD08AB", white_swatch, false, "#FFFFFF"},
             Case{"12345G", white_swatch, false, "#FFFFFF"},
         }) {
        // The cases share one popup, so the colour and the count are reset, and the frame after
        // that lets the field show white before the next typing.
        colour = white_swatch;
        changes = 0;
        h.frame();
        type(c.typed);
        EXPECT_EQ(colour, c.expected) << c.typed;
        EXPECT_EQ(changes, c.changed ? 1 : 0) << c.typed;
        h.frame();
        EXPECT_EQ(field_text(), c.typed) << "the typing stays while the field has focus";
        // Leaving replaces the typed text with the colour's normal form, a # and six upper-case
        // digits. For rejected input that is the unchanged white.
        leave_field();
        EXPECT_EQ(field_text(), c.after_leaving) << c.typed;
        EXPECT_EQ(changes, c.changed ? 1 : 0) << c.typed << ": leaving changes nothing";
        const std::vector<std::string> expected_selected =
            c.expected == own ? std::vector<std::string>{} : std::vector<std::string>{hex_text(c.expected)};
        EXPECT_EQ(selected_swatches(), expected_selected) << c.typed;
    }
}

TEST_F(Popup, ASwatchClickReportsAtOnceAndTheRingsMoveNextFrame) {
    const ui::Rect white_cell = swatch(white_swatch).rect;
    const ui::Rect green_cell = swatch(green).rect;
    EXPECT_EQ(white_cell.width(), 32);
    EXPECT_EQ(field_text(), "#FFFFFF");

    // The click's last frame is the one that reports it, so the result can be read without another
    // frame. The colour is already new, but the rings and the selected mark of that frame were
    // drawn for the old one.
    h.click_at(green_cell.center());
    EXPECT_TRUE(result.changed);
    EXPECT_EQ(colour, green);
    // The frame of the click still marks the colour it began with.
    ASSERT_EQ(accent_rings().size(), 1u);
    EXPECT_EQ(accent_rings()[0].rect, white_cell.expand(2));
    EXPECT_EQ(selected_swatches(), std::vector<std::string>{"#FFFFFF"});

    h.frame();
    EXPECT_FALSE(result.changed);
    EXPECT_EQ(changes, 1);
    ASSERT_EQ(accent_rings().size(), 1u);
    // The outer ring lies on the 32-point cell grown by 2 on all sides, 36 across, and the gap
    // ring lies on the cell itself. Their radii of 12 and 10 differ by the same 2, which keeps the
    // corners parallel.
    EXPECT_EQ(accent_rings()[0].rect, green_cell.expand(2));
    EXPECT_EQ(accent_rings()[0].radius, ui::CornerRadius(12));
    // The gap ring in the window's colour, 2 points outside the swatch.
    const std::vector<PaintCall> gap = rings(palette(1));
    ASSERT_EQ(gap.size(), 1u);
    EXPECT_EQ(gap[0].rect, green_cell);
    EXPECT_EQ(gap[0].radius, ui::CornerRadius(10));
    EXPECT_EQ(selected_swatches(), std::vector<std::string>{"#1FD08A"});
    EXPECT_EQ(field_text(), "#1FD08A") << "the field shows a picked colour";
}

// The popup marks either a swatch or the field. A colour that matches a swatch gets the accent
// ring there, and any other gets a 2-point outline around the field, drawn in the colour itself.
TEST_F(Popup, AColourOfItsOwnOutlinesTheField) {
    struct Case {
        Rgb colour;
        bool outlined;
    };
    for (const Case& c : {Case{own, true}, Case{green, false}, Case{white_swatch, false}}) {
        colour = c.colour;
        h.frame();
        const std::vector<PaintCall> outline = rings(opaque(c.colour));
        ASSERT_EQ(outline.size(), c.outlined ? 1u : 0u) << hex_text(c.colour);
        EXPECT_EQ(accent_rings().size(), c.outlined ? 0u : 1u) << hex_text(c.colour);
        if (c.outlined) {
            EXPECT_EQ(outline[0].rect, field().rect.expand(1));
            EXPECT_EQ(outline[0].radius, ui::CornerRadius(8));
        }
    }
}

TEST_F(Popup, SwatchesAreFartherApartInCompactPanels) {
    for (const bool compact : {false, true}) {
        h.frame([&](ui::Ui& ui) {
            // The marker holds while the body runs and is back to false afterwards, which the last
            // line of the test checks; left set, it would change the spacing of later popups.
            MarkerScope scope(COMPACT_PANEL, compact);
            colour_popup(ui, "test-row", colour);
        });
        const float gap = compact ? 4 : 2;
        for (std::size_t i = 0; i + 1 < colour_swatches.size(); ++i)
            EXPECT_EQ(swatch(colour_swatches[i + 1]).rect.min.x - swatch(colour_swatches[i]).rect.max.x, gap)
                << compact;
        // After the last swatch: the spacing and 4 points more.
        EXPECT_EQ(field().rect.min.x - swatch(colour_swatches.back()).rect.max.x, gap + 4) << compact;
        const ui::TreeNode* more = h.find("More colours…", WidgetRole::Button);
        ASSERT_NE(more, nullptr);
        // The extra 4 before the field and 2 before the button come on top of the spacing, so the
        // distances are 6 and 4 normally, and 8 and 6 in a compact panel.
        EXPECT_EQ(more->rect.min.x - field().rect.max.x, gap + 2) << compact;
        EXPECT_EQ(more->rect.size(), (ui::Vec2{24, 32}));
    }
    EXPECT_FALSE(COMPACT_PANEL);
}

TEST_F(Popup, TheFieldIsSixtyToTwoHundredTwentyWide) {
    // 6 swatches of 32 with 2 after each, then 4: the field starts 208 in.
    struct Case {
        float room;
        float width;
    };
    // At 400 the field gets 146, which is 254 less than the room. By the same measure 300 would
    // leave 46 and 1000 would leave 746, so the limits raise the one to 60 and cut the other to
    // 220. At 250 the minimum still holds, although the row then runs past its room.
    for (const Case& c : {Case{250, 60}, Case{300, 60}, Case{400, 146}, Case{1000, 220}}) {
        h.frame([&](ui::Ui& ui) {
            const ui::Rect room = ui::Rect::from_min_size(ui.max_rect().min, {c.room, 100});
            ui.child_at(room, ui::Layout::top_down(),
                        [&](ui::Ui& inner) { colour_popup(inner, "test-row", colour); });
        });
        EXPECT_EQ(field().rect.width(), c.width) << c.room;
        EXPECT_EQ(field().rect.height(), 31) << "13-point monospace and 9 above and below";
    }
}

// The popup passes the button's response on and does nothing else with the click: the colour stays
// as it was and no change is reported.
TEST_F(Popup, TheMoreColoursButtonReportsItsClick) {
    ASSERT_TRUE(h.click("More colours…"));
    EXPECT_TRUE(result.more_colours.clicked);
    EXPECT_FALSE(result.changed);
    EXPECT_EQ(colour, white_swatch);
    // Hovered, it shows its fill.
    const ui::Rect button = h.find("More colours…", WidgetRole::Button)->rect;
    // The pointer still rests on the button after the click, so the same frame's paint also shows
    // the hover fill.
    const std::vector<PaintCall> fills = calls_in(h.paint(), PaintKind::Rect, palette(3));
    EXPECT_TRUE(std::ranges::any_of(
        fills, [&](const PaintCall& c) { return c.rect == button && c.radius == ui::CornerRadius(6); }));
}

TEST_F(Popup, HoverTipsNameTheSwatchAndTheButton) {
    ui::Style style = h.ctx().style();
    // With no delay the tip can appear without moving the clock on. The style is copied, changed
    // and set again, so its other values stay as they were.
    style.tooltip_delay = 0;
    h.ctx().set_style(style);
    struct Case {
        const char* label;
        WidgetRole role;
    };
    for (const Case& c :
         {Case{"#FF4D64", WidgetRole::RadioButton}, Case{"More colours…", WidgetRole::Button}}) {
        const ui::TreeNode* item = h.find(c.label, c.role);
        ASSERT_NE(item, nullptr) << c.label;
        h.move_to(item->rect.center());
        h.frame();
        h.frame();
        EXPECT_NE(ui5::testing::text_call(h.paint(), c.label), nullptr) << c.label;
    }
}

// The order is mirrored as a whole: the first swatch is at the far right, followed leftwards by
// the other swatches, the field and the button.
TEST_F(Popup, ARightToLeftRowStartsAtTheRight) {
    h.frame([&](ui::Ui& ui) {
        ui.with_layout(ui::Layout::right_to_left(),
                       [&](ui::Ui& rtl) { colour_popup(rtl, "test-row", colour); });
    });
    const ui::TreeNode* more = h.find("More colours…", WidgetRole::Button);
    ASSERT_NE(more, nullptr);
    EXPECT_GT(swatch(colour_swatches.front()).rect.min.x, swatch(colour_swatches.back()).rect.max.x);
    EXPECT_GT(swatch(colour_swatches.back()).rect.min.x, field().rect.max.x);
    EXPECT_GT(field().rect.min.x, more->rect.max.x);
}

// The field keeps its text between frames, so two popups in one window need different salts to
// keep them apart. A plain string and a ready-made id both serve as a salt.
TEST_F(Popup, RowsWithOtherSaltsKeepTheirOwnText) {
    Rgb second = green;
    const auto draw_both = [&](ui::Ui& ui) {
        result = colour_popup(ui, "first", colour);
        colour_popup(ui, ui::Id::root("second"), second);
    };
    // This body replaces the fixture's own, and the frame after it draws both rows again before
    // the tree is read.
    h.frame(draw_both);
    h.frame();
    std::vector<const ui::TreeNode*> fields;
    for (const ui::TreeNode& n : h.tree())
        if (n.info && n.info->role == WidgetRole::TextField)
            fields.push_back(&n);
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[0]->info->value, "#FFFFFF");
    EXPECT_EQ(fields[1]->info->value, "#1FD08A");
}

} // namespace colour_popup_tests
} // namespace zevo::ui5
