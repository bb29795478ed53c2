// The mark-up of presenter notes: a line that begins with "- " is a bullet,
// text between "**" is bold and text between single "*" is italic. Turns a
// note into the styled, wrapped text the stage draws, and inserts the
// mark-up in the note editor's text at its cursor.
#pragma once

#include "zevo-app/ui/id.hpp"
#include "zevo-app/ui/text_field.hpp"
#include "zevo-app/ui/text_layout.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace zevo {
struct Note;
namespace ui {
class Ui;
}
} // namespace zevo

namespace zevo::note_format {

// The family bold runs are drawn in.
inline constexpr std::string_view bold_family = "heading";

// The note's text as sections in the given format (family, size, colour):
// bold ones in the heading family, italic ones slanted, every row
// size x the note's line height high, a "\n" section between lines,
// wrapped at wrap_width and aligned as the note says.
ui::TextLayout format_note_lines(const Note& note, const ui::TextFormat& format, float wrap_width);

// Adds "- " at the start of the line that holds the cursor, or takes it
// away when the line already begins with it. Positions count characters;
// one beyond the text is the text's end, as is having no cursor at all.
void toggle_bullet(std::string& text, std::optional<ui::CursorRange> range);

// Puts `before` in front of the selection and `after` behind it; an empty
// selection gets both at the cursor. Positions as for toggle_bullet.
void wrap_selection(std::string& text, std::optional<ui::CursorRange> range, std::string_view before,
                    std::string_view after);

// The same on the text of the field `editor`, at the cursor range the field
// remembers (which stays as it was). Always replace the text: true.
bool toggle_bullet(ui::Ui& ui, ui::Id editor, std::string& text);
bool wrap_selection(ui::Ui& ui, ui::Id editor, std::string& text, std::string_view before,
                    std::string_view after);

} // namespace zevo::note_format
