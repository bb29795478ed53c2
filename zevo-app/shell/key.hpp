// The keys of the keyboard as the interface names them, and the modifiers
// held with them. Below every folder that reads keys, so that the App's
// inputs, the hotkeys and the toolkit layer share one name for each key.
#pragma once

#include <cstdint>

namespace zevo::ui {

enum class Key : std::uint16_t {
    Unknown = 0,
    // Letters A..Z, digits 0..9, keypad digits, function keys F1..F24: each
    // range is contiguous.
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Keypad0,
    Keypad1,
    Keypad2,
    Keypad3,
    Keypad4,
    Keypad5,
    Keypad6,
    Keypad7,
    Keypad8,
    Keypad9,
    KeypadMultiply,
    KeypadAdd,
    KeypadSubtract,
    KeypadDecimal,
    KeypadDivide,
    KeypadEnter,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    F13,
    F14,
    F15,
    F16,
    F17,
    F18,
    F19,
    F20,
    F21,
    F22,
    F23,
    F24,
    Space,
    Enter,
    Escape,
    Tab,
    Backspace,
    Insert,
    Delete,
    Home,
    End,
    PageUp,
    PageDown,
    Left,
    Right,
    Up,
    Down,
    Pause,
    PrintScreen,
    Semicolon,
    Equals,
    Comma,
    Minus,
    Period,
    Slash,
    Grave,
    LeftBracket,
    Backslash,
    RightBracket,
    Apostrophe,
    Count
};

// The key `offset` places after `first` in its range (Key::A + 2 is C).
constexpr Key key_after(Key first, int offset) {
    return static_cast<Key>(static_cast<int>(first) + offset);
}

struct Modifiers {
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
    bool super = false;
    constexpr bool operator==(const Modifiers&) const = default;
    constexpr bool any() const { return ctrl || shift || alt || super; }
};

} // namespace zevo::ui
