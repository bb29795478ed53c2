#include "zevo-app/ui/field_typing.hpp"

#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/imgui_bridge.hpp"
#include "zevo-app/ui/input.hpp"
#include "zevo-core/utf8.hpp"

#include <string_view>

namespace zevo::ui {

namespace {

using bridge::EditorKey;

// The editor's 16-bit unit for a code point, or none when the field takes
// no such character: control characters (a line break only in a field of
// several lines), delete, and the private-use range, which stands in for
// code points above U+FFFF.
std::optional<char16_t> editor_unit(char32_t c, const TypingSetup& setup) {
    if (c == U'\n')
        return setup.multiline ? std::optional<char16_t>(u'\n') : std::nullopt;
    if (c < 0x20 || c == 0x7F || (c >= 0xE000 && c <= 0xF8FF))
        return std::nullopt;
    if (c > 0xFFFF)
        return setup.narrow ? setup.narrow(c) : std::nullopt;
    return static_cast<char16_t>(c);
}

// Types `text`; `join` makes its characters one step of the undo history.
void type_text(const TypingSetup& setup, std::string_view text, bool join) {
    bool first = true;
    for (std::size_t i = 0; i < text.size();) {
        const auto decoded = utf8::decode_at(text, i);
        if (!decoded) {
            ++i;
            continue;
        }
        i += decoded->size;
        if (const std::optional<char16_t> unit = editor_unit(decoded->c, setup)) {
            bridge::editor_type(setup.editor, *unit, join && !first);
            first = false;
        }
    }
}

void copy(Ctx& ctx, const TypingSetup& setup, bool cut) {
    if (setup.password)
        return;
    // Without a selection, a field of one line copies or cuts its whole text.
    const bool selected = bridge::editor_has_selection(setup.editor);
    if (!selected && setup.multiline)
        return;
    bridge::set_clipboard(ctx.imgui(), selected ? bridge::editor_selection(setup.editor)
                                                : bridge::editor_text(setup.editor));
    if (!cut)
        return;
    if (!selected)
        bridge::editor_select_all(setup.editor);
    bridge::editor_key(setup.editor, EditorKey::Delete, false);
}

void paste(const TypingSetup& setup) {
    std::string text = bridge::clipboard();
    // A line break in a field of one line joins the lines.
    if (!setup.multiline)
        std::erase_if(text, [](char c) { return c == '\n' || c == '\r'; });
    type_text(setup, text, true);
}

// A press of a key with Ctrl and nothing else but maybe Shift.
bool command(const Modifiers& m) {
    return m.ctrl && !m.alt && !m.super;
}

enum class Outcome { Ignored, Acted, Stops };

// What one key press does to the editing editor.
Outcome press(Ctx& ctx, const TypingSetup& setup, Key key, const Modifiers& m) {
    const EditorKey word_or_char_left = m.ctrl ? EditorKey::WordLeft : EditorKey::Left;
    const EditorKey word_or_char_right = m.ctrl ? EditorKey::WordRight : EditorKey::Right;
    const std::uint32_t editor = setup.editor;
    switch (key) {
    case Key::Escape:
    case Key::Tab:
        return Outcome::Stops;
    case Key::Enter:
    case Key::KeypadEnter:
        if (!setup.multiline || m.ctrl)
            return Outcome::Stops;
        bridge::editor_type(editor, u'\n', false);
        return Outcome::Acted;
    case Key::Left:
        bridge::editor_key(editor, word_or_char_left, m.shift);
        return Outcome::Acted;
    case Key::Right:
        bridge::editor_key(editor, word_or_char_right, m.shift);
        return Outcome::Acted;
    case Key::Home:
        bridge::editor_key(editor, m.ctrl ? EditorKey::TextStart : EditorKey::LineStart, m.shift);
        return Outcome::Acted;
    case Key::End:
        bridge::editor_key(editor, m.ctrl ? EditorKey::TextEnd : EditorKey::LineEnd, m.shift);
        return Outcome::Acted;
    // Up and down belong to the lines of a field of several; in one of a
    // single line they are left to whoever steps a value.
    case Key::Up:
    case Key::Down:
    case Key::PageUp:
    case Key::PageDown: {
        if (!setup.multiline)
            return Outcome::Ignored;
        const EditorKey k = key == Key::Up       ? EditorKey::Up
                            : key == Key::Down   ? EditorKey::Down
                            : key == Key::PageUp ? EditorKey::PageUp
                                                 : EditorKey::PageDown;
        bridge::editor_key(editor, k, m.shift);
        return Outcome::Acted;
    }
    case Key::Delete:
        if (m.shift && !m.ctrl) {
            copy(ctx, setup, true);
            return Outcome::Acted;
        }
        if (m.ctrl && !bridge::editor_has_selection(editor))
            bridge::editor_key(editor, EditorKey::WordRight, true);
        bridge::editor_key(editor, EditorKey::Delete, false);
        return Outcome::Acted;
    case Key::Backspace:
        if (m.ctrl && !bridge::editor_has_selection(editor))
            bridge::editor_key(editor, EditorKey::WordLeft, true);
        bridge::editor_key(editor, EditorKey::Backspace, false);
        return Outcome::Acted;
    case Key::Insert:
        if (command(m) && !m.shift) {
            copy(ctx, setup, false);
            return Outcome::Acted;
        }
        if (m.shift && !m.ctrl && !m.alt) {
            paste(setup);
            return Outcome::Acted;
        }
        return Outcome::Ignored;
    default:
        break;
    }
    if (!command(m))
        return Outcome::Ignored;
    switch (key) {
    case Key::A:
        if (m.shift)
            return Outcome::Ignored;
        bridge::editor_select_all(editor);
        return Outcome::Acted;
    case Key::C:
    case Key::X:
        if (m.shift)
            return Outcome::Ignored;
        copy(ctx, setup, key == Key::X);
        return Outcome::Acted;
    case Key::V:
        if (m.shift)
            return Outcome::Ignored;
        paste(setup);
        return Outcome::Acted;
    case Key::Z:
        bridge::editor_key(editor, m.shift ? EditorKey::Redo : EditorKey::Undo, false);
        return Outcome::Acted;
    case Key::Y:
        if (m.shift)
            return Outcome::Ignored;
        bridge::editor_key(editor, EditorKey::Redo, false);
        return Outcome::Acted;
    default:
        return Outcome::Ignored;
    }
}

} // namespace

bool type_into_editor(Ctx& ctx, const TypingSetup& setup, std::size_t from, std::size_t until) {
    InputState& input = ctx.input();
    for (std::size_t i = from; i < until && i < input.events().size(); ++i) {
        // The editor may stop editing on the way (nothing here ends it, but
        // it is checked as each event goes in).
        if (!bridge::editing(setup.editor))
            return false;
        const InputEvent& e = input.events()[i];
        if (e.consumed)
            continue;
        switch (e.kind) {
        case InputEvent::Kind::Text:
            type_text(setup, e.text, false);
            input.consume(i);
            break;
        case InputEvent::Kind::Key:
            if (!e.pressed)
                break;
            switch (press(ctx, setup, e.key, e.modifiers)) {
            case Outcome::Stops:
                return true;
            case Outcome::Acted:
                input.consume(i);
                break;
            case Outcome::Ignored:
                break;
            }
            break;
        case InputEvent::Kind::PointerButton:
            if (e.pressed && e.button == PointerButton::Primary && !setup.area.contains(e.pos))
                return true;
            break;
        default:
            break;
        }
    }
    return false;
}

std::optional<std::size_t> typing_split(const InputState& input, const Rect& area) {
    std::optional<std::size_t> split;
    const std::vector<InputEvent>& events = input.events();
    for (std::size_t i = 0; i < events.size(); ++i) {
        const InputEvent& e = events[i];
        if (e.kind == InputEvent::Kind::PointerButton && e.pressed && e.button == PointerButton::Primary &&
            area.contains(e.pos))
            split = i + 1;
    }
    return split;
}

} // namespace zevo::ui
