// The preview picture in the central area: the publisher's latest composed
// frame fitted 16:9, with the stage laid over it, a mark while the virtual
// camera runs, a placeholder until the first picture and a notice while the
// stage is in a window of its own.
#pragma once

#include "zevo-app/ui/geometry.hpp"

#include <cstdint>

namespace zevo {
class App;
struct RgbaImage;
} // namespace zevo
namespace zevo::ui {
class Ui;
}

namespace zevo::canvas {

// The picture's rectangle in an area: the largest 16:9 rectangle, centred;
// an area within 2 points of 16:9 is used whole. Never smaller than 1 point
// wide.
ui::Rect fit_picture(const ui::Rect& area);

// The central area of the main window: the notice while the stage floats,
// else the preview over the whole available room.
void show_central_area(App& app, ui::Ui& ui);

// The picture and the stage over the available room of `ui`; also the body
// of the stage's own window.
void show_preview(App& app, ui::Ui& ui);
// The same with the picture already taken from the slot; null before the
// first one. The picture goes to the GL only when its publication
// (`sequence`, 0 for a picture of no publication) or the size it is shown
// at changed, at that size when it is smaller than the picture.
void show_picture(App& app, ui::Ui& ui, const RgbaImage* picture, std::uint64_t sequence = 0);

} // namespace zevo::canvas
