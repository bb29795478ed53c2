// The guide button and the hover tips through headless frames: the
// button's hover look, ids that differ by place, the guide opened through
// the opener given and a failure passed to the status line's slot; the tip
// under the toolkit's rules, never on a disabled widget, and the tip at the
// right from the first hovered frame.
#include "testing/files.hpp"
#include "testing/scoped_env.hpp"
#include "zevo-app/net/guide.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/tests/support.hpp"
#include "zevo-app/ui5/tips.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zevo::ui5 {
namespace tips_tests {

using ui::Key;
using ui::PaintCall;
using ui::PaintKind;
using ui::Rect;
using ui::Response;
using ui::Vec2;
using ui::testing::Harness;

// Serves as the accessible name in one test and as the tooltip's text in another, so the two are
// expected to match.
const std::string guide_label = "Open the guide for this section";

// Points APPDATA at a temporary folder, where the guide is then expected, and swaps the browser
// for an opener that records addresses. The tests therefore launch nothing and leave no files
// behind in the user's own folder.
struct GuideButtons : ::testing::Test {
    zevo::testing::TempDir folder;
    zevo::testing::ScopedEnv env;
    Harness h;
    std::vector<std::string> opened;
    // Passed to both buttons on each draw. A test may assign another opener before drawing, as the
    // failure test does.
    help_doc::Opener opener = [this](const std::string& address) -> Result<void> {
        opened.push_back(address);
        return {};
    };
    // Two buttons of one anchor at two places.
    const Rect first = Rect::from_min_size({100.6f, 40.2f}, {32, 32});
    // Same anchor, size and y as the first, so x is the one thing that can tell the two buttons'
    // ids apart.
    const Rect second = Rect::from_min_size({300, 40.2f}, {32, 32});

