// The two looks a window body gives its own scope before it draws: the
// roomy one of the dialog-like windows (34-point controls, no vertical
// spacing) and the denser one of the floating property inspector. Each
// writes only the style of the Ui it is given, so whatever it changes ends
// with that scope: nothing is stored, and the next window drawn in the same
// frame keeps the application's style. The colours are read from the look
// installed at the moment of the call, so a theme switch shows on the next
// frame.
#pragma once

namespace zevo::ui {
class Ui;
} // namespace zevo::ui

namespace zevo::ui5 {

// Into the style of `ui`'s scope; call it before the body's first widget.
void apply_compact_style(ui::Ui& ui);
void apply_palette_style(ui::Ui& ui);

} // namespace zevo::ui5
