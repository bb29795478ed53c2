// Field rows through headless frames: rows of every kind counted together
// inside a card, with hairlines across the card's outer rectangle; the
// separator outside a card; one editor in both looks; the plain look's
// label cell, its "…" and the tip with the whole label.
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui2/field_row.hpp"
#include "zevo-app/ui2/row_markers.hpp"
#include "zevo-app/ui2/rows.hpp"
#include "zevo-app/ui2/toggle_row.hpp"
#include "zevo-app/ui5/markers.hpp"
#include "zevo-app/ui5/tests/support.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zevo::ui2_widgets {
namespace field_row_tests {

using ui::PaintCall;
using ui::PaintKind;
using ui::Rect;
using ui::Vec2;
using ui::testing::Harness;

// Draws rows through field_row, toggle_row and card_row in a headless Harness, then reads the
// recorded paint calls to check positions, separators, labels and tips. Kind selects which of the
// three draw_row calls. The rows learn their surroundings from scoped markers: COMPACT_PANEL sets
// the look, ROW_SPAN the extent of the hairlines and ROW_COUNTER how many rows came before.
// CardBody sets all three inside the frame and stacks its rows in one body. Tests that need other
// markers or other cell contents drive a Harness of their own.
enum class Kind { Field, Switch, Card };

const char* name_of(Kind kind) {
    switch (kind) {
    case Kind::Field:
        return "field";
    case Kind::Switch:
        return "switch";
    case Kind::Card:
        return "card";
    }
    // Reached only by a value outside the enum. Without it such a call would run off the end of a
    // function that must return a value.
    return "";
}

// One row of `kind`; its top edge.
float draw_row(ui::Ui& ui, Kind kind, const std::string& label) {
    // Stays empty if the row never runs its cell callback. The function then gives -1, which
    // cannot pass for a real top in a body that starts at 12.
    std::optional<float> top;
    // Only reads the cell's rectangle and allocates nothing, so no widget adds to the height of
    // the row being measured.
    const auto note_top = [&](ui::Ui& cell) { top = cell.max_rect().min.y; };
    bool value = false;
    switch (kind) {
    case Kind::Field:
        field_row(ui, label, note_top);
        break;
    case Kind::Switch:
        // This row takes no cell callback, so its top is worked back from the returned rectangle:
        // 14 in the first row becomes 12, in line with the other kinds.
        top = toggle_row(ui, label, "", value).rect.min.y - 2; // the switch sits 2 in its 36-point row
        break;
    case Kind::Card:
        card_row(ui, label, "", std::nullopt, note_top);
        break;
    }
    return top.value_or(-1);
}

// A card's body 300 wide at (16, 12) inside a card 332 by 400 at the
// origin, as a card sets it up: margins 16 and 12, spacing 0, the span the
// card's outer rectangle, the counter at 0. Drawn twice.
struct CardBody {
    Harness h;
    std::vector<Kind> kinds;
    bool compact = true;
    // Empty stands for rows outside a card. The width is the 300-point body plus a 16-point margin
    // on either side.
    std::optional<Rect> span = Rect{{0, 0}, {332, 400}};
    // One entry for each of kinds, in the same order, from the latest frame.
    std::vector<float> tops;

