// The inspector popped out into the "Parameters" window: the selected
// element's editor with its three targets side by side as columns (in
// Starter mode too), under a heading with Done and Delete, and above a
// bottom row with the preview notice or the status line, Undo, Redo and
// the button that docks the inspector back. The window itself is the
// shell's; this is its body.
#pragma once

#include "zevo-app/palette/sections.hpp"

namespace zevo {
class App;
}
namespace zevo::ui {
class Ui;
}

namespace zevo::palette {

// The columns are cut this far below their top; they never scroll.
inline constexpr float editor_column_height = 204;

void element_editor(App& app, ui::Ui& ui);
// The same with `columns` drawing the element's editor.
void element_editor(App& app, ui::Ui& ui, const SectionBody& columns);
// The bottom row.
void element_editor_body(App& app, ui::Ui& ui);

} // namespace zevo::palette
