// Clicks, drags, hover and the accessibility tree, through headless frames.
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"

#include "zevo-core/log.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace zevo::ui {
namespace {

using testing::Harness;

// Two 100 x 40 buttons side by side at (100, 100) and (220, 100).
struct Buttons {
    Response a, b;
    bool b_disabled = false;
    Sense sense = Sense::click_only();

    // `sense` and `b_disabled` are read anew in each frame, so a test can change them and the next
    // frame follows. The responses are overwritten each time and tell only of the latest frame.
    void draw(Ui& ui) {
        a = ui.interact(Rect::from_min_size({100, 100}, {100, 40}), Id::root("a"), sense);
        a.widget_info([] { return WidgetInfo::labeled(WidgetRole::Button, true, "A"); });
        ui.disabled(b_disabled, [&](Ui& inner) {
            b = inner.interact(Rect::from_min_size({220, 100}, {100, 40}), Id::root("b"), sense);
            b.widget_info([&] { return WidgetInfo::labeled(WidgetRole::Button, inner.is_enabled(), "B"); });
        });
    }
};

struct Interaction : ::testing::Test {
    Harness h;
    Buttons buttons;

    // The first frame gives both items their places before a test sends any input. The harness
    // keeps this body for every later frame without one.
    Interaction() {
        h.frame([this](Ui& ui) { buttons.draw(ui); });
    }

