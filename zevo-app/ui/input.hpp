// One window's input in the order it arrived: keys with their repeats and
// modifiers, typed text, pointer moves, buttons and the wheel. The window
// layer (or the test harness) queues events; each frame takes the queue and
// widgets read and consume from it.
#pragma once

#include "zevo-app/shell/key.hpp"
#include "zevo-app/ui/geometry.hpp"
#include "zevo-app/ui/interaction.hpp"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zevo::ui {

struct InputEvent {
    enum class Kind { Key, Text, PointerMove, PointerButton, PointerGone, Wheel };
    Kind kind = Kind::Key;
    Key key = Key::Unknown;
    Modifiers modifiers;
    bool pressed = false; // keys and buttons: down (true) or up
    bool repeat = false;  // keys: held down and repeating
    std::string text;     // typed text, UTF-8
    Vec2 pos;             // pointer moves and buttons
    PointerButton button = PointerButton::Primary;
    Vec2 wheel; // lines; positive: up or left
    bool consumed = false;

    static InputEvent key_event(Key key, Modifiers modifiers, bool pressed, bool repeat = false);
    static InputEvent typed(std::string text);
    static InputEvent moved(Vec2 pos);
    static InputEvent button_event(PointerButton button, bool pressed, Vec2 pos);
    static InputEvent gone();
    static InputEvent wheel_event(Vec2 lines);
};

// What a keyboard sends to type `text` (UTF-8): for each character its key
// going down (with Shift for a capital letter), the character, and the key
// going up; a character with no key of its own comes as text alone.
std::vector<InputEvent> typing_events(std::string_view text);

// A wheel line, in points.
inline constexpr float wheel_line_points = 50.0f;

class InputState {
public:
    const std::vector<InputEvent>& events() const { return events_; }
    // The modifiers held at the end of the frame's events.
    Modifiers modifiers() const { return modifiers_; }

    // An unconsumed press of `key` in this frame (repeats count).
    bool key_pressed(Key key) const;
    // Takes the first unconsumed press of `key` whose modifiers match:
    // exactly, or (not exact) Ctrl as given and Shift and Alt at least as
    // given. `repeats` false skips a held key's repeats. True when one was
    // taken.
    bool consume_key(Key key, Modifiers modifiers, bool exact = true, bool repeats = true);
    // The wheel of this frame in points, not yet taken by a scroll area.
    Vec2 raw_scroll_delta() const { return scroll_; }
    void consume_scroll() { scroll_ = {}; }

    // Takes the event at `index` of `events()`: a key press or a typed
    // text a field acted on.
    void consume(std::size_t index);

    // Used by the context when a frame begins.
    void begin(std::vector<InputEvent> events, Modifiers held);

private:
    std::vector<InputEvent> events_;
    Modifiers modifiers_;
    Vec2 scroll_;
};

} // namespace zevo::ui
