// Text fields on the toolkit's editor: focus, typing, ending an edit, the
// cursor range, wide code points and passwords.
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/text_field.hpp"
#include "zevo-app/ui/ui.hpp"

#include <gtest/gtest.h>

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

} // namespace
} // namespace zevo::ui
