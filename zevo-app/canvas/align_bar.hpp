// The align toolbar over the stage's top-left corner while two or more
// elements are selected: six buttons line the selection up on an edge or a
// centre of its bounding box, two space it evenly (three or more), and a
// text says how many are selected.
#pragma once

#include "zevo-app/ui/geometry.hpp"
#include "zevo-core/config/align.hpp"

#include <cstddef>

namespace zevo {
class App;
}
namespace zevo::ui {
class Ui;
}

namespace zevo::canvas {

// The bar in its floating area (the stage's id with "align-toolbar"), 4
// points right of and below the picture's top-left corner, in the stage's
// style inside the popup frame; the stage shows it while the
// multi-selection holds two or more items.
void show_align_toolbar(App& app, ui::Ui& stage, const ui::Rect& picture);
// The bar's row; a click acts at once.
void align_toolbar(App& app, ui::Ui& ui, std::size_t selected_count);

// Lines up or spaces out the selection (one undo step "align"); nothing
// happens when an element of it has no rectangle.
void align_selection(App& app, AlignMode mode);
void distribute_selection(App& app, DistributeAxis axis);

} // namespace zevo::canvas
