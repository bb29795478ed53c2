// Lining up and evenly spacing the boxes of a selection (layers, notes,
// split-screen boxes) on the stage.
#pragma once

#include "zevo-core/config/layer.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace zevo {

enum class AlignMode : std::uint8_t { Left, Right, Top, Bottom, CentreHorizontally, CentreVertically };
enum class DistributeAxis : std::uint8_t { Horizontal, Vertical };

namespace align {

// Moves each box onto an edge or centre line of the group's bounding box;
// sizes and the other coordinate stay.
std::vector<LayerRect> align_rects(std::span<const LayerRect> rects, AlignMode mode);

// Evens out the gaps between neighbours along one axis: the first box in
// position order stays, the last keeps its end. Results in input order.
std::vector<LayerRect> distribute_rects(std::span<const LayerRect> rects, DistributeAxis axis);

} // namespace align
} // namespace zevo
