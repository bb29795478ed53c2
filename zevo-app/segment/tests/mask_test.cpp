/*
 * Follows a 256 x 256 confidence mask on its way to a cleaned person mask with a bounding box. The
 * single steps are tried first: hysteresis against the previous pass, labelling of connected
 * regions, choice of one region by size or by closeness to a tracked centre, and trimming of its
 * rim. They edit the mask in place and, where they label, share one scratch buffer. The later
 * tests send whole masks through a cleaner, whose history makes the order of the passes matter.
 * Boxes and centres are fractions of the mask side, so expected values are written as cells over
 * 256.
 */
#include "zevo-app/segment/mask.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

using namespace zevo;
using namespace zevo::segment;

namespace {

class MaskTest : public ::testing::Test {
protected:
    // Only the stable flag differs from the defaults, so the cleaner tests trim two rings at
    // threshold 0.6.
    static MaskSettings cleaning(bool stable) {
        MaskSettings out;
        out.stable = stable;
        return out;
    }

    MaskScratch scratch = MaskScratch::make();
    MaskSettings settings; // 0.6, two rings
    // Members are initialised in the order they are declared, so this has to stay below settings.
    float t = settings.threshold;
};

std::vector<float> empty_mask() {
    return std::vector<float>(mask_values, 0.0f);
}

// Covers columns x0 to x0 + w - 1 and the rows likewise. Nothing is clipped, so callers must keep
// the rectangle inside the grid.
void fill_rect(std::vector<float>& mask, int x0, int y0, int w, int h, float value = 1.0f) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            mask[static_cast<std::size_t>(y) * 256 + static_cast<std::size_t>(x)] = value;
}

float at(const std::vector<float>& mask, int x, int y) {
    return mask[static_cast<std::size_t>(y) * 256 + x];
}

// Counts values above zero, not above the threshold, so leftovers of low confidence are included.
std::size_t count_on(const std::vector<float>& mask) {
    return static_cast<std::size_t>(
        std::count_if(mask.begin(), mask.end(), [](float v) { return v > 0.0f; }));
}

} // namespace

TEST_F(MaskTest, SettingsAreClamped) {
    const struct {
        std::uint32_t trim;
        // Trim is held to 1 to 5 rings, so zero still removes one.
        std::uint32_t stored;
    } trims[] = {{0, 1}, {1, 1}, {3, 3}, {5, 5}, {9, 5}};
    for (const auto& c : trims) {
        const MaskSettings clamped = MaskSettings::clamped(0.6f, c.trim, false);
        EXPECT_EQ(clamped.edge_trim, c.stored) << c.trim;
        EXPECT_FLOAT_EQ(clamped.threshold, 0.6f);
        EXPECT_FALSE(clamped.stable);
    }
    const struct {
        float value;
        // The range is 0.05 to 0.95. NaN falls back to the default 0.6, as it has no nearest
        // bound.
        float stored;
    } thresholds[] = {{0.99f, 0.95f}, {0.01f, 0.05f}, {0.4f, 0.4f}, {std::nanf(""), 0.6f}};
    for (const auto& c : thresholds) {
        const MaskSettings clamped = MaskSettings::clamped(c.value, 2, true);
        EXPECT_FLOAT_EQ(clamped.threshold, c.stored) << c.value;
        EXPECT_EQ(clamped.edge_trim, 2u);
        EXPECT_TRUE(clamped.stable);
    }
}

TEST_F(MaskTest, HysteresisKeepsKnownPixelsAndRaisesThemToTheThreshold) {
    std::vector<float> mask = empty_mask();
    std::vector<std::uint8_t> was_on(mask_values, 0);
    mask[0] = 0.55f; // was person: stays, raised to t
    was_on[0] = 1;
    mask[1] = 0.55f; // new: below hi, off
    mask[2] = 0.68f; // new: exactly hi
    mask[3] = 0.67f; // new: just below hi
    mask[4] = 0.51f; // was person, below lo
    was_on[4] = 1;
    mask[5] = 0.9f;
    apply_hysteresis(mask, was_on, t);
    EXPECT_FLOAT_EQ(mask[0], 0.6f);
    EXPECT_EQ(mask[1], 0.0f);
    EXPECT_FLOAT_EQ(mask[2], 0.68f);
    EXPECT_EQ(mask[3], 0.0f);
    EXPECT_EQ(mask[4], 0.0f);
    EXPECT_FLOAT_EQ(mask[5], 0.9f);
    // The history is rewritten in the same call, ready for the next pass: pixel 2 has joined it
    // and pixel 4 has left.
    EXPECT_EQ((std::vector<std::uint8_t>(was_on.begin(), was_on.begin() + 6)),
              (std::vector<std::uint8_t>{1, 0, 1, 0, 0, 1}));
}

