// The layer element's entry into its editor for one frame: it polls the
// weather place search, finds the layer by id in the active scene, lends
// the editor what it needs, and afterwards opens the file dialog the editor
// asked for, storing the chosen file only while the layer kept its kind.
#pragma once

#include <cstdint>

namespace zevo {
class App;
}
namespace zevo::ui {
class Ui;
}

namespace zevo::palette {

// True when the editor, or a file stored after it, changed the settings.
bool layer_entry(App& app, ui::Ui& ui, std::uint64_t layer_id);

} // namespace zevo::palette
