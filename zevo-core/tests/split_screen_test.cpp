/*
 * Checks the model behind split-screen layouts: starting values, the table of arrangements,
 * switching between them, repairing layouts read from files, and deciding whether a caption is
 * drawn. from_arrangement builds fresh boxes from a number, detect_arrangement goes back from
 * rectangles and shapes to the number, and with_arrangement lays existing boxes out anew while
 * keeping their content. Floats are compared exactly throughout, because recognition depends on
 * exact equality.
 */
#include "zevo-base/json/json.hpp"
#include "zevo-core/config/arrangements.hpp"
#include "zevo-core/config/layer_rect_json.hpp"
#include "zevo-core/config/note.hpp"
#include "zevo-core/config/split_screen.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace zevo {
namespace {

// Makes a box that differs from a fresh one in source, fit, captions and rectangle, so that a
// field lost on the way shows up when boxes are compared. Its rectangle belongs to no arrangement.
Slot filled_slot(std::uint64_t source, SlotShape shape, std::string caption) {
    Slot s;
    s.source_id = source;
    s.rect = {0.1f, 0.2f, 0.3f, 0.4f};
    s.fit = Fit::Contain;
    s.shape = shape;
    s.above.text = std::move(caption);
    s.below.style.font_path = "below.ttf";
    s.below.align = CaptionAlign::Right;
    return s;
}

TEST(SplitScreenModel, NewRecordsHoldTheirStartingValues) {
    const Caption c;
    EXPECT_EQ(c.text, "");
    EXPECT_EQ(c.align, CaptionAlign::Centre);
    // The f suffix matters: as a double, 0.012 is not the value that the float holds, and the
    // comparison would fail.
    EXPECT_EQ(c.gap, 0.012f);
    EXPECT_EQ(c.style.font_path, std::nullopt);
    EXPECT_EQ(c.style.size_px, 32.0f);
    EXPECT_EQ(c.style.color, (Rgb{255, 255, 255}));
    EXPECT_EQ(c.style.anchor, Anchor::BottomLeft);
    EXPECT_EQ(c.style.offset_x, 0.0f);
    EXPECT_EQ(c.style.offset_y, 0.0f);
    EXPECT_TRUE(c.style.background);
    EXPECT_EQ(c.style.background_color, (Rgb{0, 0, 0}));
    EXPECT_EQ(c.style.background_opacity, 0.5f);
    EXPECT_EQ(c.style.padding, 8u);
    EXPECT_EQ(c.style.align, TextAlign::Left);
    EXPECT_EQ(c.style.line_height, 1.15f);

    const Slot s;
    EXPECT_EQ(s.source_id, std::nullopt);
    EXPECT_EQ(s.fit, Fit::Fill);
    EXPECT_EQ(s.shape, SlotShape::Rectangle);
    EXPECT_EQ(s.above, Caption{});
    EXPECT_EQ(s.below, Caption{});

    const SplitScreen split;
    EXPECT_TRUE(split.slots.empty());
    EXPECT_EQ(split.backdrop, (Rgb{0, 0, 0}));
    EXPECT_EQ(split.first, std::nullopt);
    EXPECT_EQ(split.second, std::nullopt);

    const Note n;
    EXPECT_EQ(n.align, NoteAlign::Left);
    EXPECT_EQ(n.line_height, 1.25f);
    EXPECT_EQ(n.opacity, 0.92f);
    EXPECT_EQ(n.font_path, std::nullopt);
}

// The rectangles as their shortest texts: this pins both the float values
// and that each decimal of the table reads back as exactly that float.
TEST(SplitScreenModel, ArrangementsHaveTheirExactRectanglesShapesAndLabels) {
    struct Case {
        std::string name;
        std::string rects;
        std::vector<SlotShape> shapes;
        std::vector<std::string> labels;
    };
    using enum SlotShape;
    // The row number is the arrangement number, because the loop reads cases[a]; each arrangement
    // therefore needs its row at its own place. In rows 0 and 1 the presenter comes first on
    // either side of the screen, so box 0 keeps its role when switching between the two. Digits
    // such as 0.75499994 are float rounding: the last of four boxes starts at 0.02 + 3 * (0.225 +
    // 0.02), which is 0.755 on paper.
    const Case cases[] = {
        {"Presenter left, content right",
         R"([{"x":0.019,"y":0.083,"w":0.136,"h":0.327},{"x":0.172,"y":0.083,"w":0.806,"h":0.803}])",
         {Rectangle, Rectangle},
         {"Presenter", "Content"}},
        {"Content left, presenter right",
         R"([{"x":0.845,"y":0.083,"w":0.136,"h":0.327},{"x":0.022,"y":0.083,"w":0.806,"h":0.803}])",
         {Rectangle, Rectangle},
         {"Presenter", "Content"}},
        {"Two boxes side by side",
         R"([{"x":0.02,"y":0.22,"w":0.47,"h":0.56},{"x":0.51,"y":0.22,"w":0.47,"h":0.56}])",
         {Rectangle, Rectangle},
         {"Box 1", "Box 2"}},
        {"Three boxes side by side",
         R"([{"x":0.02,"y":0.22,"w":0.30666664,"h":0.56},{"x":0.34666666,"y":0.22,"w":0.30666664,"h":0.56},)"
         R"({"x":0.6733333,"y":0.22,"w":0.30666664,"h":0.56}])",
         {Rectangle, Rectangle, Rectangle},
         {"Box 1", "Box 2", "Box 3"}},
        {"Four boxes side by side",
         R"([{"x":0.02,"y":0.22,"w":0.225,"h":0.56},{"x":0.265,"y":0.22,"w":0.225,"h":0.56},)"
         R"({"x":0.51,"y":0.22,"w":0.225,"h":0.56},{"x":0.75499994,"y":0.22,"w":0.225,"h":0.56}])",
         {Rectangle, Rectangle, Rectangle, Rectangle},
         {"Box 1", "Box 2", "Box 3", "Box 4"}},
        {"Full frame with a small inset",
         R"([{"x":0.0,"y":0.0,"w":1.0,"h":1.0},{"x":0.72,"y":0.68,"w":0.25,"h":0.29}])",
         {Rectangle, Rectangle},
         {"Full frame", "Inset"}},
        {"Screen share with a camera bubble",
         R"([{"x":0.0,"y":0.0,"w":1.0,"h":1.0},{"x":0.035,"y":0.6,"w":0.2,"h":0.3556}])",
         {Rectangle, Circle},
         {"Screen", "Camera"}},
    };
    for (SplitArrangement a = 0; a < arrangement_count; ++a) {
        SCOPED_TRACE(a);
        const Case& c = cases[a];
        const SplitScreen split = SplitScreen::from_arrangement(a);
        std::vector<LayerRect> rects;
        std::vector<SlotShape> shapes;
        for (const Slot& s : split.slots) {
            rects.push_back(s.rect);
            shapes.push_back(s.shape);
            EXPECT_EQ(s.source_id, std::nullopt);
            EXPECT_EQ(s.fit, Fit::Fill);
            EXPECT_EQ(s.above, Caption{});
            EXPECT_EQ(s.below, Caption{});
        }
        EXPECT_EQ(json::compact(rects), c.rects);
        EXPECT_EQ(shapes, c.shapes);
        EXPECT_EQ(layout::slot_labels(a), c.labels);
        EXPECT_EQ(layout::arrangement_name(a), c.name);
        EXPECT_EQ(split.backdrop, (Rgb{0, 0, 0}));
        EXPECT_FALSE(split.first || split.second);
    }
}

// Arrangements 2 to 4 are the margin-and-gap rule worked out in floats.
TEST(SplitScreenModel, SideBySideBoxesFollowTheFloatRule) {
    for (SplitArrangement a = 2; a <= 4; ++a) {
        const auto rects = layout::arrangement_rects(a);
        const std::size_t n = a;
        ASSERT_EQ(rects.size(), n);
        // Margins of 0.02 on both sides and a gap of 0.02 between neighbours are taken off the
        // width, and the rest is shared out. Two boxes: (1 - 0.04 - 0.02) / 2 = 0.47. The order of
        // the float operations counts, since the results are compared without tolerance.
        const float w = (1.0f - 2 * 0.02f - static_cast<float>(n - 1) * 0.02f) / static_cast<float>(n);
        for (std::size_t i = 0; i < n; ++i) {
            // Each box starts one width and one gap after the one before: with two boxes the
            // second is at 0.02 + 0.47 + 0.02 = 0.51. A top of 0.22 and a height of 0.56 leave
            // 0.22 below.
            const LayerRect expected{0.02f + static_cast<float>(i) * (w + 0.02f), 0.22f, w, 0.56f};
            EXPECT_EQ(rects[i], expected) << "arrangement " << a << " box " << i;
        }
    }
}

// The fallbacks differ: building a layout falls back to arrangement 0, the rectangles and the name
// come back empty, and the labels fall back to two numbered boxes.
TEST(SplitScreenModel, ValuesOutsideTheTableAreHandledWithoutFailing) {
    EXPECT_EQ(SplitScreen::from_arrangement(custom_arrangement), SplitScreen::from_arrangement(0));
    EXPECT_EQ(SplitScreen::from_arrangement(1000), SplitScreen::from_arrangement(0));
    EXPECT_TRUE(layout::arrangement_rects(7).empty());
    EXPECT_EQ(layout::arrangement_name(7), "");
    const std::vector<std::string> two = {"Box 1", "Box 2"};
    EXPECT_EQ(layout::slot_labels(custom_arrangement), two);
    EXPECT_EQ(layout::slot_labels(99), two);
}

// Recognition looks at the count, rectangles and shapes of the boxes. Source, fit, caption text
// and backdrop may change without losing the arrangement.
TEST(SplitScreenModel, EveryArrangementIsRecognisedAlsoWhenFilledAndCaptioned) {
    for (SplitArrangement a = 0; a < arrangement_count; ++a) {
        SplitScreen split = SplitScreen::from_arrangement(a);
        EXPECT_EQ(split.detect_arrangement(), a);
        for (Slot& s : split.slots) {
            s.source_id = 9;
            s.fit = Fit::Stretch;
            s.above.text = "Guest";
        }
        split.backdrop = {10, 20, 30};
        EXPECT_EQ(split.detect_arrangement(), a);
    }
}

TEST(SplitScreenModel, MovedResizedReshapedOrExtraBoxesMakeALayoutCustom) {
    struct Case {
        const char* what;
        SplitScreen split;
    };
    std::vector<Case> cases;
    cases.push_back({"no boxes", SplitScreen{}});
    {
        SplitScreen s = SplitScreen::from_arrangement(3);
        s.slots[2].shape = SlotShape::Circle;
        cases.push_back({"arrangement 3 with a round third box", s});
    }
    {
        SplitScreen s = SplitScreen::from_arrangement(2);
        // The first two boxes still match arrangement 2, so it is the count that has to rule it
        // out.
        s.slots.push_back(s.slots[0]);
        cases.push_back({"arrangement 2 plus a third box", s});
    }
    {
        SplitScreen s = SplitScreen::from_arrangement(6);
        s.slots[1].shape = SlotShape::Rectangle;
        cases.push_back({"the bubble made square", s});
    }
    {
        SplitScreen s = SplitScreen::from_arrangement(0);
        // nextafter gives the next float towards 1, the smallest possible change, and even that
        // counts: there is no tolerance.
        s.slots[1].rect.w = std::nextafter(s.slots[1].rect.w, 1.0f);
        cases.push_back({"one float step wider", s});
    }
    {
        SplitScreen s = SplitScreen::from_arrangement(5);
        s.slots[0].rect.x = std::numeric_limits<float>::quiet_NaN();
        cases.push_back({"a NaN matches nothing", s});
    }
    {
        SplitScreen s = SplitScreen::from_arrangement(1);
        std::swap(s.slots[0], s.slots[1]);
        cases.push_back({"boxes in the other order", s});
    }
    for (const auto& c : cases)
        EXPECT_EQ(c.split.detect_arrangement(), custom_arrangement) << c.what;

    SplitScreen negative_zero = SplitScreen::from_arrangement(5);
    negative_zero.slots[0].rect.x = -0.0f;
    EXPECT_EQ(negative_zero.detect_arrangement(), 5u) << "-0 equals 0 as a float";
}

TEST(SplitScreenModel, SwitchingKeepsWhatTheBoxesShow) {
    SplitScreen four = SplitScreen::from_arrangement(4);
    four.backdrop = {1, 2, 3};
    // Four boxes with distinct sources and captions, so that a box landing in the wrong place is
    // noticed.
    for (std::size_t i = 0; i < 4; ++i)
        four.slots[i] = filled_slot(i + 1, SlotShape::Squircle, "box " + std::to_string(i + 1));
    // A leftover legacy box, which the switch has to drop.
    four.first = Slot{};

    const SplitScreen two = SplitScreen::with_arrangement(2, four);
    ASSERT_EQ(two.slots.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        // The rectangle is the one field that changes for a kept box; the third and fourth boxes
        // have no place in arrangement 2 and are dropped.
        Slot expected = four.slots[i];
        expected.rect = layout::arrangement_rects(2)[i];
        EXPECT_EQ(two.slots[i], expected) << i;
    }
    EXPECT_EQ(two.backdrop, (Rgb{1, 2, 3}));
    EXPECT_FALSE(two.first || two.second);
    EXPECT_EQ(two.detect_arrangement(), custom_arrangement) << "the boxes kept their squircle shape";

    // Growing: boxes beyond the old count are new ones.
    const SplitScreen back = SplitScreen::with_arrangement(4, two);
    ASSERT_EQ(back.slots.size(), 4u);
    EXPECT_EQ(back.slots[1].source_id, 2u);
    // The old third and fourth boxes were lost on the way down to two, so nothing of sources 3 and
    // 4 returns.
    EXPECT_EQ(back.slots[2], SplitScreen::from_arrangement(4).slots[2]);
    EXPECT_EQ(back.slots[3], SplitScreen::from_arrangement(4).slots[3]);
}

// Arrangement 6 sets the shapes of its boxes, whereas arrangement 2 leaves them as they are. So
// the bubble stays round on the way out, which makes the result custom, while two squircles become
// a rectangle and a circle on the way in, which is recognised as 6.
TEST(SplitScreenModel, SwitchingIntoAndOutOfTheBubbleArrangement) {
    SplitScreen bubble = SplitScreen::from_arrangement(6);
    bubble.slots[0].source_id = 4;
    bubble.slots[1].source_id = 7;
    const SplitScreen side = SplitScreen::with_arrangement(2, bubble);
    EXPECT_EQ(side.slots[0].source_id, 4u);
    EXPECT_EQ(side.slots[1].source_id, 7u);
    EXPECT_EQ(side.slots[1].shape, SlotShape::Circle);
    EXPECT_EQ(side.detect_arrangement(), custom_arrangement);

    SplitScreen squircles = SplitScreen::from_arrangement(2);
    squircles.slots[0].shape = SlotShape::Squircle;
    squircles.slots[1].shape = SlotShape::Squircle;
    squircles.slots[1].source_id = 3;
    const SplitScreen into = SplitScreen::with_arrangement(6, squircles);
    EXPECT_EQ(into.slots[0].shape, SlotShape::Rectangle);
    EXPECT_EQ(into.slots[1].shape, SlotShape::Circle);
    EXPECT_EQ(into.slots[1].source_id, 3u);
    EXPECT_EQ(into.detect_arrangement(), 6u);
}

// Legacy boxes count only when there are no slots, and then those present move in, first before
// second. If that still gives no box, the boxes of arrangement 0 are used. More than four boxes
// are cut to the first four, and the boxes that stay keep their content.
TEST(SplitScreenModel, NormalizeRepairsLayoutsReadFromFiles) {
    const Slot a = filled_slot(1, SlotShape::Rectangle, "a");
    const Slot b = filled_slot(2, SlotShape::Circle, "b");
    const Slot c = filled_slot(3, SlotShape::Squircle, "c");
    const auto arrangement0 = SplitScreen::from_arrangement(0).slots;
    struct Case {
        const char* what;
        std::vector<Slot> slots;
        std::optional<Slot> first, second;
        std::vector<Slot> expected;
    };
    const Case cases[] = {
        {"legacy boxes move into empty slots", {}, a, b, {a, b}},
        {"only the second legacy box", {}, std::nullopt, b, {b}},
        {"slots win over legacy boxes", {c}, a, b, {c}},
        {"nothing at all: arrangement 0", {}, std::nullopt, std::nullopt, arrangement0},
        {"six boxes: the first four", {a, b, c, a, b, c}, std::nullopt, std::nullopt, {a, b, c, a}},
        {"four boxes stay", {c, b, a, c}, std::nullopt, std::nullopt, {c, b, a, c}},
    };
    for (const auto& k : cases) {
        SplitScreen split;
        split.slots = k.slots;
        split.first = k.first;
        split.second = k.second;
        // The backdrop has to survive even when arrangement 0 is filled in, so the repair may
        // replace the boxes but not the whole layout.
        split.backdrop = {5, 6, 7};
        split.normalize();
        EXPECT_EQ(split.slots, k.expected) << k.what;
        // The legacy boxes are cleared also where slots won and they were not used.
        EXPECT_FALSE(split.first || split.second) << k.what;
        EXPECT_EQ(split.backdrop, (Rgb{5, 6, 7})) << k.what;
    }
}

// The flag in each pair says whether the caption is drawn. White space around a word does not
// matter, as one other character is enough.
TEST(SplitScreenModel, CaptionsWithOnlyWhiteSpaceAreNotDrawn) {
    const std::pair<std::string, bool> cases[] = {
        {"", false},         {"   ", false},
        {" \t\r\n ", false}, {"\u00a0\u2003\u3000", false}, // Unicode white space beyond ASCII
        {" word ", true},    {"\u200b", true},              // a zero-width space is no white space
        {"x", true},
    };
    for (const auto& [text, drawn] : cases) {
        Caption c;
        c.text = text;
        EXPECT_EQ(c.has_text(), drawn) << '"' << text << '"';
    }
}

} // namespace
} // namespace zevo