    GuideButtons() {
        env.set("APPDATA", folder.path().string());
        // Empties the failure slot, which outlives a single fixture, so a message left by an
        // earlier test cannot turn up in this one.
        help_doc::take_failure();
    }
    void draw() {
        h.frame([this](ui::Ui& ui) {
            // The drawing order matters to the tests: icon 0 and the first Tab stop belong to
            // `first`, icon 1 and the second stop to `second`.
            guide_button(ui, first, "layers", opener);
            guide_button(ui, second, "layers", opener);
        });
    }
    // Finds the hover look by its colour alone, so an empty result means that neither button is
    // drawn as hovered.
    std::vector<PaintCall> hover_fills() const {
        return testing::calls_in(h.paint(), PaintKind::Rect, palette(15));
    }
    std::vector<PaintCall> icons() const { return h.paint().of_kind(PaintKind::Image); }
};

TEST_F(GuideButtons, HoverFillsAndTintsOnlyTheButtonUnderThePointer) {
    struct Case {
        const char* name;
        std::optional<Vec2> pointer;
        std::vector<bool> hovered; // first, second
    };
    const std::vector<Case> cases = {
        {"pointer away", std::nullopt, {false, false}},
        {"over the first", first.center(), {true, false}},
        {"over the second", second.center(), {false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.pointer)
            h.move_to(*c.pointer);
        else
            h.move_away();
        // Drawn after the pointer has moved, since the look depends on where the pointer is when
        // the frame runs.
        draw();
        const auto fills = hover_fills();
        const auto images = icons();
        ASSERT_EQ(images.size(), 2u);
        std::size_t expected_fills = 0;
        for (std::size_t i = 0; i < 2; ++i) {
            const Rect rect = i == 0 ? first : second;
            // The icon is 16 points wide in a 32-point button, so it sits 8 points in from each
            // edge, hovered or not.
            EXPECT_EQ(images[i].rect, Rect::from_center_size(rect.center(), {16, 16}));
            EXPECT_EQ(images[i].fill, c.hovered[i] ? palette(13) : palette(10));
            if (c.hovered[i]) {
                ++expected_fills;
                // At most one button is hovered per case, so the hovered one's fill has to be
                // entry 0. The ASSERT stops the test before an empty vector is indexed.
                ASSERT_FALSE(fills.empty());
                EXPECT_EQ(fills[0].rect, rect);
                EXPECT_FLOAT_EQ(fills[0].radius.nw, 8);
            }
        }
        // Catches a fill on the button that is not hovered, which the loop above does not look
        // for.
        EXPECT_EQ(fills.size(), expected_fills);
    }
}

TEST_F(GuideButtons, KeepSeparateFocusAndNameThemselves) {
    draw();
    std::vector<const ui::TreeNode*> nodes;
    for (const ui::TreeNode& n : h.tree())
        if (n.info && n.info->label == guide_label && n.info->role == ui::WidgetRole::Button)
            nodes.push_back(&n);
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_NE(nodes[0]->id, nodes[1]->id) << "the place is part of the id";
    // Focus goes to the button drawn first, then to the second. If both had one id, the ring could
    // not move from one place to the other.
    h.tap(Key::Tab);
    draw();
    draw();
    EXPECT_TRUE(testing::one_focus_ring(h.paint(), first, 10));
    h.tap(Key::Tab);
    draw();
    draw();
    EXPECT_TRUE(testing::one_focus_ring(h.paint(), second, 10));
}

TEST_F(GuideButtons, AClickOpensTheGuideAtTheAnchorOnce) {
    draw();
    h.click_at(first.center());
    h.frame();
    ASSERT_EQ(opened.size(), 1u);
    // The address is a file URL inside the temporary folder, and the anchor given to the button
    // becomes its fragment: "layers" ends up as "#layers".
    EXPECT_TRUE(opened[0].starts_with("file://" + folder.path().string()));
    EXPECT_TRUE(opened[0].ends_with(".html#layers"));
    // A successful opening has to leave the failure slot empty.
    EXPECT_EQ(help_doc::take_failure(), std::nullopt);
    EXPECT_TRUE(h.opened_urls().empty()) << "through the opener given";

    // Only the count is checked after the key press, because both buttons lead to the same anchor.
    h.tap(Key::Tab);
    h.frame();
    h.frame();
    h.tap(Key::Enter);
    h.frame();
    EXPECT_EQ(opened.size(), 2u) << "the keyboard opens it too";
}

TEST_F(GuideButtons, AFailureGoesToTheStatusLineSlotAndTheButtonKeepsWorking) {
    // Replaced before the first draw, so both buttons are drawn with the failing opener.
    opener = [](const std::string&) -> Result<void> { return fail("no browser"); };
    draw();
    h.click_at(first.center());
    // The slot holds a full sentence: a fixed opening followed by the opener's own error text.
    EXPECT_EQ(help_doc::take_failure(), "Could not open the guide: no browser");
    // Reading the slot empties it, so one failure is shown once.
    EXPECT_EQ(help_doc::take_failure(), std::nullopt);
    h.move_away();
    h.frame();
    h.click_at(second.center());
    // The second click fails in the same way and fills the slot again, so an earlier failure does
    // not block a later one.
    EXPECT_EQ(help_doc::take_failure(), "Could not open the guide: no browser");
}

TEST_F(GuideButtons, TooltipAfterTheToolkitsDelay) {
    draw();
    h.move_to(first.center());
    draw();
    EXPECT_EQ(testing::text_call(h.paint(), guide_label), nullptr) << "the tip waits";
    // Takes the delay from the style in use, so the test still holds if the style's delay changes.
    h.advance(h.ctx().style().tooltip_delay);
    draw();
    EXPECT_NE(testing::text_call(h.paint(), guide_label), nullptr);
}

// A widget with a tip: a button, enabled or not.
struct Tipped {
    Harness h;
    bool enabled = true;
    bool at_right = false;
    std::optional<std::string> shortcut = std::string("Ctrl+L");
    // The response of the latest frame. The tests need its rectangle to aim the pointer, so they
    // draw once before they move it.
    Response widget;
    void draw() {
        h.frame([this](ui::Ui& ui) {
            ui.add_space(60);
            ui.disabled(!enabled, [this](ui::Ui& inner) {
                widget = ui::button(inner, "Go live");
                // A view into `shortcut`, which belongs to the struct and so outlives the call. An
                // empty optional stands for no shortcut.
                const auto keys = shortcut ? std::optional<std::string_view>(*shortcut) : std::nullopt;
                if (at_right)
                    tip_right(widget, "Start the stream", keys, "Viewers see the live scene");
                else
                    tip(widget, "Start the stream", keys, "Viewers see the live scene");
            });
        });
    }
    // Null means the last frame painted no tip. The pointer leads into the paint log, so it should
    // be fetched again after each draw.
    const PaintCall* title() const { return testing::text_call(h.paint(), "Start the stream"); }
};

TEST(Tip, ShownAfterTheDelayOnAnEnabledWidgetOnly) {
    for (const bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "enabled" : "disabled");
        Tipped t;
        t.enabled = enabled;
        t.draw();
        t.h.move_to(t.widget.rect.center());
        t.draw();
        EXPECT_EQ(t.title(), nullptr) << "not before the delay";
        t.h.advance(t.h.ctx().style().tooltip_delay);
        t.draw();
        t.draw();
        // Both cases go through the same moves and the same wait, so the enabled state alone
        // decides whether the tip appears.
        EXPECT_EQ(t.title() != nullptr, enabled);
        if (enabled) {
            EXPECT_NE(testing::text_call(t.h.paint(), "Ctrl+L"), nullptr);
            EXPECT_NE(testing::text_call(t.h.paint(), "Viewers see the live scene"), nullptr);
            EXPECT_GE(t.title()->rect.min.y, t.widget.rect.max.y)
                << "below the widget, as the toolkit places it";
        }
    }
}

TEST(TipRight, FromTheFirstHoveredFrame8PointsRightLevelWithTheTop) {
    Tipped t;
    t.at_right = true;
    t.draw();
    EXPECT_EQ(t.title(), nullptr);
    t.h.move_to(t.widget.rect.center());
    // One frame and no clock advance, unlike the ordinary tip, which needs the delay to pass
    // first.
    t.draw();
    ASSERT_NE(t.title(), nullptr) << "at once";
    const ui::Style& style = t.h.ctx().style();
    // Recognises the tip's box by the window fill and expects exactly one, so the positions below
    // are measured on the right rectangle.
    const auto boxes = testing::calls_in(t.h.paint(), PaintKind::Rect, style.window_fill);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rect.min, (Vec2{t.widget.rect.max.x + 8, t.widget.rect.min.y}));
    // 236 for the card, 8 on each side as its margins and 10 on each side for the box make at
    // least 272 points.
    EXPECT_GE(boxes[0].rect.width(), 236 + 16 + 20) << "the card's minimum, its margins and the box's";
    // The title starts 18 points in from the box's left edge: 10 for the box and 8 for the card.
    EXPECT_FLOAT_EQ(t.title()->rect.min.x, boxes[0].rect.min.x + 10 + 8);

