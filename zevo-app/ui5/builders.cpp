/*
 * Lays out the labels of a segmented control with the caller's measurer, one result per option in
 * the same order; the colour is fixed at that moment, so a theme change needs new layouts.
 */
#include "zevo-app/ui5/builders.hpp"

#include "zevo-app/ui5/buttons.hpp"

namespace zevo::ui5 {

std::vector<ui::LaidOutText> segment_label_layouts(std::span<const SegmentOption> options,
                                                   const ui::TextMeasurer& measurer) {
    ui::TextFormat format;
    format.family = "inter-semibold";
    format.size = 13;
    format.color = palette(8);
    std::vector<ui::LaidOutText> laid;
    laid.reserve(options.size());
    for (const SegmentOption& option : options)
        laid.push_back(ui::lay_out(ui::TextLayout::single(option.label, format), measurer));
    return laid;
}

} // namespace zevo::ui5
