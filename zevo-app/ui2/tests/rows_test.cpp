// Card rows and group boxes: the column widths as a pure rule, then through
// headless frames the columns, the label block with and without a hint,
// the content column's style and direction, narrow rooms that must never
// hand the layer a negative width, and the two looks of the group box.
#include "zevo-app/ui/contrast.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui2/row_markers.hpp"
#include "zevo-app/ui2/rows.hpp"
#include "zevo-app/ui2/toggle_row.hpp"
#include "zevo-app/ui5/markers.hpp"
#include "zevo-app/ui5/tests/support.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace zevo::ui2_widgets {
namespace rows_tests {

using ui::PaintCall;
using ui::PaintKind;
using ui::Rect;
using ui::Vec2;
using ui::testing::Harness;

// What a row's content callback saw: the room it was given and its style.
struct Probe {
    // All three values are copied out of the cell, so they can still be read after the frame that
    // produced them.
    Rect room;
    ui::Style style;
    ui::Layout layout;
};

// The returned body keeps a reference to the optional, which therefore has to outlive the frames.
// It is overwritten in each frame and stays empty if the row never runs its content.
ui::Ui::Body probing(std::optional<Probe>& probe) {
    return [&probe](ui::Ui& cell) { probe = Probe{cell.max_rect(), cell.style(), cell.layout()}; };
}

// `body` in a column `width` wide at the top left, as the first rows of a
// card body without a span: spacing 0, the counter at 0. Drawn twice, so
// the second frame measures with baked glyphs.
void in_column(Harness& h, float width, const ui::Ui::Body& body,
               ui::Layout layout = ui::Layout::top_down()) {
    for (int i = 0; i < 2; ++i) {
        h.frame([&](ui::Ui& ui) {
            // The counter starts again at 0 in each frame. Without that, the first row of the
            // second frame would follow on from the rows of the first and could get a separator
            // above it.
            const ui5::MarkerScope<std::uint32_t> counter(ROW_COUNTER, 0);
            ui.child_at(Rect::from_min_size({0, 0}, {width, 560}), layout, [&](ui::Ui& column) {
                // With no spacing between items, the top of whatever follows a row equals the
                // height that the row took.
                column.style_mut().item_spacing_y = 0;
                body(column);
            });
        });
    }
}

// A label and its hint are painted as one text, so looking for the label alone as a whole text
// would miss a block with a hint. Returns the first match, or null when there is none.
const PaintCall* text_starting(const ui::PaintLog& log, std::string_view start) {
    for (const PaintCall& c : log.calls())
        if (c.kind == PaintKind::Text && c.text.starts_with(start))
            return &c;
    return nullptr;
}

std::vector<PaintCall> hairlines(const Harness& h) {
    // Separators are recognised by being lines in theme colour 5, so a line painted in another
    // colour is not counted.
    return ui5::testing::calls_in(h.paint(), PaintKind::Line, theme::active()[5]);
}

TEST(CardRowColumns, ContentColumnIsCappedAndTheLabelTakesTheRest) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float available, cap;
        RowColumns expected;
    };
    // The content gets the available width less 120, limited by the cap and then raised to at
    // least 40. The label gets what is left after a gap of 16, but not less than 0. For 150 with a
    // cap of 400: 30 becomes 40, and 150 - 40 - 16 leaves 94. For 30 the label would get -26 and
    // is held at 0.
    const std::vector<Case> cases = {
        {400, 400, {104, 280}}, // w - 120 under the cap
        {150, 400, {94, 40}},   // the lower bound of 40
        {700, 300, {384, 300}}, // the cap
        {600, 400, {184, 400}}, {600, 80, {504, 80}},
        {300, 400, {104, 180}}, {600, nan, {104, 480}}, // a cap that is no number counts as none
        {30, 400, {0, 40}},                             // the label column never goes below 0
        {0, 400, {0, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.available << " available, cap " << c.cap);
        EXPECT_EQ(card_row_columns(c.available, c.cap), c.expected);
    }
}

