// The scene's Transition card: how the active scene comes in when the user
// switches to it. The kind, its length and direction and the controls that
// matter for the kind, a Reset and "Play it now". Edits go to the settings
// at once, without an undo step, and reach the output without animating;
// only Reset is undone.
#pragma once

namespace zevo {
class App;
}

namespace zevo::ui {
class Ui;
}

namespace zevo::tabs {

// The card's body, drawn top-down into `ui` every frame. A frame with a
// change ends with one publish (which saves); Reset pushes
// "reset-transition", restores the new-scene transition and draws nothing
// more that frame.
void transition_tab(App& app, ui::Ui& ui);

} // namespace zevo::tabs
