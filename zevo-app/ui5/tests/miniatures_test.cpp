// Layout miniatures and the template rows through headless frames: the
// inner area, the boxes and their colours, the camera icon's size, and the
// row's place, texts, hover and choosing.
#include "zevo-app/shell/key.hpp"
#include "zevo-app/ui/color.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/miniatures.hpp"
#include "zevo-app/ui5/tests/support.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zevo::ui5 {
namespace miniatures_tests {

using ui::PaintCall;
using ui::PaintKind;
using ui::Rect;
using ui::testing::Harness;
using ui5::testing::calls_in;
using ui5::testing::text_call;

// The boxes of a miniature: every rectangle after the frame and its band.
struct Miniature {
    // Kept in the order they were painted, which the tests compare with the order of the slots;
    // index 0 is the box that carries the camera.
    std::vector<PaintCall> boxes;
    std::vector<PaintCall> icons;
};

// Runs one frame that paints straight at `rect`, with no layout in between, so the expected
// positions can be written as window coordinates.
Miniature paint(Harness& h, const Rect& rect, const std::function<void(ui::Ui&, const Rect&)>& draw) {
    h.frame([&](ui::Ui& ui) { draw(ui, rect); });
    Miniature m;
    const auto rects = h.paint().of_kind(PaintKind::Rect);
    // An ASSERT cannot be used in a function that returns a value, so a short list is reported
    // here and the condition below keeps begin() + 2 from passing the end. The miniature then
    // comes back without boxes.
    EXPECT_GE(rects.size(), 2u);
    if (rects.size() >= 2)
        m.boxes.assign(rects.begin() + 2, rects.end());
    m.icons = h.paint().of_kind(PaintKind::Image);
    return m;
}

// Paints one of the numbered arrangements, or custom_arrangement, through layout_thumbnail;
// boxes() below passes its own list of rectangles to thumbnail_person instead.
Miniature arrangement(Harness& h, const Rect& rect, SplitArrangement a) {
    return paint(h, rect, [a](ui::Ui& ui, const Rect& r) { layout_thumbnail(ui.ctx(), ui.painter(), r, a); });
}

Miniature boxes(Harness& h, const Rect& rect, std::vector<LayerRect> list) {
    return paint(h, rect,
                 [&list](ui::Ui& ui, const Rect& r) { thumbnail_person(ui.ctx(), ui.painter(), r, list); });
}

// Box edges come from fractions of the miniature's size, such as 0.08 of its width, and seldom
// land on exact floats. Each edge gets a thousandth of a point of tolerance and failures carry the
// given name.
void expect_rect(const Rect& got, const Rect& expected, std::string_view name) {
    EXPECT_NEAR(got.min.x, expected.min.x, 1e-3f) << name;
    EXPECT_NEAR(got.min.y, expected.min.y, 1e-3f) << name;
    EXPECT_NEAR(got.max.x, expected.max.x, 1e-3f) << name;
    EXPECT_NEAR(got.max.y, expected.max.y, 1e-3f) << name;
}

// The order matters beyond this test: template_option takes an index into this table, and the
// tests below use 4 for "Panel of four", expect a box count per index and take 6 as the first
// index past the end.
TEST(LayoutTemplates, SixRowsInGalleryOrder) {
    const struct {
        std::string_view name;
        SplitArrangement arrangement;
    } expected[] = {
        {"Just me", custom_arrangement},
        {"Screen share, with me beside it", 0},
        {"Screen share, with a camera bubble", 6},
        {"Two people", 2},
        {"Panel of four", 4},
        {"Slides, with a name card", custom_arrangement},
    };
    const auto table = layout_templates();
    // Compared first, and fatally, because the loop reads expected[i] for each row of the table.
    ASSERT_EQ(table.size(), std::size(expected));
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].name, expected[i].name);
        EXPECT_EQ(table[i].arrangement, expected[i].arrangement) << expected[i].name;
        EXPECT_FALSE(table[i].description.empty()) << expected[i].name;
    }
}

TEST(Miniature, TheFrameAndItsUpperBand) {
    Harness h;
    arrangement(h, Rect{{100, 50}, {148, 77}}, 0);
    const auto rects = h.paint().of_kind(PaintKind::Rect);
    ASSERT_GE(rects.size(), 2u);
    EXPECT_EQ(rects[0].rect, (Rect{{100, 50}, {148, 77}}));
    EXPECT_EQ(rects[0].fill, (ui::Color32{18, 22, 36, 255}));
    EXPECT_EQ(rects[0].radius.nw, 6);
    // The band covers the upper 55 percent of the frame: 0.55 * 27 = 14.85, so it ends at 64.85.
    // Its top corners share the frame's radius of 6, so it does not stick out of the rounded
    // frame.
    expect_rect(rects[1].rect, Rect{{100, 50}, {148, 50 + 0.55f * 27}}, "band");
    EXPECT_EQ(rects[1].fill, (ui::Color32{22, 27, 44, 255}));
    EXPECT_EQ(rects[1].radius.nw, 6);
}

