// The labels of a segmented control, laid out once a frame: the same
// layouts size the segments and paint them.
#pragma once

#include "zevo-app/ui/text_layout.hpp"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zevo::ui5 {

// One segment: the value it stands for and its label (shown as given).
struct SegmentOption {
    std::uint8_t value = 0;
    std::string label;
};

// Each option's label in "inter-semibold" 13 in palette colour 8, in order.
std::vector<ui::LaidOutText> segment_label_layouts(std::span<const SegmentOption> options,
                                                   const ui::TextMeasurer& measurer);

} // namespace zevo::ui5
