// The element drag rule: moving keeps 0.04 of the element on the frame,
// resizing keeps 0.04 of size and may cross the frame's border, and no
// displacement at all (NaN and infinities included) gives anything but a
// finite rectangle.
#include "zevo-app/ui2/drag_rect.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zevo::ui2_widgets {
namespace drag_rect_tests {

// Feeds drag_rect a start rectangle, a drag mode, a top-edge flag and a displacement, and checks
// the rectangle that comes back. The first test compares x, y, w and h with a table of worked
// results. The second crosses the three modes and both flags with extreme displacements and odd
// starts, where no exact answer is asked for, only finite numbers and, for resizes, a minimum
// size. Both tests hand over the whole displacement in one call, as a drag measured from its start
// would.
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();
// Results such as 0.5f + 0.3f - 0.04f are rounded in float and need not equal the literal 0.76f.
// One millionth covers several rounding steps near 1 and is still far below the 0.04 limit under
// test.
constexpr float tolerance = 1e-6f;

// One row of the table. It is filled by position, so a field added in the middle would shift the
// values of the rows below. Rectangles are written x, y, w, h.
struct Case {
    const char* what;
    LayerRect start;
    // For a resize this picks the horizontal edge that follows dx, while the opposite edge stays
    // where it was. Move shifts the whole rectangle and leaves its size alone.
    DragMode mode;
    // Picks the vertical edge of a resize independently of the mode: true moves the top and holds
    // the bottom, false moves the bottom and holds the top. Mode and flag together thus reach all
    // four corners.
    bool top_edge;
    // In the same unit as the rectangle, where the frame runs from 0 to 1. Positive dx goes right
    // and positive dy goes down.
    float dx;
    float dy;
    // Worked by hand. A 0.3 wide element moved far left ends at 0.04 - 0.3 = -0.26, and far right
    // at 1 - 0.04 = 0.96 whatever its width. A left edge at 0.5 with width 0.1 has its right edge
    // at 0.6, so x stops at 0.56.
    LayerRect expected;
};

TEST(Ui2DragRect, MovesAndResizesWithinTheLimits) {
    // For NaN the bound depends on the mode. A near edge lands on its upper bound, 0.5 + 0.3 -
    // 0.04 = 0.76, but a move lands on its lower one, 0.04 - 0.3 = -0.26.
    const Case cases[] = {
        {"a 0.3 wide move far left stops 0.04 inside",
         {0.5f, 0.3f, 0.3f, 0.2f},
         DragMode::Move,
         false,
         -5.0f,
         0,
         {-0.26f, 0.3f, 0.3f, 0.2f}},
        {"a move far right stops at 0.96",
         {0.5f, 0.3f, 0.3f, 0.2f},
         DragMode::Move,
         false,
         5.0f,
         0,
         {0.96f, 0.3f, 0.3f, 0.2f}},
        {"a move far up and down stops on the same limits",
         {0.5f, 0.3f, 0.3f, 0.2f},
         DragMode::Move,
         false,
         0,
         -5.0f,
         {0.5f, -0.16f, 0.3f, 0.2f}},
        {"a move far down",
         {0.5f, 0.3f, 0.3f, 0.2f},
         DragMode::Move,
         false,
         0,
         5.0f,
         {0.5f, 0.96f, 0.3f, 0.2f}},
        {"a small move goes where the pointer went",
         {0.5f, 0.3f, 0.3f, 0.2f},
         DragMode::Move,
         false,
         0.1f,
         -0.1f,
         {0.6f, 0.2f, 0.3f, 0.2f}},
        {"a move ignores the top-edge flag",
         {0.5f, 0.3f, 0.3f, 0.2f},
         DragMode::Move,
         true,
         0.1f,
         -0.1f,
         {0.6f, 0.2f, 0.3f, 0.2f}},
        {"the right edge of a 0.1 wide element dragged 0.2 left",
         {0.2f, 0.2f, 0.1f, 0.1f},
         DragMode::RightEdge,
         false,
         -0.2f,
         0,
         {0.2f, 0.2f, 0.04f, 0.1f}},
        {"the left edge at 0.5, 0.1 wide, dragged 0.2 right keeps the right edge",
         {0.5f, 0.2f, 0.1f, 0.1f},
         DragMode::LeftEdge,
         false,
         0.2f,
         0,
         {0.56f, 0.2f, 0.04f, 0.1f}},
        {"the left edge dragged left widens",
         {0.5f, 0.2f, 0.1f, 0.1f},
         DragMode::LeftEdge,
         false,
         -0.2f,
         0,
         {0.3f, 0.2f, 0.3f, 0.1f}},
        {"the top edge dragged down past the bottom keeps the bottom edge",
         {0.2f, 0.3f, 0.2f, 0.2f},
         DragMode::RightEdge,
         true,
         0,
         0.5f,
         {0.2f, 0.46f, 0.2f, 0.04f}},
        {"the bottom edge dragged up past the top",
         {0.2f, 0.3f, 0.2f, 0.2f},
         DragMode::RightEdge,
         false,
         0,
         -0.5f,
         {0.2f, 0.3f, 0.2f, 0.04f}},
        {"an element at the right border resized to the right crosses it",
         {0.8f, 0.2f, 0.2f, 0.2f},
         DragMode::RightEdge,
         false,
         0.3f,
         0,
         {0.8f, 0.2f, 0.5f, 0.2f}},
        {"the top edge dragged above the frame crosses it",
         {0.2f, 0.1f, 0.2f, 0.2f},
         DragMode::LeftEdge,
         true,
         0,
         -0.3f,
         {0.2f, -0.2f, 0.2f, 0.5f}},
        {"no displacement leaves a resize as it was",
         {0.2f, 0.3f, 0.2f, 0.2f},
         DragMode::RightEdge,
         false,
         0,
         0,
         {0.2f, 0.3f, 0.2f, 0.2f}},
        {"no displacement on the near edges leaves it too",
         {0.2f, 0.3f, 0.2f, 0.2f},
         DragMode::LeftEdge,
         true,
         0,
         0,
         {0.2f, 0.3f, 0.2f, 0.2f}},
        // Not a number: NaN-ignoring limits give the nearest bound.
        {"NaN on the left and top edges sits 0.04 before the far edges",
         {0.5f, 0.3f, 0.3f, 0.2f},
         DragMode::LeftEdge,
         true,
         nan,
         nan,
         {0.76f, 0.46f, 0.04f, 0.04f}},
        {"NaN on the right and bottom edges gives the minimum size",
         {0.5f, 0.3f, 0.3f, 0.2f},
         DragMode::RightEdge,
         false,
         nan,
         nan,
         {0.5f, 0.3f, 0.04f, 0.04f}},
        {"a NaN move keeps 0.04 in at the left and top",
         {0.5f, 0.3f, 0.3f, 0.2f},
         DragMode::Move,
         false,
         nan,
         nan,
         {-0.26f, -0.16f, 0.3f, 0.2f}},
        {"an infinite move stops on the limits",
         {0.5f, 0.3f, 0.3f, 0.2f},
         DragMode::Move,
         false,
         -inf,
         inf,
         {-0.26f, 0.96f, 0.3f, 0.2f}},
        {"infinitely far near edges shrink to the minimum",
         {0.5f, 0.3f, 0.3f, 0.2f},
         DragMode::LeftEdge,
         true,
         inf,
         inf,
         {0.76f, 0.46f, 0.04f, 0.04f}},
        {"infinitely far far edges shrink to the minimum",
         {0.5f, 0.3f, 0.3f, 0.2f},
         DragMode::RightEdge,
         false,
         -inf,
         -inf,
         {0.5f, 0.3f, 0.04f, 0.04f}},
    };
    for (const Case& c : cases) {
        const LayerRect r = drag_rect(c.start, c.mode, c.top_edge, c.dx, c.dy);
        // EXPECT rather than ASSERT, so a wrong x does not hide the other three numbers or the
        // remaining rows.
        EXPECT_NEAR(r.x, c.expected.x, tolerance) << c.what;
        EXPECT_NEAR(r.y, c.expected.y, tolerance) << c.what;
        EXPECT_NEAR(r.w, c.expected.w, tolerance) << c.what;
        EXPECT_NEAR(r.h, c.expected.h, tolerance) << c.what;
    }
}

// Displacements the other way to infinity and starts that are themselves
// not finite only need a usable, finite answer that keeps the minimum size.
TEST(Ui2DragRect, EveryResultIsFiniteWithAtLeastTheMinimumSize) {
    // The largest finite floats are here because a guard that looks only for NaN and infinity
    // would let them through.
    const float wild[] = {nan, inf, -inf, std::numeric_limits<float>::max(),
                          -std::numeric_limits<float>::max()};
    // The last start is smaller than the minimum in both directions, so a resize has to enlarge it
    // even when the edge is pulled inwards.
    const LayerRect starts[] = {
        {0.5f, 0.3f, 0.3f, 0.2f}, {nan, nan, nan, nan}, {inf, -inf, inf, inf}, {0, 0, 0, 0}};
    for (const LayerRect& start : starts)
        for (const DragMode mode : {DragMode::RightEdge, DragMode::LeftEdge, DragMode::Move})
            for (const bool top : {false, true})
                for (const float dx : wild)
                    for (const float dy : wild) {
                        const LayerRect r = drag_rect(start, mode, top, dx, dy);
                        // Built for each combination, since the loops carry no case name. The mode
                        // is cast because a scoped enum does not convert to a number by itself.
                        const auto where = ::testing::Message()
                                           << "mode " << static_cast<int>(mode) << " top " << top << " start "
                                           << start.x << ',' << start.y << ',' << start.w << ',' << start.h
                                           << " by " << dx << ',' << dy;
                        EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.w) &&
                                    std::isfinite(r.h))
                            << where << " gave " << r.x << ',' << r.y << ',' << r.w << ',' << r.h;
                        // A move keeps the size it was given, so the 0 by 0 start would rightly
                        // stay below the minimum. Starts whose size is not finite are held to the
                        // finiteness check alone.
                        if (mode != DragMode::Move && std::isfinite(start.w) && std::isfinite(start.h)) {
                            // The slack is needed because a size may come from subtracting two
                            // edges, as in 0.6 - 0.56, and end a hair under 0.04.
                            EXPECT_GE(r.w, DRAG_MIN_SIZE - tolerance) << where;
                            EXPECT_GE(r.h, DRAG_MIN_SIZE - tolerance) << where;
                        }
                    }
}

} // namespace drag_rect_tests
} // namespace zevo::ui2_widgets