// In the 48 x 27 miniature of the template rows the inner area is
// 40.32 x 21.6 from (3.84, 2.7); a box over all of it is painted 2 points
// inside, 36.32 x 17.6, and its camera gets the 10-point minimum.
TEST(Miniature, OneBoxFillsTheInnerAreaOfTheTemplateMiniature) {
    for (const SplitArrangement a : {custom_arrangement}) {
        Harness h;
        const Miniature m = arrangement(h, Rect{{0, 0}, {48, 27}}, a);
        ASSERT_EQ(m.boxes.size(), 1u);
        // With the figures above the painted box runs from (5.84, 4.7) to (42.16, 22.3).
        expect_rect(m.boxes[0].rect, Rect{{3.84f + 2, 2.7f + 2}, {3.84f + 40.32f - 2, 2.7f + 21.6f - 2}},
                    "whole box");
        ASSERT_EQ(m.icons.size(), 1u);
        // A plain fraction of the box would be too small here: 0.42 * 17.6 is about 7.4, which is
        // raised to 10.
        EXPECT_NEAR(m.icons[0].rect.width(), 10, 1e-4f);
        EXPECT_NEAR(m.icons[0].rect.center().x, m.boxes[0].rect.center().x, 1e-4f);
        EXPECT_NEAR(m.icons[0].rect.center().y, m.boxes[0].rect.center().y, 1e-4f);
    }
    // An empty list is the same single box.
    Harness h;
    const Miniature m = boxes(h, Rect{{0, 0}, {48, 27}}, {});
    ASSERT_EQ(m.boxes.size(), 1u);
    EXPECT_NEAR(m.boxes[0].rect.height(), 17.6f, 1e-4f);
}

TEST(Miniature, TheCameraIsAFractionOfItsBoxBetween10And28Points) {
    // A whole-frame box is painted 0.8 x height - 4 high.
    const struct {
        // Height of the box as painted, after the inner margin and the 2-point inset; the expected
        // icon is 0.42 of it within the limits. 30 gives 12.6 and 66 gives 27.72, while 23.8 gives
        // 9.996 and 66.7 gives 28.014, just outside either limit.
        float painted_height;
        float icon;
    } cases[] = {{17.6f, 10}, {20, 10},     {23.8f, 10}, {30, 12.6f},
                 {50, 21},    {66, 27.72f}, {66.7f, 28}, {120, 28}};
    for (const auto& c : cases) {
        Harness h;
        // Solves the height formula for the miniature: a painted height of 30 needs (30 + 4) / 0.8
        // = 42.5. The width of 300 leaves a box 248 wide, more than any height tried, so the width
        // never becomes the shorter side.
        const float height = (c.painted_height + 4) / 0.8f;
        const Miniature m = boxes(h, Rect{{0, 0}, {300, height}}, {LayerRect{0, 0, 1, 1}});
        ASSERT_EQ(m.boxes.size(), 1u);
        EXPECT_NEAR(m.boxes[0].rect.height(), c.painted_height, 1e-3f);
        ASSERT_EQ(m.icons.size(), 1u) << c.painted_height;
        EXPECT_NEAR(m.icons[0].rect.width(), c.icon, 1e-3f) << c.painted_height;
    }
}

TEST(Miniature, OnlyTheFirstBoxIsTintedAndCarriesTheCamera) {
    for (const theme::Theme* look : {&theme::DARK, &theme::LIGHT}) {
        Harness h;
        const ui5::testing::InstalledLook installed(h.ctx(), *look);
        // Arrangement 4 has four boxes, enough to tell the first from the rest.
        const Miniature m = arrangement(h, Rect{{0, 0}, {480, 270}}, 4);
        ASSERT_EQ(m.boxes.size(), 4u);
        EXPECT_EQ(m.boxes[0].fill, palette(15));
        EXPECT_EQ(m.boxes[0].stroke.color, palette(16));
        EXPECT_EQ(m.boxes[0].stroke.width, 1);
        for (std::size_t i = 1; i < 4; ++i) {
            // The other boxes, like the camera below, use fixed colours that stay the same in both
            // looks; the first box alone takes its colours from the palette, which is why the test
            // runs under each look.
            EXPECT_EQ(m.boxes[i].fill, ui::from_unmultiplied_linear(255, 255, 255, 18)) << i;
            EXPECT_EQ(m.boxes[i].stroke.color, ui::from_unmultiplied_linear(255, 255, 255, 60)) << i;
            EXPECT_EQ(m.boxes[i].stroke.width, 1) << i;
        }
        ASSERT_EQ(m.icons.size(), 1u);
        EXPECT_EQ(m.icons[0].fill, ui::from_unmultiplied_linear(156, 144, 255, 200));
        EXPECT_TRUE(m.boxes[0].rect.contains(m.icons[0].rect.center()));
    }
}

