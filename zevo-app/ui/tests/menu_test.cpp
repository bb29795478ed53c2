// Menus, the combo box and the colour picker through headless frames: a
// context menu opens at the pointer, its rows close it, a submenu opens
// beside its row and closes with its menu, a combo picks a row, and the
// picker follows a drag.
#include "zevo-app/ui/color_picker.hpp"
#include "zevo-app/ui/combo.hpp"
#include "zevo-app/ui/menu.hpp"
#include "zevo-app/ui/popup.hpp"

#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace zevo::ui {
namespace {

using testing::Harness;

// A target with a context menu: two rows, a submenu of two rows, a
// separator and a row after it. Records what was chosen.
struct MenuPage {
    // Choices pile up over the frames in the order they were made, so comparing the whole list
    // also shows that a click was counted once.
    std::vector<std::string> chosen;
    Rect target;

    // The space above keeps the target away from the window's top. The points the tests click,
    // (150, 180) and (380, 260), both lie within its 400 by 200.
    void draw(Ui& ui) {
        ui.add_space(100);
        const Response r = ui.allocate_exact({400, 200}, Sense::click_only());
        target = r.rect;
        context_menu(r, [&](Ui& menu) {
            for (const char* text : {"Copy", "Paste"})
                if (menu_row(menu, text).clicked)
                    chosen.emplace_back(text);
            // The number is the submenu's least width, its margins included.
            submenu_row(menu, "Copy to scene", 160, [&](Ui& sub) {
                for (const char* text : {"Scene 2", "Scene 3"})
                    if (menu_row(sub, text).clicked)
                        chosen.emplace_back(text);
            });
            separator(menu);
            if (menu_row(menu, "Delete").clicked)
                chosen.emplace_back("Delete");
        });
    }
};

// The frame body captures this object, and the harness runs that body again on later frames, so
// the object has to stay where it was built. The first frame is drawn in the constructor, when
// both members exist and the target can already be clicked.
struct MenuHarness {
    Harness h;
    MenuPage page;
    MenuHarness() {
        h.frame([this](Ui& ui) { page.draw(ui); });
    }
    // The lookup goes through the tree of the last frame drawn, so a change shows here after the
    // next frame has run.
    bool shows(std::string_view label) const { return h.find(label, WidgetRole::MenuItem) != nullptr; }
    // The row must be on show, because the result of the lookup is used without a check. Tests ask
    // shows first where that is in doubt.
    Rect rect_of(std::string_view label) const { return h.find(label, WidgetRole::MenuItem)->rect; }
    void open_at(Vec2 pos) { h.click_at(pos, PointerButton::Secondary); }
    // The position is taken before the pointer moves. Two frames follow so that a submenu can
    // react to the hover and appear in the tree, or leave it.
    void hover(std::string_view label) {
        h.move_to(rect_of(label).center());
        h.frame();
        h.frame();
    }
};

// The same point is clicked first with the primary button and then with the secondary one, so the
// button alone makes the difference.
TEST(ContextMenu, OpensAtThePointerOnASecondaryClick) {
    MenuHarness m;
    m.h.click_at({150, 180});
    EXPECT_FALSE(m.shows("Copy")) << "a primary click opens nothing";

    m.open_at({150, 180});
    ASSERT_TRUE(m.shows("Copy"));
    // The menu's corner is at the pointer, and its first row starts one margin further in on both
    // axes.
    const float margin = m.h.ctx().style().menu_margin;
    EXPECT_EQ(m.rect_of("Copy").min, (Vec2{150 + margin, 180 + margin})) << "its corner at the pointer";

    // This click comes while the menu is still open, and its point lies on the target too.
    m.open_at({380, 260});
    ASSERT_TRUE(m.shows("Copy"));
    EXPECT_EQ(m.rect_of("Copy").min, (Vec2{380 + margin, 260 + margin})) << "a second one moves it";
}

TEST(ContextMenu, RowsSpanTheMenuAndAChosenRowClosesIt) {
    MenuHarness m;
    m.open_at({150, 180});
    // The rows span the menu, whose width follows from their texts, so two more frames let it
    // settle before widths are compared.
    m.h.frame();
    m.h.frame();
    const Rect copy = m.rect_of("Copy");
    EXPECT_LT(copy.width(), 300) << "the separator spans the menu; only the rows' texts widen it";
    for (const char* row : {"Paste", "Copy to scene", "Delete"}) {
        EXPECT_EQ(m.rect_of(row).min.x, copy.min.x) << row;
        EXPECT_EQ(m.rect_of(row).width(), copy.width()) << row << ": every row is as wide as the menu";
    }
    // Neighbouring rows may overlap by less than a point without failing the check.
    EXPECT_GT(m.rect_of("Paste").min.y, copy.max.y - 1) << "top down";

    // The choice is recorded while the click is handled; one more frame then shows the tree
    // without the menu.
    ASSERT_TRUE(m.h.click("Paste"));
    EXPECT_EQ(m.page.chosen, (std::vector<std::string>{"Paste"}));
    m.h.frame();
    EXPECT_FALSE(m.shows("Copy")) << "choosing a row closes the menu";
    EXPECT_FALSE(any_popup_open(m.h.ctx()));
}

// The pointer goes through the whole life of a submenu: opened by its row, kept while the pointer
// is inside it, closed by another row, opened again and closed by a choice.
TEST(ContextMenu, ASubmenuOpensBesideItsRowAndClosesWithItsMenu) {
    MenuHarness m;
    m.open_at({150, 180});
    EXPECT_FALSE(m.shows("Scene 2")) << "closed until its row is hovered";
    m.hover("Copy to scene");
    ASSERT_TRUE(m.shows("Scene 2"));
    const Rect row = m.rect_of("Copy to scene");
    const Rect first = m.rect_of("Scene 2");
    EXPECT_GE(first.min.x, row.max.x) << "beside the row's right edge";
    EXPECT_EQ(first.min.y, row.min.y) << "its first row level with the row";
    // The 160 includes the submenu's margins, so its rows may be narrower by one margin on each
    // side.
    EXPECT_GE(first.width(), 160 - 2 * m.h.ctx().style().menu_margin) << "at least its minimum wide";
    // The row is marked as selected while its submenu is open.
    EXPECT_EQ(m.h.find("Copy to scene", WidgetRole::MenuItem)->info->selected, true);

    m.hover("Scene 3");
    EXPECT_TRUE(m.shows("Scene 3")) << "moving into the submenu keeps it";
    m.hover("Copy");
    EXPECT_FALSE(m.shows("Scene 2")) << "hovering another row of the menu closes it";
    EXPECT_TRUE(m.shows("Copy")) << "and leaves the menu open";

    m.hover("Copy to scene");
    ASSERT_TRUE(m.h.click("Scene 3"));
    EXPECT_EQ(m.page.chosen, (std::vector<std::string>{"Scene 3"}));
    m.h.frame();
    EXPECT_FALSE(m.shows("Copy")) << "a submenu's row closes the whole menu";
    EXPECT_FALSE(m.shows("Scene 2"));

    // Opening the menu afresh checks that the open submenu was forgotten along with it and does
    // not come back by itself.
    m.open_at({150, 180});
    EXPECT_FALSE(m.shows("Scene 2")) << "the chain closed with the menu";
}

// Each case starts with the menu and its submenu open, does one thing, and expects both to share
// the same fate.
TEST(ContextMenu, TheWholeChainClosesOnEscapeOrAPressOutside) {
    struct Case {
        std::string_view name;
        // A plain function pointer is enough because the actions capture nothing and get the
        // harness as their argument.
        void (*act)(MenuHarness&);
        bool stays_open;
    };
    const Case cases[] = {
        {"Escape",
         [](MenuHarness& m) {
             m.h.tap(Key::Escape);
             m.h.frame();
         },
         false},
        {"a press outside",
         [](MenuHarness& m) {
             // This point is near the window's far corner, away from the target as well as from
             // both menus.
             m.h.click_at({780, 580});
         },
         false},
        {"a press on the menu's target",
         [](MenuHarness& m) {
             // The target's own corner is up and to the left of the menu opened at (150, 180), so
             // the press lands on the target and not on a row.
             m.h.click_at(m.page.target.min + Vec2{5, 5});
         },
         false},
        {"a press inside the submenu's frame",
         [](MenuHarness& m) {
             // The point is just past the corner of the last row, on the border around the rows.
             // It belongs to the submenu but to no row, so nothing is chosen and nothing closes.
             m.h.click_at(m.rect_of("Scene 3").max + Vec2{1, 3});
         },
         true},
    };
    for (const Case& c : cases) {
        // A new harness for each case keeps a menu left open by one from reaching the next.
        MenuHarness m;
        m.open_at({150, 180});
        m.hover("Copy to scene");
        ASSERT_TRUE(m.shows("Scene 2")) << c.name;
        c.act(m);
        EXPECT_EQ(m.shows("Copy"), c.stays_open) << c.name;
        EXPECT_EQ(m.shows("Scene 2"), c.stays_open) << c.name;
    }
}

// ---- Combo box ---------------------------------------------------------------

std::vector<std::string> numbered(int n) {
    std::vector<std::string> choices;
    // Counting starts at 1 while the choices are indexed from 0, so index 2 is "Choice 3".
    for (int i = 1; i <= n; ++i)
        choices.push_back("Choice " + std::to_string(i));
    return choices;
}

// The state lives outside the combo, which changes the selected index itself and reports it. The
// count of changes shows whether one pick is reported once.
struct ComboPage {
    std::vector<std::string> choices = numbered(3);
    std::size_t selected = 0;
    int changes = 0;
    // Pushes the button down the window, to leave little room below it.
    float space_above = 0;

