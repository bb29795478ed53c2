// The settings switch row and the on/off chooser through headless frames:
// the separator from a card's second row on in every surrounding, the
// label and value columns, the row's height with a help line, and which
// control the chooser picks in which panel.
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui2/row_markers.hpp"
#include "zevo-app/ui2/toggle_row.hpp"
#include "zevo-app/ui5/markers.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zevo::ui2_widgets {
namespace toggle_row_tests {

using ui::PaintCall;
using ui::PaintKind;
using ui::Rect;
using ui::Response;
using ui::Vec2;
using ui::testing::Harness;

// Rows drawn in a column `width` wide at the top left, as a card's body
// would: the counter starts at 0.
struct Card {
    Harness h;
    float width = 300;
    std::vector<std::string> labels{"Record my microphone"};
    // One help text shared by every row of the card.
    std::string help;
    bool compact = false;
    // Room for eight rows: draw() indexes this by row, so labels may not grow longer than that.
    std::vector<bool> values = std::vector<bool>(8, false);
    // The responses of the latest frame, in the order of labels.
    std::vector<Response> switches;

    void draw() {
        h.frame([this](ui::Ui& ui) {
            // Set inside the frame's closure, so the count starts from 0 again whenever the
            // closure is run and the first row stays the first.
            const ui5::MarkerScope<std::uint32_t> counter(ROW_COUNTER, 0);
            const ui5::MarkerScope<bool> panel(ui5::COMPACT_PANEL, compact);
            // The closure runs again on later frames, such as those of a click. Without clearing,
            // index 0 would keep pointing at the response of the first frame.
            switches.clear();
            ui.child_at(Rect::from_min_size({0, 0}, {width, 500}), ui::Layout::top_down(), [&](ui::Ui& body) {
                for (std::size_t i = 0; i < labels.size(); ++i) {
                    // vector<bool> hands out a proxy and not a bool&, so the value is copied out
                    // for toggle_row and written back afterwards.
                    bool value = values[i];
                    switches.push_back(toggle_row(body, labels[i], help, value));
                    values[i] = value;
                }
            });
        });
    }
    std::vector<PaintCall> hairlines() const {
        std::vector<PaintCall> lines;
        // The colour picks the separators out from any other line that was painted.
        for (const PaintCall& c : h.paint().of_kind(PaintKind::Line))
            if (c.stroke.color == theme::active()[5])
                lines.push_back(c);
        return lines;
    }
};

TEST(ToggleRow, SeparatorAboveEveryRowButTheFirstInEverySurrounding) {
    for (const bool compact : {false, true}) {
        SCOPED_TRACE(compact ? "compact panel" : "plain panel");
        Card card;
        card.compact = compact;
        card.labels = {"Mute microphone when blanking", "Unmute when unblanking", "Show help instantly"};
        card.draw();
        ASSERT_EQ(card.switches.size(), 3u);
        const auto lines = card.hairlines();
        // Three rows give two lines: line i lies under switch i and above row i + 1.
        ASSERT_EQ(lines.size(), 2u);
        const float spacing = card.h.ctx().style().item_spacing_y;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // A 32 point switch centred in a 36 point row leaves 2 points below it, so adding 2
            // gives the row's bottom and the item spacing then leads to the strip. For the first
            // row the switch ends at 34, the row at 36, and the line is expected at 48.5 plus the
            // spacing.
            const float strip_top = card.switches[i].rect.max.y + 2 + spacing; // the switch sits 2 in
            EXPECT_FLOAT_EQ(lines[i].points[0].y, strip_top + 12.5f);
            EXPECT_FLOAT_EQ(lines[i].points[0].x, 0);
            EXPECT_FLOAT_EQ(lines[i].points[1].x, 300) << "across the strip without a card span";
        }
    }
}

TEST(ToggleRow, SeparatorRunsAcrossTheCardSpanWhenSet) {
    Card card;
    card.labels = {"Play music", "Repeat until stopped"};
    // Draws its own frame instead of calling draw(), since the span marker has to be in force
    // around the rows.
    card.h.frame([&](ui::Ui& ui) {
        const ui5::MarkerScope<std::uint32_t> counter(ROW_COUNTER, 0);
        // The span reaches 16 points past the 300 point body on both sides, from -16 to 316, as a
        // card with padding would. The line must take its ends from here and not from the column.
        const ui5::MarkerScope<std::optional<Rect>> span(ROW_SPAN, Rect{{-16, -12}, {316, 200}});
        ui.child_at(Rect::from_min_size({0, 0}, {300, 500}), ui::Layout::top_down(), [&](ui::Ui& body) {
            bool a = false, b = false;
            toggle_row(body, "Play music", "", a);
            toggle_row(body, "Repeat until stopped", "", b);
        });
    });
    const auto lines = card.hairlines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FLOAT_EQ(lines[0].points[0].x, -16);
    EXPECT_FLOAT_EQ(lines[0].points[1].x, 316);
}

