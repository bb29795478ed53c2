/*
 * Turns a note's lightly marked text into styled runs for the text layout, and edits the same
 * markers in the note's source. format_note_lines splits the text at newlines and format_line
 * looks for "- ", "**" and "*" within one line, so a marker never pairs across lines.
 * toggle_bullet and wrap_selection decode the text to characters, because cursor positions count
 * those and not bytes, then edit and encode it again. Their Ui overloads only fetch the cursor
 * first.
 */
#include "zevo-app/canvas/note_format.hpp"

#include "zevo-base/utf8_append.hpp"
#include "zevo-core/config/note.hpp"
#include "zevo-core/utf8.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace zevo::note_format {

namespace {

enum class Style { Plain, Bold, Italic };

struct Formats {
    ui::TextFormat plain;
    ui::TextFormat bold;
    ui::TextFormat italic;

    const ui::TextFormat& of(Style style) const {
        return style == Style::Bold ? bold : style == Style::Italic ? italic : plain;
    }
};

void add(ui::TextLayout& out, std::string_view text, Style style, const Formats& formats) {
    out.sections.push_back({std::string(text), formats.of(style)});
}

// The runs of one line; markers are ASCII, so the scan goes byte by byte
// without ever splitting a character.
void format_line(ui::TextLayout& out, std::string_view line, const Formats& formats) {
    // Recognised only at the very start of a line. Positions below count from after the marker,
    // and the rest is scanned as usual, so "- *a*" gives a bullet and an italic "a".
    if (line.size() >= 2 && line.starts_with("- ")) {
        add(out, "\u2022  ", Style::Plain, formats);
        line.remove_prefix(2);
    }
    // Where the plain text not yet added begins; all before it is already in out. For "a **b**
    // *c*" the runs are plain "a ", bold "b", plain " " and italic "c".
    std::size_t pending = 0;
    std::size_t i = 0;
    const auto flush = [&](std::size_t end) {
        if (end > pending)
            add(out, line.substr(pending, end - pending), Style::Plain, formats);
    };
    while (i < line.size()) {
        if (line[i] != '*') {
            ++i;
            continue;
        }
        // Must be tested before the single asterisk, or "**b**" would begin with an empty italic
        // run.
        if (line.substr(i).starts_with("**")) {
            const std::size_t close = line.find("**", i + 2);
            // Without a closing pair, "**a*" falls back to a plain "*" followed by an italic "a".
            if (close != std::string_view::npos) {
                flush(i);
                add(out, line.substr(i + 2, close - (i + 2)), Style::Bold, formats);
                i = close + 2;
                pending = i;
                continue;
            }
            // Not a marker: its second asterisk may still open an italic run.
            ++i;
            continue;
        }
        const std::size_t close = line.find('*', i + 1);
        if (close != std::string_view::npos) {
            flush(i);
            add(out, line.substr(i + 1, close - (i + 1)), Style::Italic, formats);
            i = close + 1;
            pending = i;
            continue;
        }
        // An asterisk without a partner stays in the pending plain text, so "2 * 3" comes out
        // unchanged.
        ++i;
    }
    flush(line.size());
}

ui::Align align_of(NoteAlign align) {
    switch (align) {
    case NoteAlign::Left:
        return ui::Align::Min;
    case NoteAlign::Center:
        return ui::Align::Center;
    case NoteAlign::Right:
        return ui::Align::Max;
    }
    // Reached only by a value outside the three named ones.
    return ui::Align::Min;
}

// The text as characters; a byte that begins no well-formed character
// counts as one (U+FFFD), so positions still match what the field shows.
std::u32string characters(std::string_view text) {
    std::u32string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (auto decoded = utf8::decode_at(text, pos)) {
            out.push_back(decoded->c);
            pos += decoded->size;
        } else {
            out.push_back(U'\uFFFD');
            ++pos;
        }
    }
    return out;
}

std::string to_text(std::u32string_view chars) {
    std::string out;
    for (const char32_t c : chars)
        utf8::append(out, c);
    return out;
}

// A remembered position limited to the text; none is the text's end.
std::size_t limited(std::optional<std::int64_t> position, std::size_t length) {
    if (!position)
        return length;
    // Clamped while still signed, since a negative number cast to size_t would become huge. In a
    // text of 5 characters, 12 becomes 5 and -1 becomes 0.
    return static_cast<std::size_t>(
        std::clamp<std::int64_t>(*position, 0, static_cast<std::int64_t>(length)));
}

} // namespace

ui::TextLayout format_note_lines(const Note& note, const ui::TextFormat& format, float wrap_width) {
    Formats formats{format, format, format};
    formats.plain.line_height = format.size * note.line_height;
    formats.plain.italic = false;
    // Copied only once plain is finished, so all three styles share its line height: size 20 with
    // a factor of 1.5 gives 30.
    formats.bold = formats.plain;
    formats.bold.family = std::string(bold_family);
    formats.italic = formats.plain;
    formats.italic.italic = true;

    ui::TextLayout out;
    out.wrap_width = wrap_width;
    out.align = align_of(note.align);
    std::string_view rest = note.text;
    while (true) {
        // Without a newline, end is npos and substr takes all that is left. "a\n" therefore gives
        // "a", a newline and an empty last line that adds no run.
        const std::size_t end = rest.find('\n');
        format_line(out, rest.substr(0, end), formats);
        if (end == std::string_view::npos)
            break;
        add(out, "\n", Style::Plain, formats);
        rest.remove_prefix(end + 1);
    }
    return out;
}

void toggle_bullet(std::string& text, std::optional<ui::CursorRange> range) {
    std::u32string chars = characters(text);
    const std::size_t cursor = limited(range ? std::optional(range->cursor) : std::nullopt, chars.size());
    // Searching from cursor - 1 skips a newline right at the cursor, which ends the cursor's own
    // line. In "ab\ncd" cursor 2 gives start 0 and cursor 4 gives start 3. Cursor 0 is handled
    // apart because the subtraction would wrap.
    const std::size_t newline = cursor == 0 ? std::u32string::npos : chars.rfind(U'\n', cursor - 1);
    const std::size_t start = newline == std::u32string::npos ? 0 : newline + 1;
    if (chars.compare(start, 2, U"- ") == 0)
        chars.erase(start, 2);
    else
        chars.insert(start, U"- ");
    text = to_text(chars);
}

void wrap_selection(std::string& text, std::optional<ui::CursorRange> range, std::string_view before,
                    std::string_view after) {
    std::u32string chars = characters(text);
    const std::size_t a = limited(range ? std::optional(range->cursor) : std::nullopt, chars.size());
    const std::size_t b = limited(range ? std::optional(range->anchor) : std::nullopt, chars.size());
    // The cursor may lie before or after the anchor. When they are equal, both markers go in at
    // that one point.
    const std::size_t s = std::min(a, b);
    const std::size_t e = std::max(a, b);
    // The later position goes first, since inserting at s would shift e. Wrapping 1 to 3 of "abcd"
    // in "**" gives "a**bc**d".
    chars.insert(e, characters(after));
    chars.insert(s, characters(before));
    text = to_text(chars);
}

bool toggle_bullet(ui::Ui& ui, ui::Id editor, std::string& text) {
    toggle_bullet(text, ui::field_cursor(ui, editor));
    // Adding and removing the marker both change the text, so the answer is the same for either.
    return true;
}

bool wrap_selection(ui::Ui& ui, ui::Id editor, std::string& text, std::string_view before,
                    std::string_view after) {
    wrap_selection(text, ui::field_cursor(ui, editor), before, after);
    return true;
}

} // namespace zevo::note_format