TEST(Miniature, EveryArrangementPaintsItsSlotsInSlotOrder) {
    for (SplitArrangement a = 0; a < arrangement_count; ++a) {
        Harness h;
        // Starts away from the origin, so a miniature that forgot to add its own position would
        // fail. The inner area is 168 x 90 from (26, 31.25).
        const Rect rect{{10, 20}, {210, 132.5f}};
        const Miniature m = arrangement(h, rect, a);
        // The expected boxes are read from the same arrangement the product code defines, so this
        // test holds the mapping and the order, and keeps working when the slots themselves are
        // changed.
        const std::vector<Slot> slots = SplitScreen::from_arrangement(a).slots;
        ASSERT_EQ(m.boxes.size(), slots.size()) << a;
        const Rect inner =
            Rect::from_min_size({10 + 0.08f * 200, 20 + 0.10f * 112.5f}, {0.84f * 200, 0.8f * 112.5f});
        for (std::size_t i = 0; i < slots.size(); ++i) {
            // Slots are fractions of the inner area, and each is inset by 2 points on all sides
            // after scaling. A right half, from 0.5 and 0.5 wide, would run from 26 + 84 + 2 = 112
            // to 26 + 168 - 2 = 192.
            const LayerRect& b = slots[i].rect;
            expect_rect(m.boxes[i].rect,
                        Rect{{inner.min.x + b.x * inner.width() + 2, inner.min.y + b.y * inner.height() + 2},
                             {inner.min.x + (b.x + b.w) * inner.width() - 2,
                              inner.min.y + (b.y + b.h) * inner.height() - 2}},
                        "arrangement box");
            // The round bubble of arrangement 6 too is a rounded rectangle.
            EXPECT_EQ(m.boxes[i].radius.nw, 4) << a << " " << i;
            EXPECT_EQ(m.boxes[i].radius.se, 4) << a << " " << i;
        }
        EXPECT_TRUE(h.paint().of_kind(PaintKind::Circle).empty()) << a;
    }
}

struct Row {
    bool chosen = false;
    Rect rect;
};

// Template rows in a 400-point column at (20, 30).
Row draw_rows(Harness& h, std::size_t index, std::size_t count = 1) {
    Row row;
    h.frame([&](ui::Ui& ui) {
        ui.child_at(Rect{{20, 30}, {420, 500}}, ui::Layout::top_down(), [&](ui::Ui& column) {
            for (std::size_t i = index; i < index + count; ++i) {
                const ui::Vec2 before = column.cursor();
                if (template_option(column, i))
                    row.chosen = true;
                if (i == index)
                    row.rect = Rect{before, {420, before.y + 40}};
            }
        });
    });
    return row;
}

TEST(TemplateOption, AMiniatureAndTheNameOnA40PointRow) {
    Harness h;
    draw_rows(h, 4);
    const auto rects = h.paint().of_kind(PaintKind::Rect);
    ASSERT_FALSE(rects.empty());
    // No hover fill: the miniature's frame comes first, 6 from the left,
    // centred on the row.
    EXPECT_EQ(rects[0].rect, (Rect{{26, 36.5f}, {74, 63.5f}}));
    // Frame and band, then the arrangement's four boxes. A hover fill would add one more and shift
    // all indices, so the pointer is kept away.
    EXPECT_EQ(rects.size(), 2u + 4u);
    const PaintCall* name = text_call(h.paint(), "Panel of four");
    ASSERT_NE(name, nullptr);
    EXPECT_FLOAT_EQ(name->rect.min.x, 20 + 64);
    EXPECT_FLOAT_EQ(name->rect.center().y, 50);
    EXPECT_EQ(name->font_family, "proportional");
    EXPECT_EQ(name->font_size, 14);
    EXPECT_EQ(name->fill, h.ctx().style().noninteractive.text);

    const std::string label =
        "Panel of four \u2014 Four equal boxes across, you in the first. Choose the other three.";
    // The row's name in the tree joins the template's name and description, so the description can
    // be found there although this test looks for just the name among the painted texts.
    const ui::TreeNode* node = h.find(label, ui::WidgetRole::Button);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->rect, (Rect{{20, 30}, {420, 70}}));
}

