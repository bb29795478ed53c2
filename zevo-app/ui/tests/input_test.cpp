// Keyboard and pointer input in arrival order, consuming presses, and focus.
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/text_field.hpp"
#include "zevo-app/ui/ui.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zevo::ui {
namespace {

using testing::Harness;

TEST(Input, EventsKeepTheirOrderAndRepeats) {
    Harness h;
    // All five events are queued before a single frame, so that frame has to deliver them in order
    // without merging the repeat into the first press.
    h.key(Key::A, {}, true);
    h.key(Key::A, {}, true, true);
    h.type("a");
    h.key(Key::B, {.shift = true}, true);
    h.key(Key::A, {.shift = true}, false);
    std::vector<std::pair<Key, bool>> keys; // (key, repeat) of the key-downs
    bool a_pressed = false;
    h.frame([&](Ui& ui) {
        // Only key-downs are collected, so the final release of A is left out and three entries
        // remain.
        for (const InputEvent& e : ui.ctx().input().events())
            if (e.kind == InputEvent::Kind::Key && e.pressed)
                keys.emplace_back(e.key, e.repeat);
        a_pressed = ui.ctx().input().key_pressed(Key::A);
    });
    EXPECT_EQ(keys, (std::vector<std::pair<Key, bool>>{{Key::A, false}, {Key::A, true}, {Key::B, false}}));
    EXPECT_TRUE(a_pressed);
    // The last event was the release of A with Shift held, and its modifiers stay readable after
    // the frame.
    EXPECT_TRUE(h.ctx().input().modifiers().shift) << "the modifiers of the last event";
}

TEST(Input, ConsumingTakesTheFirstMatchingPress) {
    struct Case {
        Modifiers pressed;
        Modifiers wanted;
        bool exact;
        bool taken;
    };
    // The first two rows differ only in `exact`: an extra Shift is tolerated without it and
    // refused with it. Ctrl has to agree in both directions even when the match is not exact, as
    // rows four and five show.
    const Case cases[] = {
        {{.ctrl = true, .shift = true}, {.ctrl = true}, false, true}, // Ctrl+Shift+Comma as Ctrl+Comma
        {{.ctrl = true, .shift = true}, {.ctrl = true}, true, false},
        {{.shift = true}, {}, true, false}, // Shift+F is never F
        {{}, {.ctrl = true}, false, false}, // Ctrl exactly as given
        {{.ctrl = true}, {}, false, false},
        {{.alt = true}, {.alt = true}, true, true},
    };
    for (const Case& c : cases) {
        Harness h;
        h.tap(Key::Comma, c.pressed);
        // `second` starts as true, so the check on it also fails if the body never ran.
        bool first = false, second = true;
        h.frame([&](Ui& ui) {
            first = ui.ctx().input().consume_key(Key::Comma, c.wanted, c.exact);
            second = ui.ctx().input().consume_key(Key::Comma, c.wanted, c.exact);
        });
        EXPECT_EQ(first, c.taken) << c.exact;
        EXPECT_FALSE(second) << "a press matches once";
    }
}

TEST(Input, APressAndReleaseInOneFrameStillClick) {
    Harness h;
    Response button;
    const auto draw = [&](Ui& ui) { button = ui.allocate_exact({100, 40}, Sense::click_only()); };
    h.frame(draw);
    h.move_to({50, 20});
    h.press();
    h.release();
    // A frame without a body runs the last body again, which is how `button` gets a new response
    // here.
    h.frame();
    EXPECT_TRUE(button.pressed) << "the toolkit sees the press first";
    h.frame();
    EXPECT_TRUE(button.clicked) << "and the release a frame later";
}

TEST(Input, AConsumedKeyIsHiddenFromAFocusedField) {
    Harness h;
    std::string text = "abc";
    const auto draw = [&](Ui& ui) {
        // The key has to be consumed before the field is drawn in the same frame; afterwards the
        // field would already have seen it.
        ui.ctx().input().consume_key(Key::Z, {.ctrl = true});
        text_field(ui, Id::root("field"), text, {.label = "Field"});
    };
    h.frame(draw);
    h.frame(draw);
    ASSERT_TRUE(h.click("Field"));
    h.frame();
    // Ctrl+A selects "abc", so the typed "d" replaces it. That gives the field an edit which an
    // undo would visibly take back.
    h.tap(Key::A, {.ctrl = true});
    h.type("d");
    h.frame();
    ASSERT_EQ(text, "d");
    h.tap(Key::Z, {.ctrl = true});
    h.frame();
    h.frame();
    EXPECT_EQ(text, "d") << "the field never saw Ctrl+Z, so it undid nothing";
}

// Three buttons whose body the harness keeps and runs again for each frame without a body.
// `buttons` holds the responses of the latest frame only, while `clicks` adds up over the whole
// test.
struct Focus : ::testing::Test {
    Harness h;
    std::vector<Response> buttons;
    int clicks[3] = {};

