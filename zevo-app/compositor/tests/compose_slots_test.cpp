/*
 * Checks how split-screen slots and their captions are drawn, by probing pixels of a canvas. The
 * slot fixture gathers slots in one layout and hands it to draw_slots, which paints the backdrop,
 * then the slots' contents, and runs an optional transition step after each slot. Fit and shape
 * are set on the slot, turns and flips on the library entry. Slot transitions and captions are
 * also tested on their own, with the slot given as a pixel rectangle.
 */
#include "zevo-app/compositor/compose_slots.hpp"
#include "zevo-app/compositor/tests/compose_fixtures.hpp"
#include "zevo-core/transition/transition.hpp"

#include "testing/image_checks.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace zevo::publisher {
namespace {

using testing::FakeFeed;
using testing::halves;
using testing::rgb_at;
using testing::shared;
using testing::solid;

constexpr Rgb red{255, 0, 0};
constexpr Rgb blue{0, 0, 255};
constexpr Rgb grey{40, 40, 40};

class Slots : public ::testing::Test {
protected:
    RgbaImage canvas = RgbaImage::make(1920, 1080);
    SourceLibrary library;
    FakeFeed feed;
    scale::ResizeCache cache;
    FontCache fonts;
    SplitScreen layout;

    Slots() { layout.backdrop = grey; }

