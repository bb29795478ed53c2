// Text fields on the toolkit's editor: focus, typing, ending an edit, the
// cursor range, wide code points and passwords; a second click keeps the
// edit, everything typed in a frame arrives in order, one set of editing
// keys in every field.
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/text_field.hpp"
#include "zevo-app/ui/ui.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zevo::ui {
namespace {

using testing::Harness;

struct Fields : ::testing::Test {
    Harness h;
    std::string first = "one";
    std::string second = "two";
    FieldOutput a, b;
    FieldSetup setup_a{.label = "First field"};
    FieldSetup setup_b{.label = "Second field"};
    bool escape_seen_after = false;

    Fields() {
        h.frame([this](Ui& ui) {
            a = text_field(ui, Id::root("first"), first, setup_a);
            b = text_field(ui, Id::root("second"), second, setup_b);
            escape_seen_after = ui.ctx().input().key_pressed(Key::Escape);
        });
        h.frame();
    }
    void settle() {
        h.frame();
        h.frame();
    }
    const TreeNode& node(std::string_view label) {
        const TreeNode* n = h.find(label, WidgetRole::TextField);
        EXPECT_NE(n, nullptr) << label;
        return *n;
    }
};

TEST_F(Fields, TypingThenTabMovesToTheNextField) {
    ASSERT_TRUE(h.click("First field"));
    h.frame();
    h.tap(Key::End);
    h.frame();
    h.type(" Grüße 日本語");
    h.frame();
    EXPECT_EQ(first, "one Grüße 日本語");
    EXPECT_TRUE(a.changed || first == "one Grüße 日本語");
    h.tap(Key::Tab);
    settle();
    EXPECT_EQ(node("First field").info->value, "one Grüße 日本語");
    EXPECT_TRUE(node("Second field").focused);
    EXPECT_FALSE(node("First field").focused);
}

TEST_F(Fields, EscapeAndEnterEndTheEdit) {
    struct Case {
        Key key;
        FieldEscape escape;
        bool escape_left; // a later widget still sees Escape
    };
    for (const Case c :
         {Case{Key::Escape, FieldEscape::Take, false}, Case{Key::Escape, FieldEscape::Pass, true},
          Case{Key::Enter, FieldEscape::Take, false}}) {
        setup_a.escape = c.escape;
        ASSERT_TRUE(h.click("First field"));
        settle();
        ASSERT_TRUE(node("First field").focused);
        h.tap(c.key);
        h.frame();
        EXPECT_TRUE(a.end) << static_cast<int>(c.key);
        EXPECT_EQ(a.escaped, c.key == Key::Escape);
        EXPECT_EQ(escape_seen_after, c.escape_left) << static_cast<int>(c.escape);
        settle();
        EXPECT_FALSE(node("First field").focused) << "ended, the field lets go of the keys";
        EXPECT_FALSE(h.ctx().text_input_active());
    }
}

// A click into the field that already has the keys only moves the cursor:
// the edit goes on, and what is typed next is the field's.
TEST_F(Fields, ASecondClickKeepsTheFocusAndTheCursor) {
    const auto click_end = [this] {
        // Apart in time, so that no two clicks make a double click.
        h.advance(1.0);
        const Rect r = node("First field").rect;
        h.click_at({r.max.x - 3, r.center().y});
    };
    click_end();
    std::optional<CursorRange> range;
    for (const std::string_view typed : {"X", "Y", "Z"}) {
        h.type_keys(typed);
        h.frame();
        click_end();
        EXPECT_TRUE(node("First field").focused) << "after typing " << typed;
        EXPECT_TRUE(h.ctx().text_input_active());
        h.frame([&](Ui& ui) {
            a = text_field(ui, Id::root("first"), first, setup_a);
            b = text_field(ui, Id::root("second"), second, setup_b);
            range = field_cursor(ui, Id::root("first"));
        });
        ASSERT_TRUE(range);
        EXPECT_EQ(range->cursor, static_cast<std::int64_t>(first.size())) << "where the click was";
    }
    h.tap(Key::Enter);
    h.frame();
    EXPECT_TRUE(a.end);
    EXPECT_EQ(first, "oneXYZ");
}

// Forty characters and the keys after them, all queued for one frame as a
// fast typist (or a paste of keystrokes) delivers them.
TEST_F(Fields, EverythingTypedInOneFrameArrivesInOrder) {
    ASSERT_TRUE(h.click("First field"));
    settle();
    const std::string forty = "The quick brown fox jumps over a lazy do";
    ASSERT_EQ(forty.size(), 40u);
    h.tap(Key::A, {.ctrl = true});
    h.type_keys(forty);
    h.tap(Key::Left);
    h.tap(Key::Left);
    h.type_keys("Q");
    h.tap(Key::Home);
    h.type_keys("S");
    h.tap(Key::End);
    h.tap(Key::Backspace);
    h.type_keys("g!");
    h.tap(Key::Enter);
    h.type_keys("b");
    h.frame();
    EXPECT_EQ(first, "SThe quick brown fox jumps over a lazy Qdg!");
    EXPECT_TRUE(a.end) << "the Enter after the text ended the edit in the same frame";
    settle();
    EXPECT_FALSE(node("First field").focused);
    EXPECT_EQ(second, "two") << "nothing reached the other field";
}

// A Tab in the middle of what was typed: the text before it is the first
// field's, the text after it the second's, which selected its text on the
// way in.
TEST_F(Fields, TextTypedAfterATabGoesToTheNextField) {
    ASSERT_TRUE(h.click("First field"));
    settle();
    h.tap(Key::End);
    h.type_keys("abc");
    h.tap(Key::Tab);
    h.type_keys("def");
    h.frame();
    settle();
    EXPECT_EQ(first, "oneabc");
    EXPECT_EQ(second, "def");
    EXPECT_TRUE(node("Second field").focused);
}

// The editing keys are one set for every field, of one line or several,
// also in the frame the field is clicked into.
TEST(FieldKeys, OneRuleInEveryField) {
    struct Case {
        const char* name;
        int rows;
        std::vector<std::pair<Key, Modifiers>> keys;
        std::string typed;
        std::string want;
    };
    const Modifiers ctrl{.ctrl = true};
    const Case cases[] = {
        {"select all", 1, {{Key::A, ctrl}}, "z", "z"},
        {"select all, several lines", 3, {{Key::A, ctrl}}, "z", "z"},
        {"word left", 1, {{Key::End, {}}, {Key::Left, ctrl}}, "_", "alpha beta _gamma"},
        {"delete a word", 1, {{Key::End, {}}, {Key::Backspace, ctrl}}, "", "alpha beta "},
        {"select to the start", 1, {{Key::End, {}}, {Key::Home, {.shift = true}}}, "x", "x"},
        {"undo", 1, {{Key::End, {}}, {Key::Backspace, {}}, {Key::Z, ctrl}}, "", "alpha beta gamma"},
        {"undo and redo",
         1,
         {{Key::End, {}}, {Key::Backspace, {}}, {Key::Z, ctrl}, {Key::Y, ctrl}},
         "",
         "alpha beta gamm"},
        {"cut and paste",
         1,
         {{Key::A, ctrl}, {Key::X, ctrl}, {Key::V, ctrl}, {Key::V, ctrl}},
         "",
         "alpha beta gammaalpha beta gamma"},
        {"a new line", 3, {{Key::End, {}}, {Key::Enter, {}}}, "delta", "alpha beta gamma\ndelta"},
    };
    for (const Case& c : cases) {
        Harness h;
        std::string text = "alpha beta gamma";
        const FieldSetup setup{.label = "Field", .rows = c.rows};
        h.frame([&](Ui& ui) { text_field(ui, Id::root("field"), text, setup); });
        h.frame();
        const Rect r = h.find("Field", WidgetRole::TextField)->rect;
        // The press, the keys and the text in one frame.
        h.move_to(r.center());
        h.press();
        for (const auto& [key, mods] : c.keys)
            h.tap(key, mods);
        h.type_keys(c.typed);
        h.frame();
        h.release();
        h.frame();
        h.frame();
        EXPECT_EQ(text, c.want) << c.name;
    }
}

TEST_F(Fields, TheCursorRangeSurvivesFocusLoss) {
    ASSERT_TRUE(h.click("First field"));
    settle();
    h.tap(Key::Home);
    h.frame();
    h.tap(Key::Right);
    h.frame();
    h.tap(Key::Right, {.shift = true});
    h.frame();
    h.frame([this](Ui& ui) {
        a = text_field(ui, Id::root("first"), first, setup_a);
        b = text_field(ui, Id::root("second"), second, setup_b);
    });
    h.tap(Key::Escape);
    settle();
    std::optional<CursorRange> range;
    h.frame([&](Ui& ui) { range = field_cursor(ui, Id::root("first")); });
    ASSERT_TRUE(range);
    EXPECT_EQ(*range, (CursorRange{2, 1}));
}

TEST_F(Fields, APressAndReleaseInOneFramePlaceTheCursor) {
    first = "abcdefghijkl";
    h.frame();
    const Rect r = node("First field").rect;
    h.move_to({r.max.x - 4, r.center().y});
    h.press();
    h.release();
    settle();
    EXPECT_TRUE(node("First field").focused);
    std::optional<CursorRange> range;
    h.frame([&](Ui& ui) {
        a = text_field(ui, Id::root("first"), first, setup_a);
        range = field_cursor(ui, Id::root("first"));
    });
    ASSERT_TRUE(range);
    EXPECT_EQ(range->cursor, 12) << "at the end, where the press was";
    EXPECT_EQ(range->cursor, range->anchor);
}

TEST_F(Fields, WideCodePointsSurviveAnEdit) {
    first = "link 🔗 here";
    h.frame();
    ASSERT_TRUE(h.click("First field"));
    settle();
    h.tap(Key::End);
    h.frame();
    h.type("!");
    h.frame();
    EXPECT_EQ(first, "link 🔗 here!");
}

// A field scrolled half out of a scroll area's view: the editor paints only
// inside the view and takes no press on its hidden half.
TEST(FieldClip, TheEditorKeepsToItsUisClip) {
    Harness h;
    std::string text = "clipped";
    Rect field;
    const Rect view = Rect::from_min_size({0, 0}, {400, 20});
    const auto draw = [&](Ui& ui) {
        ui.clipped(view, [&](Ui& inner) {
            inner.add_space(10);
            field = text_field(inner, Id::root("clipped"), text, {.label = "Clipped field"}).response.rect;
        });
    };
    h.frame(draw);
    h.frame(draw);
    ASSERT_GT(field.max.y, view.max.y) << "the field must reach past the view";
    for (const testing::DrawCommand& command : h.draw_data().commands)
        if (command.elements > 0)
            EXPECT_LE(command.clip.max.y, view.max.y);

    h.move_to({field.center().x, field.max.y - 2});
    h.press();
    h.frame(draw);
    h.release();
    h.frame(draw);
    h.frame(draw);
    const TreeNode* node = h.find("Clipped field", WidgetRole::TextField);
    ASSERT_NE(node, nullptr);
    EXPECT_FALSE(node->focused) << "a press on the hidden half";
}

TEST_F(Fields, PasswordsShowNoValue) {
    setup_b.password = true;
    h.frame();
    EXPECT_FALSE(node("Second field").info->value.has_value());
    EXPECT_EQ(node("First field").info->value, "one");
}

TEST(TextField, InsideAnInvisibleScopeItDrawsNothing) {
    testing::Harness h({400, 200});
    std::string text = "hidden text";
    h.frame([&](Ui& ui) { text_field(ui, Id::root("shown"), text, {}); });
    const std::size_t shown = h.draw_data().vertices.size();
    h.frame([&](Ui& ui) { ui.invisible([&](Ui& in) { text_field(in, Id::root("hidden"), text, {}); }); });
    EXPECT_GT(shown, 0u);
    EXPECT_EQ(h.draw_data().vertices.size(), 0u) << "neither the frame nor the text";
}

// The press that lands on a field is the field's, whatever lies under it
// (a card that senses clicks, a scroll area that drags) and however its
// focus came (a click, or a caller asking for it as a list opens): the
// field has the keys afterwards, its cursor where the press was, and
// nothing beneath counts a click.
TEST(FieldPress, ThePressOnAFieldIsTheFields) {
    enum class Under { Nothing, ClickingCard, ScrollArea };
    for (const Under under : {Under::Nothing, Under::ClickingCard, Under::ScrollArea})
        for (const bool asked_first : {false, true}) {
            SCOPED_TRACE(::testing::Message()
                         << "under " << static_cast<int>(under) << ", focus asked " << asked_first);
            Harness h;
            std::string text = "abc";
            int card_clicks = 0;
            bool ask = asked_first;
            const auto draw = [&](Ui& ui) {
                const auto field = [&](Ui& in) {
                    if (ask) {
                        in.ctx().request_focus(Id::root("field"));
                        ask = false;
                    }
                    text_field(in, Id::root("field"), text, FieldSetup{.label = "Field", .width = 200.0f});
                };
                if (under == Under::ClickingCard) {
                    const Rect card = Rect::from_min_size(ui.cursor(), {300, 100});
                    if (ui.interact(card, Id::root("card"), Sense::click_and_drag()).clicked)
                        ++card_clicks;
                    ui.child_at(card, Layout::top_down(), field);
                } else if (under == Under::ScrollArea) {
                    ui.scroll_area(Id::root("scroll"), ScrollOptions{}, [&](Ui& in) {
                        field(in);
                        in.allocate_space({200, 900});
                    });
                } else {
                    field(ui);
                }
            };
            h.frame(draw);
            h.frame(draw);
            const TreeNode* node = h.find("Field", WidgetRole::TextField);
            ASSERT_NE(node, nullptr);
            EXPECT_EQ(node->focused, asked_first);
            const Vec2 at{node->rect.max.x - 3, node->rect.center().y};
            h.advance(1.0);
            h.click_at(at);
            h.frame(draw);
            h.frame(draw);
            ASSERT_TRUE(h.find("Field", WidgetRole::TextField)->focused) << "the press gave it the keys";
            h.type_keys("d");
            h.frame(draw);
            h.frame(draw);
            EXPECT_EQ(text, "abcd") << "typed where the press put the cursor";
            EXPECT_EQ(card_clicks, 0);
            // And a second press keeps the edit.
            h.advance(1.0);
            h.click_at(at);
            h.frame(draw);
            h.type_keys("e");
            h.frame(draw);
            h.frame(draw);
            EXPECT_EQ(text, "abcde");
            EXPECT_EQ(card_clicks, 0);
        }
}

} // namespace
} // namespace zevo::ui