TEST(ToggleRow, LabelColumnIsTheWidthLess56AndTheSwitchSitsAtTheRight) {
    struct Case {
        const char* name;
        std::string help;
        bool taller; // the help wraps onto more rows than 36 points hold
    };
    const std::vector<Case> cases = {
        {"no help", "", false},
        {"a short help line", "Heard by viewers", false},
        {"a help text that wraps",
         "While you are blanked the microphone stays muted, and it comes back on by itself when the picture "
         "returns, so nobody hears what happens off air.",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Card card;
        card.help = c.help;
        card.draw();
        ASSERT_EQ(card.switches.size(), 1u);
        const Rect sw = card.switches[0].rect;
        // The label column is 300 - 56 = 244 and the switch starts at 300 - 40 = 260. The top edge
        // is taken from the response itself, so this checks only the horizontal place and the
        // size; the vertical place is checked further down.
        EXPECT_EQ(sw, Rect::from_min_size({260, sw.min.y}, {40, 32})) << "244 + 16 from the left, 40 wide";

        const PaintCall* text = nullptr;
        // Kept in a local of its own because text points into it after the loop.
        const auto texts = card.h.paint().of_kind(PaintKind::Text);
        for (const PaintCall& t : texts)
            if (t.text.starts_with("Record my microphone"))
                text = &t;
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->font_family, "inter-semibold");
        EXPECT_FLOAT_EQ(text->font_size, 14);
        EXPECT_EQ(text->fill, theme::active()[8]);
        EXPECT_FLOAT_EQ(text->rect.min.x, 0);
        EXPECT_LE(text->rect.width(), 244.0f) << "wrapped at the label column";
        // The label and its help are measured as one text, which is why the search above goes by
        // the beginning. A row is never lower than 36 points, so a short help line leaves the
        // height alone and only the wrapping one raises it.
        const float row_height = std::max(36.0f, text->rect.height());
        EXPECT_EQ(row_height > 36.0f, c.taller);
        EXPECT_NEAR(text->rect.center().y, row_height / 2, 0.01f) << "the text centred on the row";
        EXPECT_NEAR(sw.center().y, row_height / 2, 0.01f) << "the switch centred on the row";
    }
}

TEST(ToggleRow, ReturnsTheSwitchResponseChangedWhenFlipped) {
    Card card;
    card.draw();
    card.h.click_at(card.switches[0].rect.center());
    EXPECT_TRUE(card.values[0]);
    EXPECT_TRUE(card.switches[0].changed);
    // The change is reported for one frame only; the next frame, without a click, must clear it
    // while the value stays flipped.
    card.h.frame();
    EXPECT_FALSE(card.switches[0].changed);
}

TEST(ToggleRow, TheSwitchIsNamedByTheRowsLabel) {
    Card card;
    card.labels = {"Frame the whole picture"};
    card.help = "Colour, thickness and corners are edited on the Border itself";
    card.draw();
    card.h.click_at(card.switches[0].rect.center());
    // One more frame, so that the tree read below shows the state after the click.
    card.h.frame();
    const ui::TreeNode* node = card.h.find("Frame the whole picture", ui::WidgetRole::CheckBox);
    ASSERT_NE(node, nullptr) << "a screen reader hears what the switch is for";
    EXPECT_EQ(node->rect, card.switches[0].rect);
    EXPECT_EQ(node->checked, true);
    ASSERT_FALSE(card.h.events().empty());
    EXPECT_EQ(card.h.events().back().info.label, "Frame the whole picture") << "and so does its click";
}

// Which control the chooser drew.
enum class Drawn { Row, Switch, StockCheckBox };

TEST(ToggleOrRow, PicksTheControlThatSuitsThePanel) {
    struct Case {
        const char* name;
        bool compact;
        bool floating;
        std::string label;
        Drawn drawn;
    };
    // The compact mark outranks the floating one when both are set. A row needs a label, so
    // without one a compact panel gets the bare switch, while the floating panel gets a switch
    // either way.
    const std::vector<Case> cases = {
        {"labelled in a compact panel", true, false, "Allow remote control", Drawn::Row},
        {"labelled in a compact panel inside the inspector", true, true, "Allow remote control", Drawn::Row},
        {"unlabelled in a compact panel", true, false, "", Drawn::Switch},
        {"labelled in the inspector", false, true, "Frame the whole picture", Drawn::Switch},
        {"unlabelled in the inspector", false, true, "", Drawn::Switch},
        {"labelled elsewhere", false, false, "Loop", Drawn::StockCheckBox},
        {"unlabelled elsewhere", false, false, "", Drawn::StockCheckBox},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        bool value = false;
        Response r;
        h.frame([&](ui::Ui& ui) {
            // A first row would draw no separator, and the separator is what tells a Row from a
            // Switch below.
            const ui5::MarkerScope<std::uint32_t> counter(ROW_COUNTER, 1); // not a card's first row
            const ui5::MarkerScope<bool> compact(ui5::COMPACT_PANEL, c.compact);
            const ui5::MarkerScope<bool> floating(palette::FLOATING_PANEL, c.floating);
            r = ui5::toggle_or_row(ui, value, c.label);
        });
        bool track = false;
        // The switch's track is known by its shape: 40 by 24 with a corner radius of 12, half its
        // height. The stock check box paints no such rectangle.
        for (const PaintCall& p : h.paint().of_kind(PaintKind::Rect))
            track = track || (p.rect.size() == Vec2{40, 24} && p.radius.nw == 12);
        const bool separated = !h.paint().of_kind(PaintKind::Line).empty();
        // No track means the stock box, a track with a line means the row, and a track alone means
        // the switch.
        const Drawn drawn = !track ? Drawn::StockCheckBox : separated ? Drawn::Row : Drawn::Switch;
        EXPECT_EQ(drawn, c.drawn);
        // A bare switch is 32 high, and one with its label beside it takes the full 36 of a row.
        if (drawn == Drawn::Switch)
            EXPECT_FLOAT_EQ(r.rect.height(), c.label.empty() ? 32 : 36);
        if (drawn == Drawn::Row)
            EXPECT_EQ(r.rect.size(), (Vec2{40, 32})) << "the row's own switch, without a label";

        // The click draws through the same closure, which holds value by reference, so the flip is
        // visible here.
        h.click_at(r.rect.center());
        EXPECT_TRUE(value) << "each of them flips the value";
    }
}

} // namespace toggle_row_tests
} // namespace zevo::ui2_widgets