// The switch-on level lies 0.08 above the threshold but is capped at 1. Uncapped, 0.95 would ask
// for 1.03 and no new pixel could ever appear.
TEST_F(MaskTest, HighThresholdNeedsExactlyOneForNewPixels) {
    std::vector<float> mask = empty_mask();
    std::vector<std::uint8_t> was_on(mask_values, 0);
    mask[0] = 0.999f;
    mask[1] = 1.0f;
    apply_hysteresis(mask, was_on, 0.95f);
    EXPECT_EQ(mask[0], 0.0f);
    EXPECT_EQ(mask[1], 1.0f);
}

// The rectangles are drawn out of order on purpose: components are numbered by the first cell met
// when scanning row by row, not by when they were filled or how large they are.
TEST_F(MaskTest, ComponentsComeInRasterOrderWithTheirGeometry) {
    std::vector<float> mask = empty_mask();
    fill_rect(mask, 100, 10, 4, 2);  // top row 10: second
    fill_rect(mask, 10, 50, 10, 20); // top row 50
    fill_rect(mask, 200, 5, 1, 1);   // top row 5: first
    const auto components = label_components(mask, scratch, t);
    ASSERT_EQ(components.size(), 3u);
    EXPECT_EQ(components[0].area, 1u);
    EXPECT_EQ(components[1].area, 8u);
    EXPECT_EQ(components[2].area, 200u);
    const Component& c = components[2];
    EXPECT_EQ(c.label, 2);
    // The far edges are exclusive, so columns 10 to 19 give 10/256 to 20/256. The centre is the
    // mean column 14.5 plus half a cell, which is the middle of that span.
    EXPECT_FLOAT_EQ(c.x0, 10.0f / 256);
    EXPECT_FLOAT_EQ(c.y0, 50.0f / 256);
    EXPECT_FLOAT_EQ(c.x1, 20.0f / 256);
    EXPECT_FLOAT_EQ(c.y1, 70.0f / 256);
    EXPECT_FLOAT_EQ(c.cx, (14.5f + 0.5f) / 256);
    EXPECT_FLOAT_EQ(c.cy, (59.5f + 0.5f) / 256);
    EXPECT_EQ(scratch.labels[50 * 256 + 10], 2);
    // Cells below the threshold carry -1, as 0 is already a valid label.
    EXPECT_EQ(scratch.labels[0], -1);
}

TEST_F(MaskTest, FloodFillHandlesAWholeMaskAndDiagonalsAreApart) {
    std::vector<float> mask(mask_values, 1.0f);
    auto components = label_components(mask, scratch, t);
    ASSERT_EQ(components.size(), 1u);
    EXPECT_EQ(components[0].area, mask_values);
    EXPECT_FLOAT_EQ(components[0].x1, 1.0f);

    // The scratch still holds labels from the full mask, so this also shows that each call starts
    // afresh.
    mask = empty_mask();
    mask[0] = 1.0f;
    // Index 257 is column 1 of row 1. Only cells that share a side are joined, so it stays apart
    // from cell 0.
    mask[257] = 1.0f; // touches only at a corner
    EXPECT_EQ(label_components(mask, scratch, t).size(), 2u);
}

// Both squares have 25 cells, so the one met later in the scan is kept and the other is zeroed.
TEST_F(MaskTest, LargestComponentWinsAndTiesGoToTheLaterOne) {
    std::vector<float> mask = empty_mask();
    fill_rect(mask, 0, 0, 5, 5);
    fill_rect(mask, 100, 100, 5, 5);
    mask[200 * 256 + 200] = 0.3f; // below t: untouched
    const auto box = keep_largest_component(mask, scratch, t);
    ASSERT_TRUE(box);
    EXPECT_FLOAT_EQ(box->x0, 100.0f / 256);
    EXPECT_EQ(at(mask, 0, 0), 0.0f);
    EXPECT_EQ(at(mask, 100, 100), 1.0f);
    EXPECT_FLOAT_EQ(at(mask, 200, 200), 0.3f);

    // Here the earlier region is the larger, 100 cells against 25, which shows that position
    // decides ties only.
    mask = empty_mask();
    fill_rect(mask, 0, 0, 10, 10);
    fill_rect(mask, 100, 100, 5, 5);
    keep_largest_component(mask, scratch, t);
    EXPECT_EQ(at(mask, 0, 0), 1.0f);
    EXPECT_EQ(at(mask, 100, 100), 0.0f);
}

