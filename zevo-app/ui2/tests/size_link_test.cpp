// The size link: the rule that makes one number follow the other, switching
// the link on and off with the shape it takes, the memory it lives in, and
// the toggle's look, tip and click flag through headless frames.
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/id.hpp"
#include "zevo-app/ui/memory.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui2/size_link.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace zevo::ui2_widgets {
namespace size_link_tests {

using ui::WidgetRole;
using ui::testing::Harness;

// Slack for sizes that come out of a float multiplication or division, whose last bits need not
// match the decimal literal. Results the link must hand back untouched are compared exactly in the
// tests further down.
constexpr float tolerance = 1e-6f;

// The ratio is height over width, so a new width gives the height as w * ratio and a new height
// gives the width as h / ratio. The side that follows does not go below 0.04.
TEST(Ui2LinkedSize, TheOtherNumberFollowsWhileLinked) {
    struct Case {
        const char* what;
        bool linked;
        std::optional<float> ratio;
        LinkedSize before;
        LinkedSize after;
        LinkedSize expected;
    };
    // The two floor rows: a width of 0.05 at ratio 0.5 would give a height of 0.025, and a height
    // of 0.1 at ratio 4 would give a width of 0.025, so both end at 0.04. In the last row a forced
    // shape would turn the height of 0.3 into 0.1, so the row tells a kept size from a recomputed
    // one.
    const Case cases[] = {
        {"a width of 0.3 at ratio 0.5", true, 0.5f, {0.2f, 0.1f}, {0.3f, 0.1f}, {0.3f, 0.15f}},
        {"a width of 0.05 keeps the height at 0.04", true, 0.5f, {0.2f, 0.1f}, {0.05f, 0.1f}, {0.05f, 0.04f}},
        {"a height of 0.2 gives the width 0.4", true, 0.5f, {0.2f, 0.1f}, {0.2f, 0.2f}, {0.4f, 0.2f}},
        {"a tiny height keeps the width at 0.04", true, 4.0f, {0.2f, 0.8f}, {0.2f, 0.1f}, {0.04f, 0.1f}},
        {"both changed: the width wins", true, 0.5f, {0.2f, 0.1f}, {0.3f, 0.6f}, {0.3f, 0.15f}},
        {"off: as typed", false, 0.5f, {0.2f, 0.1f}, {0.3f, 0.1f}, {0.3f, 0.1f}},
        {"no ratio: as typed", true, std::nullopt, {0.2f, 0.1f}, {0.3f, 0.1f}, {0.3f, 0.1f}},
        {"a ratio of 0: as typed", true, 0.0f, {0.2f, 0.1f}, {0.3f, 0.1f}, {0.3f, 0.1f}},
        {"a ratio that is no number: as typed",
         true,
         std::numeric_limits<float>::quiet_NaN(),
         {0.2f, 0.1f},
         {0.3f, 0.1f},
         {0.3f, 0.1f}},
        {"a step below 2^-23 is no change",
         true,
         0.5f,
         {0.2f, 0.1f},
         {0.2f + 5e-8f, 0.1f},
         {0.2f + 5e-8f, 0.1f}},
        {"nothing changed: the shape is not forced", true, 0.5f, {0.2f, 0.3f}, {0.2f, 0.3f}, {0.2f, 0.3f}},
    };
    for (const Case& c : cases) {
        const LinkedSize got = linked_size(c.linked, c.ratio, c.before, c.after);
        EXPECT_NEAR(got.w, c.expected.w, tolerance) << c.what;
        EXPECT_NEAR(got.h, c.expected.h, tolerance) << c.what;
    }
}

// The results feed one another: the ratio taken by the first switch must survive the switch off
// and the later switch on at an unusable width.
TEST(Ui2SwitchSizeLink, OnTakesTheShapeOfAUsableWidthAndOffKeepsIt) {
    const SizeLink on = switch_size_link({}, {0.4f, 0.1f});
    EXPECT_TRUE(on.linked);
    ASSERT_TRUE(on.ratio.has_value());
    EXPECT_NEAR(*on.ratio, 0.25f, tolerance);

    // The size given here has the ratio 1, so taking the shape on the way out would show as 1
    // instead of 0.25.
    const SizeLink off = switch_size_link(on, {0.9f, 0.9f});
    EXPECT_FALSE(off.linked);
    EXPECT_EQ(off.ratio, on.ratio) << "the shape stays until the link is switched on again";

    // With no earlier shape to fall back on and a width that cannot be divided by, the link goes
    // on without a ratio, which linked_size treats like a link that is off.
    const SizeLink zero_width = switch_size_link({}, {0.0f, 0.2f});
    EXPECT_TRUE(zero_width.linked);
    EXPECT_FALSE(zero_width.ratio.has_value()) << "switched on at w 0 stores no ratio";
    EXPECT_EQ(linked_size(zero_width.linked, zero_width.ratio, {0, 0.2f}, {0.3f, 0.2f}),
              (LinkedSize{0.3f, 0.2f}))
        << "so the link has no effect";

    // Dividing here would give a ratio of about 50 million; the 0.25 carried along in the unlinked
    // state is used instead.
    const SizeLink again = switch_size_link(off, {1e-8f, 0.5f});
    EXPECT_EQ(again.ratio, on.ratio) << "an unusable width keeps the shape taken before";
}

// Everything is kept in the context's memory between calls, so the order of the calls matters:
// each one starts from the link the previous one left under the same id.
TEST(Ui2ApplySizeLink, KeepsTheLinkAndItsShapeUnderTheCallersId) {
    Harness h;
    const ui::Id inspector = ui::Id::root("inspector");
    const ui::Id other = ui::Id::root("other");

    // Off to begin with: the size stays as typed.
    EXPECT_EQ(apply_size_link(h.ctx(), inspector, false, {0.2f, 0.1f}, {0.3f, 0.1f}),
              (LinkedSize{0.3f, 0.1f}));

    // A click at 0.2 x 0.1 links at ratio 0.5; the same frame's size is kept.
    EXPECT_EQ(apply_size_link(h.ctx(), inspector, true, {0.2f, 0.1f}, {0.2f, 0.1f}),
              (LinkedSize{0.2f, 0.1f}));
    // These two keys and their value types are where the link is stored, so renaming one shows up
    // here. The ratio can be compared exactly because 0.2f is exactly twice 0.1f.
    EXPECT_EQ(h.ctx().memory().get<bool>(inspector.with("aspect-lock")), true);
    EXPECT_EQ(h.ctx().memory().get<float>(inspector.with("aspect-ratio")), 0.5f);
    EXPECT_EQ(size_link_of(h.ctx(), inspector), (SizeLink{true, 0.5f}));
    // No click this time: the stored ratio alone makes the height follow, 0.3 * 0.5 = 0.15.
    const LinkedSize typed = apply_size_link(h.ctx(), inspector, false, {0.2f, 0.1f}, {0.3f, 0.1f});
    EXPECT_NEAR(typed.h, 0.15f, tolerance);

    EXPECT_EQ(size_link_of(h.ctx(), other), SizeLink{}) << "another id has its own link";

    // A second click switches the link off but leaves 0.5 stored. A link still on would turn the
    // next width of 0.6 into a height of 0.3.
    apply_size_link(h.ctx(), inspector, true, {0.3f, 0.15f}, {0.3f, 0.15f});
    EXPECT_EQ(size_link_of(h.ctx(), inspector), (SizeLink{false, 0.5f}));
    EXPECT_EQ(apply_size_link(h.ctx(), inspector, false, {0.3f, 0.15f}, {0.6f, 0.15f}),
              (LinkedSize{0.6f, 0.15f}));
}

TEST(Ui2SizeLinkToggle, ASelectedLinkSymbolWithItsTipThatSetsTheFlagOnAClick) {
    Harness h;
    bool linked = false;
    bool clicked = false;
    int clicks_seen = 0;
    // Plays the caller's part: it reads the flag after the toggle has drawn, flips its own state
    // and clears the flag, which the toggle itself only sets.
    const auto draw = [&] {
        h.frame([&](ui::Ui& ui) {
            size_link_toggle(ui, linked, clicked);
            if (clicked) {
                ++clicks_seen;
                linked = !linked;
                clicked = false;
            }
        });
    };
    draw();
    draw();
    const ui::TreeNode* toggle =
        h.find("Link width and height, keeping this shape while either changes", WidgetRole::Selectable);
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->selected, false);

    h.click_at(toggle->rect.center());
    draw();
    EXPECT_EQ(clicks_seen, 1);
    draw();
    EXPECT_EQ(clicks_seen, 1) << "a click is reported in its own frame only";
    // The state was flipped after the toggle had drawn in the click's frame, so the selected look
    // can be seen only from the following frame on.
    EXPECT_EQ(h.find("Link width and height, keeping this shape while either changes", WidgetRole::Selectable)
                  ->selected,
              true);

    // The tip shows once the pointer has rested on the symbol.
    h.advance(2.0);
    draw();
    draw();
    EXPECT_NE(h.find("Link width and height, keeping this shape while either changes"), nullptr);

    // The toggle never clears the caller's flag.
    h.frame([&](ui::Ui& ui) {
        // There is no click in this frame, so a toggle that assigned its click result instead of
        // only raising the flag would turn this to false.
        bool flag = true;
        size_link_toggle(ui, true, flag);
        EXPECT_TRUE(flag);
    });
}

} // namespace size_link_tests
} // namespace zevo::ui2_widgets
