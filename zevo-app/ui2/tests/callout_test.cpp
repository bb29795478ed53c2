// The callout: its bar colour per kind in both looks, the box around its
// text and button with the bar over the box's left edge at its full height
// (also once a long text wraps), the button's click, and a change of look
// reaching the accent bar on the next frame.
#include "zevo-app/ui/contrast.hpp"
#include "zevo-app/ui/style.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui2/callout.hpp"
#include "zevo-app/ui5/tests/support.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace zevo::ui2_widgets {
namespace callout_tests {

using ui::Color32;
using ui::PaintCall;
using ui::PaintKind;
using ui::Rect;
using ui::testing::Harness;

TEST(Ui2Callout, BarColoursPerKindAndLook) {
    struct Hue {
        CalloutKind kind;
        Color32 hue;
    };
    // The hues are written out here instead of being taken from the callout, so an edit to its
    // colours shows up as a failure.
    const Hue hues[] = {{CalloutKind::Info, {120, 170, 235, 255}},
                        {CalloutKind::Warning, {230, 170, 90, 255}},
                        {CalloutKind::Error, {214, 78, 78, 255}}};
    struct Look {
        const theme::Theme* table;
        Color32 accent;
    };
    for (const Look look :
         {Look{&theme::DARK, {124, 108, 255, 255}}, Look{&theme::LIGHT, {91, 75, 245, 255}}}) {
        // The accent is expected exactly as the theme gives it, while the three hues below go
        // through the contrast rule: at least 4.5 to 1 against the panel fill, reached by blending
        // toward the text colour.
        const ui::Style style = theme::style_for(*look.table, false);
        EXPECT_EQ(callout_bar_colour(CalloutKind::Accent, style), look.accent);
        for (const Hue& h : hues) {
            const Color32 bar = callout_bar_colour(h.kind, style);
            EXPECT_EQ(bar,
                      contrast::readable_colour(h.hue, style.noninteractive.text, style.panel_fill, 4.5f))
                << static_cast<int>(h.kind) << " light " << !style.dark;
            EXPECT_GE(contrast::contrast_ratio(bar, style.panel_fill), 4.5f);
            // Both directions are checked: a hue that already reaches 4.5 must come back
            // unchanged, and one below it must differ. Without the second half, a bar that ignored
            // the contrast rule could be blamed on the helper alone.
            if (contrast::contrast_ratio(h.hue, style.panel_fill) >= 4.5f)
                EXPECT_EQ(bar, h.hue) << "a readable hue stays";
            else
                EXPECT_NE(bar, h.hue) << "pulled toward the text colour";
        }
    }
    // The light look's panel fill makes at least one hue move, the dark one
    // keeps them: the same kind can differ between the looks.
    const ui::Style dark = theme::style_for(theme::DARK, false);
    const ui::Style light = theme::style_for(theme::LIGHT, false);
    EXPECT_NE(callout_bar_colour(CalloutKind::Warning, dark),
              callout_bar_colour(CalloutKind::Warning, light));

    // A forced-dark copy of the light style takes the dark accent.
    EXPECT_EQ(callout_bar_colour(CalloutKind::Accent, theme::copy_style(light)), theme::DARK.accent);
}

// One callout in a room of `width` at (20, 20); its clicks counted over
// every frame the harness runs.
struct Shown {
    // Copies of this struct share one counter, so the copy inside the frame body and the one
    // returned to the test see the same number.
    std::shared_ptr<int> clicks = std::make_shared<int>(0);
};

// Text and action are taken as owned strings because the body copies them and runs again in later
// frames, long after the caller's temporaries have gone. The view handed to the callout is made
// anew from that copy on every run.
Shown show(Harness& h, CalloutKind kind, std::string text, std::optional<std::string> action, float width) {
    Shown shown;
    const auto body = [=](ui::Ui& ui) {
        ui.child_at(Rect::from_min_size({20, 20}, {width, 500}), ui::Layout::top_down(), [&](ui::Ui& room) {
            const std::optional<std::string_view> label =
                action ? std::optional<std::string_view>(*action) : std::nullopt;
            *shown.clicks += callout(room, kind, text, label) ? 1 : 0;
        });
    };
    h.frame(body);
    h.frame(body);
    return shown;
}

// The box: the rectangle in the style's fill of inactive widgets.
std::optional<PaintCall> box_of(Harness& h) {
    // Fill and corner radius must both match, and the first match wins. The result is a copy, so
    // it stays usable after the list of paint calls is gone.
    for (const PaintCall& c : h.paint().of_kind(PaintKind::Rect))
        if (c.fill == h.ctx().style().inactive.fill && c.radius == ui::CornerRadius(8))
            return c;
    return std::nullopt;
}

std::optional<PaintCall> bar_of(Harness& h, CalloutKind kind) {
    // The colour is worked out from the style in force at the time of the call, so after a switch
    // of look this searches for the new bar and finds nothing if the old colour is still painted.
    const Color32 colour = callout_bar_colour(kind, h.ctx().style());
    for (const PaintCall& c : h.paint().of_kind(PaintKind::Rect))
        if (c.fill == colour)
            return c;
    return std::nullopt;
}

TEST(Ui2Callout, TheBoxFitsItsTextAndTheBarCoversItsLeftEdge) {
    Harness h;
    show(h, CalloutKind::Info, "Look under Appearance.", std::nullopt, 500);
    const auto box = box_of(h);
    const auto bar = bar_of(h, CalloutKind::Info);
    const PaintCall* text = ui5::testing::text_call(h.paint(), "Look under Appearance.");
    ASSERT_TRUE(box && bar && text);
    EXPECT_TRUE(box->stroke.is_empty()) << "no outline";
    EXPECT_TRUE(h.paint().of_kind(PaintKind::Shadow).empty()) << "no shadow";
    // The margins are 14 on the left, 10 on the right and 8 above and below. With the box at (20,
    // 20) the text starts at (34, 28); the bar ends at x 23.5, which leaves 10.5 between bar and
    // text.
    EXPECT_EQ(box->rect, (Rect{{text->rect.min.x - 14, text->rect.min.y - 8},
                               {text->rect.max.x + 10, text->rect.max.y + 8}}))
        << "as wide as the text needs, within its margins";
    EXPECT_EQ(box->rect.min, (ui::Vec2{20, 20}));
    EXPECT_EQ(bar->rect, (Rect{box->rect.min, {box->rect.min.x + 3.5f, box->rect.max.y}}));
    EXPECT_EQ(bar->radius, ui::CornerRadius(2));
    EXPECT_EQ(h.ctx().style().inactive.fill, theme::DARK[3]);
    // Box and bar account for both rectangles, so a button drawn by mistake would raise the count.
    EXPECT_EQ(h.paint().of_kind(PaintKind::Rect).size(), 2u) << "no button without an action";
}

TEST(Ui2Callout, ALongTextWrapsAndTheBarGrowsWithTheBox) {
    Harness h;
    const std::string text = "The drawing page cannot be reached while the remote-control server is off, so "
                             "turn the server on first and then open the page again.";
    show(h, CalloutKind::Warning, text, "Turn it on", 300);
    const auto box = box_of(h);
    const auto bar = bar_of(h, CalloutKind::Warning);
    const PaintCall* label = ui5::testing::text_call(h.paint(), text);
    const ui::TreeNode* button = h.find("Turn it on", ui::WidgetRole::Button);
    ASSERT_TRUE(box && bar && label && button);
    // The room starts at x 20 and is 300 wide, hence 320.
    EXPECT_LE(box->rect.max.x, 320) << "within the room";
    // Three lines of at least 14 each make 42, a height that a single line cannot reach.
    EXPECT_GE(label->rect.height(), 3 * 14.0f) << "the text wraps";
    EXPECT_GE(button->rect.min.y, label->rect.max.y) << "the button flows onto the next line";
    // The 8 is the box's lower margin, which has to hold below the button too and not just below
    // text. The 0.01 absorbs float rounding.
    EXPECT_LE(button->rect.max.y + 8, box->rect.max.y + 0.01f);
    EXPECT_EQ(bar->rect.min.y, box->rect.min.y);
    EXPECT_EQ(bar->rect.max.y, box->rect.max.y) << "the bar spans the box";
}

TEST(Ui2Callout, TheButtonReportsItsClickOnceAndNoButtonNever) {
    Harness h;
    const Shown without = show(h, CalloutKind::Error, "Could not save.", std::nullopt, 500);
    // The point lies inside the box and past the text's start at (34, 28), so this is a click on
    // the callout itself, which must not count as one on a button.
    h.click_at({40, 30});
    EXPECT_EQ(*without.clicks, 0);

    Harness g;
    const Shown with = show(g, CalloutKind::Accent, "Look under Appearance.", "Got it", 500);
    const ui::TreeNode* button = g.find("Got it", ui::WidgetRole::Button);
    ASSERT_NE(button, nullptr);
    // At a width of 500 the button starts right of the text's right edge, the opposite of the
    // wrapped case above.
    EXPECT_GE(button->rect.min.x, ui5::testing::text_call(g.paint(), "Look under Appearance.")->rect.max.x)
        << "on the text's line while both fit";
    ASSERT_TRUE(g.click("Got it"));
    // The counter adds up over every frame, so one more frame after the click would make it 2 if
    // the callout went on returning true.
    g.frame();
    EXPECT_EQ(*with.clicks, 1) << "true in the click's frame only";
}

TEST(Ui2Callout, ASwitchOfLookChangesTheAccentBarOnTheNextFrame) {
    Harness h;
    show(h, CalloutKind::Accent, "Look under Appearance.", std::nullopt, 500);
    ASSERT_TRUE(bar_of(h, CalloutKind::Accent));
    EXPECT_EQ(bar_of(h, CalloutKind::Accent)->fill, (Color32{124, 108, 255, 255}));
    {
        ui5::testing::InstalledLook light(h.ctx(), theme::LIGHT);
        // Without an argument the harness runs the last body again. A single frame has to be
        // enough, which rules out a bar or box colour remembered from the dark look.
        h.frame();
        const auto bar = bar_of(h, CalloutKind::Accent);
        ASSERT_TRUE(bar);
        EXPECT_EQ(bar->fill, (Color32{91, 75, 245, 255}));
        ASSERT_TRUE(box_of(h));
        EXPECT_EQ(box_of(h)->fill, theme::LIGHT[3]);
    }
}

} // namespace callout_tests
} // namespace zevo::ui2_widgets
