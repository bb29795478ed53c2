// The body of the Scene page's "Pointer halo" card: the halo's colour,
// size and opacity for the active scene, and a Reset that puts all four of
// its settings back as one undo step.
#pragma once

namespace zevo {
class App;
}
namespace zevo::ui {
class Ui;
}

namespace zevo::halo_panel {

// The field rows, then the "Reset" row.
void show(App& app, ui::Ui& ui);

// "Colour", "Size" and "Opacity", enabled whether the halo is on or off; a
// change publishes the scene, which saves it. No undo step.
void show_fields(App& app, ui::Ui& ui);

// The Secondary "Reset" button; true when clicked.
bool reset_button(ui::Ui& ui);

// Reset: an undo step "reset-halo" of the whole settings, the halo of a
// new scene (off, 0.05, (255, 193, 7), 0.55), publish, and the status line
// "Pointer halo reset.".
void reset_halo(App& app);

} // namespace zevo::halo_panel
