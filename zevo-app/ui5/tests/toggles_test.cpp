// The switch and the small check box through headless frames: their sizes,
// the knob's slide and colours, the one flip per click, the hit margin,
// the hover fill, the focus rings and what they tell accessibility.
#include "zevo-app/ui/icons.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/tests/support.hpp"
#include "zevo-app/ui5/toggles.hpp"
#include "zevo-platform/desktop_prefs.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zevo::ui5 {
namespace toggles_tests {

using ui::Key;
using ui::PaintCall;
using ui::PaintKind;
using ui::Rect;
using ui::Response;
using ui::Vec2;
using ui::testing::Harness;

// What the desktop says about animations, for one test.
class DesktopMotion {
public:
    explicit DesktopMotion(bool animations) {
        // The reader is shared by the whole process, so one object at a time should be in use. The
        // flag is captured by value, since the parameter is gone by the time the reader runs.
        platform::set_desktop_preferences_reader([animations] {
            platform::DesktopPreferences said;
            said.animations_enabled = animations;
            return said;
        });
    }
    // Takes the reader out again, so a test's motion setting does not reach the tests after it.
    ~DesktopMotion() { platform::set_desktop_preferences_reader(nullptr); }
    // A copy would remove the reader when it was destroyed, while the original was still meant to
    // be in force.
    DesktopMotion(const DesktopMotion&) = delete;
    DesktopMotion& operator=(const DesktopMotion&) = delete;
};

// The knob: the one circle of radius 9 in the frame.
std::optional<PaintCall> knob_of(const ui::PaintLog& log) {
    // Gives the first match, or nothing if no circle of that radius was painted. Callers assert on
    // the result before they use it.
    for (const PaintCall& c : log.of_kind(PaintKind::Circle))
        if (c.circle_radius == 9.0f)
            return c;
    return std::nullopt;
}

// A switch (or check box) alone at the top left of a frame, its response
// and the value after the call.
struct Bench {
    Harness h;
    bool value = false;
    std::string label;
    float column = 0; // 0: the whole frame
    // Replaced on each frame, so its rectangle and id describe the latest drawing.
    Response last;
    // Grows over all frames of a test and is not cleared, so its size is the number of changes
    // reported so far. A change reported again in a later frame would be counted.
    std::vector<Response> changed; // responses that reported a change