// A mask of the wrong size is left as it is and yields no box. One of the right size with nobody
// in it also makes the tracker invalid, so an old centre is not followed later.
TEST_F(MaskTest, WrongSizedOrEmptyMasksGiveNoBox) {
    std::vector<float> short_mask(100, 1.0f);
    PersonTracker tracker{true, 0.5f, 0.5f};
    EXPECT_FALSE(keep_largest_component(short_mask, scratch, t));
    EXPECT_FALSE(keep_tracked_component(short_mask, scratch, tracker, t));
    EXPECT_EQ(short_mask, std::vector<float>(100, 1.0f));
    trim_edges(short_mask, scratch, settings);
    EXPECT_EQ(short_mask, std::vector<float>(100, 1.0f));

    std::vector<float> mask = empty_mask();
    EXPECT_FALSE(keep_tracked_component(mask, scratch, tracker, t));
    EXPECT_FALSE(tracker.valid);
}

TEST_F(MaskTest, TrackedComponentFavoursThePersonNearTheLastCentre) {
    // Person: 3,000 pixels (60 x 50) centred on the tracker; blob far away.
    const auto run = [&](int blob_w, int blob_h) {
        std::vector<float> mask = empty_mask();
        fill_rect(mask, 98, 103, 60, 50); // centre (128, 128)
        // The blob stands on the bottom row. At height 100 it begins at row 156, below the
        // person's last row 152, so the two never merge although they share columns.
        fill_rect(mask, 0, 255 - blob_h + 1, blob_w, blob_h);
        PersonTracker tracker{true, 128.0f / 256, 128.0f / 256};
        const auto box = keep_tracked_component(mask, scratch, tracker, t);
        // ASSERT macros return void and cannot be used in a lambda that returns a box, hence
        // EXPECT.
        EXPECT_TRUE(tracker.valid);
        return box;
    };
    // A region centred on the tracker counts five times its area: 3,000 x 5 = 15,000.
    auto box = run(120, 100); // 12,000 pixels: person's 15,000 wins
    ASSERT_TRUE(box);
    EXPECT_FLOAT_EQ(box->x0, 98.0f / 256);
    box = run(160, 100); // 16,000 pixels win
    ASSERT_TRUE(box);
    EXPECT_FLOAT_EQ(box->x0, 0.0f);

    // Without a valid tracker only the size counts, and the tracker follows.
    std::vector<float> mask = empty_mask();
    fill_rect(mask, 98, 103, 60, 50);
    fill_rect(mask, 0, 200, 100, 40);
    // The default tracker is not valid, so the plain areas decide, 4,000 against 3,000. The
    // tracker then takes the winner's centre, 50 cells from the left.
    PersonTracker tracker;
    box = keep_tracked_component(mask, scratch, tracker, t);
    ASSERT_TRUE(box);
    EXPECT_FLOAT_EQ(box->x0, 0.0f);
    EXPECT_TRUE(tracker.valid);
    EXPECT_FLOAT_EQ(tracker.cx, 50.0f / 256);
}

// Five rings take ten cells off each dimension. The bar 9 wide vanishes, and the one 11 wide keeps
// only column 65.
TEST_F(MaskTest, EdgeTrimRemovesThinRegions) {
    settings.edge_trim = 5;
    std::vector<float> mask = empty_mask();
    fill_rect(mask, 20, 20, 9, 100);
    fill_rect(mask, 60, 20, 11, 100);
    mask[200 * 256 + 200] = 0.4f; // below t: stays
    trim_edges(mask, scratch, settings);
    EXPECT_EQ(count_on(mask), 100u - 10u + 1u); // one column of rows 25..114, plus the low value
    for (int y = 25; y < 115; ++y) {
        EXPECT_EQ(at(mask, 65, y), 1.0f) << y;
        EXPECT_EQ(at(mask, 64, y), 0.0f) << y;
        EXPECT_EQ(at(mask, 66, y), 0.0f) << y;
    }
    EXPECT_FLOAT_EQ(at(mask, 200, 200), 0.4f);
}