    Focus() {
        h.frame([this](Ui& ui) {
            // Without the clear, the responses of older frames would stay in front and index i
            // would no longer mean button i.
            buttons.clear();
            for (int i = 0; i < 3; ++i) {
                buttons.push_back(ui.allocate_exact({80, 30}, Sense::click_only()));
                if (buttons.back().clicked)
                    ++clicks[i];
            }
        });
    }
    // Gives the index of the focused button as of the last frame, or -1 when none has the focus.
    int focused() const {
        for (int i = 0; i < 3; ++i)
            if (buttons[i].has_focus)
                return i;
        return -1;
    }
    void tap(Key key, Modifiers m = {}) {
        // Two frames follow the key, so `buttons` ends up with responses drawn after the frame
        // that took it.
        h.tap(key, m);
        h.frame();
        h.frame();
    }
};

TEST_F(Focus, TabMovesAlongTheItemsAndEscapeClears) {
    EXPECT_EQ(focused(), -1);
    tap(Key::Tab);
    EXPECT_EQ(focused(), 0);
    tap(Key::Tab);
    EXPECT_EQ(focused(), 1);
    tap(Key::Tab, {.shift = true});
    EXPECT_EQ(focused(), 0);
    tap(Key::Tab, {.shift = true});
    EXPECT_EQ(focused(), 2) << "around from the first to the last";
    tap(Key::Escape);
    EXPECT_EQ(focused(), -1);
}

TEST_F(Focus, EnterAndSpaceClickTheFocusedItem) {
    tap(Key::Tab);
    tap(Key::Tab);
    tap(Key::Enter);
    tap(Key::Space);
    // Two Tabs put the focus on the second button, so Enter and Space each add one click at index
    // 1.
    EXPECT_EQ(clicks[1], 2);
    EXPECT_EQ(clicks[0], 0);
    h.key(Key::Enter, {}, true, true);
    h.frame();
    EXPECT_EQ(clicks[1], 2) << "a held key's repeat is no click";
    // With Ctrl held, Enter does not count as a click on the focused item.
    tap(Key::Enter, {.ctrl = true});
    EXPECT_EQ(clicks[1], 2);
}

TEST_F(Focus, APressElsewhereClearsFocusAndAClickDoesNotFocus) {
    tap(Key::Tab);
    EXPECT_EQ(focused(), 0);
    h.click_at(buttons[2].rect.center());
    EXPECT_EQ(clicks[2], 1);
    EXPECT_EQ(focused(), -1) << "a press focuses text fields only";
    // Code can still give a button the focus that a click does not. This body takes the place of
    // the fixture's, so `buttons` is no longer updated and the context is asked instead.
    h.frame([&](Ui& ui) {
        const Response r = ui.allocate_exact({80, 30}, Sense::click_only());
        ui.ctx().request_focus(r.id);
    });
    h.frame();
    EXPECT_TRUE(h.ctx().focused().has_value());
}

} // namespace
} // namespace zevo::ui
