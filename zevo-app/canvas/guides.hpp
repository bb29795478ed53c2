// Snapping of dragged elements to the grid (32 columns and 18 rows of
// 60-pixel squares) and to the box edges of a layout guide (one of the
// built-in split-screen arrangements). Positions are shares of the frame.
#pragma once

#include "zevo-app/app/editing.hpp"
#include "zevo-core/config/layer.hpp"

#include <cstdint>
#include <vector>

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

} // namespace zevo::canvas