    void draw() {
        for (int i = 0; i < 2; ++i) {
            h.frame([this](ui::Ui& ui) {
                // The scopes must be named variables. An unnamed temporary would end at its own
                // semicolon, before a row is drawn.
                const ui5::MarkerScope<bool> panel(ui5::COMPACT_PANEL, compact);
                const ui5::MarkerScope<std::optional<Rect>> outer(ROW_SPAN, span);
                // Set inside the frame so that each frame counts from 0. Carried over, the count
                // would put a strip above the first row of the second frame.
                const ui5::MarkerScope<std::uint32_t> counter(ROW_COUNTER, 0);
                // The callback runs once per frame, so without this three rows would leave six
                // tops.
                tops.clear();
                ui.child_at(Rect::from_min_size({16, 12}, {300, 376}), ui::Layout::top_down(),
                            [&](ui::Ui& body) {
                                // With no spacing the separator strip is the only gap between
                                // rows, which lets the tests add up exact positions.
                                body.style_mut().item_spacing_y = 0;
                                for (std::size_t k = 0; k < kinds.size(); ++k)
                                    tops.push_back(draw_row(body, kinds[k], "Row " + std::to_string(k)));
                            });
            });
        }
    }
    std::vector<PaintCall> hairlines() const {
        // Lines are told apart by colour alone, so another line drawn in this theme colour would
        // be counted as a hairline.
        return ui5::testing::calls_in(h.paint(), PaintKind::Line, theme::active()[5]);
    }
};

TEST(FieldRow, RowsOfEveryKindCountTogetherAndPartAcrossTheCard) {
    // Every kind comes first, second and third once, so a row type that failed to count itself
    // would show in at least one order.
    const std::vector<std::vector<Kind>> orders = {
        {Kind::Field, Kind::Switch, Kind::Card},
        {Kind::Switch, Kind::Card, Kind::Field},
        {Kind::Card, Kind::Field, Kind::Switch},
    };
    for (const auto& order : orders) {
        SCOPED_TRACE(::testing::Message()
                     << name_of(order[0]) << ", " << name_of(order[1]) << ", " << name_of(order[2]));
        CardBody card;
        card.kinds = order;
        card.draw();
        ASSERT_EQ(card.tops.size(), 3u);
        EXPECT_FLOAT_EQ(card.tops[0], 12) << "the first row has no strip above it";
        const auto lines = card.hairlines();
        ASSERT_EQ(lines.size(), 2u);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // The first row runs from 12 to 48, its strip to 73 with the line at 60.5. The second
            // row then starts at 73, its line is at 121.5 and the third row starts at 134.
            const float strip_top = card.tops[i] + 36;
            EXPECT_FLOAT_EQ(card.tops[i + 1], strip_top + 25) << "each later row after a 25-point strip";
            EXPECT_EQ(lines[i].points[0], (Vec2{0, strip_top + 12.5f})) << "from the card's left edge";
            EXPECT_EQ(lines[i].points[1], (Vec2{332, strip_top + 12.5f})) << "to its right edge";
            EXPECT_EQ(lines[i].stroke.width, 1);
        }
    }
}

TEST(FieldRow, OutsideACardTheSeparatorSpansItsStrip) {
    for (const Kind kind : {Kind::Field, Kind::Card, Kind::Switch}) {
        SCOPED_TRACE(name_of(kind));
        CardBody card;
        card.span.reset();
        card.kinds = {kind, kind};
        card.draw();
        const auto lines = card.hairlines();
        ASSERT_EQ(lines.size(), 1u);
        // With no span the line keeps to the body, from 16 to 16 + 300, instead of reaching the
        // card's edges at 0 and 332.
        EXPECT_FLOAT_EQ(lines[0].points[0].x, 16);
        EXPECT_FLOAT_EQ(lines[0].points[1].x, 316);
    }
}

TEST(FieldRow, PlainLookNeitherSeparatesNorCounts) {
    Harness h;
    std::uint32_t counted = 0;
    std::vector<Rect> rooms;
    h.frame([&](ui::Ui& ui) {
        // Starting at 2 makes the check meaningful: in the compact look a count above 0 brings a
        // separator, so the absence of lines here comes from the look.
        const ui5::MarkerScope<std::uint32_t> counter(ROW_COUNTER, 2);
        for (const char* label : {"Thickness", "Inset from edge", "Corner rounding"})
            field_row(ui, label, [&](ui::Ui& row) { rooms.push_back(row.allocate_space({80, 20})); });
        // Read while the scope is still alive, as the marker holds this count only inside it.
        counted = ROW_COUNTER;
    });
    EXPECT_EQ(counted, 2u);
    EXPECT_TRUE(ui5::testing::calls_in(h.paint(), PaintKind::Line, theme::active()[5]).empty());
    ASSERT_EQ(rooms.size(), 3u);
    // The labels differ in length, yet each value starts after the same fixed label cell plus one
    // item spacing.
    for (const Rect& r : rooms)
        EXPECT_FLOAT_EQ(r.min.x, field_label_width + h.ctx().style().item_spacing_x) << "rows line up";
}

