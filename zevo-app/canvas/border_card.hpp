// The body of the settings window's Border card for the active scene: put
// the scene's frame back to how it started, or switch it on and off. The
// frame's look is edited on the Border element itself.
#pragma once

namespace zevo {
class App;
}
namespace zevo::ui {
class Ui;
}

namespace zevo::border_card {

// Draws the body and acts on it. Drawing changes nothing: a settings
// document without scenes gains none until the user changes something.
void show(App& app, ui::Ui& ui);

} // namespace zevo::border_card
