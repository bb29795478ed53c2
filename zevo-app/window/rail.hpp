// The tool rail at the main window's left edge: the live controls in a
// scroll area above the Flip card at its foot, a hairline along its right
// side, and a right-click menu on its background that floats it into the
// Tools window.
#pragma once

namespace zevo {
class App;
}
namespace zevo::ui {
class Ui;
}

namespace zevo::rail {

// Below this height of the main window (points) the rail's controls are
// compact.
inline constexpr float compact_below = 900;

bool compact(float window_height);

// Draws the rail into the rail panel's contents; called once a pass while
// the rail is docked. Its menu row sets `rail_floating`.
void show(App& app, ui::Ui& ui);

} // namespace zevo::rail