TEST(TemplateOption, HoverFillsTheRowAndAClickChoosesIt) {
    Harness h;
    draw_rows(h, 0);
    h.move_to({200, 50});
    // Drawn again after the pointer has moved, since the paint of the earlier frame was made
    // without it.
    draw_rows(h, 0);
    // The hover fill has to be painted first, beneath the miniature; painted later it would cover
    // it. That makes it index 0, the place the miniature's frame has on a row at rest.
    const auto rects = h.paint().of_kind(PaintKind::Rect);
    ASSERT_FALSE(rects.empty());
    EXPECT_EQ(rects[0].rect, (Rect{{20, 30}, {420, 70}}));
    EXPECT_EQ(rects[0].fill, h.ctx().style().faint_bg);
    EXPECT_EQ(rects[0].radius.nw, 4);

    // Set to true and never back, so a choice made in any of the frames run for the click is still
    // visible after the frames that follow it.
    bool chosen = false;
    h.frame([&](ui::Ui& ui) {
        ui.child_at(Rect{{20, 30}, {420, 500}}, ui::Layout::top_down(), [&](ui::Ui& column) {
            if (template_option(column, 0))
                chosen = true;
        });
    });
    h.click_at({200, 50});
    EXPECT_TRUE(chosen);
}

TEST(TemplateOption, TheKeyboardChoosesARowThatShowsNoFocusRing) {
    for (const ui::Key key : {ui::Key::Enter, ui::Key::Space}) {
        Harness h;
        // Collects the index of each reported choice. Comparing the whole list with {1} shows that
        // the second row was chosen, that it happened once, and that no other row answered the
        // key.
        std::vector<std::size_t> chosen;
        h.frame([&](ui::Ui& ui) {
            for (std::size_t i = 0; i < layout_templates().size(); ++i)
                if (template_option(ui, i))
                    chosen.push_back(i);
        });
        h.tap(ui::Key::Tab);
        h.frame();
        h.tap(ui::Key::Tab);
        h.frame();
        h.frame();
        // Without this the next check would pass for the wrong reason, as a row without focus has
        // no ring to show either. The two Tabs have moved from the first row to the second.
        ASSERT_TRUE(h.ctx().focused().has_value());
        EXPECT_TRUE(calls_in(h.paint(), PaintKind::Rect, palette(22)).empty());
        h.tap(key);
        h.frame();
        h.frame();
        EXPECT_EQ(chosen, std::vector<std::size_t>{1});
    }
}

// Every template's miniature in its row: one box for the custom layouts,
// the arrangement's boxes otherwise, and in boxes this small the camera is
// always at its 10-point minimum.
TEST(TemplateOption, EachRowShowsItsTemplatesBoxesWithA10PointCamera) {
    // One count per template, in the table's order, so a template added or moved there needs its
    // count here.
    const std::size_t boxes_of[] = {1, 2, 2, 2, 4, 1};
    for (std::size_t i = 0; i < layout_templates().size(); ++i) {
        Harness h;
        draw_rows(h, i);
        const auto rects = h.paint().of_kind(PaintKind::Rect);
        EXPECT_EQ(rects.size(), 2 + boxes_of[i]) << layout_templates()[i].name;
        // Starts after the frame and the band. 17.6 is the height of a box that fills the inner
        // area, so no box can be higher, and 0.42 of it stays below the camera's minimum.
        for (std::size_t r = 2; r < rects.size(); ++r)
            EXPECT_LE(rects[r].rect.height(), 17.6f + 1e-4f) << layout_templates()[i].name;
        const auto icons = h.paint().of_kind(PaintKind::Image);
        ASSERT_EQ(icons.size(), 1u) << layout_templates()[i].name;
        EXPECT_NEAR(icons[0].rect.width(), 10, 1e-4f) << layout_templates()[i].name;
    }
}

TEST(TemplateOption, AnIndexPastTheTableDrawsNothing) {
    Harness h;
    // Starts as true so that the false expected below can only come from the call itself.
    bool chosen = true;
    ui::Vec2 before, after;
    h.frame([&](ui::Ui& ui) {
        before = ui.cursor();
        chosen = template_option(ui, 6);
        after = ui.cursor();
    });
    EXPECT_FALSE(chosen);
    // An index past the table also takes no room in the layout, so whatever is drawn next starts
    // where this row would have been.
    EXPECT_EQ(before, after);
    EXPECT_TRUE(h.paint().of_kind(PaintKind::Rect).empty());
}

} // namespace miniatures_tests
} // namespace zevo::ui5
