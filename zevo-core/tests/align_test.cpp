/*
 * Checks lining up a selection of rectangles and spacing it out evenly, on numbers small enough to
 * work out by hand. Both calls give their results in selection order, so output is compared with
 * input index by index. Moved coordinates get a tolerance of 1e-6 for float rounding, while values
 * on the axis that is not being moved are compared exactly.
 */
#include "zevo-core/config/align.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace zevo {
namespace {

std::vector<float> xs(const std::vector<LayerRect>& rects) {
    std::vector<float> out;
    for (const auto& r : rects)
        out.push_back(r.x);
    return out;
}

TEST(Align, EmptyAndSingleSelections) {
    EXPECT_TRUE(align::align_rects({}, AlignMode::Left).empty());
    const std::vector<LayerRect> one{{0.3f, 0.4f, 0.1f, 0.2f}};
    // The group box of one rectangle is that rectangle, so no mode may move it, not even by a
    // rounding step.
    for (auto mode : {AlignMode::Left, AlignMode::Right, AlignMode::Top, AlignMode::Bottom,
                      AlignMode::CentreHorizontally, AlignMode::CentreVertically})
        EXPECT_EQ(align::align_rects(one, mode), one);
}

TEST(Align, EachModeAgainstTheGroupBox) {
    // Group box: x 0.1, y 0.1, w 0.5, h 0.6.
    const std::vector<LayerRect> rects{{0.1f, 0.1f, 0.2f, 0.2f}, {0.5f, 0.3f, 0.1f, 0.4f}};
    struct Case {
        AlignMode mode;
        float first, second;
        bool on_x;
    };
    // The box ends at x 0.6 and y 0.7. Right gives 0.6 - 0.2 = 0.4 and 0.6 - 0.1 = 0.5;
    // CentreVertically uses the middle 0.4, giving 0.4 - 0.1 = 0.3 and 0.4 - 0.2 = 0.2.
    const Case cases[] = {
        {AlignMode::Left, 0.1f, 0.1f, true},
        {AlignMode::Right, 0.4f, 0.5f, true},
        {AlignMode::Top, 0.1f, 0.1f, false},
        {AlignMode::Bottom, 0.5f, 0.3f, false},
        {AlignMode::CentreHorizontally, 0.25f, 0.3f, true},
        {AlignMode::CentreVertically, 0.3f, 0.2f, false},
    };
    for (const auto& c : cases) {
        const auto out = align::align_rects(rects, c.mode);
        ASSERT_EQ(out.size(), 2u);
        EXPECT_NEAR(c.on_x ? out[0].x : out[0].y, c.first, 1e-6f) << static_cast<int>(c.mode);
        EXPECT_NEAR(c.on_x ? out[1].x : out[1].y, c.second, 1e-6f) << static_cast<int>(c.mode);
        // The other coordinate and the sizes stay.
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(c.on_x ? out[i].y : out[i].x, c.on_x ? rects[i].y : rects[i].x);
            EXPECT_EQ(out[i].w, rects[i].w);
            EXPECT_EQ(out[i].h, rects[i].h);
        }
    }
}

TEST(Align, NanCoordinateDoesNotPoisonTheGroupBox) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<LayerRect> rects{{nan, 0.1f, 0.2f, 0.2f}, {0.5f, 0.3f, 0.1f, 0.4f}};
    const auto out = align::align_rects(rects, AlignMode::Left);
    // The left edge has to come from the second rectangle alone, which therefore stays at 0.5.
    EXPECT_EQ(out[1].x, 0.5f);
}

TEST(Distribute, TwoOrFewerAreUnchanged) {
    const std::vector<LayerRect> two{{0.0f, 0, 0.1f, 0.1f}, {0.7f, 0, 0.1f, 0.1f}};
    EXPECT_EQ(align::distribute_rects(two, DistributeAxis::Horizontal), two);
}

TEST(Distribute, EvenGapsInSelectionOrder) {
    const std::vector<LayerRect> rects{
        {0.0f, 0.5f, 0.1f, 0.1f}, {0.7f, 0.5f, 0.1f, 0.1f}, {0.2f, 0.5f, 0.2f, 0.1f}};
    const auto out = align::distribute_rects(rects, DistributeAxis::Horizontal);
    const auto got = xs(out);
    // By position the boxes start at 0.0, 0.2 and 0.7. The span is 0.8 and the sizes add up to
    // 0.4, so the gap is 0.4 / 2 = 0.2 and the middle box, index 2, goes to 0.1 + 0.2 = 0.3.
    EXPECT_NEAR(got[0], 0.0f, 1e-6f);
    EXPECT_NEAR(got[1], 0.7f, 1e-6f);
    EXPECT_NEAR(got[2], 0.3f, 1e-6f);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(out[i].y, 0.5f);

    // The same on the vertical axis.
    std::vector<LayerRect> turned;
    // Swaps x with y and w with h, so the numbers above apply to the vertical axis.
    for (const auto& r : rects)
        turned.push_back({r.y, r.x, r.h, r.w});
    const auto down = align::distribute_rects(turned, DistributeAxis::Vertical);
    EXPECT_NEAR(down[2].y, 0.3f, 1e-6f);
}

TEST(Distribute, SamePositionsKeepSelectionOrderAndNegativeGapsOverlap) {
    const std::vector<LayerRect> same{
        {0.2f, 0.1f, 0.1f, 0.1f}, {0.2f, 0.2f, 0.1f, 0.1f}, {0.2f, 0.3f, 0.1f, 0.1f}};
    // Span 0.2..0.3, sizes 0.3: the gap is -0.1 and every box stays put.
    const auto out = align::distribute_rects(same, DistributeAxis::Horizontal);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(out[i].x, 0.2f, 1e-6f) << i;

    // A long box starting first does not widen the span: the span ends
    // where the last box in position order ends.
    const std::vector<LayerRect> long_first{
        {0.0f, 0, 0.9f, 0.1f}, {0.4f, 0, 0.1f, 0.1f}, {0.5f, 0, 0.1f, 0.1f}};
    const auto packed = align::distribute_rects(long_first, DistributeAxis::Horizontal);
    EXPECT_NEAR(packed[1].x, 0.9f - 0.25f, 1e-6f); // gap (0.6 - 1.1) / 2 = -0.25
    // 0.65 + 0.1 - 0.25 = 0.5: the last box stays where it began.
    EXPECT_NEAR(packed[2].x, 0.5f, 1e-6f);
}

TEST(Distribute, NanPositionIsHandledWithoutFault) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<LayerRect> rects{{0.5f, 0, 0.1f, 0.1f}, {nan, 0, 0.1f, 0.1f}, {0.0f, 0, 0.1f, 0.1f}};
    // NaN compares false with any number, so a plain less-than on positions would be no valid sort
    // order here.
    const auto out = align::distribute_rects(rects, DistributeAxis::Horizontal);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].w, 0.1f);
}

} // namespace
} // namespace zevo
