// The element palette beside the rail: the texts of its cards.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zevo::element_palette {

// Each English label in the interface language, in order.
std::vector<std::string> translated_labels(std::span<const std::string_view> labels);

} // namespace zevo::element_palette
