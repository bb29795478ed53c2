// The grid (32 columns and 18 rows of 60-pixel squares) and the layout
// guide (the boxes of one of the built-in split-screen arrangements): how
// dragged elements snap to their lines and edges, and how both are drawn
// over the stage's picture. Positions are shares of the frame.
#pragma once

#include "zevo-app/app/editing.hpp"
#include "zevo-app/ui/geometry.hpp"
#include "zevo-core/config/layer.hpp"
#include "zevo-core/config/split_screen.hpp"

#include <cstdint>
#include <vector>

namespace zevo::ui {
class Painter;
}

namespace zevo::canvas {

// The lines that attract, in order: the order decides between targets at
// the same distance.
struct SnapTargets {
    std::vector<float> x; // vertical lines
    std::vector<float> y; // horizontal lines
};

// The grid's lines (0 and 1 included) when grid is set, then the left and
// right (top and bottom) edges of each box of the guide, in box order, for a
// guide 0..6. Duplicates stay.
SnapTargets snap_targets(bool grid, std::uint8_t guide);

// The rectangle a drag proposes, snapped to the targets within the
// tolerances (a distance equal to the tolerance snaps). A move shifts the
// element by its closer edge, the left (top) one on a tie, keeping its size;
// a corner moves only the edges it holds, and a resize that would leave the
// element below 0.04 wide or high is not snapped at all. An empty list
// leaves its axis alone.
LayerRect snap_rect(LayerRect rect, DragHandle handle, const std::vector<float>& x_targets,
                    const std::vector<float>& y_targets, float x_tolerance, float y_tolerance);

// The grid's inner lines over the picture rectangle: 31 vertical ones, then
// 17 horizontal ones, none on the picture's border; 1 point wide, white at
// alpha 26 in either theme.
void paint_grid(const ui::Painter& painter, const ui::Rect& picture);

// The boxes of arrangement `guide` (0..6; nothing for another value) over
// the picture rectangle as soft amber zones: a tint with a fine outline,
// rounded by 4 points.
void paint_split_guides(const ui::Painter& painter, const ui::Rect& picture, SplitArrangement guide);

} // namespace zevo::canvas
