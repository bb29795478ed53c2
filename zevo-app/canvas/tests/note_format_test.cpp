// Note mark-up: the styled runs a note's text becomes, and the bullet and
// marker insertions of the note editor, counted in characters.
#include "zevo-app/canvas/note_format.hpp"

#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-core/config/note.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace zevo {
namespace note_format_test {

using ui::CursorRange;

// The 16-point size is the figure a note's line-height factor multiplies, and "proportional" is
// the family plain runs are expected to keep, so changing either moves expected values further
// down.
ui::TextFormat base_format() {
    ui::TextFormat format;
    format.family = "proportional";
    format.size = 16.0f;
    format.color = ui::Color32{10, 20, 30, 255};
    return format;
}

const ui::TextFormat base = base_format();

// The runs as "P|text", "B|text" and "I|text", one after another.
std::string runs_of(const std::string& text) {
    // Text is the one field filled in here. The sections are read before any layout into rows, so
    // the wrap width of 200 does not show in the result.
    Note note;
    note.text = text;
    const ui::TextLayout layout = note_format::format_note_lines(note, base, 200.0f);
    std::string out;
    for (const ui::TextSection& section : layout.sections) {
        const char* style = section.format.italic ? "I" : section.format.family == "heading" ? "B" : "P";
        // The brackets keep run borders visible: "****" still shows its one empty bold run, and a
        // line feed stays apart from the plain text before it.
        out += "[" + std::string(style) + "|" + section.text + "]";
    }
    return out;
}

// A bullet needs the dash and a space at the start of a line. A marker without a partner stays as
// text: in "**a*" no second "**" follows, so the first star is plain and "*a*" becomes italic.
// Spaces inside markers are kept, and a line feed is a run of its own.
TEST(NoteFormat, MarkUpBecomesRuns) {
    const struct {
        std::string text;
        std::string runs;
    } cases[] = {
        {"- milk", "[P|•  ][P|milk]"},
        {"-milk", "[P|-milk]"},
        {"-", "[P|-]"},
        {"- ", "[P|•  ]"},
        {"a **big** deal", "[P|a ][B|big][P| deal]"},
        {"a **big deal", "[P|a **big deal]"},
        {"x * 5 * y", "[P|x ][I| 5 ][P| y]"},
        {"****", "[B|]"},
        {"**a*", "[P|*][I|a]"},
        {"- **Now** *then*", "[P|•  ][B|Now][P| ][I|then]"},
        {"café **日本語** *ñandú*", "[P|café ][B|日本語][P| ][I|ñandú]"},
        {"one\n- two", "[P|one][P|\n][P|•  ][P|two]"},
        {"one\n", "[P|one][P|\n]"},
        {"\n\n", "[P|\n][P|\n]"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(runs_of(c.text), c.runs) << ::testing::Message() << "'" << c.text << "'";
}

TEST(NoteFormat, RunsTakeTheirFormatsWrapAndAlignment) {
    Note note;
    // This gives four runs: "plain ", "bold", the single space and "italic". Hence the bold run is
    // at index 1 and the italic one at index 3.
    note.text = "plain **bold** *italic*";
    // A factor, not a size: 1.5 times the base size of 16 gives the 24 points checked on every
    // run.
    note.line_height = 1.5f;
    const struct {
        NoteAlign align;
        ui::Align want;
    } aligns[] = {{NoteAlign::Left, ui::Align::Min},
                  {NoteAlign::Center, ui::Align::Center},
                  {NoteAlign::Right, ui::Align::Max}};
    for (const auto& a : aligns) {
        note.align = a.align;
        const ui::TextLayout layout = note_format::format_note_lines(note, base, 321.0f);
        EXPECT_EQ(layout.align, a.want);
        EXPECT_EQ(layout.wrap_width, 321.0f);
        EXPECT_EQ(layout.max_rows, 0u) << "no row limit";
        // Stops here on a wrong count, because the checks below index up to section 3.
        ASSERT_EQ(layout.sections.size(), 4u);
        for (const ui::TextSection& section : layout.sections) {
            EXPECT_EQ(section.format.size, 16.0f);
            EXPECT_EQ(section.format.line_height, 24.0f);
            EXPECT_EQ(section.format.color, base.color);
        }
        EXPECT_EQ(layout.sections[0].format.family, "proportional");
        EXPECT_FALSE(layout.sections[0].format.italic);
        EXPECT_EQ(layout.sections[1].format.family, "heading");
        EXPECT_FALSE(layout.sections[1].format.italic);
        EXPECT_EQ(layout.sections[3].format.family, "proportional");
        EXPECT_TRUE(layout.sections[3].format.italic);
    }

    // A last line feed makes the note one row taller.
    note.text = "one\ntwo";
    const ui::FakeTextMeasurer measurer;
    // The row count is taken as a baseline, so the check concerns the one added row and not how
    // the measurer breaks lines.
    const std::size_t rows =
        ui::lay_out(note_format::format_note_lines(note, base, 300.0f), measurer).rows.size();
    note.text += "\n";
    EXPECT_EQ(ui::lay_out(note_format::format_note_lines(note, base, 300.0f), measurer).rows.size(),
              rows + 1);
}

// The moving end comes first and the fixed end second. The optional return type lets calls stand
// beside std::nullopt in the tables.
std::optional<CursorRange> at(std::int64_t cursor, std::int64_t anchor) {
    return CursorRange{cursor, anchor};
}

// Positions lie between characters. In "one\ntwo", 3 is before the line feed and so on the first
// line, while 4 is after it and on the second. Positions outside the text are clamped to its
// nearer end.
TEST(NoteFormat, BulletsToggleOnTheCursorsLine) {
    const struct {
        std::string text;
        std::optional<CursorRange> range;
        std::string want;
        const char* what;
    } cases[] = {
        {"one\ntwo", std::nullopt, "one\n- two", "no cursor: the last line"},
        {"one\n- two", std::nullopt, "one\ntwo", "taken away again"},
        {"one\ntwo", at(1, 1), "- one\ntwo", "the first line"},
        {"- one\ntwo", at(3, 0), "one\ntwo", "only the moving end counts"},
        {"one\ntwo", at(4, 4), "one\n- two", "just after the line feed"},
        {"one\ntwo", at(3, 3), "- one\ntwo", "just before it"},
        {"one\ntwo", at(99, 0), "one\n- two", "beyond the text: its end"},
        {"one", at(-4, 0), "- one", "before the text: its start"},
        {"-one", std::nullopt, "- -one", "a dash alone is no bullet"},
        {"", std::nullopt, "- ", "an empty note"},
        {"é\nñ", at(2, 2), "é\n- ñ", "characters, not bytes"},
        {"日本\n語", at(1, 1), "- 日本\n語", "three-byte characters"},
    };
    for (const auto& c : cases) {
        // The table is const and the toggle edits its argument in place, so each case works on a
        // copy.
        std::string text = c.text;
        note_format::toggle_bullet(text, c.range);
        EXPECT_EQ(text, c.want) << c.what;
    }
}

// The two ends may come in either order; the smaller takes the opening marker. In "日本語です" the
// range 0 to 3 covers three characters, which are nine bytes in UTF-8.
TEST(NoteFormat, MarkersWrapTheSelection) {
    const struct {
        std::string text;
        std::optional<CursorRange> range;
        std::string want;
        const char* what;
    } cases[] = {
        {"a bold b", at(6, 2), "a **bold** b", "the selection"},
        {"a bold b", at(2, 6), "a **bold** b", "selected backwards"},
        {"a bold b", at(2, 2), "a ****bold b", "an empty selection gets both markers"},
        {"a bold", std::nullopt, "a bold****", "no cursor: the end"},
        {"a bold", at(99, 2), "a **bold**", "an end beyond the text is its end"},
        {"日本語です", at(3, 0), "**日本語**です", "characters, not bytes"},
        {"é é", at(3, 2), "é **é**", "two-byte characters"},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        note_format::wrap_selection(text, c.range, "**", "**");
        EXPECT_EQ(text, c.want) << c.what;
    }
    std::string text = "so it goes";
    // Different markers show which goes where: characters 2 up to 5 are " it", so "<" lands before
    // the space and ">>" after the t.
    note_format::wrap_selection(text, at(2, 5), "<", ">>");
    EXPECT_EQ(text, "so< it>> goes");
}

TEST(NoteFormat, TheEditorsRememberedCursorIsUsedAndKept) {
    ui::testing::Harness h;
    const ui::Id editor = ui::Id::root("note-editor");
    std::string text = "first\nsecond";
    h.frame([&](ui::Ui& ui) {
        EXPECT_TRUE(note_format::toggle_bullet(ui, editor, text));
        EXPECT_EQ(text, "first\n- second") << "nothing remembered: the last line";

        // In "first\n- second", 8 is just before the s of "second" and 1 is just after the f, so
        // the two stars go in at those places.
        ui.ctx().memory().insert<std::int64_t>(editor.with("cursor"), 8);
        ui.ctx().memory().insert<std::int64_t>(editor.with("anchor"), 1);
        EXPECT_TRUE(note_format::wrap_selection(ui, editor, text, "*", "*"));
        EXPECT_EQ(text, "f*irst\n- *second");
        // With the stars added, position 8 falls between the dash and its space, still on the
        // second line, so that line loses its bullet.
        EXPECT_TRUE(note_format::toggle_bullet(ui, editor, text));
        EXPECT_EQ(text, "f*irst\n*second");
        // The edits moved the text under the cursor, yet the remembered pair stays as it was
        // stored.
        EXPECT_EQ(ui::field_cursor(ui, editor), (CursorRange{8, 1}));
    });
}

} // namespace note_format_test
} // namespace zevo