TEST(CardRow, ColumnsAtTheirWidthsWithTheContentStyled) {
    struct Case {
        float width;
        // Empty means that the row takes its cap from the CONTROL_COLUMN_CAP marker, as the 700
        // wide case does with 300.
        std::optional<float> own_cap;
        float marker_cap;
        float label_w, control_w, slider_w;
    };
    // The slider is 96 narrower than its column but at least 80: 400 gives 304 and 300 gives 204.
    // A column of 40 still gets a slider of 80, wider than the column itself.
    const std::vector<Case> cases = {
        {600, std::nullopt, 400, 184, 400, 304},
        {600, 80.0f, 400, 504, 80, 80}, // the row's own cap wins over the marker
        {700, std::nullopt, 300, 384, 300, 204},
        {150, std::nullopt, 400, 94, 40, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " wide");
        Harness h;
        std::optional<Probe> probe;
        in_column(h, c.width, [&](ui::Ui& ui) {
            // The marker has to be in force while the row is laid out, so its scope is opened
            // inside the body, around the call.
            const ui5::MarkerScope<float> cap(CONTROL_COLUMN_CAP, c.marker_cap);
            card_row(ui, "Volume", "", c.own_cap, probing(probe));
        });
        ASSERT_TRUE(probe);
        // The content starts after the label and the gap of 16: for 600 that is 184 + 16 = 200,
        // and 400 more reach the right edge.
        EXPECT_EQ(probe->room, Rect::from_min_size({c.label_w + 16, 0}, {c.control_w, 36}));
        EXPECT_EQ(probe->layout.main_dir, ui::Direction::LeftToRight);
        EXPECT_EQ(probe->layout.cross_align, ui::Align::Center);
        EXPECT_FLOAT_EQ(probe->style.item_spacing_x, 8);
        EXPECT_FLOAT_EQ(probe->style.item_spacing_y, 0);
        EXPECT_FLOAT_EQ(probe->style.slider_width, c.slider_w);
        // Combo boxes and text fields take the whole column, unlike the slider, which gives up
        // part of it.
        EXPECT_FLOAT_EQ(probe->style.combo_width, c.control_w);
        EXPECT_FLOAT_EQ(probe->style.text_edit_width, c.control_w);

        const PaintCall* label = ui5::testing::text_call(h.paint(), "Volume");
        ASSERT_NE(label, nullptr);
        EXPECT_FLOAT_EQ(label->rect.min.x, 0);
        EXPECT_NEAR(label->rect.center().y, 18, 0.01f) << "centred on the 36-point row";
    }
}

