// What a frame's key presses say to a running hotkey capture: cancel it,
// bind this chord, or nothing yet. The decision is made over the window's
// input above the App; the App receives it as this plain value.
#pragma once

#include "zevo-app/shell/key.hpp"
#include "zevo-core/config/hotkey.hpp"

namespace zevo {

struct ChordPoll {
    enum class Kind { Nothing, Cancel, Chord };
    Kind kind = Kind::Nothing;
    Hotkey chord{}; // for Chord
    // The key-down the answer came from (Escape for Cancel), so that the
    // frame's input can give it to nobody else.
    ui::Key key = ui::Key::Unknown;
    ui::Modifiers modifiers{};

    bool operator==(const ChordPoll&) const = default;
};

} // namespace zevo
