/*
 * Builds input events and keeps one frame's worth of them for widgets to read and take. The
 * factories set only the fields their kind uses and leave the rest at their defaults. A frame
 * starts with begin, which replaces the event list and sums the wheel; after that, taking a press
 * only marks it, so the list keeps its length and order and an index into it stays good until the
 * next begin.
 */
#include "zevo-app/ui/input.hpp"

#include "zevo-core/utf8.hpp"

#include <optional>
#include <utility>

namespace zevo::ui {

InputEvent InputEvent::key_event(Key key, Modifiers modifiers, bool pressed, bool repeat) {
    InputEvent e;
    e.kind = Kind::Key;
    e.key = key;
    e.modifiers = modifiers;
    e.pressed = pressed;
    e.repeat = repeat;
    return e;
}

InputEvent InputEvent::typed(std::string text) {
    InputEvent e;
    e.kind = Kind::Text;
    e.text = std::move(text);
    return e;
}

InputEvent InputEvent::moved(Vec2 pos) {
    InputEvent e;
    e.kind = Kind::PointerMove;
    e.pos = pos;
    return e;
}

InputEvent InputEvent::button_event(PointerButton button, bool pressed, Vec2 pos) {
    InputEvent e;
    e.kind = Kind::PointerButton;
    e.button = button;
    e.pressed = pressed;
    e.pos = pos;
    return e;
}

InputEvent InputEvent::gone() {
    InputEvent e;
    e.kind = Kind::PointerGone;
    return e;
}

InputEvent InputEvent::wheel_event(Vec2 lines) {
    InputEvent e;
    e.kind = Kind::Wheel;
    e.wheel = lines;
    return e;
}

namespace {

struct KeyOf {
    Key key;
    bool shift = false;
};

// Letters and digits are found by their distance from the first of their run, so 'c' is two keys
// after Key::A; this relies on key_after following that order. A capital gives the same key with
// shift set, and a character outside these cases, such as '!', gives none.
std::optional<KeyOf> key_of(char32_t c) {
    if (c >= U'a' && c <= U'z')
        return KeyOf{key_after(Key::A, static_cast<int>(c - U'a'))};
    if (c >= U'A' && c <= U'Z')
        return KeyOf{key_after(Key::A, static_cast<int>(c - U'A')), true};
    if (c >= U'0' && c <= U'9')
        return KeyOf{key_after(Key::Num0, static_cast<int>(c - U'0'))};
    switch (c) {
    case U' ':
        return KeyOf{Key::Space};
    case U'-':
        return KeyOf{Key::Minus};
    case U'.':
        return KeyOf{Key::Period};
    case U',':
        return KeyOf{Key::Comma};
    case U'/':
        return KeyOf{Key::Slash};
    case U';':
        return KeyOf{Key::Semicolon};
    case U'=':
        return KeyOf{Key::Equals};
    case U'\'':
        return KeyOf{Key::Apostrophe};
    default:
        return std::nullopt;
    }
}

} // namespace

std::vector<InputEvent> typing_events(std::string_view text) {
    std::vector<InputEvent> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto decoded = utf8::decode_at(text, i);
        // A byte that does not decode is skipped alone, so the loop still advances and decoding
        // resumes at the next byte.
        if (!decoded) {
            ++i;
            continue;
        }
        const std::optional<KeyOf> key = key_of(decoded->c);
        // For "A" the events are A down with Shift, the text "A" and A up with Shift; for "!" only
        // the text.
        const Modifiers held{.shift = key && key->shift};
        if (key)
            out.push_back(InputEvent::key_event(key->key, held, true));
        out.push_back(InputEvent::typed(std::string(text.substr(i, decoded->size))));
        if (key)
            out.push_back(InputEvent::key_event(key->key, held, false));
        i += decoded->size;
    }
    return out;
}

void InputState::begin(std::vector<InputEvent> events, Modifiers held) {
    events_ = std::move(events);
    modifiers_ = held;
    scroll_ = {};
    // Two wheel events of 1 and 0.5 lines add up to 75 points.
    for (const InputEvent& e : events_)
        if (e.kind == InputEvent::Kind::Wheel)
            scroll_ += e.wheel * wheel_line_points;
}

bool InputState::key_pressed(Key key) const {
    for (const InputEvent& e : events_)
        if (e.kind == InputEvent::Kind::Key && e.pressed && !e.consumed && e.key == key)
            return true;
    return false;
}

bool InputState::consume_key(Key key, Modifiers wanted, bool exact, bool repeats) {
    for (InputEvent& e : events_) {
        if (e.kind != InputEvent::Kind::Key || !e.pressed || e.consumed || e.key != key)
            continue;
        if (e.repeat && !repeats)
            continue;
        // These are the modifiers stored with the press, not those held at the frame's end, so a
        // shortcut let go within the same frame still matches. When not exact, a plain wanted key
        // also matches with Shift held, but not with Ctrl.
        const Modifiers& held = e.modifiers;
        const bool matches =
            exact ? held.ctrl == wanted.ctrl && held.shift == wanted.shift && held.alt == wanted.alt &&
                        held.super == wanted.super
                  : held.ctrl == wanted.ctrl && (held.shift || !wanted.shift) && (held.alt || !wanted.alt);
        if (!matches)
            continue;
        e.consumed = true;
        return true;
    }
    return false;
}

void InputState::consume(std::size_t index) {
    if (index < events_.size())
        events_[index].consumed = true;
}

} // namespace zevo::ui