// Cells beyond the picture do not count as background, so a person cut off by the frame keeps the
// bottom row while the other three sides lose two cells.
TEST_F(MaskTest, EdgeTrimSparesThePictureBorder) {
    std::vector<float> mask = empty_mask();
    fill_rect(mask, 50, 200, 40, 56);    // touches the bottom border
    trim_edges(mask, scratch, settings); // two steps
    EXPECT_EQ(at(mask, 52, 255), 1.0f);
    EXPECT_EQ(at(mask, 51, 255), 0.0f);
    EXPECT_EQ(at(mask, 87, 255), 1.0f);
    EXPECT_EQ(at(mask, 88, 255), 0.0f);
    EXPECT_EQ(at(mask, 60, 202), 1.0f);
    EXPECT_EQ(at(mask, 60, 201), 0.0f);
}

// The crop takes the larger of 1/zoom and 1.35 times the box side as its share of the frame, at
// most 1, and centres it on the box. At zoom 4 a box of 0.1 needs only 0.135, so 0.25 applies: 480
// x 270 at 960 - 240 = 720.
TEST_F(MaskTest, SmartZoomCrop) {
    const struct {
        PersonBox box;
        float zoom;
        CropRect crop;
    } cases[] = {
        {{0.4f, 0.4f, 0.6f, 0.6f}, 1.0f, {0, 0, 1920, 1080}},
        {{0.0f, 0.0f, 0.01f, 0.01f}, 0.5f, {0, 0, 1920, 1080}},
        {{0.4f, 0.4f, 0.6f, 0.6f}, 2.0f, {480, 270, 960, 540}},
        {{0.0f, 0.0f, 0.2f, 0.2f}, 2.0f, {0, 0, 960, 540}},         // pushed inside, top left
        {{0.8f, 0.8f, 1.0f, 1.0f}, 2.0f, {960, 540, 960, 540}},     // bottom right
        {{0.1f, 0.3f, 0.9f, 0.5f}, 4.0f, {0, 0, 1920, 1080}},       // 1.35 x 0.8 > 1
        {{0.45f, 0.45f, 0.55f, 0.55f}, 4.0f, {720, 405, 480, 270}}, // 1/zoom beats 1.35 x 0.1
    };
    for (const auto& c : cases)
        EXPECT_EQ(smart_zoom_crop(c.box, 1920, 1080, c.zoom), c.crop) << c.box.x0 << " " << c.zoom;
    // An empty frame still gives a crop of one pixel, so its sides are never zero.
    EXPECT_EQ(smart_zoom_crop({0.4f, 0.4f, 0.6f, 0.6f}, 0, 0, 2.0f), (CropRect{0, 0, 1, 1}));
}

TEST_F(MaskTest, CleanerWithNothingAboveTheThresholdGivesAZeroMask) {
    MaskCleaner cleaner;
    // 0.62 is above the threshold itself, so only the stricter level for new pixels keeps this
    // mask empty.
    std::vector<float> raw(mask_values, 0.62f); // below hi, no history
    const auto result = cleaner.clean(raw, cleaning(true));
    EXPECT_EQ(count_on(result.mask), 0u);
    EXPECT_FALSE(result.box);
    EXPECT_FALSE(cleaner.tracker().valid);
}

