// Two menus that offer something new. The new-source menu, behind the
// Sources panel's "New source" button, adds a library entry of any kind, a
// remote camera or a sketchpad room and selects it in the panel. The
// add-layer menu, behind the settings' "Add layer…" button, names a layer
// kind or the sketchpad as a layer command for its owner to carry out.
#pragma once

#include "zevo-app/canvas/layer_commands.hpp"

#include <optional>

namespace zevo {
class App;
}
namespace zevo::theme {
struct Theme;
}
namespace zevo::ui {
class Ui;
}

namespace zevo::new_source_menu {

// The menu's rows, drawn into the open popup. A click adds a new entry
// (never reusing an equal one), makes it the panel's selected source, sets
// `changed` and closes the popup. No undo step.
void show(App& app, bool& changed, ui::Ui& ui);

} // namespace zevo::new_source_menu

namespace zevo::add_layer_menu {

// The menu's rows, drawn into the open popup in the look of `theme`. A
// click writes the command into `command`; without one it stays as it was.
// The owner carries the command out and closes the popup.
void show(const theme::Theme& theme, std::optional<layers_panel::LayerCommand>& command, ui::Ui& ui);

} // namespace zevo::add_layer_menu
