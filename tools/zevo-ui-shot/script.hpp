// The action script of zevo-ui-shot: one action a line, trimmed; blank lines
// and lines starting with "#" are skipped.
#pragma once

#include "zevo-app/shell/key.hpp"

#include <expected>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zevo::ui_shot {

struct Click {
    enum class Kind { Primary, Secondary, Double };
    Kind kind = Kind::Primary;
    std::string label;
};
struct ClickId {
    std::string id;
};
struct Move {
    float x = 0;
    float y = 0;
};
struct Drag {
    float x1 = 0;
    float y1 = 0;
    float x2 = 0;
    float y2 = 0;
};
struct KeyChord {
    ui::Key key = ui::Key::Unknown;
    ui::Modifiers modifiers{};
};
struct TypeText {
    std::string text;
};
struct Wait {
    double seconds = 0;
};
struct Frames {
    int count = 0;
};

using Action = std::variant<Click, ClickId, Move, Drag, KeyChord, TypeText, Wait, Frames>;

struct ScriptLine {
    int number = 0; // 1-based line of the file
    Action action;
};

struct ScriptError {
    int line = 0;
    std::string message;
};

std::expected<std::vector<ScriptLine>, ScriptError> parse_script(std::string_view text);

// "Ctrl+Shift+P": modifiers and one key joined by "+", any case.
std::expected<KeyChord, std::string> parse_chord(std::string_view chord);

} // namespace zevo::ui_shot
