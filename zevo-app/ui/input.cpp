#include "zevo-app/ui/input.hpp"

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

void InputState::begin(std::vector<InputEvent> events, Modifiers held) {
    events_ = std::move(events);
    modifiers_ = held;
    scroll_ = {};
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
        const Modifiers& held = e.modifiers;
        const bool matches =
            exact ? held.ctrl == wanted.ctrl && held.shift == wanted.shift && held.alt == wanted.alt &&
                        held.super == wanted.super
                  : held.ctrl == wanted.ctrl && (held.shift || !wanted.shift) && (held.alt || !wanted.alt);
        if (!matches)
            continue;
        e.consumed = true;
        if (on_consume_)
            on_consume_(key);
        return true;
    }
    return false;
}

std::vector<Key> InputState::consumed_keys() const {
    std::vector<Key> keys;
    for (const InputEvent& e : events_)
        if (e.kind == InputEvent::Kind::Key && e.pressed && e.consumed)
            keys.push_back(e.key);
    return keys;
}

} // namespace zevo::ui
