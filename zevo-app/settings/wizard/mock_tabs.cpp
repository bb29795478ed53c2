/*
 * Measures every label in the tab font and adds the padding, giving one width per label.
 */
#include "zevo-app/settings/wizard/mock_tabs.hpp"

#include "zevo-app/ui5/buttons.hpp"

namespace zevo::wizard {

std::vector<float> mock_tab_widths(std::span<const std::string_view> labels,
                                   const ui::TextMeasurer& measurer) {
    constexpr float padding = 12;
    ui::TextFormat format;
    format.family = "inter-semibold";
    format.size = 13;
    format.color = ui5::palette(9);
    std::vector<float> widths;
    widths.reserve(labels.size());
    // A label measured at 40 points gives 40 + 2 * 12 = 64. With no labels the result is empty.
    for (std::string_view label : labels)
        widths.push_back(ui::lay_out(ui::TextLayout::single(std::string(label), format), measurer).size.x +
                         2 * padding);
    return widths;
}

} // namespace zevo::wizard