    t.h.move_away();
    t.draw();
    EXPECT_EQ(t.title(), nullptr) << "gone with the pointer";
}

TEST(TipRight, AKeyCapOnlyWithAShortcut) {
    for (const bool with_keys : {true, false}) {
        SCOPED_TRACE(with_keys ? "with a shortcut" : "without");
        Tipped t;
        t.at_right = true;
        if (!with_keys)
            t.shortcut.reset();
        t.draw();
        t.h.move_to(t.widget.rect.center());
        t.draw();
        ASSERT_NE(t.title(), nullptr);
        std::vector<PaintCall> caps;
        // The key cap is told apart from the other rectangles by its height of 20 and corner
        // radius of 6. A change to either in the drawing code needs the same change here.
        for (const PaintCall& c : t.h.paint().of_kind(PaintKind::Rect))
            if (c.rect.height() == 20 && c.radius.nw == 6)
                caps.push_back(c);
        // The ASSERT also protects the index below, which is used only when a cap is expected.
        ASSERT_EQ(caps.size(), with_keys ? 1u : 0u);
        if (with_keys)
            EXPECT_NEAR(caps[0].rect.center().y, t.title()->rect.center().y, 0.01f) << "on the title's row";
    }
}

} // namespace tips_tests
} // namespace zevo::ui5
