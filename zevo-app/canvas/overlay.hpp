// The stage's editing aids, drawn over the picture only and never into the
// published frame: the grid and the layout guide, captions on boxes that
// show nothing yet, the presenter notes, the outlines, corner handles and
// name labels of the elements, the dashed frames of the name card and the
// drawing overlay, the backdrop's and the border's frames, the hint on an
// empty scene, the selection rectangle, and the preview of an element
// dragged from the palette.
#pragma once

#include "zevo-app/app/item.hpp"
#include "zevo-app/ui/geometry.hpp"
#include "zevo-app/ui5/toolbars.hpp"
#include "zevo-core/config/layer.hpp"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace zevo {
class App;
struct AppConfig;
namespace ui {
class Ctx;
class Painter;
class Ui;
} // namespace ui
} // namespace zevo

namespace zevo::canvas {

struct ItemMeasure;

// What the palette drags onto the stage.
using ElementKind = toolbars::PaletteElement;

// The output state that decides which layers show.
struct OutputFlags {
    bool countdown_running = false;
    bool blanked = false;
    bool live = false;
};

// The layer shows in the output now: it is switched on and its flag for
// the current state is set (counting while a countdown runs, else blanked
// while the output is blanked, else live). A countdown shows only while one
// runs, the elapsed time only while live.
bool visible_now(const Layer& layer, OutputFlags flags);

// Where an element's label goes: the point and which corner of the label
// sits on it.
struct LabelPlace {
    ui::Vec2 pos;
    ui::Align2 anchor;
    bool operator==(const LabelPlace& o) const {
        return pos == o.pos && anchor.x == o.anchor.x && anchor.y == o.anchor.y;
    }
};

// Just above the element, its bottom-left corner at (x + 2, y - 3), when
// the element's top lies at least 15 points below the picture's top; else
// inside it, its top-left corner at (x + 6, y + 4).
LabelPlace label_place(ui::Vec2 element_top_left, float picture_top);

// A straight piece of a frame, drawn from `from` to `to`.
struct Side {
    ui::Vec2 from;
    ui::Vec2 to;
    bool operator==(const Side&) const = default;
};

// The four sides of a rectangle once round it, each begun at its own
// corner: top, right, bottom, left. Dashes start whole at each side's start
// and the last one is cut at the next corner.
std::array<Side, 4> dashed_sides(const ui::Rect& r);

// One element that gets an outline, handles and a label.
struct OverlayElement {
    CanvasItem item;
    std::string label;       // with " — hidden now" for a layer that does not show now
    LayerRect rect;          // shares of the frame
    bool movable = false;    // the stage can drag it, so it shows handles
    bool hidden_now = false; // a layer that does not show in the output now
};

// The boxes (of a split screen), the layers and the notes of the active
// scene that have a rectangle, in that order, each measured once.
std::vector<OverlayElement> overlay_elements(const AppConfig& settings, const ItemMeasure& measure,
                                             OutputFlags flags);

// Draws the aids over the picture rectangle, clipped to it; `hovered` is the
// item under the pointer in this frame's hit test.
void draw_overlays(App& app, ui::Ui& ui, const ui::Rect& picture, std::optional<CanvasItem> hovered);

// Whether `pos` lies on a corner handle the stage drew in this frame of the
// context's window (the overlays above the stage, such as the preview
// notice, let a press on one through).
bool on_stage_handle(ui::Ctx& ctx, ui::Vec2 pos);

// The outline of a dragged element's drop: a quarter of the picture's width
// and height around the pointer, with the element's name in it.
void draw_drop_preview(const ui::Painter& painter, const ui::Rect& picture, ui::Vec2 pointer,
                       ElementKind kind);

} // namespace zevo::canvas
