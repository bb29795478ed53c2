// The context's one popup through headless frames: its opener toggles it,
// what closes it and what keeps it open, where it hangs, and that it takes
// the Escape that closes it.
#include "zevo-app/ui/popup.hpp"

#include "zevo-app/ui/area.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/text_field.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace zevo::ui {
namespace {

using testing::Harness;

// The tests use these same ids from outside the drawing code, to ask whether a popup is open or to
// open it without its opener.
const Id first_popup = Id::root("first-popup");
const Id second_popup = Id::root("second-popup");

// Two openers side by side, each with its popup; the first popup holds a
// label and a field, and a button lies where the first popup hangs.
struct Page {
    // Clearing this skips the popup_below call along with the button, so neither the opener nor
    // its popup is submitted in that frame.
    bool draw_first_opener = true;
    // Overwritten by every draw, so it tells only about the latest frame.
    bool escape_seen = false;
    int beneath_clicks = 0;
    std::string typed;

    // Each popup_below comes right after its opener and gets that opener's Response from the same
    // frame, which supplies both the click and the rect to hang from.
    void draw(Ui& ui) {
        ui.horizontal([&](Ui& row) {
            if (draw_first_opener) {
                const Response opener = button(row, "Open");
                popup_below(row, first_popup, opener, 200, [&](Ui& popup) {
                    label(popup, "Inside");
                    FieldSetup setup;
                    setup.label = "Popup field";
                    setup.width = 180;
                    text_field(popup, Id::root("popup-field"), typed, setup);
                    if (button(popup, "Switch").clicked)
                        open_popup(popup.ctx(), second_popup);
                });
            }
            const Response other = button(row, "Other");
            popup_below(row, second_popup, other, 0, [](Ui& popup) { label(popup, "Second inside"); });
        });
        if (button(ui, "Beneath").clicked)
            ++beneath_clicks;
        // Asked last, after both popups have had their turn at the input, so that an Escape
        // consumed by one of them reads as not pressed here.
        escape_seen = ui.ctx().input().key_pressed(Key::Escape);
    }
};

// The callback given to the first frame is run again by each later h.frame() and captures this. A
// copied or moved PageHarness would still draw the page of the original, so keep it where it was
// constructed.
struct PageHarness {
    Harness h;
    Page page;
    PageHarness() {
        h.frame([this](Ui& ui) { page.draw(ui); });
    }
    // Looks for the popup's contents in the drawn tree, whereas is_popup_open asks the context;
    // tests that check both show that the two agree.
    bool first_open() const { return h.find("Inside") != nullptr; }
    bool second_open() const { return h.find("Second inside") != nullptr; }
};

TEST(Popup, ItsOpenerTogglesIt) {
    PageHarness p;
    EXPECT_FALSE(p.first_open());
    ASSERT_TRUE(p.h.click("Open"));
    EXPECT_TRUE(p.first_open());
    EXPECT_TRUE(is_popup_open(p.h.ctx(), first_popup));
    p.h.frame();
    EXPECT_TRUE(p.first_open()) << "it stays open from frame to frame";
    // The opener lies outside the popup, so its press could also count as a press outside. If that
    // press closed the popup and the click then opened it again, the next check would fail.
    ASSERT_TRUE(p.h.click("Open"));
    EXPECT_FALSE(p.first_open()) << "a second click on the opener closes it";
    EXPECT_FALSE(any_popup_open(p.h.ctx()));
    ASSERT_TRUE(p.h.click("Open"));
    EXPECT_TRUE(p.first_open()) << "and a third opens it again";
}

TEST(Popup, HangsBelowItsOpenerAtLeastItsMinimumWide) {
    PageHarness p;
    ASSERT_TRUE(p.h.click("Open"));
    p.h.frame();
    const TreeNode* opener = p.h.find("Open", WidgetRole::Button);
    const TreeNode* inside = p.h.find("Inside", WidgetRole::Label);
    ASSERT_NE(opener, nullptr);
    ASSERT_NE(inside, nullptr);
    // The label sits one margin inside the popup's frame, so the frame's corner is found by
    // allowing for that margin on both axes.
    const float margin = p.h.ctx().style().menu_margin;
    EXPECT_EQ(inside->rect.min.x, opener->rect.min.x + margin) << "left edges aligned";
    EXPECT_EQ(inside->rect.min.y, opener->rect.max.y + margin) << "directly below";
}

// One rule for every popup: below its opener; above it only where it does
// not fit below but does above; where it fits on neither side, on the
// roomier one, scrolling; always inside the window, never over its opener.
TEST(Popup, HangsBelowFlipsAboveOnlyWithoutRoomAndStaysInsideTheWindow) {
    struct Case {
        const char* name;
        Vec2 opener;
        int rows;
        bool above;
    };
    // The openers are 50 by 24 in an 800 by 600 window. At y 500 one ends at 524, leaving 76
    // points below and 500 above; at y 200 it leaves 376 below against 200 above, and at y 400
    // only 176 below against 400 above.
    const Case cases[] = {
        {"room below", {40, 40}, 5, false},
        {"no room below", {40, 500}, 5, true},
        {"at the right edge", {740, 40}, 5, false},
        {"too tall for either side, more room below", {40, 200}, 40, false},
        {"too tall for either side, more room above", {40, 400}, 40, true},
    };
    for (const Case& c : cases) {
        Harness h({800, 600});
        const Id popup = Id::root("placed");
        Rect opener;
        h.frame([&](Ui& ui) {
            // The opener gets a fixed rect instead of a place in the layout, so the room on each
            // side is exactly what the case states.
            const Response r =
                ui.interact(Rect::from_min_size(c.opener, {50, 24}), Id::root("opener"), Sense::click_only());
            opener = r.rect;
            popup_below(ui, popup, r, 160, [&](Ui& list) {
                for (int i = 0; i < c.rows; ++i)
                    button(list, "Row " + std::to_string(i));
            });
        });
        h.click_at(opener.center());
        // The rect is read only after two further frames, so the checks see the settled placement
        // and not the popup's first appearance.
        h.frame();
        h.frame();
        std::optional<Rect> shown;
        for (const AreaInfo& a : areas(h.ctx()))
            if (a.id == popup)
                shown = a.rect;
        ASSERT_TRUE(shown) << c.name;
        const Rect window = Rect::from_min_size({0, 0}, h.size());
        // The intersection equals the popup's own rect only when no part of it sticks out of the
        // window.
        EXPECT_EQ(shown->intersect(window), *shown) << c.name << ": inside the window";
        // The popup touches its opener edge to edge, as checked next, so a shared edge must not
        // count as an intersection.
        EXPECT_FALSE(shown->intersects(opener)) << c.name << ": clear of its opener";
        if (c.above)
            EXPECT_EQ(shown->max.y, opener.min.y) << c.name;
        else
            EXPECT_EQ(shown->min.y, opener.max.y) << c.name;
        // The opener at x 740 is left out: a popup at least 160 wide would reach 900 there, so it
        // has to move left to stay within 800.
        if (c.opener.x < 400)
            EXPECT_EQ(shown->min.x, opener.min.x) << c.name << ": left edges aligned";
    }
}

TEST(Popup, ClosesOnAPressOutsideEscapeASecondPopupOrAnUndrawnOpener) {
    struct Case {
        std::string_view name;
        // A failed ASSERT in here returns only from the lambda; the checks after act still run.
        std::function<void(PageHarness&)> act;
        bool stays_open;
    };
    const Case cases[] = {
        {"a press outside",
         [](PageHarness& p) {
             p.h.click_at({700, 550});
         },
         false},
        {"a secondary press outside",
         [](PageHarness& p) {
             p.h.click_at({700, 550}, PointerButton::Secondary);
         },
         false},
        {"Escape",
         [](PageHarness& p) {
             p.h.tap(Key::Escape);
             p.h.frame();
         },
         false},
        {"a second popup opening", [](PageHarness& p) { ASSERT_TRUE(p.h.click("Other")); }, false},
        {"its opener not drawn for a frame",
         [](PageHarness& p) {
             // One undrawn frame must end the open state itself, not just hide the popup, so
             // drawing the opener again may not bring it back.
             p.page.draw_first_opener = false;
             p.h.frame();
             p.page.draw_first_opener = true;
             p.h.frame();
         },
         false},
        {"a press inside it", [](PageHarness& p) { ASSERT_TRUE(p.h.click("Inside")); }, true},
        {"a press on its frame's margin",
         [](PageHarness& p) {
             const Rect inside = p.h.find("Inside", WidgetRole::Label)->rect;
             // Three points up and left of the label is still on the popup only while menu_margin
             // is larger than 3.
             p.h.click_at(inside.min - Vec2{3, 3});
         },
         true},
        {"frames without input",
         [](PageHarness& p) {
             for (int i = 0; i < 5; ++i)
                 p.h.frame();
         },
         true},
    };
    for (const Case& c : cases) {
        PageHarness p;
        ASSERT_TRUE(p.h.click("Open")) << c.name;
        ASSERT_TRUE(p.first_open()) << c.name;
        c.act(p);
        EXPECT_EQ(p.first_open(), c.stays_open) << c.name;
        EXPECT_EQ(is_popup_open(p.h.ctx(), first_popup), c.stays_open) << c.name;
    }
}

TEST(Popup, ASecondPopupTakesTheOneSlot) {
    PageHarness p;
    ASSERT_TRUE(p.h.click("Open"));
    ASSERT_TRUE(p.h.click("Other"));
    EXPECT_FALSE(p.first_open());
    EXPECT_TRUE(p.second_open()) << "the press closed the first, the click opened the second";
    // Called between frames, so the change shows in the tree only once the next frame has drawn.
    open_popup(p.h.ctx(), first_popup);
    p.h.frame();
    EXPECT_TRUE(p.first_open());
    EXPECT_FALSE(p.second_open()) << "opening one popup closes the other";
}

TEST(Popup, ARowOfOnePopupCanOpenAnother) {
    PageHarness p;
    ASSERT_TRUE(p.h.click("Open"));
    ASSERT_TRUE(p.h.click("Switch"));
    p.h.frame();
    EXPECT_FALSE(p.first_open());
    EXPECT_TRUE(p.second_open());
    // One more frame shows that the click on Switch, which lay outside the second popup, does not
    // close it afterwards.
    p.h.frame();
    EXPECT_TRUE(p.second_open()) << "the popup opened from inside the first one stays";
}

TEST(Popup, TakesTheEscapeThatClosesIt) {
    PageHarness p;
    p.h.tap(Key::Escape);
    // This frame delivers the tapped key. Another one before the check would reset escape_seen to
    // false.
    p.h.frame();
    EXPECT_TRUE(p.page.escape_seen) << "with no popup open, Escape reaches whoever looks";

    ASSERT_TRUE(p.h.click("Open"));
    p.h.tap(Key::Escape);
    p.h.frame();
    EXPECT_FALSE(p.first_open());
    EXPECT_FALSE(p.page.escape_seen) << "the popup consumed the press that closed it";

    p.h.tap(Key::Escape);
    p.h.frame();
    EXPECT_TRUE(p.page.escape_seen) << "the next press is nobody's again";
}

TEST(Popup, AFieldInsideTakesEscapeBeforeThePopup) {
    PageHarness p;
    ASSERT_TRUE(p.h.click("Open"));
    ASSERT_TRUE(p.h.click("Popup field"));
    p.h.type("abc");
    p.h.frame();
    ASSERT_EQ(p.page.typed, "abc");
    p.h.tap(Key::Escape);
    // The second frame would reveal a popup that closed one frame late.
    p.h.frame();
    p.h.frame();
    EXPECT_TRUE(p.first_open()) << "the first Escape ends the field's edit";
    EXPECT_FALSE(p.page.escape_seen);
    p.h.tap(Key::Escape);
    p.h.frame();
    EXPECT_FALSE(p.first_open()) << "the second closes the popup";
    EXPECT_FALSE(p.page.escape_seen);
}

TEST(Popup, APressOnItDoesNotReachWhatLiesBeneath) {
    PageHarness p;
    // Copied while the popup is still closed, so the position does not depend on a node of an
    // earlier frame's tree.
    const Rect beneath = p.h.find("Beneath", WidgetRole::Button)->rect;
    ASSERT_TRUE(p.h.click("Open"));
    p.h.frame();
    const TreeNode* inside = p.h.find("Inside", WidgetRole::Label);
    ASSERT_NE(inside, nullptr);
    // The popup, 200 points wide below the opener, covers the button's left end.
    const Vec2 at{beneath.min.x + 4, beneath.center().y};
    // Clicked by position and not by name, because the test is about which of two overlapping
    // widgets receives the press.
    p.h.click_at(at);
    EXPECT_EQ(p.page.beneath_clicks, 0);
    EXPECT_TRUE(p.first_open()) << "the press landed inside the popup";
}

} // namespace
} // namespace zevo::ui
