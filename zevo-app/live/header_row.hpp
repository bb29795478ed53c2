// The title bar's row: the left half (logo, product name, Go live, Preview,
// the scene-sets menu) and, in what is left of the row, the right half laid
// out from the right edge inwards (the window buttons flush with the
// window's edge, Settings, Help, the Starter | Expert switch and the "Not
// saved" badge). No spacing between items: the gaps are the only gaps. When
// the window is narrow the left half keeps its widths and the right half's
// leftmost items are the first to run out of room.
#pragma once

namespace zevo {
class App;
}
namespace zevo::theme {
struct Theme;
}
namespace zevo::ui {
class Ui;
}

namespace zevo::header {

// The whole row, drawn by the title bar's band in a horizontal layout.
void title_left(const theme::Theme& theme, App& app, ui::Ui& ui, bool maximised);

// The right half, in a right-to-left layout whose right edge is the row's.
void title_right(App& app, ui::Ui& ui, bool maximised);

} // namespace zevo::header