    // Presses at `from`, moves to `to` while held, releases there.
    void press_move_release(Vec2 from, Vec2 to, PointerButton button = PointerButton::Primary) {
        // A frame runs after each step, so no two of them fall into the same frame. The release
        // frame comes last, which lets a test read `clicked` straight afterwards; one more frame
        // would clear it.
        h.move_to(from);
        h.frame();
        h.press(button);
        h.frame();
        h.move_to(to);
        h.frame();
        h.release(button);
        h.frame();
    }
};

TEST_F(Interaction, ClickIsAReleaseOverTheItem) {
    h.move_to({150, 120});
    h.frame();
    EXPECT_TRUE(buttons.a.hovered);
    EXPECT_EQ(buttons.a.hover_pos, (Vec2{150, 120}));
    h.press();
    h.frame();
    EXPECT_TRUE(buttons.a.pressed);
    EXPECT_FALSE(buttons.a.clicked) << "a press alone is no click";
    h.release();
    h.frame();
    EXPECT_TRUE(buttons.a.clicked);
    EXPECT_FALSE(buttons.a.pressed);
    EXPECT_FALSE(buttons.b.clicked);
    // A further frame with no new input must not report the same click again.
    h.frame();
    EXPECT_FALSE(buttons.a.clicked) << "one click, one frame";
}

TEST_F(Interaction, TravelBeyondSixPointsIsADrag) {
    struct Case {
        float travel;
        bool clicked;
    };
    // The two cases lie on either side of the limit: 5 points of travel remain a click, 7 make a
    // drag.
    for (const Case c : {Case{5, true}, Case{7, false}}) {
        // With both senses the item cannot tell a click from a drag at the press; it has to wait
        // for the travel to decide.
        buttons.sense = Sense::click_and_drag();
        bool started = false;
        h.move_to({150, 120});
        h.frame();
        h.press();
        h.frame();
        h.move_to({150 + c.travel, 120});
        h.frame();
        // Taken in the frame of the move, because the release frame overwrites the response.
        started = buttons.a.drag_started;
        h.release();
        h.frame();
        EXPECT_EQ(buttons.a.clicked, c.clicked) << c.travel;
        EXPECT_EQ(started, !c.clicked) << c.travel;
        EXPECT_EQ(buttons.a.drag_stopped, !c.clicked) << c.travel;
    }
}

TEST_F(Interaction, ReleasingOffTheItemIsNoClick) {
    // A covers y from 100 to 140, so a release at y = 300 is well outside it.
    press_move_release({150, 120}, {150, 300});
    EXPECT_FALSE(buttons.a.clicked);
    // Pressed on A, released over B a little further than a drag: neither.
    press_move_release({195, 120}, {225, 120});
    // The press was 5 points inside A's right edge at 200 and the release 5 points inside B's left
    // edge at 220. That is 30 points of travel, so neither item may take it for a click.
    EXPECT_FALSE(buttons.a.clicked);
    EXPECT_FALSE(buttons.b.clicked);
}

TEST_F(Interaction, OtherButtonsAndQuickSeries) {
    press_move_release({150, 120}, {150, 120}, PointerButton::Secondary);
    EXPECT_TRUE(buttons.a.secondary_clicked);
    EXPECT_FALSE(buttons.a.clicked);
    press_move_release({150, 120}, {150, 120}, PointerButton::Middle);
    EXPECT_TRUE(buttons.a.middle_clicked);

    h.move_to({150, 120});
    std::vector<std::pair<bool, bool>> series; // (double, triple) at each click
    // The clock moves 0.05 s after each press and each release, so the clicks follow one another
    // by 0.1 s and count as one series. The middle click just before the loop is not part of it,
    // as the first entry has neither flag.
    for (int i = 0; i < 3; ++i) {
        h.press();
        h.advance(0.05);
        h.frame();
        h.release();
        h.advance(0.05);
        h.frame();
        EXPECT_TRUE(buttons.a.clicked) << i;
        series.emplace_back(buttons.a.double_clicked, buttons.a.triple_clicked);
    }
    // The third click is reported as triple only, not as double as well.
    EXPECT_EQ(series, (std::vector<std::pair<bool, bool>>{{false, false}, {true, false}, {false, true}}));
}

TEST_F(Interaction, DragFollowsThePointerOutsideTheItem) {
    buttons.sense = Sense::drag_only();
    h.move_to({150, 120});
    h.frame();
    h.press();
    h.frame();
    EXPECT_TRUE(buttons.a.drag_started) << "an item that senses only drags drags at once";
    h.move_to({400, 500});
    h.frame();
    EXPECT_TRUE(buttons.a.dragged);
    EXPECT_FALSE(buttons.a.hovered);
    EXPECT_EQ(buttons.a.interact_pos, (Vec2{400, 500}));
    EXPECT_EQ(buttons.a.press_origin, (Vec2{150, 120}));
    // Without a frame in between, the delta is the whole way from the press: 400 - 150 = 250 and
    // 500 - 120 = 380.
    EXPECT_EQ(buttons.a.drag_delta, (Vec2{250, 380}));
    h.move_to({410, 500});
    h.frame();
    // The delta covers just the movement since the last frame, so code that follows a drag has to
    // add the deltas up or use press_origin.
    EXPECT_EQ(buttons.a.drag_delta, (Vec2{10, 0}));
    h.release();
    h.frame();
    EXPECT_TRUE(buttons.a.drag_stopped);
    EXPECT_FALSE(buttons.a.clicked);
}

TEST_F(Interaction, HeldItemBlocksTheHoverOfOthers) {
    h.move_to({150, 120});
    h.frame();
    h.press();
    h.frame();
    h.move_to({250, 120});
    h.frame();
    // The pointer is inside B, which spans x from 220 to 320, so only the press held by A can keep
    // B from being hovered.
    EXPECT_FALSE(buttons.b.hovered) << "A holds the press";
    h.release();
    h.frame();
    // B's hover is looked for one frame after the release frame, when nothing holds a press any
    // more.
    h.frame();
    EXPECT_TRUE(buttons.b.hovered);
}

TEST_F(Interaction, DisabledItemsHoverButNeverClick) {
    buttons.b_disabled = true;
    press_move_release({250, 120}, {250, 120});
    // A disabled item still reports the pointer, yet the same press and release that click an
    // enabled one leave it untouched.
    EXPECT_TRUE(buttons.b.hovered);
    EXPECT_FALSE(buttons.b.clicked);
    EXPECT_FALSE(buttons.b.pressed);
    const TreeNode* b = h.find("B");
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->enabled);
    // The state is kept twice, on the node and in the description the widget gave; both have to
    // say disabled.
    EXPECT_FALSE(b->info->enabled);
}

