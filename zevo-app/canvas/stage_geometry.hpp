// The stage's rules without drawing: which element a point of the picture
// hits and by which handle, the rectangle a drag gives, the text size a
// corner drag gives, what a selection rectangle picks, how the arrow keys
// nudge the selection, and when they step a slide deck instead. All
// positions are shares of the 1920x1080 frame.
#pragma once

#include "zevo-app/app/editing.hpp"
#include "zevo-app/app/item.hpp"
#include "zevo-app/canvas/items.hpp"
#include "zevo-core/config/layer.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace zevo {
struct AppConfig;
}

namespace zevo::canvas {

// The corners of a handle; a move has neither.
bool left_side(DragHandle handle);
bool top_side(DragHandle handle);

// The corner whose zone (an ellipse of radii tx and ty around it) holds the
// point, tried top-left, top-right, bottom-left, bottom-right; else Move for
// a point inside the rectangle (edges included); else none.
std::optional<DragHandle> corner_hit(LayerRect rect, FramePoint point, float tx, float ty);

struct StageHit {
    CanvasItem item;
    DragHandle handle = DragHandle::Move;
};

// The element under the point with tolerances tx and ty: the name card
// (always by its body), then the notes and the layers from the front-most
// (hidden ones too), the boxes of a split screen, the border's band, and the
// background (with a main source or a split screen). The drawing overlay is
// never hit.
std::optional<StageHit> hit_test(const AppConfig& settings, const ItemMeasure& measure, FramePoint point,
                                 float tx, float ty);

// The rectangle of a drag by the handle, from the start rectangle and the
// pointer's movement: a move keeps 0.04 of the element on the frame, a
// corner keeps it at least 0.04 wide and high with the opposite edges still.
LayerRect drag_rect(LayerRect start, DragHandle handle, float dx, float dy);

// A text layer's size after a corner drag took its box from start_width to
// width: in proportion, within 8..240.
float text_size_after_resize(float size_px, float start_width, float width);

// The boxes (in box order, with a split screen) and then the movable layers
// (in list order) that overlap the rectangle spanned by the two corners, in
// either order; rectangles that only touch do not overlap.
std::vector<CanvasItem> marquee_pick(const AppConfig& settings, const ItemMeasure& measure, FramePoint a,
                                     FramePoint b);

// The items of a selection that an arrow key moves: those with a rectangle.
std::vector<CanvasItem> nudge_targets(const AppConfig& settings, const ItemMeasure& measure,
                                      const std::vector<CanvasItem>& selection);

// Moves each item by whole frame pixels, its size kept, from the rectangle
// its grip starts from (the stored one for boxes, notes and pictures).
// True when any of them changed.
bool nudge_items(AppConfig& settings, const ItemMeasure& measure, const std::vector<CanvasItem>& items,
                 int dx_px, int dy_px);

// The library id of the slide deck that Left and Right step instead of
// nudging: with no current item the scene's main picture, else the current
// background's, box's or source layer's, when it is a PowerPoint source.
std::optional<std::uint64_t> slide_mode(const AppConfig& settings, CanvasItem current);

// The slide after a step: never below 0 and, when the deck's slide count is
// known, never past its last slide.
std::uint64_t next_slide(std::uint64_t slide, int step, std::optional<std::uint64_t> slide_count);

} // namespace zevo::canvas
