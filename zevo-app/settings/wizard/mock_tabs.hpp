// The row of video-app names in the first-run tour's preview: each name's
// tab width, which the preview sums to lay the row out.
#pragma once

#include "zevo-app/ui/text_layout.hpp"

#include <span>
#include <string_view>
#include <vector>

namespace zevo::wizard {

// Each label's width in "inter-semibold" 13 plus 12 points on either side,
// in order.
std::vector<float> mock_tab_widths(std::span<const std::string_view> labels,
                                   const ui::TextMeasurer& measurer);

} // namespace zevo::wizard