TEST(CardRow, LabelBlockWithAndWithoutAHint) {
    const std::string long_hint = "A loopback device chosen as the call's microphone reaches the other side, "
                                  "so the people you talk to hear the music as well";
    struct Case {
        const char* name;
        std::string hint;
        bool taller;
    };
    const std::vector<Case> cases = {
        {"no hint", "", false},
        {"a short hint", "Slowly", false},
        {"a hint that wraps", long_hint, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        std::optional<Probe> probe;
        bool after_drawn = false;
        Rect after;
        in_column(h, 400, [&](ui::Ui& ui) {
            card_row(ui, "Plays out of", c.hint, std::nullopt, probing(probe));
            // An item placed straight after the row shows where the row ended, which the paint log
            // alone does not tell.
            after = ui.allocate_space({10, 10});
            after_drawn = true;
        });
        const PaintCall* block = text_starting(h.paint(), "Plays out of");
        ASSERT_NE(block, nullptr);
        // Label and hint make a single block joined by a line break, so they wrap at the same
        // width and are centred together.
        EXPECT_EQ(block->text, c.hint.empty() ? "Plays out of" : "Plays out of\n" + c.hint)
            << "an empty hint adds not even an empty line";
        EXPECT_EQ(block->font_family, "inter-semibold");
        EXPECT_FLOAT_EQ(block->font_size, 14);
        EXPECT_EQ(block->fill, theme::active()[8]);
        EXPECT_LE(block->rect.width(), 104.0f) << "wrapped at the label column";
        if (c.hint.empty())
            EXPECT_FLOAT_EQ(block->rect.height(), 17) << "one line at line height 17";

        // The row is as tall as its text block, but at least 36. A one-line hint gives 17 + 18 =
        // 35, which still fits, so only the wrapped hint makes the row grow.
        const float row_h = std::max(36.0f, block->rect.height());
        EXPECT_EQ(row_h > 36, c.taller);
        // Both have to have been written before they are read below; a row that skipped its
        // content stops the test here.
        ASSERT_TRUE(after_drawn && probe);
        EXPECT_FLOAT_EQ(probe->room.height(), row_h) << "the content column keeps the whole row height";
        EXPECT_NEAR(block->rect.center().y, row_h / 2, 0.01f);
        EXPECT_FLOAT_EQ(after.min.y, row_h) << "the next item starts below the row";
    }
}

TEST(CardRow, HintIsASecondParagraphInTheMutedColour) {
    Harness h;
    // A row may be given an empty body: it then draws its label block and leaves the content
    // column blank.
    in_column(h, 600, [](ui::Ui& ui) { card_row(ui, "Fade in", "Slowly", std::nullopt, {}); });
    const PaintCall* block = text_starting(h.paint(), "Fade in\nSlowly");
    ASSERT_NE(block, nullptr);
    EXPECT_FLOAT_EQ(block->rect.height(), 17 + 18) << "the label's line, then the hint's at line height 18";
    // The paint call carries one fill for the whole block, the label's, so the hint's own colour
    // has to be looked for in the vertices of the draw data.
    EXPECT_TRUE(h.draw_data().has_color(theme::to_straight(theme::active()[10])))
        << "the hint's glyphs in theme colour 10";

    // The same row without a hint no longer holds that colour, which shows that it came from the
    // hint and not from something else in the frame.
    in_column(h, 600, [](ui::Ui& ui) { card_row(ui, "Fade in", "", std::nullopt, {}); });
    EXPECT_FALSE(h.draw_data().has_color(theme::to_straight(theme::active()[10])));
}

TEST(CardRow, ContentColumnRunsLeftToRightInARightToLeftSurrounding) {
    Harness h;
    std::vector<Rect> buttons;
    in_column(
        h, 400,
        [&](ui::Ui& ui) {
            // The body runs twice, so the list is emptied at the start of each run; otherwise it
            // would hold four rectangles.
            buttons.clear();
            card_row(ui, "Music file", "", std::nullopt, [&](ui::Ui& cell) {
                buttons.push_back(cell.allocate_space({40, 20}));
                buttons.push_back(cell.allocate_space({40, 20}));
            });
        },
        ui::Layout::top_down(ui::Align::Max));
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_FLOAT_EQ(buttons[0].min.x, 0) << "the content column at the left end of the row";
    // The first item is 40 wide and the column's item spacing is 8, which puts the second at 48.
    // The outer direction swaps the two columns but does not reach into the content.
    EXPECT_FLOAT_EQ(buttons[1].min.x, 48) << "its items go on to the right";
    const PaintCall* label = ui5::testing::text_call(h.paint(), "Music file");
    ASSERT_NE(label, nullptr);
    // In 400 the label column is 104 wide and so starts at 296, with the content in the 280 to its
    // left.
    EXPECT_FLOAT_EQ(label->rect.min.x, 400 - 104) << "the label column at the right end";
}

TEST(CardRow, TallContentPushesTheNextRowDown) {
    Harness h;
    Rect next;
    in_column(h, 400, [&](ui::Ui& ui) {
        card_row(ui, "Shows", "", std::nullopt, [](ui::Ui& cell) { cell.allocate_space({100, 60}); });
        next = ui.allocate_space({10, 10});
    });
    // The content is centred on the row and not on its own height: (36 - 60) / 2 puts its top at
    // -12 and its bottom at 48. The next row must start no higher than that.
    EXPECT_GE(next.min.y, 48.0f) << "60 points centred on the 36-point row reach 48 below its top";
}

// Rows of every kind in a room narrower than their fixed columns: the
// layer is never handed a negative width, and each column stays where the
// rule puts it.
TEST(NarrowRows, NoNegativeWidthsAndTheColumnsStayInPlace) {
    enum class Kind { Card, CompactGroupBox, Switch };
    struct Case {
        const char* name;
        Kind kind;
        float width;
        float label_w;      // the wrap width of the label block
        float control_left; // the content column's or switch's left edge
    };
    // At 30 the label column shrinks to nothing, and the control starts after the gap of 16 even
    // though it then runs past the room. At 300 the switch row leaves 40 at the right end, so the
    // switch starts at 260 and the label keeps 244.
    const std::vector<Case> cases = {
        {"card row at 30", Kind::Card, 30, 0, 16},
        {"compact group box at 30", Kind::CompactGroupBox, 30, 0, 16},
        {"switch row at 30", Kind::Switch, 30, 0, 16},
        {"switch row at 300", Kind::Switch, 300, 244, 260},
        {"card row at 300", Kind::Card, 300, 104, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        std::optional<Probe> probe;
        ui::Response toggle;
        in_column(h, c.width, [&](ui::Ui& ui) {
            // Without this marker group_box would draw its plain look, so it is turned on for that
            // kind alone.
            const ui5::MarkerScope<bool> compact(ui5::COMPACT_PANEL, c.kind == Kind::CompactGroupBox);
            bool value = false;
            switch (c.kind) {
            case Kind::Card:
                card_row(ui, "Fade out", "", std::nullopt, probing(probe));
                break;
            case Kind::CompactGroupBox:
                group_box(ui, "Fade out", 148, probing(probe));
                break;
            case Kind::Switch:
                toggle = toggle_row(ui, "Fade out", "", value);
                break;
            }
        });
        // A row that never ran its content yields -1, a position no case expects, so the check
        // fails without reading an empty probe.
        const float left = c.kind == Kind::Switch ? toggle.rect.min.x : probe ? probe->room.min.x : -1;
        EXPECT_FLOAT_EQ(left, c.control_left);
        // The whole paint log is searched, not just the label and the control, because a negative
        // width could turn up in anything the row paints.
        for (const PaintCall& call : h.paint().calls()) {
            EXPECT_GE(call.rect.width(), 0.0f);
            EXPECT_GE(call.rect.height(), 0.0f);
        }
        const PaintCall* block = text_starting(h.paint(), "Fade");
        ASSERT_NE(block, nullptr);
        // No glyph fits into a width of 0, so the wrap width is checked where the label has some
        // room. For the rest it is enough that the text does not start left of the row.
        if (c.label_w > 0)
            EXPECT_LE(block->rect.width(), c.label_w);
        EXPECT_GE(block->rect.min.x, 0.0f);
    }
}

TEST(GroupBox, CompactPanelMakesItACardRowThatCounts) {
    Harness h;
    std::optional<Probe> probe;
    std::uint32_t counted = 0;
    in_column(h, 600, [&](ui::Ui& ui) {
        const ui5::MarkerScope<bool> compact(ui5::COMPACT_PANEL, true);
        group_box(ui, "Through", 148, {});
        group_box(ui, "Shows", 148, probing(probe));
        // Read inside the body, while the scope that in_column opened for the counter is still in
        // force.
        counted = ROW_COUNTER;
    });
    EXPECT_EQ(counted, 2u);
    EXPECT_EQ(hairlines(h).size(), 1u) << "a separator above the second";
    ASSERT_TRUE(probe);
    // The content starts at 184 + 16 = 200, as in a card row, and not at a place derived from 148.
    // The top of 61 is the 36 of the first row plus 25 for the separator and the space around it.
    EXPECT_EQ(probe->room, Rect::from_min_size({200, 61}, {400, 36})) << "the label width argument is unused";
}

TEST(GroupBox, PlainLookIsALabelCellThenTheContentWithoutSeparator) {
    Harness h;
    std::vector<Rect> controls;
    // The start value differs from the 3 set in the body, so the check below also fails when the
    // body never ran.
    std::uint32_t counted = 7;
    in_column(h, 600, [&](ui::Ui& ui) {
        controls.clear();
        // A counter that is neither 0 nor the start value shows that the plain look leaves it
        // alone, rather than resetting it or counting on.
        const ui5::MarkerScope<std::uint32_t> counter(ROW_COUNTER, 3);
        for (const char* label : {"Position", "Size", "Shape"})
            group_box(ui, label, 148, [&](ui::Ui& row) { controls.push_back(row.allocate_space({60, 20})); });
        counted = ROW_COUNTER;
    });
    EXPECT_EQ(counted, 3u) << "the plain look does not count as a row";
    EXPECT_TRUE(hairlines(h).empty());
    ASSERT_EQ(controls.size(), 3u);
    // The plain look takes its spacing and row height from the general style, so the expected
    // positions are derived from that style instead of being written as numbers.
    const float spacing = h.ctx().style().item_spacing_x;
    const float row_h = h.ctx().style().interact_y;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        EXPECT_FLOAT_EQ(controls[i].min.x, 148 + spacing) << "right after the cell, in every row";
        // The rows follow each other without a gap, so the middle of the second lies at one and a
        // half row heights.
        EXPECT_FLOAT_EQ(controls[i].center().y, row_h * static_cast<float>(i) + row_h / 2);
    }
    const PaintCall* label = ui5::testing::text_call(h.paint(), "Size");
    ASSERT_NE(label, nullptr);
    // The plain label is expected in the readable colour worked out from the style, where a card
    // row uses a fixed theme colour.
    EXPECT_EQ(label->fill, contrast::readable_text_colour(h.ctx().style()));
    EXPECT_FLOAT_EQ(label->rect.min.x, 0);
}

TEST(GroupBox, PlainLookMirrorsInARightToLeftRow) {
    Harness h;
    Rect control;
    in_column(
        h, 600,
        [&](ui::Ui& ui) {
            group_box(ui, "Fit", 148, [&](ui::Ui& row) { control = row.allocate_space({60, 20}); });
        },
        ui::Layout::top_down(ui::Align::Max));
    const float spacing = h.ctx().style().item_spacing_x;
    // Counted from the right: the cell of 148, then one spacing, then the right edge of the
    // control.
    EXPECT_FLOAT_EQ(control.max.x, 600 - 148 - spacing) << "the content left of the cell";
    const PaintCall* label = ui5::testing::text_call(h.paint(), "Fit");
    ASSERT_NE(label, nullptr);
    // The cell covers 452 to 600. Its text still starts at the cell's left edge, so only the order
    // of cell and content is mirrored.
    EXPECT_FLOAT_EQ(label->rect.min.x, 600 - 148) << "the cell at the right, its text from its left";
}

} // namespace rows_tests
} // namespace zevo::ui2_widgets
