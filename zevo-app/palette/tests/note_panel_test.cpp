// The note editor on an application object: every row's edit is one undo
// step of the note; the mark-up buttons work on the field's remembered
// selection in characters, or at the end without one; each section holds
// its own rows.
#include "zevo-app/palette/note_panel.hpp"
#include "zevo-app/palette/tests/editor_fixture.hpp"

#include <gtest/gtest.h>

namespace zevo::palette {
namespace note_panel_tests {

using palette_testing::EditorFixture;
using ui::Key;
using ui::WidgetRole;

constexpr std::uint64_t note_id = 42;

// Reads the first note, so SetUp's note must be the first in the profile; at() throws if there is
// none.
Note& note_of(AppConfig& c) {
    return c.profiles[0].notes.at(0);
}

class NotePanelTest : public EditorFixture {
public:
    // The text is three characters but five bytes in UTF-8, so an offset counted in bytes would
    // give a different result from one counted in characters.
    void SetUp() override {
        EditorFixture::SetUp();
        Note note;
        note.id = note_id;
        note.text = "é é";
        note.rect = {0.1f, 0.1f, 0.3f, 0.3f};
        note.font_color = {255, 255, 255};
        note.background = {0, 0, 0};
        note.font_size = 20;
        config.profiles[0].notes.push_back(note);
    }
    // Puts the field's cursor at the text's end, with `selected` characters
    // before it selected.
    void select_last(int selected) {
        // A failed assertion here leaves only this helper; the calling test is marked as failed
        // but carries on.
        const ui::TreeNode* field = find("Note", WidgetRole::TextField);
        ASSERT_TRUE(field);
        // The click gives the field the keyboard and leaves the cursor wherever it landed, so
        // Ctrl+End then moves it to a known place. Each Shift+Left gets its own frame and extends
        // the selection by one character.
        h.click_at(field->rect.center());
        frame();
        h.tap(Key::End, {.ctrl = true});
        frame();
        for (int i = 0; i < selected; ++i) {
            h.tap(Key::Left, {.shift = true});
            frame();
        }
    }
    static constexpr CanvasItem note{CanvasKind::Note, note_id};
};

TEST_F(NotePanelTest, EveryRowsEditIsOneStepOfTheNote) {
    start();
    // Every expected text is built from "é é": bold with no cursor appends an empty pair of marks,
    // giving "é é****", and the bullet puts "- " in front. Typed numbers beyond a limit are stored
    // at the limit: 100 becomes 64 for the size and 0.01 becomes 0.05 for the opacity.
    const EditorFixture::Edit edits[] = {
        {"text", note, false,
         [](EditorFixture& t) { t.type_into(t.find("Note", WidgetRole::TextField), "Slide two", Key::Tab); },
         [](AppConfig& c) { note_of(c).text = "Slide two"; }},
        {"bold without a cursor goes at the end", note, true, clicking("Bold the selection"),
         [](AppConfig& c) { note_of(c).text = "é é****"; }},
        {"bullet on the last line", note, false, clicking("Toggle a bullet on this line"),
         [](AppConfig& c) { note_of(c).text = "- é é"; }},
        {"align", note, false, clicking("Right"), [](AppConfig& c) { note_of(c).align = NoteAlign::Right; }},
        {"size held at 64", note, false, typing("Size", "100"), [](AppConfig& c) { note_of(c).font_size = 64; }},
        {"line height, stacked", note, true, typing("Line height", "2"),
         [](AppConfig& c) { note_of(c).line_height = 2; }},
        {"box opacity held at 0.05", note, false, typing("Box opacity", "0.01"),
         [](AppConfig& c) { note_of(c).opacity = 0.05f; }},
        {"text colour", note, false, colouring("Text colour", 0, {220, 38, 38}),
         [](AppConfig& c) { note_of(c).font_color = {220, 38, 38}; }},
        {"background", note, true, colouring("More colours…", 1, {37, 99, 235}),
         [](AppConfig& c) { note_of(c).background = {37, 99, 235}; }},
    };
    check_edits(edits);
}

// The selection has to survive the click on the button, which happens outside the field. With the
// last character selected, the marks go around the second é only.
TEST_F(NotePanelTest, BoldWrapsTheRememberedSelectionCountedInCharacters) {
    start();
    show(note);
    select_last(1);
    click("Bold the selection");
    // note_of() takes a mutable config, hence config_mut(); the note is only read here.
    EXPECT_EQ(note_of(app->config_mut()).text, "é **é**");
    // Placing the cursor and selecting add no undo step; only the bold edit counts.
    EXPECT_EQ(app->undo_count(), 1u);
}

TEST_F(NotePanelTest, EachSectionHoldsItsOwnRows) {
    start();
    // Shown stacked, the section has no TEXT or FORMAT heading but keeps its rows, such as the
    // bold button. The second show() without the flag brings the headings back.
    show(note, true);
    EXPECT_FALSE(find("TEXT"));
    EXPECT_FALSE(find("FORMAT"));
    EXPECT_TRUE(find("Bold the selection"));
    show(note);
    for (std::string_view heading : {"TEXT", "FORMAT", "APPEARANCE"})
        EXPECT_TRUE(find(heading)) << heading;
    EXPECT_TRUE(find("(system default)"));
}

} // namespace note_panel_tests
} // namespace zevo::palette
