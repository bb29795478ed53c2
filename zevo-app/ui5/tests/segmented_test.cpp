// The Starter | Expert control through headless frames: the track's size
// from its labels, the selected segment's look, picking by pointer and by
// keyboard, and a value that matches no segment.
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/segmented.hpp"
#include "zevo-app/ui5/tests/support.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zevo::ui5 {
namespace segmented_tests {

using ui::PaintKind;
using ui::Rect;
using ui::Vec2;
using ui::testing::Harness;

// Each option pairs the value it stands for with its label. The values are matched with the
// control's value, so 7 in a test below belongs to neither.
const std::vector<SegmentOption> modes{{0, "Starter"}, {1, "Expert"}};

// The control alone at (40, 40), with what it returned in each frame.
struct Bench {
    Harness h;
    // Starts on Expert, the second segment, so that a click on Starter is a real change.
    std::uint8_t value = 1;
    std::vector<bool> returned;

    // The control gets value by reference and changes it itself. Its result is kept for every
    // frame, so a test can tell in how many frames a change was reported.
    void draw() {
        h.frame([this](ui::Ui& ui) {
            ui.add_space(40);
            ui.horizontal([this](ui::Ui& row) {
                row.add_space(40);
                returned.push_back(segmented_control(row, value, modes, 28));
            });
        });
    }
    // A missing label fails the test here, and the empty rectangle lets the caller carry on
    // without a null pointer.
    Rect segment(std::string_view label) const {
        const ui::TreeNode* node = h.find(label, ui::WidgetRole::RadioButton);
        EXPECT_NE(node, nullptr) << label;
        return node != nullptr ? node->rect : Rect{};
    }
    // A segment that is missing, or that states no selection, counts as not selected.
    bool selected(std::string_view label) const {
        const ui::TreeNode* node = h.find(label, ui::WidgetRole::RadioButton);
        return node != nullptr && node->selected.value_or(false);
    }
    // Each pointer step gets a frame of its own, so the control sees the hover, the press and the
    // release one after the other. One click therefore adds three entries to returned.
    void click(std::string_view label) {
        const Vec2 at = segment(label).center();
        h.move_to(at);
        draw();
        h.press();
        draw();
        h.release();
        draw();
    }
};

TEST(Ui5Segmented, TrackFitsTheLabelsAndIsFourPointsTallerThanTheSegments) {
    Bench b;
    b.draw();
    b.draw(); // glyphs met in the first frame are baked for the second
    const ui::FontId font{"inter-semibold", 13};
    const float starter = ui::Painter::text_size("Starter", font).x;
    const float expert = ui::Painter::text_size("Expert", font).x;

    const std::vector<ui::PaintCall> tracks = testing::calls_in(b.h.paint(), PaintKind::Rect, palette(0));
    ASSERT_EQ(tracks.size(), 1u);
    const Rect track = tracks[0].rect;
    // Each segment is its label plus 10 points on either side, with 2 points between the segments
    // and 2 at each end of the track. Labels 50 and 40 wide would give 70 + 60 + 2 + 4 = 136.
    EXPECT_FLOAT_EQ(track.width(), (starter + 20) + (expert + 20) + 2 + 4);
    EXPECT_FLOAT_EQ(track.height(), 32);
    EXPECT_EQ(tracks[0].radius, ui::CornerRadius(9));
    EXPECT_EQ(tracks[0].stroke.color, palette(6));

    const Rect first = b.segment("Starter");
    const Rect second = b.segment("Expert");
    EXPECT_EQ(first.min, (track.min + Vec2{2, 2}));
    EXPECT_FLOAT_EQ(first.height(), 28);
    EXPECT_FLOAT_EQ(first.width(), starter + 20);
    EXPECT_FLOAT_EQ(second.min.x, first.max.x + 2);
    EXPECT_FLOAT_EQ(second.width(), expert + 20);

    // Expert is the value: its segment is filled and outlined, its label strong.
    const std::vector<ui::PaintCall> fills = testing::calls_in(b.h.paint(), PaintKind::Rect, palette(3));
    // Only one segment may have the fill, so this count also shows that Starter is drawn without
    // it.
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].rect, second);
    EXPECT_EQ(fills[0].stroke.color, palette(7));
    ASSERT_NE(testing::text_call(b.h.paint(), "Expert"), nullptr);
    EXPECT_EQ(testing::text_call(b.h.paint(), "Expert")->fill, palette(8));
    EXPECT_EQ(testing::text_call(b.h.paint(), "Starter")->fill, palette(9));
    EXPECT_TRUE(b.selected("Expert"));
    EXPECT_FALSE(b.selected("Starter"));
}

TEST(Ui5Segmented, ClicksChangeTheValueOnlyWhenItDiffers) {
    struct Case {
        const char* name;
        std::uint8_t start;
        const char* clicked;
        bool changes;
        std::uint8_t after;
    };
    // The last row starts at 7, which no segment has. Nothing is marked then, but a click must
    // still bring the value back to one of the options.
    const Case cases[] = {
        {"another segment", 1, "Starter", true, 0},
        {"the selected segment", 1, "Expert", false, 1},
        {"a value of no segment", 7, "Expert", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bench b;
        b.value = c.start;
        b.draw();
        b.draw();
        if (c.start == 7) {
            EXPECT_FALSE(b.selected("Starter"));
            EXPECT_FALSE(b.selected("Expert"));
            EXPECT_TRUE(testing::calls_in(b.h.paint(), PaintKind::Rect, palette(3)).empty());
        }
        // Drops the results of the two frames before the click, so that the count below covers the
        // click alone.
        b.returned.clear();
        b.click(c.clicked);
        EXPECT_EQ(b.value, c.after);
        // A change is reported in exactly one of the three frames, so a caller that acts on true
        // acts once. Clicking the selected segment reports nothing.
        EXPECT_EQ(std::count(b.returned.begin(), b.returned.end(), true), c.changes ? 1 : 0);
    }
}

TEST(Ui5Segmented, EnterOnTheFocusedSegmentSelectsIt) {
    Bench b;
    b.draw();
    b.h.tap(ui::Key::Tab);
    b.draw();
    b.draw();
    ASSERT_TRUE(testing::one_focus_ring(b.h.paint(), b.segment("Starter"), 9)) << "Tab focuses the first";
    // Focus alone selects nothing: the ring is on Starter while the value is still Expert's.
    EXPECT_EQ(b.value, 1);
    b.returned.clear();
    b.h.tap(ui::Key::Enter);
    b.draw();
    b.draw();
    EXPECT_EQ(b.value, 0);
    // Two frames follow the key, and the change may be reported in only one of them.
    EXPECT_EQ(std::count(b.returned.begin(), b.returned.end(), true), 1);
}

} // namespace segmented_tests
} // namespace zevo::ui5