    void draw(Ui& ui) {
        ui.add_space(space_above);
        ComboSetup setup;
        setup.label = "Size";
        if (combo(ui, Id::root("size"), selected, choices, setup).changed)
            ++changes;
    }
};

// The first frame waits for start, so that a test can change the choices or the space above before
// anything is drawn.
struct ComboHarness {
    Harness h;
    ComboPage page;
    explicit ComboHarness(Vec2 size = {800, 600}) : h(size) {}
    void start() {
        h.frame([this](Ui& ui) { page.draw(ui); });
    }
    const TreeNode* button() const { return h.find("Size", WidgetRole::ComboBox); }
    // The list's rows are in the tree while they are shown, so a null result stands for a closed
    // list or a row scrolled out of view.
    const TreeNode* row(std::string_view text) const { return h.find(text, WidgetRole::Selectable); }
};

// One list is opened, picked from, opened again and closed by its own button. The last step must
// leave the count of changes at 1.
TEST(Combo, PicksARowAndCloses) {
    ComboHarness c;
    c.start();
    ASSERT_NE(c.button(), nullptr);
    EXPECT_EQ(c.button()->info->value, "Choice 1");
    EXPECT_EQ(c.button()->rect.width(), c.h.ctx().style().combo_width);
    EXPECT_EQ(c.row("Choice 1"), nullptr) << "closed at first";

    ASSERT_TRUE(c.h.click("Size"));
    ASSERT_NE(c.row("Choice 3"), nullptr);
    EXPECT_EQ(c.row("Choice 1")->info->selected, true) << "the current choice is marked";
    EXPECT_EQ(c.row("Choice 3")->info->selected, false);
    EXPECT_GE(c.row("Choice 1")->rect.min.y, c.button()->rect.max.y) << "below the button";

    ASSERT_TRUE(c.h.click("Choice 3"));
    // The third choice has index 2.
    EXPECT_EQ(c.page.selected, 2u);
    EXPECT_EQ(c.page.changes, 1);
    c.h.frame();
    EXPECT_EQ(c.row("Choice 1"), nullptr) << "a pick closes the list";
    EXPECT_EQ(c.button()->info->value, "Choice 3");

    // The first click opens the list and the second closes it without a pick.
    ASSERT_TRUE(c.h.click("Size"));
    ASSERT_TRUE(c.h.click("Size"));
    EXPECT_EQ(c.row("Choice 1"), nullptr) << "the button closes its list again";
    EXPECT_EQ(c.page.changes, 1);
}

TEST(Combo, ALongListScrollsWithinTheComboHeight) {
    ComboHarness c;
    c.page.choices = numbered(40);
    c.start();
    ASSERT_TRUE(c.h.click("Size"));
    c.h.frame();
    ASSERT_NE(c.row("Choice 1"), nullptr);
    EXPECT_EQ(c.row("Choice 40"), nullptr) << "rows past the list's height are scrolled away";
    const Style& style = c.h.ctx().style();
    // The lowest place a row may start is the button's lower edge plus the margin and the list's
    // greatest height. Just the row's top is compared, since a row partly in view may run past
    // that line.
    const float bottom = c.button()->rect.max.y + style.menu_margin + style.combo_height;
    for (const TreeNode& node : c.h.tree())
        if (node.info && node.info->role == WidgetRole::Selectable)
            EXPECT_LE(node.rect.min.y, bottom) << node.info->label;

    // The wheel moves the area under the pointer, so the pointer is first put on a row of the
    // list.
    c.h.move_to(c.row("Choice 1")->rect.center());
    c.h.scroll({0, -40});
    c.h.frame();
    c.h.frame();
    EXPECT_NE(c.row("Choice 40"), nullptr) << "the wheel reaches the last row";
}

// The window is 300 high and 230 of it lie above the button, which leaves at most 70 for the
// button and what is below it.
TEST(Combo, OpensAboveWhereTheListDoesNotFitBelow) {
    ComboHarness c({400, 300});
    c.page.choices = numbered(5);
    c.page.space_above = 230;
    c.start();
    ASSERT_TRUE(c.h.click("Size"));
    // The list learns its height in its first frames.
    for (int i = 0; i < 3; ++i)
        c.h.frame();
    ASSERT_NE(c.row("Choice 5"), nullptr);
    // The last choice is the lowest row, so if it ends above the button the rows before it do too.
    EXPECT_LE(c.row("Choice 5")->rect.max.y, c.button()->rect.min.y) << "the whole list above the button";
}

// The painter's calls gather over the frames, so the last entry tells what the latest frame drew.
TEST(Combo, TheCallersArrowPainterGetsTheSlotAndTheOpenState) {
    struct Call {
        Rect slot;
        bool open;
    };
    std::vector<Call> calls;
    Harness h;
    std::size_t selected = 0;
    const std::vector<std::string> choices = numbered(2);
    h.frame([&](Ui& ui) {
        ComboSetup setup;
        setup.label = "Size";
        setup.arrow = [&](Ui&, const Rect& slot, const WidgetLook&, bool open, bool) {
            calls.push_back({slot, open});
        };
        combo(ui, Id::root("size"), selected, choices, setup);
    });
    ASSERT_FALSE(calls.empty());
    const Rect button = h.find("Size", WidgetRole::ComboBox)->rect;
    EXPECT_FALSE(calls.back().open);
    EXPECT_EQ(calls.back().slot.max.x, button.max.x) << "the arrow sits at the button's right end";
    // The slot is as wide as the button is high.
    EXPECT_EQ(calls.back().slot.width(), button.height());
    ASSERT_TRUE(h.click("Size"));
    EXPECT_TRUE(calls.back().open);
    h.tap(Key::Escape);
    h.frame();
    EXPECT_FALSE(calls.back().open) << "Escape closed the list";
}

// ---- Colour picker -----------------------------------------------------------

TEST(ColorPicker, ADragInTheSquareChangesTheColourEveryFrameItMoves) {
    Harness h;
    // The picker edits this colour in place through the reference the frame body holds, so the
    // test can read it between frames.
    Color32 colour{200, 40, 40, 255};
    Response last;
    int changed_frames = 0;
    h.frame([&](Ui& ui) {
        last = color_picker(ui, Id::root("picker"), colour, 240);
        if (last.changed)
            ++changed_frames;
    });
    const TreeNode* node = h.find("", WidgetRole::ColorPicker);
    ASSERT_NE(node, nullptr);
    // In hexadecimal 200 is C8 and 40 is 28.
    EXPECT_EQ(node->info->value, "#C82828");
    // The square stands at the left of the picker and is as wide as the whole picker is high.
    const Rect square{node->rect.min, node->rect.min + Vec2{node->rect.height(), node->rect.height()}};
    EXPECT_EQ(node->rect.width(), 240.0f);

    h.frame();
    EXPECT_EQ(changed_frames, 0) << "nothing changes without the user";
    // The pointer rests there for one frame before the button goes down, near the top edge where
    // colours are bright.
    h.move_to(square.min + Vec2{square.width() * 0.9f, 4});
    h.frame();
    h.press();
    h.frame();
    // Kept for comparison, because the drag that follows overwrites the colour.
    const Color32 pressed = colour;
    EXPECT_NE(pressed, (Color32{200, 40, 40, 255})) << "a press in the square picks there";
    // The pointer moves straight down with the button still held, so the value changes while the
    // position across stays the same.
    h.move_to(square.min + Vec2{square.width() * 0.9f, square.height() - 4});
    h.frame();
    h.release();
    h.frame();
    // The press and the move count once each; the release, at an unchanged position, adds nothing.
    EXPECT_EQ(changed_frames, 2);
    EXPECT_EQ(colour.a, 255) << "the colour stays opaque";
    EXPECT_LT(colour.r, pressed.r) << "down the square the value falls";
    EXPECT_LT(colour.r, 20);
    // Eight bytes hold the hash sign, six digits and the closing zero.
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%02X%02X%02X", colour.r, colour.g, colour.b);
    EXPECT_EQ(h.find("", WidgetRole::ColorPicker)->info->value, hex) << "it describes the colour in force";
}

} // namespace
} // namespace zevo::ui
