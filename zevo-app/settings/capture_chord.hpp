// The key capture's decision: which of a frame's key presses ends a running
// capture of a new hotkey chord, or cancels it. Escape cancels; otherwise
// the first press that makes a chord (a key of the hotkey table with Ctrl,
// Alt or Shift held) is the new binding.
#pragma once

#include "zevo-app/app/chord_poll.hpp"

#include <span>

namespace zevo {
class App;
}

namespace zevo::ui {
struct InputEvent;
class InputState;
} // namespace zevo::ui

namespace zevo::shortcuts {

// Over one frame's events in arrival order: Cancel when Escape went down
// (with any modifiers, wherever it came); else the chord of the first
// key-down, repeats included, that `hotkeys::vk_from_key` turns into one,
// with the modifiers held at that press; else Nothing. Releases and events
// already taken by someone else count for nothing.
ChordPoll capture_chord(std::span<const ui::InputEvent> events);

// The frame's answer for the App's capture step: Nothing while the App
// captures nothing. While it captures, every key press of the frame is
// taken out of `input` (the one that ends the capture and those it
// ignores), so that no later step or window acts on them too.
ChordPoll take_chord(const App& app, ui::InputState& input);

} // namespace zevo::shortcuts
