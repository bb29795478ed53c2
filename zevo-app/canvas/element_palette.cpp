#include "zevo-app/canvas/element_palette.hpp"

#include "zevo-app/shell/i18n.hpp"

namespace zevo::element_palette {

std::vector<std::string> translated_labels(std::span<const std::string_view> labels) {
    std::vector<std::string> translated;
    translated.reserve(labels.size());
    for (std::string_view label : labels)
        translated.emplace_back(i18n::tr(label));
    return translated;
}

} // namespace zevo::element_palette
