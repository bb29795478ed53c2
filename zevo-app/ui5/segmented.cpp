/*
 * Draws a row of segments in one track and reports a pick by writing the caller's value. The
 * labels are measured first, because the track has to be allocated at its full width before any
 * segment can be placed in it. A second pass then lays out, tests and paints each segment from
 * left to right, using the sizes saved under the same index.
 */
#include "zevo-app/ui5/segmented.hpp"

#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui5/buttons.hpp"

#include <vector>

namespace zevo::ui5 {

namespace {

constexpr float padding = 10; // on each side of a label
constexpr float gap = 2;      // between segments, and around them in the track

} // namespace

bool segmented_control(ui::Ui& ui, std::uint8_t& current, std::span<const SegmentOption> options,
                       float height) {
    const ui::FontId font{"inter-semibold", 13};
    std::vector<ui::Vec2> sizes;
    sizes.reserve(options.size());
    // Two labels 40 and 50 wide give 4 + 60 + 70 + 2 = 136: the outer gaps, both padded labels and
    // the gap between them.
    float width = 2 * gap;
    for (const SegmentOption& option : options) {
        sizes.push_back(ui::Painter::text_size(option.label, font));
        width += sizes.back().x + 2 * padding;
    }
    // Without this check an empty list would wrap size() - 1 round to a huge unsigned number.
    if (!options.empty())
        width += gap * static_cast<float>(options.size() - 1);

    const ui::Response track = ui.allocate_exact({width, height + 2 * gap}, ui::Sense::hover());
    const ui::Painter painter = ui.painter();
    painter.rect(track.rect, 9, palette(0), ui::Stroke{1, palette(6)});

    // The selection is fixed for the whole pass, so a click halfway through can't show two
    // segments as selected; the new one lights up on the next call.
    const std::uint8_t shown = current;
    bool changed = false;
    float x = track.rect.min.x + gap;
    const float y = track.rect.min.y + gap;
    for (std::size_t i = 0; i < options.size(); ++i) {
        const SegmentOption& option = options[i];
        const float segment_width = sizes[i].x + 2 * padding;
        const ui::Rect rect{{x, y}, {x + segment_width, y + height}};
        x += segment_width + gap;

        const ui::Response r = ui.interact(rect, ui.id().with("seg", option.label), ui::Sense::click_only());
        const bool selected = option.value == shown;
        r.widget_info([&] {
            return ui::WidgetInfo::selected_labeled(ui::WidgetRole::RadioButton, r.enabled, selected,
                                                    option.label);
        });
        if (selected)
            painter.rect(rect, 7, palette(3), ui::Stroke{1, palette(7)});
        else if (r.hovered)
            painter.rect_filled(rect, 7, palette(2));
        const ui::Vec2 text_pos{rect.center().x - sizes[i].x / 2, y + height / 2 - sizes[i].y / 2};
        painter.text(text_pos, ui::Align2::left_top(), option.label, font, palette(selected ? 8 : 9));
        if (r.has_focus)
            focus_ring(painter, rect, 9);
        // Clicking the segment that is already current changes nothing and isn't reported.
        if (r.clicked && option.value != current) {
            current = option.value;
            changed = true;
        }
    }
    return changed;
}

} // namespace zevo::ui5
