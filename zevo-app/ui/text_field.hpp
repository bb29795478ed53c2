// A text field on the toolkit's own editor: one line or several, a hint
// while empty, a password mask, our focus (Tab reaches it, a press on it
// focuses it, a second press only moves the cursor), every key and
// character of a frame typed in the order pressed (see field_typing.hpp),
// and an end to editing on Escape, a press elsewhere or, for one line,
// Enter.
#pragma once

#include "zevo-app/ui/geometry.hpp"
#include "zevo-app/ui/id.hpp"
#include "zevo-app/ui/interaction.hpp"
#include "zevo-app/ui/painter.hpp"

#include <optional>
#include <string>

namespace zevo::ui {

class Ui;

// What Escape does while the field is edited: end the edit and take the
// press, or end it and leave the press to whoever looks next.
enum class FieldEscape { Take, Pass };

struct FieldSetup {
    std::string label{}; // for the accessibility tree
    std::string hint{};
    std::optional<float> width{}; // the room's width when unset
    Vec2 margins{8, 6};
    bool password = false;
    bool frameless = false;
    int rows = 1;
    std::optional<FontId> font{};
    FieldEscape escape = FieldEscape::Take;
};

struct FieldOutput {
    Response response;
    bool changed = false;
    // The edit ended in this frame (Escape, Enter on one line, Ctrl+Enter on
    // several, or focus moved away).
    bool end = false;
    // Escape ended it.
    bool escaped = false;
};

// The cursor and the other end of the selection, in code points; kept after
// the field loses focus.
struct CursorRange {
    std::int64_t cursor = 0;
    std::int64_t anchor = 0;
    bool operator==(const CursorRange&) const = default;
};

FieldOutput text_field(Ui& ui, Id id, std::string& text, const FieldSetup& setup);
std::optional<CursorRange> field_cursor(Ui& ui, Id id);

} // namespace zevo::ui
