// The seven built-in split-screen arrangements: their box rectangles as
// exact 32-bit floats, their names and the labels of their boxes.
#pragma once

#include "zevo-core/config/layer.hpp"
#include "zevo-core/config/split_screen.hpp"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zevo::layout {

// Box rectangles of arrangement a in box order; empty for a above 6.
std::span<const LayerRect> arrangement_rects(SplitArrangement a);

// "Presenter left, content right", ...; empty for a above 6.
std::string_view arrangement_name(SplitArrangement a);

// "Presenter"/"Content", "Full frame"/"Inset", "Screen"/"Camera", or
// "Box 1".. one per box for 2 to 4; two numbered labels for anything else.
std::vector<std::string> slot_labels(SplitArrangement a);

} // namespace zevo::layout
