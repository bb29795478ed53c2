// Tooltips through headless frames: the delay after the pointer rests, the
// items that never show one, where the tip goes and how wide it grows, one
// tip a frame, and tips placed by their caller.
#include "zevo-app/ui/area.hpp"
#include "zevo-app/ui/popup.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/tooltip.hpp"
#include "zevo-app/ui/ui.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace zevo::ui {
namespace {

using testing::Harness;

// Copies the whole style, changes the delay alone and sets the copy back, so every other style
// value stays as the harness made it. A delay of 0 lets a test see its tip in the frame the
// pointer arrives in, without moving the clock.
void set_delay(Harness& h, float delay) {
    Style style = h.ctx().style();
    style.tooltip_delay = delay;
    h.ctx().set_style(style);
}

// An item on `rect` with a tip, in a disabled scope when asked.
Harness::Body tipped(const Rect& rect, std::string tip, bool disabled = false) {
    // The returned body outlives this call and runs again on each later frame() without an
    // argument, so it holds its own copies of the rectangle, text and flag. The inner lambda
    // borrows those copies, which relies on disabled() running it before returning.
    return [rect, tip = std::move(tip), disabled](Ui& ui) {
        ui.disabled(disabled, [&](Ui& inner) {
            on_hover_text(inner.interact(rect, Id::root("item"), Sense::click_only()), tip);
        });
    };
}

// Finds the tip by its layer, not by its text, and gives the first area in the tooltip order, or
// nullopt when no tip is up.
std::optional<Rect> tip_rect(Harness& h) {
    for (const AreaInfo& a : areas(h.ctx()))
        if (a.order == Order::Tooltip)
            return a.rect;
    return std::nullopt;
}

const Rect tipped_item{{100, 100}, {200, 130}};

TEST(Tooltips, ShowOnceThePointerHasRestedForTheDelay) {
    struct Case {
        const char* name;
        float delay;
        double rested; // after the frame the pointer arrived in
        bool disabled;
        bool held;
        bool shown;
    };
    // 0.34 stops just short of the delay and 0.35 meets it. The disabled and held rows rest a full
    // second with no delay at all, so waiting cannot be the reason their tip is missing.
    const Case cases[] = {
        {"not yet", 0.35f, 0.34, false, false, false},
        {"after the delay", 0.35f, 0.35, false, false, true},
        {"at once without a delay", 0.0f, 0.0, false, false, true},
        {"never on a disabled item", 0.0f, 1.0, true, false, false},
        {"never while a button is held", 0.0f, 1.0, false, true, false},
    };
    for (const Case& c : cases) {
        // A new harness for each case keeps hover time, a held button or an open tip from carrying
        // over.
        Harness h;
        set_delay(h, c.delay);
        // The item is laid out once before the pointer comes, so the next frame is the one of its
        // arrival.
        h.frame(tipped(tipped_item, "The tip", c.disabled));
        h.move_to(tipped_item.center());
        // Pressed ahead of the arrival frame and not released, so the button is down in every
        // frame the pointer spends on the item.
        if (c.held)
            h.press();
        h.frame();
        // A rest of 0.0 is judged on the arrival frame itself.
        if (c.rested > 0.0) {
            // The steps add up as the program's clock does.
            h.advance(c.rested - 0.01);
            h.frame();
            h.advance(0.01);
            h.frame();
        }
        // The text must be in the widget tree and an area in the tooltip layer; checking both
        // catches a tip that has one without the other.
        EXPECT_EQ(h.find("The tip") != nullptr, c.shown) << c.name;
        EXPECT_EQ(tip_rect(h).has_value(), c.shown) << c.name;
    }
}

TEST(Tooltips, WaitAgainAfterThePointerMovesAndStayWhileItRestsOnTheItem) {
    Harness h;
    set_delay(h, 0.35f);
    h.frame(tipped(tipped_item, "The tip"));
    h.move_to(tipped_item.center());
    h.frame();
    ASSERT_TRUE(h.ctx().repaint_after());
    // The clock has not moved since the arrival, so the whole delay is left. The style keeps it as
    // a float, hence the tolerance against the double 0.35.
    EXPECT_NEAR(*h.ctx().repaint_after(), 0.35, 1e-6) << "a frame comes when the tip is due";
    h.advance(0.2);
    h.frame();
    h.move_to(tipped_item.center() + Vec2{5, 0});
    // The two steps come to 0.4, past the delay of 0.35, so a wait that was not restarted by the
    // move would show the tip here.
    h.advance(0.2);
    h.frame();
    EXPECT_EQ(h.find("The tip"), nullptr) << "the pointer moved: the delay starts over";
    h.advance(0.35);
    h.frame();
    ASSERT_NE(h.find("The tip"), nullptr);
    // This move comes without any advance of the clock, so a tip that had to wait again would be
    // gone in the next frame.
    h.move_to(tipped_item.center() + Vec2{10, 0});
    h.frame();
    EXPECT_NE(h.find("The tip"), nullptr) << "kept while the pointer stays on the item";
    h.move_to({500, 500});
    h.frame();
    EXPECT_EQ(h.find("The tip"), nullptr);
}

TEST(Tooltips, GoBelowTheItemAndTurnAtTheWindowsEdges) {
    struct Case {
        const char* name;
        Rect item;
        // Which corner of the tip sits where.
        bool right_aligned, above;
    };
    // The item at the bottom edge ends at 596, so a tip below it would start at 600; it has to end
    // at 570 - 4 = 566 instead. At the right edge the tip lines up with the item's right side,
    // 790, not with its left side, 740.
    const Case cases[] = {
        {"below, from the left edge", tipped_item, false, false},
        {"right edge", Rect{{740, 100}, {790, 130}}, true, false},
        {"bottom edge", Rect{{100, 570}, {200, 596}}, false, true},
        {"bottom right corner", Rect{{740, 570}, {790, 596}}, true, true},
    };
    for (const Case& c : cases) {
        Harness h;
        set_delay(h, 0.0f);
        h.frame(tipped(c.item, "A tip wide enough to reach past the edge"));
        h.move_to(c.item.center());
        h.frame();
        // Right on its first frame.
        const std::optional<Rect> tip = tip_rect(h);
        ASSERT_TRUE(tip) << c.name;
        // Only the side that is lined up with the item is compared, since the other one depends on
        // the width of the text.
        EXPECT_EQ(c.right_aligned ? tip->max.x : tip->min.x, c.right_aligned ? c.item.max.x : c.item.min.x)
            << c.name;
        EXPECT_EQ(c.above ? tip->max.y : tip->min.y, c.above ? c.item.min.y - 4 : c.item.max.y + 4) << c.name;
        EXPECT_EQ(h.find("A tip wide enough to reach past the edge")->rect.min.y, tip->min.y + 6) << c.name;
    }
}

TEST(Tooltips, WrapAtTheTooltipWidth) {
    Harness h;
    set_delay(h, 0.0f);
    const std::string text = "A long tip that explains a great deal, far more than one line of the tooltip "
                             "width can hold, so it wraps onto several lines.";
    h.frame(tipped(tipped_item, text));
    h.move_to(tipped_item.center());
    h.frame();
    const std::optional<Rect> tip = tip_rect(h);
    ASSERT_TRUE(tip);
    EXPECT_LE(tip->width(), h.ctx().style().tooltip_width);
    // Lines break between words and so end a little short of the limit; within 40 points of it
    // shows that the tip uses the width it may take.
    EXPECT_GT(tip->width(), h.ctx().style().tooltip_width - 40);
    EXPECT_GE(h.find(text)->rect.height(), 28.0f) << "wrapped";
}

TEST(Tooltips, TheFramesFirstRequestWins) {
    Harness h;
    set_delay(h, 0.0f);
    h.frame([](Ui& ui) {
        // The outer rectangle contains the inner one, so the pointer at (150, 115) is over both
        // and each could ask for a tip.
        const Response outer = ui.interact(Rect{{50, 50}, {300, 300}}, Id::root("outer"), Sense::hover());
        const Response inner = ui.interact(tipped_item, Id::root("inner"), Sense::click_only());
        on_hover_text(outer, "Outer tip");
        on_hover_text(inner, "Inner tip");
        // A second request from the widget that already won is turned down too, so a later text
        // does not replace the first.
        on_hover_text(outer, "Outer again");
    });
    h.move_to(tipped_item.center());
    h.frame();
    EXPECT_NE(h.find("Outer tip"), nullptr);
    EXPECT_EQ(h.find("Inner tip"), nullptr);
    EXPECT_EQ(h.find("Outer again"), nullptr);
}

TEST(Tooltips, ATipPlacedByItsCallerShowsFromTheFirstFrameOfHovering) {
    Harness h;
    set_delay(h, 0.35f);
    h.frame([](Ui& ui) {
        const Response r = ui.interact(tipped_item, Id::root("tile"), Sense::click_only());
        // The item's top right corner is (200, 100), so 8 points to the right puts the tip at
        // (208, 100). Its exact size of 236 x 60 then gives the rectangle compared below.
        on_hover_ui_at(r, r.id.with("tip-right"), r.rect.right_top() + Vec2{8, 0}, [](Ui& tip) {
            tip.allocate_exact({236, 60}, Sense::hover()).widget_info([] {
                return WidgetInfo::labeled(WidgetRole::Label, true, "Flip");
            });
        });
        on_hover_text(r, "A plain tip");
    });
    EXPECT_EQ(h.find("Flip"), nullptr);
    h.move_to(tipped_item.center());
    h.frame();
    ASSERT_NE(h.find("Flip"), nullptr);
    EXPECT_EQ(h.find("Flip")->rect, Rect::from_min_size({208, 100}, {236, 60}));
    EXPECT_EQ(h.find("A plain tip"), nullptr) << "the frame's tip still waits for its delay";
    h.advance(0.35);
    h.frame();
    EXPECT_NE(h.find("A plain tip"), nullptr) << "and is not taken by the placed one";
    h.move_to({600, 500});
    h.frame();
    EXPECT_EQ(h.find("Flip"), nullptr);
}

// A tip gives way to the popup its item opened; the popup's own rows keep
// theirs, drawn over the popup.
TEST(Tooltips, GiveWayToAPopupTheirItemOpened) {
    Harness h;
    set_delay(h, 0.0f);
    const Id popup = Id::root("menu");
    // Filled in by the menu's body, so it holds a usable place only once the popup has been drawn.
    Rect row;
    h.frame([&](Ui& ui) {
        // on_hover_text() hands the response on, so the same item can carry a tip and open the
        // popup.
        const Response opener =
            on_hover_text(ui.interact(tipped_item, Id::root("item"), Sense::click_only()), "Opens a menu");
        popup_below(ui, popup, opener, 120, [&](Ui& menu) {
            const Response r = menu.interact(Rect::from_min_size(menu.cursor(), {100, 24}), Id::root("row"),
                                             Sense::click_only());
            // The row was put on a rectangle worked out by hand, so the menu's layout is told here
            // of the room it takes.
            menu.advance_past(r.rect);
            row = r.rect;
            on_hover_text(r, "A row");
        });
    });
    h.move_to(tipped_item.center());
    h.frame();
    h.frame();
    // Without this check, the missing tip after the click could just mean that none had ever
    // shown.
    ASSERT_TRUE(tip_rect(h)) << "the opener's tip shows";
    h.click_at(tipped_item.center());
    h.frame();
    h.frame();
    ASSERT_TRUE(is_popup_open(h.ctx(), popup));
    EXPECT_FALSE(tip_rect(h)) << "it gives way to the menu it opened";
    h.move_to(row.center());
    h.frame();
    h.frame();
    EXPECT_TRUE(h.find("A row")) << "a row of the menu has its tip";
    const std::vector<AreaInfo>& stack = areas(h.ctx());
    // The last area in the list is the topmost one.
    EXPECT_EQ(stack.back().order, Order::Tooltip) << "over the menu";
}

} // namespace
} // namespace zevo::ui
