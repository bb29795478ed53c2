/*
 * Turns a script's text into numbered actions, one a line, and stops at the first line it cannot
 * read. Lines are trimmed, and their first word, in any case, selects how the rest is read: as a
 * label, an id, numbers, a key chord or plain text. The helpers pass views into the script around,
 * while the actions store strings of their own, so the result does not depend on the text staying
 * alive.
 */
#include "tools/zevo-ui-shot/script.hpp"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <utility>

namespace zevo::ui_shot {

namespace {

std::string_view trim(std::string_view s) {
    // The carriage return counts as blank, so lines ending in CRLF read the same as those ending
    // in LF.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Splits off the first word; `rest` is what follows it, trimmed.
std::pair<std::string_view, std::string_view> first_word(std::string_view line) {
    // Expects no leading blank, which would make the first word empty; the callers trim
    // beforehand.
    const std::size_t end = line.find_first_of(" \t");
    if (end == std::string_view::npos)
        return {line, {}};
    return {line.substr(0, end), trim(line.substr(end))};
}

std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    // Trimming at each turn lets any run of blanks separate two words, and ends the loop when
    // nothing but blanks is left.
    while (!(s = trim(s)).empty()) {
        auto [word, rest] = first_word(s);
        out.push_back(word);
        s = rest;
    }
    return out;
}

std::optional<double> number(std::string_view s) {
    double v = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole word must be a finite number: "-3" and "2.5" pass, while "5px", "inf" and "nan" do
    // not.
    if (error != std::errc() || end != s.data() + s.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// `count` numbers, or nothing when the words are not exactly that.
std::optional<std::vector<float>> numbers(std::string_view rest, std::size_t count) {
    const std::vector<std::string_view> w = words(rest);
    if (w.size() != count)
        return std::nullopt;
    std::vector<float> out;
    for (std::string_view word : w) {
        const std::optional<double> v = number(word);
        if (!v)
            return std::nullopt;
        out.push_back(static_cast<float>(*v));
    }
    return out;
}

struct NamedKey {
    // key_named lowers its input before comparing, so a capital letter here would keep the entry
    // from ever matching.
    std::string_view name; // lower case
    ui::Key key;
};

constexpr std::array named_keys{
    NamedKey{"escape", ui::Key::Escape},
    NamedKey{"enter", ui::Key::Enter},
    NamedKey{"tab", ui::Key::Tab},
    NamedKey{"backspace", ui::Key::Backspace},
    NamedKey{"delete", ui::Key::Delete},
    NamedKey{"insert", ui::Key::Insert},
    NamedKey{"home", ui::Key::Home},
    NamedKey{"end", ui::Key::End},
    NamedKey{"pageup", ui::Key::PageUp},
    NamedKey{"pagedown", ui::Key::PageDown},
    NamedKey{"left", ui::Key::Left},
    NamedKey{"right", ui::Key::Right},
    NamedKey{"up", ui::Key::Up},
    NamedKey{"down", ui::Key::Down},
    NamedKey{"space", ui::Key::Space},
    NamedKey{"minus", ui::Key::Minus},
    NamedKey{"equals", ui::Key::Equals},
    NamedKey{"comma", ui::Key::Comma},
    NamedKey{"period", ui::Key::Period},
    NamedKey{"slash", ui::Key::Slash},
    NamedKey{"semicolon", ui::Key::Semicolon},
    NamedKey{"apostrophe", ui::Key::Apostrophe},
    NamedKey{"bracketleft", ui::Key::LeftBracket},
    NamedKey{"bracketright", ui::Key::RightBracket},
    NamedKey{"backslash", ui::Key::Backslash},
    NamedKey{"grave", ui::Key::Grave},
};

std::optional<ui::Key> key_named(std::string_view name) {
    const std::string n = lower(name);
    // Letters and digits are reached by their distance from the first of their row: "c" is 2 after
    // A, "7" is 7 after Num0.
    if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z')
        return ui::key_after(ui::Key::A, n[0] - 'a');
    if (n.size() == 1 && n[0] >= '0' && n[0] <= '9')
        return ui::key_after(ui::Key::Num0, n[0] - '0');
    // The length keeps a lone "f" as the letter key. "F5" reads 5 and asks for the key 4 after F1;
    // "f0", "f01" and "f13" are refused.
    if (n.size() >= 2 && n.size() <= 3 && n[0] == 'f') {
        int f = 0;
        const auto [end, error] = std::from_chars(n.data() + 1, n.data() + n.size(), f);
        if (error == std::errc() && end == n.data() + n.size() && f >= 1 && f <= 12 && n[1] != '0')
            return ui::key_after(ui::Key::F1, f - 1);
    }
    for (const NamedKey& k : named_keys)
        if (k.name == n)
            return k.key;
    return std::nullopt;
}

std::expected<Action, std::string> parse_action(std::string_view line) {
    const auto [verb, rest] = first_word(line);
    const std::string v = lower(verb);
    // The label is the whole rest of the line, inner blanks included, and needs no quotes: "click
    // Save as" looks for "Save as". Quotes would become part of the label.
    const auto label_click = [&](Click::Kind kind) -> std::expected<Action, std::string> {
        if (rest.empty())
            return std::unexpected(std::string(verb) + " needs a label");
        return Click{kind, std::string(rest)};
    };
    if (v == "click")
        return label_click(Click::Kind::Primary);
    if (v == "right-click")
        return label_click(Click::Kind::Secondary);
    if (v == "double-click")
        return label_click(Click::Kind::Double);
    if (v == "click-id") {
        if (rest.empty())
            return std::unexpected("click-id needs an id");
        return ClickId{std::string(rest)};
    }
    if (v == "move") {
        if (auto n = numbers(rest, 2))
            return Move{(*n)[0], (*n)[1]};
        return std::unexpected("move needs X Y");
    }
    if (v == "drag") {
        if (auto n = numbers(rest, 4))
            return Drag{(*n)[0], (*n)[1], (*n)[2], (*n)[3]};
        return std::unexpected("drag needs X1 Y1 X2 Y2");
    }
    if (v == "key") {
        auto chord = parse_chord(rest);
        if (!chord)
            return std::unexpected(chord.error());
        return *chord;
    }
    if (v == "type") {
        // The rest of the line as it stands after the verb and one blank.
        const std::size_t at = line.find_first_of(" \t");
        return TypeText{at == std::string_view::npos ? std::string() : std::string(line.substr(at + 1))};
    }
    if (v == "wait") {
        const std::optional<double> s = number(rest);
        if (!s || *s < 0)
            return std::unexpected("wait needs a number of seconds");
        return Wait{*s};
    }
    if (v == "frames") {
        int n = 0;
        const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), n);
        // Zero is accepted, but "2.5" is not, since reading stops at the point before the word's
        // end.
        if (rest.empty() || error != std::errc() || end != rest.data() + rest.size() || n < 0)
            return std::unexpected("frames needs a whole number");
        return Frames{n};
    }
    return std::unexpected("unknown action \"" + std::string(verb) + "\"");
}

} // namespace

// Modifiers come first, in any order, and the key last: "Ctrl+Shift+S" sets ctrl and shift, then
// finds no further plus and reads "S" as the key. "S+Ctrl" fails, as "S" is no modifier. Blanks
// around the parts are allowed.
std::expected<KeyChord, std::string> parse_chord(std::string_view chord) {
    KeyChord out;
    std::string_view rest = trim(chord);
    if (rest.empty())
        return std::unexpected("key needs a chord");
    while (true) {
        const std::size_t plus = rest.find('+', 1); // a lone "+" is no key we know anyway
        const std::string_view part = trim(rest.substr(0, plus));
        const std::string p = lower(part);
        if (plus == std::string_view::npos) {
            const std::optional<ui::Key> key = key_named(part);
            if (!key)
                return std::unexpected("unknown key \"" + std::string(part) + "\"");
            out.key = *key;
            return out;
        }
        if (p == "ctrl")
            out.modifiers.ctrl = true;
        else if (p == "alt")
            out.modifiers.alt = true;
        else if (p == "shift")
            out.modifiers.shift = true;
        else if (p == "super")
            out.modifiers.super = true;
        else
            return std::unexpected("unknown modifier \"" + std::string(part) + "\"");
        // Each turn drops at least the plus it found, so the loop comes to an end.
        rest = rest.substr(plus + 1);
    }
}

std::expected<std::vector<ScriptLine>, ScriptError> parse_script(std::string_view text) {
    std::vector<ScriptLine> out;
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view raw = text.substr(0, end);
        // A last line without a line break is read like the others and leaves nothing behind,
        // which ends the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Counted before blank lines and comments are skipped, so the numbers in errors are those
        // of the script file, starting at 1.
        ++number;
        const std::string_view line = trim(raw);
        // A # starts a comment only as the first character that is not blank; in "click #3" it
        // belongs to the label.
        if (line.empty() || line.front() == '#')
            continue;
        auto action = parse_action(line);
        if (!action)
            return std::unexpected(ScriptError{number, action.error()});
        out.push_back({number, std::move(*action)});
    }
    return out;
}

} // namespace zevo::ui_shot
