// The rule of a canvas drag: an element's new rectangle from the one it had
// when the drag began and the pointer's displacement since then. Moving keeps
// 0.04 of the element on the frame on each axis; resizing keeps it at least
// 0.04 wide and high and may take an edge beyond the frame.
#pragma once

#include "zevo-core/config/layer.hpp"

namespace zevo::ui2_widgets {

// The horizontal part of a drag; the vertical part is the top-edge flag,
// which a move ignores.
enum class DragMode { RightEdge = 0, LeftEdge = 1, Move = 2 };

inline constexpr float DRAG_MIN_SIZE = 0.04f;
inline constexpr float DRAG_FAR_LIMIT = 0.96f;

// Always finite, whatever the displacement (NaN and infinities included), so
// a wild pointer value never reaches the settings file.
LayerRect drag_rect(LayerRect rect, DragMode mode, bool top_edge, float dx, float dy);

} // namespace zevo::ui2_widgets