    // Returns the slot inside the layout so that a test can change it further. Use the reference
    // before another slot is added, as the list may move its slots when it grows.
    Slot& add_slot(std::optional<std::uint64_t> id, LayerRect rect, SlotShape shape = SlotShape::Rectangle) {
        Slot slot;
        slot.source_id = id;
        slot.rect = rect;
        slot.shape = shape;
        layout.slots.push_back(slot);
        return layout.slots.back();
    }
    // Draws the whole layout again over the last result; the backdrop wipes what earlier draws
    // left. The default step is empty and runs no transition.
    void draw(SlotTransitionStep step = nullptr) {
        SlotInputs in{library, feed, fonts, cache, std::move(step), RenderSettings{}};
        draw_slots(canvas, layout, in);
    }
};

TEST_F(Slots, NoSlotsShowOnlyTheBackdrop) {
    draw();
    EXPECT_EQ(rgb_at(canvas, 0, 0), grey);
    EXPECT_EQ(rgb_at(canvas, 1919, 1079), grey);
    EXPECT_EQ(canvas.pixel(960, 540)[3], 255);
}

TEST_F(Slots, ColourSlotFillsItsWholeRectangleWhateverTheShape) {
    add_slot(library.add(red, "red"), LayerRect{0.25f, 0.25f, 0.25f, 0.25f}, SlotShape::Circle);
    draw();
    EXPECT_EQ(rgb_at(canvas, 480, 270), red); // the corner a circle would leave out
    EXPECT_EQ(rgb_at(canvas, 959, 539), red);
    EXPECT_EQ(rgb_at(canvas, 960, 540), grey);
    EXPECT_EQ(rgb_at(canvas, 479, 270), grey);
}

TEST_F(Slots, ShapesCutThePicture) {
    const auto id = library.add(ImageSource{std::string("/p.png")}, "p");
    feed.images["/p.png"] = shared(solid(200, 200, red));
    // A square of 200x200 pixels at (100, 100).
    const LayerRect square{100.0f / 1920, 100.0f / 1080, 200.0f / 1920, 200.0f / 1080};
    struct Case {
        SlotShape shape;
        bool corner, near_corner, centre;
    };
    // (120, 120) lies outside the inscribed circle but inside the squircle.
    const Case cases[] = {{SlotShape::Rectangle, true, true, true},
                          {SlotShape::Circle, false, false, true},
                          {SlotShape::Squircle, false, true, true}};
    for (const Case& c : cases) {
        // Cleared for each shape, or the rectangle from the first case would still fill the
        // corners.
        layout.slots.clear();
        add_slot(id, square, c.shape);
        draw();
        EXPECT_EQ(rgb_at(canvas, 100, 100) == red, c.corner) << static_cast<int>(c.shape);
        // From the centre (200, 200) this pixel is 80 off both ways, about 113 in all, so beyond
        // the circle's radius of 100.
        EXPECT_EQ(rgb_at(canvas, 120, 120) == red, c.near_corner) << static_cast<int>(c.shape);
        EXPECT_EQ(rgb_at(canvas, 200, 200) == red, c.centre) << static_cast<int>(c.shape);
    }
}

TEST_F(Slots, FitTurnAndFlipsOfTheEntry) {
    const auto id = library.add(ImageSource{std::string("/p.png")}, "p");
    feed.images["/p.png"] = shared(halves(400, 200, red, blue));
    Slot& slot = add_slot(id, LayerRect{0.0f, 0.0f, 0.5f, 0.5f});
    slot.fit = Fit::Contain;
    draw();
    // 400x200 contained in 960x540: 960x480 at y 30.
    EXPECT_EQ(rgb_at(canvas, 10, 29), grey);
    EXPECT_EQ(rgb_at(canvas, 10, 30), red);
    EXPECT_EQ(rgb_at(canvas, 950, 300), blue);

    library.sources.back().flip_h = true;
    draw();
    EXPECT_EQ(rgb_at(canvas, 10, 300), blue);
    EXPECT_EQ(rgb_at(canvas, 950, 300), red);

    // A quarter turn: the red half on top, 270x540 centred in the box.
    library.sources.back().flip_h = false;
    library.sources.back().rotate = 1;
    draw();
    // The turned 200x400 picture is scaled by 540 / 400 to 270 wide, and (960 - 270) / 2 = 345, so
    // column 344 is still backdrop.
    EXPECT_EQ(rgb_at(canvas, 344, 100), grey);
    EXPECT_EQ(rgb_at(canvas, 480, 100), red);
    EXPECT_EQ(rgb_at(canvas, 480, 500), blue);
}

TEST_F(Slots, ReachingPastTheEdgeIsClippedAndMissingSourcesDrawNothing) {
    const auto id = library.add(ImageSource{std::string("/p.png")}, "p");
    feed.images["/p.png"] = shared(solid(100, 100, red));
    // Starts at column 1728 and would end at 2688; only the part up to column 1919 is drawn.
    add_slot(id, LayerRect{0.9f, 0.0f, 0.5f, 0.5f});
    add_slot(std::nullopt, LayerRect{0.0f, 0.0f, 0.5f, 0.5f});
    // An id the library does not hold is skipped like a slot with no source, and the backdrop
    // stays.
    add_slot(999, LayerRect{0.0f, 0.5f, 0.5f, 0.5f});
    draw();
    EXPECT_EQ(rgb_at(canvas, 1919, 10), red);
    EXPECT_EQ(rgb_at(canvas, 1727, 10), grey);
    EXPECT_EQ(rgb_at(canvas, 100, 100), grey);
    EXPECT_EQ(rgb_at(canvas, 100, 800), grey);
}

TEST_F(Slots, TransitionStepRunsPerSlotIndexAfterItsContent) {
    const auto id = library.add(red, "red");
    add_slot(id, LayerRect{0.0f, 0.0f, 0.5f, 1.0f});
    add_slot(id, LayerRect{0.5f, 0.0f, 0.5f, 1.0f});
    std::vector<std::size_t> seen;
    // The step for index 1 sees the second slot drawn; only it changes.
    draw([&](RgbaImage& c, std::size_t index, const PixelRect& rect) {
        seen.push_back(index);
        if (index != 1)
            return;
        EXPECT_EQ(rgb_at(c, static_cast<std::uint32_t>(rect.x), 0), red);
        // The old picture must have exactly the slot's size, here 960x1080, or the transition
        // counts as over.
        const RgbaImage from =
            solid(static_cast<std::uint32_t>(rect.width), static_cast<std::uint32_t>(rect.height), blue);
        Transition fade;
        fade.kind = TransitionKind::Fade;
        // A failed assert leaves only this lambda, not the test, so the checks after draw still
        // run.
        ASSERT_FALSE(slot_transition_over(rect, c.width, c.height, from, 0.0f));
        // At progress 0 the fade shows only the old picture, which is why the second slot ends up
        // blue.
        blend_slot_transition(c, rect, from, fade, 0.0f, nullptr);
    });
    EXPECT_EQ(seen, (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(rgb_at(canvas, 100, 100), red);
    EXPECT_EQ(rgb_at(canvas, 1500, 100), blue);
}

TEST(SlotTransition, EndsWhenItCannotBeBlended) {
    const RgbaImage from = RgbaImage::make(100, 50);
    struct Case {
        PixelRect rect;
        float progress;
        bool over;
    };
    // A transition is over once the slot leaves the canvas, differs in size from the old picture,
    // or has a progress of 1 or NaN. The rectangle at (1820, 1030) just fits, as 1820 + 100 = 1920
    // and 1030 + 50 = 1080; one pixel further does not.
    const Case cases[] = {
        {{0, 0, 100, 50}, 0.5f, false},   {{1820, 1030, 100, 50}, 0.0f, false},
        {{1821, 0, 100, 50}, 0.0f, true}, {{0, 1031, 100, 50}, 0.0f, true},
        {{-1, 0, 100, 50}, 0.0f, true},   {{0, -1, 100, 50}, 0.0f, true},
        {{0, 0, 100, 50}, 1.0f, true},    {{0, 0, 101, 50}, 0.0f, true},
        {{0, 0, 100, 49}, 0.0f, true},    {{0, 0, 100, 50}, std::nanf(""), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(slot_transition_over(c.rect, 1920, 1080, from, c.progress), c.over)
            << c.rect.x << "," << c.rect.y << " " << c.rect.width << "x" << c.rect.height << " "
            << c.progress;
}

TEST(SlotTransition, FadeBlendsOnlyTheSlot) {
    RgbaImage canvas = solid(200, 100, red);
    const RgbaImage from = solid(50, 40, blue);
    Transition fade;
    fade.kind = TransitionKind::Fade;
    blend_slot_transition(canvas, PixelRect{10, 20, 50, 40}, from, fade, 0.0f, nullptr);
    EXPECT_EQ(rgb_at(canvas, 10, 20), blue);
    EXPECT_EQ(rgb_at(canvas, 59, 59), blue);
    EXPECT_EQ(rgb_at(canvas, 60, 59), red);
    EXPECT_EQ(rgb_at(canvas, 10, 60), red);
}

TEST(CaptionGap, IsAShareOfTheFrameHeightUpToHalf) {
    // 0.012 * 1080 = 12.96 rounds to 13. Shares over a half stop at 540, infinity included, while
    // negative ones and NaN give no gap.
    const std::pair<float, std::int32_t> cases[] = {
        {0.012f, 13}, {0.0f, 0}, {0.8f, 540}, {0.5f, 540}, {-0.2f, 0}, {std::nanf(""), 0}, {INFINITY, 540}};
    for (const auto& [gap, px] : cases)
        EXPECT_EQ(caption_gap_px(gap, 1080), px) << gap;
}

class Captions : public ::testing::Test {
protected:
    RgbaImage canvas = RgbaImage::make(1920, 1080);
    FontCache fonts;

    // The background is opaque, so the painted area has firm edges that can be compared with the
    // slot to the pixel.
    Caption caption(std::string text, CaptionAlign align, float gap) {
        Caption c;
        c.text = std::move(text);
        c.align = align;
        c.gap = gap;
        c.style.color = Rgb{255, 255, 255};
        c.style.background_color = Rgb{255, 0, 0};
        c.style.background_opacity = 1.0f;
        return c;
    }
};

TEST_F(Captions, AboveAndBelowKeepTheirGap) {
    // The gap is 0.05 * 1080 = 54 rows. The slot ends at row 599, so a caption below starts at
    // 654; one above ends at 400 - 54 - 1 = 345.
    const PixelRect slot{600, 400, 400, 200};
    draw_caption(canvas, caption("Guest", CaptionAlign::Left, 0.05f), slot, false, fonts);
    const testing::Box below = testing::painted(canvas);
    EXPECT_EQ(below.x0, 600);
    EXPECT_EQ(below.y0, 600 + 54);

    canvas = RgbaImage::make(1920, 1080);
    draw_caption(canvas, caption("Guest", CaptionAlign::Right, 0.05f), slot, true, fonts);
    const testing::Box above = testing::painted(canvas);
    EXPECT_EQ(above.x1, 999);
    EXPECT_EQ(above.y1, 400 - 54 - 1);
}

TEST_F(Captions, CentredCaptionWiderThanItsSlotSpreadsToBothSides) {
    const PixelRect slot{900, 500, 120, 100};
    draw_caption(canvas, caption("A rather long caption text", CaptionAlign::Centre, 0.0f), slot, false,
                 fonts);
    const testing::Box b = testing::painted(canvas);
    ASSERT_GE(b.x0, 0);
    EXPECT_LT(b.x0, 900);
    EXPECT_GT(b.x1, 1019);
    // The overhang may be an odd number of pixels, so one side may get one more than the other.
    EXPECT_LE(std::abs((900 - b.x0) - (b.x1 - 1019)), 1);
}

TEST_F(Captions, AboveATopSlotIsClippedAndBlankTextIsSkipped) {
    const PixelRect slot{100, 0, 400, 200};
    draw_caption(canvas, caption("Top", CaptionAlign::Left, 0.0f), slot, true, fonts);
    EXPECT_EQ(testing::painted(canvas).x0, -1);

    // With 20 rows above the slot, the caption's last row is 19 and its top reaches the canvas
    // edge.
    draw_caption(canvas, caption("Top", CaptionAlign::Left, 0.0f), PixelRect{100, 20, 400, 200}, true, fonts);
    const testing::Box b = testing::painted(canvas);
    EXPECT_EQ(b.y0, 0);
    EXPECT_EQ(b.y1, 19);

    canvas = RgbaImage::make(1920, 1080);
    // Space, tab and the ideographic space U+3000 count as blank, and then not even the background
    // is drawn.
    draw_caption(canvas, caption(" \t\u3000", CaptionAlign::Left, 0.0f), PixelRect{100, 500, 400, 200}, true,
                 fonts);
    EXPECT_EQ(testing::painted(canvas).x0, -1);
}

} // namespace
} // namespace zevo::publisher