TEST(FieldRow, OneEditorTakesTheLookOfItsPanel) {
    for (const bool compact : {true, false}) {
        SCOPED_TRACE(compact ? "settings window" : "floating inspector");
        CardBody card;
        card.compact = compact;
        card.kinds = {Kind::Field, Kind::Field};
        card.draw();
        EXPECT_EQ(card.hairlines().size(), compact ? 1u : 0u);
        const PaintCall* label = ui5::testing::text_call(card.h.paint(), "Row 0");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->font_family, compact ? "inter-semibold" : "proportional");
        // Compares two truths, so the colour must be theme entry 8 in the compact look and must
        // not be in the plain one.
        EXPECT_EQ(label->fill == theme::active()[8], compact);
    }
}

TEST(FieldRow, WrappedLabelMakesTheRowTallerWithTheWidgetCentred) {
    Harness h;
    std::optional<Rect> room, widget;
    for (int i = 0; i < 2; ++i) {
        h.frame([&](ui::Ui& ui) {
            const ui5::MarkerScope<bool> panel(ui5::COMPACT_PANEL, true);
            const ui5::MarkerScope<std::uint32_t> counter(ROW_COUNTER, 0);
            ui.child_at(Rect::from_min_size({0, 0}, {300, 400}), ui::Layout::top_down(), [&](ui::Ui& body) {
                field_row(body, "Corner rounding of the frame around the whole picture", [&](ui::Ui& cell) {
                    room = cell.max_rect();
                    widget = cell.allocate_space({60, 24});
                });
            });
        });
    }
    std::optional<PaintCall> label;
    // Copies the match, so it can be used after the loop.
    for (const PaintCall& c : h.paint().of_kind(PaintKind::Text))
        if (c.text.starts_with("Corner rounding"))
            label = c;
    ASSERT_TRUE(label);
    ASSERT_TRUE(room && widget);
    // Three lines make 51 points, more than the usual 36-point row, so the row really has to grow.
    EXPECT_GE(label->rect.height(), 3 * 17.0f) << "three lines or more in the 104-point label column";
    EXPECT_FLOAT_EQ(room->height(), label->rect.height()) << "the value column keeps the row's height";
    EXPECT_FLOAT_EQ(widget->center().y, room->center().y);
}

TEST(FieldRow, PlainLabelCutWithAnEllipsisShowsTheWholeTextOnHover) {
    const std::string long_label = "Distance between the frame and the edge of the picture";
    struct Case {
        std::string label;
        bool cut;
    };
    for (const Case& c : {Case{long_label, true}, Case{"Opacity", false}}) {
        SCOPED_TRACE(c.label);
        Harness h;
        const auto frame = [&] {
            h.frame([&](ui::Ui& ui) {
                field_row(ui, c.label, [](ui::Ui& row) { row.allocate_space({60, 20}); });
            });
        };
        frame();
        frame();
        // Counts exact matches of the full label. The label in the row is logged whole even when
        // cut, so it counts as one and a tip makes two.
        const auto whole_texts = [&] {
            std::size_t n = 0;
            for (const PaintCall& t : h.paint().of_kind(PaintKind::Text))
                n += t.text == c.label ? 1 : 0;
            return n;
        };
        std::optional<PaintCall> shown;
        for (const PaintCall& t : h.paint().of_kind(PaintKind::Text))
            shown = t;
        ASSERT_TRUE(shown);
        // The log keeps the text as given; the cut shows in its width.
        const float natural = ui::Painter::text_size(c.label, ui::FontId{"proportional", 14}).x;
        // Checks the case itself: the long label must really be wider than the cell and the short
        // one must fit.
        EXPECT_EQ(natural > field_label_width, c.cut);
        EXPECT_LE(shown->rect.max.x, field_label_width) << "cut with \"…\" at the cell's edge";
        const Vec2 over = shown->rect.center();
        const std::size_t before = whole_texts();

        // The order matters: a frame has to see the pointer over the label before the clock moves
        // on by the tip's delay, and the tip is looked for only in the frames after that.
        h.move_to(over);
        frame();
        h.advance(h.ctx().style().tooltip_delay);
        frame();
        frame();
        EXPECT_EQ(whole_texts() - before, c.cut ? 1u : 0u) << "the whole label as a tip only when it was cut";
    }
}

} // namespace field_row_tests
} // namespace zevo::ui2_widgets