TEST_F(MaskTest, CleanerSmoothsBoxAndMaskOverTime) {
    MaskCleaner cleaner;
    std::vector<float> raw = empty_mask();
    fill_rect(raw, 64, 64, 128, 128, 0.9f);
    auto first = cleaner.clean(raw, cleaning(false));
    ASSERT_TRUE(first.box);
    // Trimmed by two rings.
    EXPECT_FLOAT_EQ(first.box->x0, 66.0f / 256);
    EXPECT_FLOAT_EQ(first.box->x1, 190.0f / 256);
    EXPECT_FLOAT_EQ(at(first.mask, 100, 100), 0.9f);

    // The person moves right by 40 cells: the box follows 0.22 of the way.
    raw = empty_mask();
    fill_rect(raw, 104, 64, 128, 128, 0.9f);
    auto second = cleaner.clean(raw, cleaning(false));
    ASSERT_TRUE(second.box);
    // In cells this is 66 + 40 x 0.22 = 74.8.
    EXPECT_FLOAT_EQ(second.box->x0, 66.0f / 256 + (106.0f / 256 - 66.0f / 256) * 0.22f);
    // Large changes pass at once; the raw change 0.9 -> 0 is complete.
    EXPECT_FLOAT_EQ(at(second.mask, 80, 100), 0.0f);
    EXPECT_FLOAT_EQ(at(second.mask, 200, 100), 0.9f);

    // A small flicker moves by only part of the way.
    raw = empty_mask();
    fill_rect(raw, 104, 64, 128, 128, 0.8f);
    auto third = cleaner.clean(raw, cleaning(false));
    const float d = 0.8f - 0.9f;
    // The share of a change that passes is 1.6 times its size plus 0.18, at most 1. A step of 0.1
    // passes 0.34 of the way, giving 0.866, while the earlier drop of 0.9 would reach 1.62 and so
    // passed whole.
    EXPECT_NEAR(at(third.mask, 150, 100), 0.9f + (0.1f * 1.6f + 0.18f) * d, 1e-6f);

    // No person: no box; the next find starts the box afresh.
    auto none = cleaner.clean(empty_mask(), cleaning(false));
    EXPECT_FALSE(none.box);
    raw = empty_mask();
    fill_rect(raw, 4, 4, 50, 50, 0.9f);
    auto again = cleaner.clean(raw, cleaning(false));
    ASSERT_TRUE(again.box);
    // Exactly 4 + 2 cells: the pass without a person dropped the old box, so nothing is mixed in.
    EXPECT_FLOAT_EQ(again.box->x0, 6.0f / 256);
}

TEST_F(MaskTest, CleanerUsesTheSettingsOfEachPass) {
    std::vector<float> raw = empty_mask();
    fill_rect(raw, 64, 64, 128, 128, 0.9f);
    const struct {
        MaskSettings settings;
        std::optional<float> x0; // none: no person
    } cases[] = {
        {MaskSettings{0.6f, 2, true}, 66.0f / 256},
        {MaskSettings{0.6f, 5, true}, 69.0f / 256},
        {MaskSettings{0.6f, 1, false}, 65.0f / 256},
        {MaskSettings{0.95f, 2, true}, std::nullopt}, // 0.9 is below the raised threshold
    };
    for (const auto& c : cases) {
        // A new cleaner for each case keeps the history of one from smoothing the box of the next.
        MaskCleaner cleaner;
        const auto result = cleaner.clean(raw, c.settings);
        ASSERT_EQ(result.box.has_value(), c.x0.has_value()) << c.settings.threshold;
        if (c.x0)
            EXPECT_FLOAT_EQ(result.box->x0, *c.x0) << c.settings.edge_trim;
        // The tracker is used only in stable mode, and only once a person is found.
        EXPECT_EQ(cleaner.tracker().valid, c.x0 && c.settings.stable);
    }
}

// An output that is not 256 x 256 cannot be labelled, so it comes back unchanged and without a
// box.
TEST_F(MaskTest, CleanerPassesOddSizedOutputsThrough) {
    MaskCleaner cleaner;
    std::vector<float> raw(1000, 0.7f);
    const auto result = cleaner.clean(raw, cleaning(true));
    EXPECT_EQ(result.mask, raw);
    EXPECT_FALSE(result.box);
}

TEST_F(MaskTest, DisablingForgetsHistoryButKeepsTheTracker) {
    MaskCleaner cleaner;
    std::vector<float> raw = empty_mask();
    fill_rect(raw, 64, 64, 128, 128, 0.9f);
    cleaner.clean(raw, cleaning(true));
    ASSERT_TRUE(cleaner.tracker().valid);
    // Without this call the first pass would still count as history, and the 0.55 cells below
    // would be raised to 0.6 and stay on.
    cleaner.reset_for_disable();
    EXPECT_TRUE(cleaner.tracker().valid);
    // A value that only the history kept on (0.55 >= lo) is now new and off,
    // and the mask is published without smoothing.
    raw = empty_mask();
    fill_rect(raw, 64, 64, 128, 128, 0.55f);
    const auto result = cleaner.clean(raw, cleaning(true));
    EXPECT_EQ(count_on(result.mask), 0u);
}