TEST(InteractionTree, ClippedItemsAreNotInTheTree) {
    Harness h({400, 300});
    h.frame([](Ui& ui) {
        ui.clipped(Rect::from_min_size({0, 0}, {200, 100}), [](Ui& inner) {
            // The clip ends at x = 200, so the item at 250 lies wholly outside it although it is
            // still within the 400-point window.
            for (auto [name, at] : {std::pair{"inside", Vec2{10, 10}}, std::pair{"outside", Vec2{250, 10}}}) {
                const Response r =
                    inner.interact(Rect::from_min_size(at, {40, 20}), Id::root(name), Sense::click_only());
                r.widget_info([&] { return WidgetInfo::labeled(WidgetRole::Button, true, name); });
            }
        });
        // This item lies inside the window and would be found there if its scope were visible, so
        // only the invisible scope can keep it out.
        ui.invisible([](Ui& inner) {
            const Response r = inner.interact(Rect::from_min_size({10, 50}, {40, 20}), Id::root("hidden"),
                                              Sense::click_only());
            r.widget_info([] { return WidgetInfo::labeled(WidgetRole::Button, true, "hidden"); });
        });
    });
    EXPECT_NE(h.find("inside", WidgetRole::Button), nullptr);
    EXPECT_EQ(h.find("outside"), nullptr);
    EXPECT_EQ(h.find("hidden"), nullptr) << "an invisible scope senses nothing";
    // Three items were drawn and one may remain, filed under the harness's own window.
    ASSERT_EQ(h.tree().size(), 1u);
    EXPECT_EQ(h.tree()[0].window, "harness");
}

TEST(InteractionTree, DescriptionsAreBuiltOnlyWhileCollected) {
    Harness h;
    h.ctx().set_collect_tree(false);
    int built = 0;
    h.frame([&](Ui& ui) {
        // The description is passed as a function so that its cost is paid only when a tree is
        // wanted; the counter shows whether it was called.
        ui.allocate({10, 10}, Sense::click_only()).widget_info([&] {
            ++built;
            return WidgetInfo{};
        });
    });
    EXPECT_EQ(built, 0);
    EXPECT_TRUE(h.tree().empty());
}

TEST(InteractionTree, ADuplicateIdIsLoggedOnce) {
    // The log goes to a settings folder of this test's own.
    const auto folder =
        std::filesystem::temp_directory_path() / ("zevo-ui-dup-" + std::to_string(::getpid()));
    ::setenv("APPDATA", folder.c_str(), 1);
    // Called once APPDATA points to the test's folder and before the frames that write to the log.
    log::log_file_path();
    Harness h;
    // The clash is there in each of the three frames, so a message per frame would show up as a
    // repeated line.
    for (int frame = 0; frame < 3; ++frame)
        h.frame([](Ui& ui) {
            // The two items lie apart and share nothing but the id, so the id alone has to trigger
            // the message.
            ui.interact(Rect::from_min_size({0, 0}, {10, 10}), Id::root("twin"), Sense::click_only());
            ui.interact(Rect::from_min_size({20, 0}, {10, 10}), Id::root("twin"), Sense::click_only());
        });
    const std::string lines = log::recent_lines(20);
    // The search includes the id's number, so other messages in the log cannot be mistaken for
    // this one.
    const std::string line = "share the id " + std::to_string(Id::root("twin").value());
    const auto first = lines.find(line);
    EXPECT_NE(first, std::string::npos) << lines;
    // Searches on from just past the first match, so any second copy of the message within the
    // lines read is found.
    EXPECT_EQ(lines.find(line, first + 1), std::string::npos) << "logged once";
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace zevo::ui
