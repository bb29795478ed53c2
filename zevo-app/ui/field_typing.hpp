// Typing into the text field that has the keys: every key and character
// of the frame reaches the toolkit's editor in the order it was pressed,
// under one set of rules for every field (Ctrl+A selects all, Ctrl+C, X
// and V copy, cut and paste, Ctrl+Z undoes, Ctrl+Y and Ctrl+Shift+Z redo,
// Ctrl moves and deletes by words). Only the text field uses it.
#pragma once

#include "zevo-app/ui/geometry.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace zevo::ui {

class Ctx;
class InputState;

struct TypingSetup {
    std::uint32_t editor = 0; // the toolkit editor's id
    // Where the field takes presses: one outside it ends the typing.
    Rect area{};
    bool multiline = false;
    bool password = false;
    // The editor's stand-in for a code point above U+FFFF; none drops it.
    std::function<std::optional<char16_t>(char32_t)> narrow{};
};

// Types the events of the frame from index `from` up to (not including)
// `until` into the editing editor, consuming each key press and text it
// acts on. It stops at the first key that ends the edit or moves the
// focus (Escape, Tab, Enter on one line, Ctrl+Enter on several), which it
// leaves for the field and the focus, and at a primary press outside the
// field. True when it stopped so.
bool type_into_editor(Ctx& ctx, const TypingSetup& setup, std::size_t from, std::size_t until);

// The place in the frame's events just after its last primary press inside
// `area`: a press there places the cursor, so what follows it is typed
// after the editor has taken the press.
std::optional<std::size_t> typing_split(const InputState& input, const Rect& area);

} // namespace zevo::ui