    void draw_switch() {
        h.frame([this](ui::Ui& ui) {
            const auto body = [this](ui::Ui& inner) {
                last = toggle(inner, value, label);
                if (last.changed)
                    changed.push_back(last);
            };
            // A column sets the width that a labelled switch can fill. Without one the switch is
            // drawn straight into the frame.
            if (column > 0)
                ui.child_at(Rect::from_min_size({0, 0}, {column, 200}), ui::Layout::top_down(), body);
            else
                body(ui);
        });
    }
    void draw_box() {
        h.frame([this](ui::Ui& ui) {
            // The 40 points above and to the left leave room for the pointer positions outside the
            // box, such as 8 points to its left.
            ui.add_space(40);
            ui.horizontal([this](ui::Ui& row) {
                row.add_space(40);
                last = ui5::check_box(row, value, "Loop");
                if (last.changed)
                    changed.push_back(last);
            });
        });
    }
};

TEST(Toggle, SizesWithAndWithoutLabel) {
    struct Case {
        const char* name;
        std::string label;
        float column;
        Vec2 size;
    };
    // Without a label the size is 40 by 32 whatever the column. With one the height is 36 and the
    // switch fills the column, but it does not shrink below 40: a 30-point column still gives 40.
    const std::vector<Case> cases = {
        {"no label", "", 0, {40, 32}},
        {"no label in a narrow column", "", 30, {40, 32}},
        {"label in a 30-point column", "Loop", 30, {40, 36}},
        {"label in a 300-point column", "Loop", 300, {300, 36}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bench b;
        b.label = c.label;
        b.column = c.column;
        b.draw_switch();
        EXPECT_FLOAT_EQ(b.last.rect.width(), c.size.x);
        EXPECT_FLOAT_EQ(b.last.rect.height(), c.size.y);
    }
}

TEST(Toggle, LabelAtTheLeftAndTheTrackAtTheRight) {
    Bench b;
    b.label = "Loop";
    b.column = 300;
    b.draw_switch();
    const PaintCall* text = testing::text_call(b.h.paint(), "Loop");
    ASSERT_NE(text, nullptr);
    EXPECT_FLOAT_EQ(text->rect.min.x, b.last.rect.min.x);
    EXPECT_NEAR(text->rect.center().y, b.last.rect.center().y, 0.01f);
    EXPECT_EQ(text->fill, palette(8));
    EXPECT_EQ(text->font_family, "proportional");
    EXPECT_FLOAT_EQ(text->font_size, 14);
    const auto track = testing::calls_in(b.h.paint(), PaintKind::Rect, palette(4));
    ASSERT_EQ(track.size(), 1u);
    // The 40-point track ends at the right edge of the 300-point column, so x is 300 - 40 = 260.
    // Centred in the height of 36, its y is (36 - 24) / 2 = 6.
    EXPECT_EQ(track[0].rect, Rect::from_min_size({260, 6}, {40, 24}));
}

TEST(Toggle, TrackAndKnobColoursFollowTheValueInBothLooks) {
    for (const theme::Theme* look : {&theme::DARK, &theme::LIGHT}) {
        for (const bool on : {false, true}) {
            SCOPED_TRACE(std::string(look->dark ? "dark " : "light ") + (on ? "on" : "off"));
            Bench b;
            // Put in place before the first draw, so the frame is painted in this look. It is
            // declared after the bench, so it is destroyed while the harness's context still
            // exists.
            const testing::InstalledLook installed(b.h.ctx(), *look);
            b.value = on;
            b.draw_switch();
            const auto rects = b.h.paint().of_kind(PaintKind::Rect);
            ASSERT_EQ(rects.size(), 1u) << "the track only";
            EXPECT_FLOAT_EQ(rects[0].radius.nw, 12);
            // The fill is checked against the look's own field and then against the palette entry,
            // so the two have to agree in both looks.
            EXPECT_EQ(rects[0].fill, on ? look->accent_fill : look->surface_hover);
            EXPECT_EQ(rects[0].fill, on ? palette(18) : palette(4));
            if (on)
                EXPECT_FLOAT_EQ(rects[0].stroke.width, 0);
            else
                EXPECT_EQ(rects[0].stroke, (ui::Stroke{1, palette(7)}));
            const auto knob = knob_of(b.h.paint());
            ASSERT_TRUE(knob);
            EXPECT_EQ(knob->fill, on ? ui::white : (ui::Color32{201, 205, 214, 255}));
            // The knob's centre rests 12 points from either end of the 40-point track: at 12 when
            // off and at 28 when on.
            EXPECT_FLOAT_EQ(knob->center.x, b.last.rect.min.x + (on ? 28 : 12));
            EXPECT_FLOAT_EQ(knob->center.y, b.last.rect.center().y);
        }
    }
}

TEST(Toggle, KnobSlidesOverASixthOfASecondOrJumpsWithReducedMotion) {
    struct Case {
        const char* name;
        bool animations;
        // Knob offsets from the left: the click's frame, 0.08 s and 0.16 s on.
        std::vector<float> offsets;
    };
    // The knob travels from 12 to 28, so 20 is the halfway point. With reduced motion it is
    // already at 28 in the frame of the click.
    const std::vector<Case> cases = {
        {"animated", true, {12, 20, 28}},
        {"reduced motion", false, {28, 28, 28}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built before the bench, so the preference is in force from the harness's first frame
        // until the bench is gone.
        const DesktopMotion motion(c.animations);
        Bench b;
        b.draw_switch();
        const Vec2 centre = b.last.rect.center();
        b.h.click_at(centre);
        ASSERT_EQ(b.changed.size(), 1u);
        std::vector<float> offsets;
        // Read from the frame that the click itself drew, before the clock moves. The first sample
        // is therefore the start of the slide.
        auto knob = knob_of(b.h.paint());
        ASSERT_TRUE(knob);
        EXPECT_EQ(knob->fill, ui::white) << "the colour changes in the frame of the click";
        offsets.push_back(knob->center.x - b.last.rect.min.x);
        for (int step = 0; step < 2; ++step) {
            b.h.advance(0.08);
            b.h.frame();
            // Fetched anew after each frame, because the knob found earlier is a copy from an
            // older paint log.
            knob = knob_of(b.h.paint());
            ASSERT_TRUE(knob);
            offsets.push_back(knob->center.x - b.last.rect.min.x);
        }
        ASSERT_EQ(offsets.size(), c.offsets.size());
        for (std::size_t i = 0; i < offsets.size(); ++i)
            EXPECT_NEAR(offsets[i], c.offsets[i], 0.05f) << "sample " << i;
    }
}

TEST(Toggle, AClickFlipsTheValueAndReportsTheChangeInItsFrame) {
    Bench b;
    b.label = "Loop";
    b.column = 300;
    b.draw_switch();
    const ui::TreeNode* node = b.h.find("Loop", ui::WidgetRole::CheckBox);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->info->checked, false);
    // In the click's frame the value is already flipped while the accessibility node still shows
    // the old state. The next frame brings the two together.
    b.h.click_at(b.last.rect.center());
    ASSERT_EQ(b.changed.size(), 1u) << "changed in the frame of the click only";
    EXPECT_TRUE(b.value) << "already flipped when the call returned";
    EXPECT_EQ(b.h.find("Loop", ui::WidgetRole::CheckBox)->info->checked, false)
        << "the state before the flip";
    b.h.frame();
    EXPECT_EQ(b.h.find("Loop", ui::WidgetRole::CheckBox)->info->checked, true);
    EXPECT_EQ(b.changed.size(), 1u);

    // Enter on the focused switch turns the value back to false, so the total of reported changes
    // becomes two.
    b.h.tap(Key::Tab);
    b.h.frame();
    b.h.frame();
    b.h.tap(Key::Enter);
    b.h.frame();
    EXPECT_FALSE(b.value) << "the keyboard flips it too";
    EXPECT_EQ(b.changed.size(), 2u);
}

TEST(Toggle, FocusRingAroundTheWholeArea) {
    Bench b;
    b.draw_switch();
    // Makes sure that nothing in the ring's colour is painted before the switch has focus, so the
    // ring found later comes from the Tab.
    EXPECT_TRUE(testing::calls_in(b.h.paint(), PaintKind::Rect, palette(22)).empty());
    b.h.tap(Key::Tab);
    b.h.frame();
    b.h.frame();
    // The ring goes around the response's rectangle, here 40 by 32, and not around the 24-point
    // track inside it.
    EXPECT_TRUE(testing::one_focus_ring(b.h.paint(), b.last.rect, 14));
}

TEST(CheckBox, OneClickIsOneFlipAndTheMarginTakesClicksUpTo6PointsOut) {
    struct Case {
        const char* name;
        Vec2 offset; // from the box's top left
        bool flips;
    };
    // Offsets count from the top left of a 20-point box. A y of 25 is thus 5 points below its
    // lower edge and still inside the 6-point margin, while -7 is just outside it.
    const std::vector<Case> cases = {
        {"on the box", {10, 10}, true},
        {"5 points left of the box", {-5, 10}, true},
        {"5 points below the box", {10, 25}, true},
        {"7 points left of the box", {-7, 10}, false},
        {"7 points above the box", {10, -7}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bench b;
        b.draw_box();
        EXPECT_EQ(b.last.rect.size(), (Vec2{20, 20}));
        b.h.click_at(b.last.rect.min + c.offset);
        EXPECT_EQ(b.value, c.flips);
        // Box and margin both take clicks, yet a click on the box must not be counted by both: two
        // flips would cancel out and leave the value as it was.
        EXPECT_EQ(b.changed.size(), c.flips ? 1u : 0u) << "one change per click";
        if (c.flips)
            EXPECT_EQ(b.changed[0].id, b.last.id) << "the box's own response reports it";
    }
}

TEST(CheckBox, TheKeyboardFlipsItOnceAndTheRingIs24Square) {
    Bench b;
    b.draw_box();
    // A single Tab has to reach the box itself. Were the margin a stop too, the ring might not be
    // where the next check looks.
    b.h.tap(Key::Tab);
    b.h.frame();
    b.h.frame();
    EXPECT_TRUE(testing::one_focus_ring(b.h.paint(), b.last.rect, 8))
        << "the margin is no focus stop of its own";
    b.h.tap(Key::Enter);
    b.h.frame();
    EXPECT_TRUE(b.value);
    EXPECT_EQ(b.changed.size(), 1u);
}

TEST(CheckBox, UncheckedFillOnlyWhileThePointerIsInTheHitArea) {
    struct Case {
        const char* name;
        std::optional<Vec2> offset; // none: the pointer elsewhere
        bool filled;
    };
    const std::vector<Case> cases = {
        {"pointer away", std::nullopt, false},
        {"8 points out", Vec2{-8, 10}, false},
        {"4 points out", Vec2{-4, 10}, true},
        {"over the box", Vec2{10, 10}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bench b;
        // The first draw only tells where the box is. The look is judged on the second, after the
        // pointer has been placed.
        b.draw_box();
        if (c.offset)
            b.h.move_to(b.last.rect.min + *c.offset);
        b.draw_box();
        std::vector<PaintCall> boxes;
        // Picks the box by its exact rectangle, so a rectangle painted at the size of the hit
        // margin would not be mistaken for it.
        for (const PaintCall& r : b.h.paint().of_kind(PaintKind::Rect))
            if (r.rect == b.last.rect)
                boxes.push_back(r);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_FLOAT_EQ(boxes[0].radius.nw, 6);
        // The outline is the same in each case. Hovering changes the fill alone, and it does so in
        // the margin as well: 4 points out fills the box, 8 points out does not.
        EXPECT_EQ(boxes[0].stroke, (ui::Stroke{1.5f, palette(7)}));
        EXPECT_EQ(boxes[0].fill, c.filled ? palette(3) : ui::transparent);
    }
}

TEST(CheckBox, CheckedIsAnAccentBoxWithAWhiteCheckInBothLooks) {
    for (const theme::Theme* look : {&theme::DARK, &theme::LIGHT}) {
        SCOPED_TRACE(look->dark ? "dark" : "light");
        Bench b;
        const testing::InstalledLook installed(b.h.ctx(), *look);
        // Set before the first draw, so the box is painted as checked without a click or a hover.
        b.value = true;
        b.draw_box();
        const auto fill = testing::calls_in(b.h.paint(), PaintKind::Rect, look->accent_fill);
        ASSERT_EQ(fill.size(), 1u);
        EXPECT_EQ(fill[0].rect, b.last.rect);
        EXPECT_FLOAT_EQ(fill[0].radius.nw, 6);
        const auto images = b.h.paint().of_kind(PaintKind::Image);
        ASSERT_EQ(images.size(), 1u) << "the check icon";
        EXPECT_EQ(images[0].fill, ui::white);
        // A 14-point icon centred in the 20-point box leaves 3 points free on each side.
        EXPECT_EQ(images[0].rect, Rect::from_center_size(b.last.rect.center(), {14, 14}));
    }
}

TEST(CheckBox, NamedForAccessibilityButNotDrawn) {
    Bench b;
    b.draw_box();
    const ui::TreeNode* node = b.h.find("Loop", ui::WidgetRole::CheckBox);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->info->checked, false);
    // The label is handed to the accessibility tree alone, so it must not be among the painted
    // texts.
    EXPECT_EQ(testing::text_call(b.h.paint(), "Loop"), nullptr);
    // Finds the box by the name it gives to accessibility, which works although the text is not on
    // screen.
    EXPECT_TRUE(b.h.click("Loop"));
    EXPECT_TRUE(b.value);
    // The node shows the new state one frame after the flip, as with the switch.
    b.h.frame();
    EXPECT_EQ(b.h.find("Loop", ui::WidgetRole::CheckBox)->info->checked, true);
}

} // namespace toggles_tests
} // namespace zevo::ui5
