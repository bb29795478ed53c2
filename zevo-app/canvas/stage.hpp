// The stage: the live picture as an editing surface. A click, a Ctrl- or
// Shift-click or a rectangle dragged over the empty stage selects; a drag
// moves or resizes (snapping while the grid or a guide is on) and the
// output follows it live; the arrow keys nudge or step slides; Delete
// deletes; a double-click picks a layer's file or names the element whose
// source is to be chosen; a secondary click opens the canvas menu on the
// empty stage and the element menu on an element; two or more selected
// elements get the align toolbar. A drag is one undo step and one save.
#pragma once

#include "zevo-app/ui/geometry.hpp"

#include <string_view>

namespace zevo {
class App;
}
namespace zevo::ui {
class Ui;
}

namespace zevo::canvas {

// What the stage tells assistive technology about itself (not translated).
inline constexpr std::string_view stage_description =
    "The scene canvas. Click an element to edit it in the panel on the right; drag to move or resize; "
    "double-click to choose what it shows. The same positions are available as numbers in the panel.";

// One frame of the stage over the picture rectangle `picture` (points of
// the window), which shows the whole 1920x1080 frame.
void show_canvas(App& app, ui::Ui& ui, const ui::Rect& picture);

} // namespace zevo::canvas
