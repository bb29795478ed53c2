// Snap targets of the grid and the layout guides, how a dragged rectangle
// snaps to them, and how both aids are drawn over the picture.
#include "zevo-app/canvas/guides.hpp"

#include "zevo-app/ui/color.hpp"
#include "zevo-app/ui/painter.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-core/config/arrangements.hpp"
#include "zevo-core/config/split_screen.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace zevo {
namespace guides_test {

// Shares that floats hold exactly, so that ties are real ties.
constexpr float step = 1.0f / 64.0f;

using Targets = std::vector<float>;

TEST(Guides, TheGridAndTheGuideBoxesGiveTheTargetsInOrder) {
    const canvas::SnapTargets grid = canvas::snap_targets(true, no_layout_guide);
    // 32 columns have 33 lines and 18 rows have 19, the frame's borders included. These are
    // ASSERTs because the loops below index up to the last line.
    ASSERT_EQ(grid.x.size(), 33u);
    ASSERT_EQ(grid.y.size(), 19u);
    for (int i = 0; i <= 32; ++i)
        EXPECT_FLOAT_EQ(grid.x[i], i / 32.0f) << i;
    for (int i = 0; i <= 18; ++i)
        EXPECT_FLOAT_EQ(grid.y[i], i / 18.0f) << i;
    // EXPECT_FLOAT_EQ lets a few units of rounding pass. The borders have to be exact, so that an
    // element snapped to them leaves no sliver of the frame free.
    EXPECT_EQ(grid.x.front(), 0.0f);
    EXPECT_EQ(grid.x.back(), 1.0f);
    EXPECT_EQ(grid.y.back(), 1.0f);

    for (std::uint8_t guide = 0; guide < 7; ++guide) {
        const SplitScreen layout = SplitScreen::from_arrangement(guide);
        Targets x, y;
        for (const Slot& box : layout.slots) {
            // A box gives its left and then its right edge, its top and then its bottom, in the
            // order of the slots. The order matters because the first of two equally close targets
            // wins in snap_rect.
            x.insert(x.end(), {box.rect.x, box.rect.x + box.rect.w});
            y.insert(y.end(), {box.rect.y, box.rect.y + box.rect.h});
        }
        const canvas::SnapTargets alone = canvas::snap_targets(false, guide);
        EXPECT_EQ(alone.x, x) << static_cast<int>(guide);
        EXPECT_EQ(alone.y, y) << static_cast<int>(guide);

        // After the grid's lines; a box edge on a grid line stays twice.
        const canvas::SnapTargets both = canvas::snap_targets(true, guide);
        // The first 33 x targets are the grid's and the rest are the boxes'; on the y axis the
        // boxes start at index 19.
        EXPECT_EQ(Targets(both.x.begin(), both.x.begin() + 33), grid.x);
        EXPECT_EQ(Targets(both.x.begin() + 33, both.x.end()), x) << static_cast<int>(guide);
        EXPECT_EQ(Targets(both.y.begin() + 19, both.y.end()), y) << static_cast<int>(guide);
    }
    // The full-frame box of arrangement 5 repeats the frame's edges.
    const canvas::SnapTargets full = canvas::snap_targets(true, 5);
    // Index 33 is the first target after the grid's, the box's left edge; 34 is its right edge.
    EXPECT_EQ(full.x[33], 0.0f);
    EXPECT_EQ(full.x[34], 1.0f);

    // With both aids off the lists are empty, which snap_rect takes as leaving the axis alone.
    const canvas::SnapTargets none = canvas::snap_targets(false, no_layout_guide);
    EXPECT_TRUE(none.x.empty() && none.y.empty());
}

TEST(Guides, AMoveShiftsByTheCloserEdgeAndKeepsTheSize) {
    // Grid on, the picture 960 points wide: the right edge is closer.
    const canvas::SnapTargets grid = canvas::snap_targets(true, no_layout_guide);
    const LayerRect moved =
        canvas::snap_rect({0.26f, 0.3f, 0.36f, 0.2f}, DragHandle::Move, grid.x, {}, 14.0f / 960.0f, 0.1f);
    EXPECT_NEAR(moved.x, 0.265f, 1e-6f);
    EXPECT_NEAR(moved.x + moved.w, 0.625f, 1e-6f);
    // An exact comparison: a move hands the width through and does not work it out again from the
    // shifted edges, which could add rounding at each drag step.
    EXPECT_EQ(moved.w, 0.36f);
    EXPECT_EQ(moved.y, 0.3f) << "no y targets: y stays";

    // In the first case the left edge is one step right of 0.25 and the right edge one step left
    // of 0.75, a true tie. In the one with two unequal targets, the first is 2 steps away and the
    // second half a step, so the later target replaces the earlier.
    const struct {
        LayerRect rect;
        Targets x, y;
        // One value serves both axes in these cases; snap_rect itself takes one for x and one for
        // y.
        float tolerance;
        LayerRect want;
        const char* what;
    } cases[] = {
        {{0.25f + step, 0.25f - step, 0.5f - 2 * step, 0.5f + 2 * step},
         {0.25f, 0.75f},
         {0.25f, 0.75f},
         0.05f,
         {0.25f, 0.25f, 0.5f - 2 * step, 0.5f + 2 * step},
         "equal distances: the left and the top edge win"},
        {{0.5f - step, 0.5f + step, 0.25f, 0.25f},
         {0.5f},
         {0.5f},
         step,
         {0.5f, 0.5f, 0.25f, 0.25f},
         "a distance equal to the tolerance snaps"},
        {{0.5f - 2 * step, 0.5f + 2 * step, 0.25f, 0.25f},
         {0.5f},
         {0.5f},
         step,
         {0.5f - 2 * step, 0.5f + 2 * step, 0.25f, 0.25f},
         "beyond the tolerance nothing snaps"},
        {{0.25f + step, 0.5f, 0.25f, 0.25f},
         {0.25f + 2 * step, 0.25f},
         {},
         0.05f,
         {0.25f + 2 * step, 0.5f, 0.25f, 0.25f},
         "of two targets at one distance the first is taken"},
        {{0.25f + step, 0.5f, 0.25f, 0.25f},
         {0.25f + 3 * step, 0.25f + 1.5f * step},
         {},
         0.05f,
         {0.25f + 1.5f * step, 0.5f, 0.25f, 0.25f},
         "a strictly closer one replaces it"},
        {{-0.5f + step, 0.75f + step, 0.25f, 0.25f},
         {-0.5f, 1.0f},
         {1.0f},
         0.05f,
         {-0.5f, 0.75f, 0.25f, 0.25f},
         "no limits after the shift"},
        {{0.3f, 0.3f, 0.2f, 0.2f}, {}, {}, 1.0f, {0.3f, 0.3f, 0.2f, 0.2f}, "no targets"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(canvas::snap_rect(c.rect, DragHandle::Move, c.x, c.y, c.tolerance, c.tolerance), c.want)
            << c.what;
}

TEST(Guides, ACornerSnapsOnlyTheEdgesItHolds) {
    const LayerRect rect{0.25f + step, 0.25f + step, 0.25f, 0.25f}; // right and bottom at 0.515625
    // The left edge is one step from 0.25 and the right edge, at 0.515625, one step from 0.53125,
    // both within 0.02. So whichever corner is held, its two edges move outward by a step, and the
    // four results share one size and differ in position.
    const Targets targets{0.25f, 0.5f + 2 * step};
    const struct {
        DragHandle handle;
        LayerRect want;
    } cases[] = {
        {DragHandle::TopLeft, {0.25f, 0.25f, 0.25f + step, 0.25f + step}},
        {DragHandle::TopRight, {0.25f + step, 0.25f, 0.25f + step, 0.25f + step}},
        {DragHandle::BottomLeft, {0.25f, 0.25f + step, 0.25f + step, 0.25f + step}},
        {DragHandle::BottomRight, {0.25f + step, 0.25f + step, 0.25f + step, 0.25f + step}},
    };
    for (const auto& c : cases) {
        const LayerRect got = canvas::snap_rect(rect, c.handle, targets, targets, 0.02f, 0.02f);
        EXPECT_EQ(got, c.want) << static_cast<int>(c.handle);
    }
    // The edges the corner does not hold stay exactly where they were.
    const LayerRect top_left = canvas::snap_rect(rect, DragHandle::TopLeft, targets, targets, 0.02f, 0.02f);
    // Moving the left edge has to change the width by the same amount the other way. The values
    // are multiples of 1/64, so the sums can be compared exactly.
    EXPECT_EQ(top_left.x + top_left.w, rect.x + rect.w);
    EXPECT_EQ(top_left.y + top_left.h, rect.y + rect.h);

    // An empty list leaves its axis alone.
    EXPECT_EQ(canvas::snap_rect(rect, DragHandle::TopLeft, {}, targets, 0.02f, 0.02f),
              (LayerRect{rect.x, 0.25f, rect.w, 0.25f + step}));
}

TEST(Guides, AResizeBelowTheSmallestSizeIsNotSnappedOnEitherAxis) {
    // The right edge would snap to leave the element 0.03 wide; the bottom
    // edge would snap well. Neither is used.
    const LayerRect narrow{0.5f, 0.2f, 0.05f, 0.09f};
    EXPECT_EQ(canvas::snap_rect(narrow, DragHandle::BottomRight, {0.53f}, {0.3f}, 0.05f, 0.05f), narrow);
    // The same for the height, from the top.
    const LayerRect low{0.2f, 0.5f, 0.1f, 0.05f};
    // The top edge would go from 0.5 to 0.52 and leave a height of 0.03, while the left edge would
    // leave a good width of 0.09. One axis that is too small cancels both.
    EXPECT_EQ(canvas::snap_rect(low, DragHandle::TopLeft, {0.21f}, {0.52f}, 0.05f, 0.05f), low);
    // Just above the smallest size it snaps.
    const LayerRect fits{0.5f, 0.2f, 0.0625f, 0.25f};
    // The right edge goes from 0.5625 to 0.546875, which leaves 0.046875. With the cases above,
    // the smallest size lies above 0.03 and not above 0.046875.
    EXPECT_EQ(canvas::snap_rect(fits, DragHandle::BottomRight, {0.5f + 0.046875f}, {}, 0.05f, 0.05f).w,
              0.046875f);
}

// The picture as the stage shows it, away from the window's corner.
constexpr ui::Rect picture = ui::Rect::from_min_size({40, 30}, {960, 540});

// What one frame of `paint` put into the paint log.
std::vector<ui::PaintCall> painted(void (*paint)(const ui::Painter&, const ui::Rect&, SplitArrangement),
                                   SplitArrangement guide, bool light = false) {
    ui::testing::Harness h{{1280, 720}};
    // The theme flag is shared by the whole process, so it is set before the frame is painted and
    // put back to 0 right after it, ahead of any check that could end a test early.
    theme::IS_LIGHT.store(light ? 1 : 0);
    h.frame([&](ui::Ui& ui) { paint(ui.painter(), picture, guide); });
    theme::IS_LIGHT.store(0);
    return h.paint().calls();
}

// Gives paint_grid the signature that painted() expects; the arrangement has no meaning for the
// grid and is dropped.
void grid(const ui::Painter& painter, const ui::Rect& r, SplitArrangement) {
    canvas::paint_grid(painter, r);
}

TEST(Guides, TheGridDrawsItsInnerLinesVerticalFirstInFaintWhiteInEitherTheme) {
    for (const bool light : {false, true}) {
        const std::vector<ui::PaintCall> calls = painted(grid, 0, light);
        // Of the 33 and 19 lines that elements snap to, the two on the borders are left out on
        // each axis. The loop below relies on this count to tell vertical lines from horizontal
        // ones by their index.
        ASSERT_EQ(calls.size(), 31u + 17u) << "no lines on the picture's border";
        for (std::size_t i = 0; i < calls.size(); ++i) {
            const ui::PaintCall& c = calls[i];
            ASSERT_EQ(c.kind, ui::PaintKind::Line);
            ASSERT_EQ(c.points.size(), 2u);
            EXPECT_EQ(c.stroke.width, 1.0f);
            // The colour is compared with its alpha taken apart: full white at 26 of 255, about a
            // tenth opaque. The theme must not change it, because the lines lie over the picture
            // and not over the window's own colours.
            EXPECT_EQ(theme::to_straight(c.stroke.color), (theme::StraightColor{255, 255, 255, 26})) << i;
            if (i < 31) {
                // A cell is 960 / 32 = 30 points wide. Index 0 is the line at x 70, index 30 the
                // one at 970, a cell short of the right border at 1000.
                const float x = picture.min.x + static_cast<float>(i + 1) * 30.0f;
                EXPECT_FLOAT_EQ(c.points[0].x, x) << i;
                EXPECT_FLOAT_EQ(c.points[1].x, x) << i;
                EXPECT_EQ(c.points[0].y, picture.min.y);
                EXPECT_EQ(c.points[1].y, picture.max.y);
            } else {
                // Rows are 540 / 18 = 30 points high as well. The horizontal lines start at index
                // 31, so i - 30 counts them from 1: the first is at y 60, the last, index 47, at
                // 540.
                const float y = picture.min.y + static_cast<float>(i - 30) * 30.0f;
                EXPECT_FLOAT_EQ(c.points[0].y, y) << i;
                EXPECT_FLOAT_EQ(c.points[1].y, y) << i;
                EXPECT_EQ(c.points[0].x, picture.min.x);
                EXPECT_EQ(c.points[1].x, picture.max.x);
            }
        }
    }
}

TEST(Guides, AGuideDrawsEachBoxAsATintedZoneWithAFineOutline) {
    const ui::Color32 amber{255, 214, 90, 255};
    for (SplitArrangement guide = 0; guide < arrangement_count; ++guide) {
        const auto boxes = layout::arrangement_rects(guide);
        const std::vector<ui::PaintCall> calls = painted(canvas::paint_split_guides, guide);
        // Two calls per box, which the indexing by 2 * i below needs.
        ASSERT_EQ(calls.size(), 2 * boxes.size()) << guide;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const LayerRect& b = boxes[i];
            // The box's shares are scaled by the picture's size and moved by its corner. A box
            // from 0.5 to 1 across would run from x 520 to 1000.
            const ui::Rect zone =
                ui::Rect::from_min_size({40 + b.x * 960, 30 + b.y * 540}, {b.w * 960, b.h * 540});
            // The tint of a box comes before its outline, so the outline is painted on top of it.
            const ui::PaintCall& fill = calls[2 * i];
            const ui::PaintCall& outline = calls[2 * i + 1];
            for (const ui::PaintCall* c : {&fill, &outline}) {
                EXPECT_EQ(c->kind, ui::PaintKind::Rect);
                EXPECT_EQ(c->rect, zone) << guide << " box " << i;
                EXPECT_EQ(c->radius, ui::CornerRadius(4.0f));
            }
            EXPECT_EQ(fill.fill, ui::scaled(amber, 26 / 255.0f));
            EXPECT_TRUE(fill.stroke.is_empty()) << "the tint has no outline";
            EXPECT_EQ(outline.fill.a, 0) << "the outline is not filled";
            EXPECT_EQ(outline.stroke, (ui::Stroke{1.0f, ui::scaled(amber, 90 / 255.0f)}));
        }
    }
    // A custom arrangement has no fixed boxes to show, so nothing is painted for it.
    EXPECT_TRUE(painted(canvas::paint_split_guides, custom_arrangement).empty());
}

} // namespace guides_test
} // namespace zevo
