// The shortcut row: its chips from a combination's label, when Reset offers
// itself, and through headless frames its height and wrapping, the hairline
// above every row but a container's first, what each key area and trailing
// control reports, and the dimmed chips beside a switch that stays opaque.
#include "zevo-app/ui2/hotkey_row.hpp"

#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui2/cards.hpp"
#include "zevo-app/ui2/row_markers.hpp"
#include "zevo-app/ui5/markers.hpp"
#include "zevo-app/ui5/tests/support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace zevo::ui2_widgets {
namespace hotkey_row_tests {

using ui::PaintCall;
using ui::PaintKind;
using ui::Rect;
using ui::testing::Harness;

// Wrapped in the 328 points that a column 600 wide leaves for text, this label and its description
// need more than the 36 points of height a 52-high row has for text, so the row must grow.
const std::string long_label =
    "Switch to the scene that shows the camera with the slides beside it and the name "
    "card below, all at once";

// One name per chip, in the order Ctrl, Alt, Shift, key. A modifier that is off leaves no empty
// name behind: Shift with 0x25 gives two names, not four.
TEST(KeyNames, AreTheLabelCutAtEveryPlus) {
    struct Case {
        Hotkey hotkey;
        std::vector<std::string> names;
    };
    // Codes 0x46 and 0x31 have a readable name, "F" and "1". Codes 0x70 and 0x25 do not, so their
    // chip shows VK_ and the code in hexadecimal.
    const std::vector<Case> cases = {
        {{.ctrl = true, .alt = true, .vk = 0x46}, {"Ctrl", "Alt", "F"}},
        {{.ctrl = true, .alt = true, .vk = 0x70}, {"Ctrl", "Alt", "VK_70"}},
        {{.ctrl = true, .alt = true, .shift = true, .vk = 0x31}, {"Ctrl", "Alt", "Shift", "1"}},
        {{.shift = true, .vk = 0x25}, {"Shift", "VK_25"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(key_names(c.hotkey), c.names) << c.hotkey.label();
}

// The button compares the whole combination, so a change of modifier counts even when the key is
// still the shipped one.
TEST(ResetEnabled, WhileTheKeyOrAnyModifierDiffersFromTheDefault) {
    const Hotkey shipped{.ctrl = true, .alt = true, .vk = 0x46};
    struct Case {
        const char* name;
        Hotkey current;
        bool enabled;
    };
    // Each case after the first differs from Ctrl+Alt+F in a single field, so a comparison that
    // skipped the key, Shift or Ctrl would fail by name.
    const std::vector<Case> cases = {
        {"the default", shipped, false},
        {"another key", {.ctrl = true, .alt = true, .vk = 0x47}, true},
        {"Shift added", {.ctrl = true, .alt = true, .shift = true, .vk = 0x46}, true},
        {"Ctrl taken off", {.alt = true, .vk = 0x46}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reset_enabled(c.current, shipped), c.enabled) << c.name;
}

// One row as a page draws it, and where its room began and ended.
struct Row {
    std::string label = "Freeze";
    // When this is not empty it is painted in one text with the label, after a line break. Lookups
    // in the paint must use the joined string.
    std::string description{};
    // Capture draws one button named by its keys joined with plus signs, here "Ctrl+Alt+F"; Fixed
    // draws chips that take no click.
    HotkeyRowKeys keys = hotkey_row::Capture{{"Ctrl", "Alt", "F"}, false};
    // None draws no control but still keeps the trailing cell's room, so the key area ends at the
    // same x in every row.
    HotkeyRowTrailing trailing = hotkey_row::None{};
};

struct Drawn {
    HotkeyRowResult result;
    // Both are the cursor's y, read before and after the row. A row with a hairline therefore
    // counts its 1-point strip too, 53 in place of 52.
    float top = 0;
    float bottom = 0;
};

// Rows in a column `width` wide at (0, 0) with no spacing between items, so
// that each row's height is the cursor's travel.
struct Column {
    Harness h{{900, 700}};
    float width = 600;
    std::vector<Row> rows{Row{}};
    // Runs inside the frame and before the container opens, so the markers are in place when the
    // first row reads them. It runs again on each frame, including those a click draws.
    std::function<void()> before; // markers a card would set
    // Holds the last frame only, while the two report counts below add up over all frames.
    std::vector<Drawn> drawn;
    // Reports per row over all frames so far.
    std::vector<int> key_clicks = std::vector<int>(4, 0);
    // Indexed by the row's place in the column. With four slots, a fifth row would write past the
    // end.
    std::vector<int> trailing_reports = std::vector<int>(4, 0);

    void draw() {
        // The harness runs this body again by itself when it clicks, which is why counts can be
        // read straight after click_at. The body holds `this`, so a Column must stay where it was
        // built.
        h.frame([this](ui::Ui& ui) {
            // Must come first: the size of `drawn` is the index of the row being drawn, and rows
            // left from an earlier frame would shift every count.
            drawn.clear();
            if (before)
                before();
            ui.child_at(Rect::from_min_size({0, 0}, {width, 700}), ui::Layout::top_down(), [&](ui::Ui& body) {
                // With any spacing left, the cursor would travel row height plus spacing and the
                // height checks would be off by that amount.
                body.style_mut().item_spacing_y = 0;
                for (const Row& row : rows) {
                    Drawn d;
                    d.top = body.cursor().y;
                    d.result = hotkey_capture(body, row.label, row.description, row.keys, row.trailing);
                    d.bottom = body.cursor().y;
                    // The row is pushed only after both counts are updated, so the size here is
                    // still this row's own index: 0 for the first, 1 for the second.
                    key_clicks[drawn.size()] += d.result.key_clicked ? 1 : 0;
                    trailing_reports[drawn.size()] += d.result.trailing ? 1 : 0;
                    drawn.push_back(d);
                }
            });
        });
    }
    // Picks lines by the colour of the installed look's entry 5, so a line painted in another
    // colour is not counted. The look must be the one the frame was drawn with.
    std::vector<PaintCall> hairlines() const {
        return ui5::testing::calls_in(h.paint(), PaintKind::Line, theme::active()[5]);
    }
};

TEST(HotkeyRow, OneLineRowsAre52HighAndWrappingMakesThemTaller) {
    struct Case {
        const char* name;
        float width;
        std::string label;
        std::string description;
        bool taller;
    };
    // A row is the larger of 52 and its text height plus 16, so text up to 36 high leaves it at
    // 52. At width 200 the room would be 200 - 272 = -72; it is held at 0 and the label breaks
    // wherever it can.
    const std::vector<Case> cases = {
        {"a label alone", 600, "Freeze", "", false},
        {"a label and a description", 600, "Freeze", "F in this window", false},
        {"a label that wraps at the width less 272", 600, long_label, "In this window", true},
        {"a column narrower than 272 wraps at 0", 200, "Pop-out switcher", "Expert", true},
        {"no text at all", 600, "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Column column;
        column.width = c.width;
        column.rows = {Row{.label = c.label, .description = c.description}};
        column.draw();
        column.draw(); // glyphs met in the first frame are baked for the second
        ASSERT_EQ(column.drawn.size(), 1u);
        const float height = column.drawn[0].bottom - column.drawn[0].top;
        // The search is for the exact painted string, so the expected text is put together just as
        // the row does it.
        const std::string shown = c.description.empty() ? c.label : c.label + "\n" + c.description;
        const PaintCall* text = ui5::testing::text_call(column.h.paint(), shown);
        // With no text there is no paint call to look up, so only the minimum height can be
        // checked.
        if (shown.empty()) {
            EXPECT_FLOAT_EQ(height, 52);
            continue;
        }
        ASSERT_NE(text, nullptr);
        EXPECT_FLOAT_EQ(text->rect.min.x, 16);
        // The sole row starts at y = 0, so half its height is also its centre on the canvas.
        EXPECT_NEAR(text->rect.center().y, height / 2, 0.01) << "centred in the row";
        if (c.taller) {
            EXPECT_GT(height, 52);
            // The text is centred, so the 16 is 8 above it and 8 below.
            EXPECT_FLOAT_EQ(height, text->rect.height() + 16);
        } else {
            EXPECT_FLOAT_EQ(height, 52);
        }
        // At 272 or less the room is 0, and a glyph cannot be narrower than that, so the width
        // limit is checked just for wider columns.
        if (c.width > 272)
            EXPECT_LE(text->rect.width(), c.width - 272) << "wraps inside its room";
    }
}

TEST(HotkeyRow, TheFirstRowHasNoHairlineAndLaterOnesSpanTheCard) {
    struct Case {
        const char* name;
        std::optional<Rect> span;
        float left;
        float right;
    };
    // The card's span reaches past the column on both sides, from -20 to 640 against 0 to 600, so
    // a line drawn across the container would not pass for one across the card.
    const std::vector<Case> cases = {
        {"outside a card: across the container", std::nullopt, 0, 600},
        {"in a card: across the card", Rect{{-20, 0}, {640, 400}}, -20, 640},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Column column;
        column.rows = {Row{}, Row{.label = "Blank"}, Row{.label = "Mute"}};
        column.before = [&] {
            ROW_SPAN = c.span;
            // If a row took its place from this count, the first would see 7 and draw a hairline,
            // giving three lines rather than two.
            ROW_COUNTER = 7; // the rows go by where they stand, not by the count
        };
        column.draw();
        // Both markers are globals that outlive the test. They are put back before the first
        // ASSERT, since a failed ASSERT returns at once and would leave them set for the next
        // test.
        ROW_SPAN.reset();
        ROW_COUNTER = 0;
        const auto lines = column.hairlines();
        ASSERT_EQ(lines.size(), 2u);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const Drawn& row = column.drawn[i + 1];
            // A stroke 1 wide centred half a point down fills the strip exactly. The rows end at
            // 52, 105 and 158, so the lines lie at 52.5 and 105.5.
            EXPECT_FLOAT_EQ(lines[i].points[0].y, row.top + 0.5f);
            EXPECT_FLOAT_EQ(lines[i].points[0].x, c.left);
            EXPECT_FLOAT_EQ(lines[i].points[1].x, c.right);
            EXPECT_FLOAT_EQ(lines[i].stroke.width, 1);
            EXPECT_FLOAT_EQ(row.bottom - row.top, 53) << "the 1-point strip, then the row";
        }
    }
}

TEST(HotkeyRow, RowsInACardWithoutMarginsArePartedAcrossTheCard) {
    Harness h{{900, 700}};
    // Filled by the body and never cleared, so this test draws exactly one frame; a second would
    // make it six entries and fail the size check.
    std::vector<float> tops;
    h.frame([&](ui::Ui& ui) {
        ui.child_at(Rect::from_min_size({10, 20}, {600, 600}), ui::Layout::top_down(), [&](ui::Ui& column) {
            // Set just before card() so that this card has no margin. The first row's top at 20,
            // the column's own top, shows that it took effect.
            NEXT_CARD_MARGIN = CardMargin{};
            card(column, [&](ui::Ui& body) {
                for (const char* label : {"Freeze", "Blank", "Mute"}) {
                    tops.push_back(body.cursor().y);
                    hotkey_capture(body, label, "", hotkey_row::Capture{{"Ctrl", "Alt", "F"}, false},
                                   hotkey_row::None{});
                }
            });
        });
    });
    const auto lines = ui5::testing::calls_in(h.paint(), PaintKind::Line, theme::active()[5]);
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(tops.size(), 3u);
    EXPECT_FLOAT_EQ(tops[0], 20) << "the first row starts at the card's top";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_FLOAT_EQ(lines[i].points[0].y, tops[i + 1] + 0.5f);
        // The column starts at x = 10 and is 600 wide. Without a margin the card fills it, so the
        // lines run from 10 to 610.
        EXPECT_FLOAT_EQ(lines[i].points[0].x, 10);
        EXPECT_FLOAT_EQ(lines[i].points[1].x, 610);
    }
}

TEST(HotkeyRow, OnlyTheCaptureButtonReportsAClick) {
    Column column;
    column.rows = {Row{.label = "Pop-out switcher", .keys = hotkey_row::Fixed{{"Ctrl", "Shift", "P"}, false}},
                   Row{.label = "Freeze", .keys = hotkey_row::Capture{{"Ctrl", "Alt", "F"}, false}}};
    column.draw();
    column.draw();
    // "Shift" stands only in the fixed row, while "Ctrl" is in both rows and could find the wrong
    // chip.
    const PaintCall* chip = ui5::testing::text_call(column.h.paint(), "Shift");
    ASSERT_NE(chip, nullptr);
    column.h.click_at(chip->rect.center());
    EXPECT_EQ(column.key_clicks[0], 0) << "fixed chips are no button";

    // Looked up after the first click because that click drew new frames. The joined name also
    // tells it from the fixed row's "Ctrl+Shift+P".
    const ui::TreeNode* button = column.h.find("Ctrl+Alt+F", ui::WidgetRole::Button);
    ASSERT_NE(button, nullptr);
    EXPECT_FLOAT_EQ(button->rect.width(), 140);
    // The button is 140 wide and right-aligned, so it covers x from 396 to 536, and the trailing
    // cell begins at 544.
    EXPECT_FLOAT_EQ(button->rect.max.x, 600 - 64)
        << "at the right end of the key area, 8 before the trailing cell";
    column.h.click_at(button->rect.center());
    // The count covers the frames of both press and release, so 1 means that the click was
    // reported once and not on each of them.
    EXPECT_EQ(column.key_clicks[1], 1);
    EXPECT_EQ(column.key_clicks[0], 0);
    EXPECT_EQ(column.trailing_reports[1], 0) << "no trailing control";
}

TEST(HotkeyRow, TheCaptureButtonExplainsItselfToAPointerResting) {
    const std::string tip =
        "Click, then press the combination you want. It works even when another app is in front.";
    Column column;
    column.draw();
    column.draw();
    const ui::TreeNode* button = column.h.find("Ctrl+Alt+F", ui::WidgetRole::Button);
    ASSERT_NE(button, nullptr);
    // The tip needs a frame with the pointer at rest on the button, then enough time, then further
    // frames to appear in. The half second has to reach the style's tooltip delay.
    column.h.move_to(button->rect.center());
    column.draw();
    column.h.advance(0.5);
    column.draw();
    column.draw();
    EXPECT_NE(ui5::testing::text_call(column.h.paint(), tip), nullptr);
}

TEST(HotkeyRow, DimmedChipsFadeWhileTheSwitchStaysOpaque) {
    // The paint calls of the row's key area and of its switch.
    const auto parts = [](bool dimmed) {
        Column column;
        column.rows = {Row{.label = "Switch to scene 1 … 9",
                           .keys = hotkey_row::Fixed{{"Ctrl", "Alt", "1", "…", "9"}, dimmed},
                           .trailing = hotkey_row::Switch{true}}};
        column.draw();
        column.draw();
        std::vector<PaintCall> chips, toggle;
        for (const PaintCall& c : column.h.paint().calls()) {
            if (c.kind == PaintKind::Line)
                continue;
            // In a 600-wide column the key area is x from 336 to 536 and the switch lies within
            // 544 to 584. The row's text fits neither range and drops out.
            if (c.rect.min.x >= 600 - 264 && c.rect.max.x <= 600 - 64)
                chips.push_back(c);
            else if (c.rect.min.x >= 600 - 56 && c.rect.max.x <= 600 - 16)
                toggle.push_back(c);
        }
        return std::pair{chips, toggle};
    };
    const auto [plain_chips, plain_switch] = parts(false);
    const auto [dim_chips, dim_switch] = parts(true);
    // Without this, a key area that painted nothing would let the loop below pass without checking
    // anything.
    ASSERT_FALSE(plain_chips.empty());
    ASSERT_EQ(dim_chips.size(), plain_chips.size());
    for (std::size_t i = 0; i < plain_chips.size(); ++i) {
        // Dimming may change opacity only; a chip that moved or shrank would make the row jump
        // when its switch is flipped.
        EXPECT_EQ(dim_chips[i].rect, plain_chips[i].rect);
        // Calls with a transparent fill have nothing to scale. Elsewhere the tolerance allows for
        // rounding: an alpha of 255 gives 114.75, so 114 and 115 both pass.
        if (plain_chips[i].fill.a > 0)
            EXPECT_NEAR(dim_chips[i].fill.a, plain_chips[i].fill.a * 0.45, 1.0) << i;
    }
    // Calls that spill out of the key area were filtered out above, so finding the last chip shows
    // that even this longest set fits its 200 points.
    const PaintCall* nine = nullptr;
    for (const PaintCall& c : plain_chips)
        if (c.kind == PaintKind::Text && c.text == "9")
            nine = &c;
    ASSERT_NE(nine, nullptr) << "the chips sit in the key area";
    // The last chip ends a gap before the switch: they never touch.
    float chips_end = 0;
    for (const PaintCall& c : plain_chips)
        chips_end = std::max(chips_end, c.rect.max.x);
    // Starts at the column's right edge. If the switch painted nothing it would stay there and the
    // gap check would pass, which is why the list is then asserted not to be empty.
    float switch_start = 600;
    for (const PaintCall& c : plain_switch)
        switch_start = std::min(switch_start, c.rect.min.x);
    EXPECT_GE(switch_start - chips_end, 8.0f);
    ASSERT_FALSE(plain_switch.empty());
    ASSERT_EQ(dim_switch.size(), plain_switch.size());
    for (std::size_t i = 0; i < plain_switch.size(); ++i) {
        EXPECT_EQ(dim_switch[i].fill, plain_switch[i].fill) << i;
        EXPECT_EQ(dim_switch[i].stroke.color, plain_switch[i].stroke.color) << i;
    }
}

// The row returns the change rather than writing it. The caller has to store the new value, or the
// next frame shows the old one.
TEST(HotkeyRow, TheSwitchReportsAChangeAndLeavesTheCallersValue) {
    Column column;
    column.rows = {Row{.label = "Switch to scene 1 … 9",
                       .keys = hotkey_row::Fixed{{"Ctrl", "Alt", "1"}, false},
                       .trailing = hotkey_row::Switch{true}}};
    column.draw();
    column.draw();
    // The switch has no caption of its own; its node carries the row's label.
    const ui::TreeNode* toggle = column.h.find("Switch to scene 1 … 9", ui::WidgetRole::CheckBox);
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->checked, true);
    column.h.click_at(toggle->rect.center());
    EXPECT_EQ(column.trailing_reports[0], 1);
    EXPECT_EQ(column.key_clicks[0], 0);
    column.draw();
    EXPECT_EQ(column.h.find("Switch to scene 1 … 9", ui::WidgetRole::CheckBox)->checked, true)
        << "drawn over a copy of the value";
}

TEST(HotkeyRow, ResetIsDisabledAtTheDefaultAndEnabledAfterAChange) {
    const Hotkey shipped{.ctrl = true, .alt = true, .vk = 0x46};
    Hotkey current = shipped;
    Harness h{{900, 300}};
    bool reset = false;
    // Plays the part of a page: it builds the row from `current` and stores the default when the
    // row reports.
    const auto frame = [&] {
        h.frame([&](ui::Ui& ui) {
            const auto result = hotkey_capture(
                ui, "Freeze", "F in this window", hotkey_row::Capture{key_names(current), false},
                hotkey_row::Reset{reset_enabled(current, shipped), "Reset to default"});
            if (result.trailing) {
                reset = true;
                current = shipped;
            }
        });
    };
    frame();
    frame();
    const ui::TreeNode* icon = h.find("Reset to default", ui::WidgetRole::Button);
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->enabled);
    // True here means just that the node was found and clicked, which also holds for a disabled
    // one. Whether the row reacted shows in `reset`.
    ASSERT_TRUE(h.click("Reset to default"));
    EXPECT_FALSE(reset) << "a disabled Reset is never clicked";

    // 0x4B is K, so the button's name becomes "Ctrl+Alt+K" and Reset is enabled from the next
    // frame on.
    current = Hotkey{.ctrl = true, .alt = true, .vk = 0x4B};
    frame();
    icon = h.find("Reset to default", ui::WidgetRole::Button);
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->enabled);
    EXPECT_NE(h.find("Ctrl+Alt+K", ui::WidgetRole::Button), nullptr);
    ASSERT_TRUE(h.click("Reset to default"));
    EXPECT_TRUE(reset);
    EXPECT_EQ(current, shipped);
    // In the frame of the click, the key names and the enabled state were worked out before the
    // row reported, so the default shows one frame later.
    frame();
    EXPECT_FALSE(h.find("Reset to default", ui::WidgetRole::Button)->enabled);
    EXPECT_NE(h.find("Ctrl+Alt+F", ui::WidgetRole::Button), nullptr);
}

} // namespace hotkey_row_tests
} // namespace zevo::ui2_widgets
