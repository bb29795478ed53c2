/*
 * Draws a row of exclusive choices on one rounded track and reports a click. Widths are settled
 * before anything is painted, because the track is allocated whole: equal shares of a limited
 * width in the roomy look, label widths plus padding in the compact one. Then one pass over the
 * options hit-tests, paints and applies a click to the caller's value.
 */
#include "zevo-app/ui2/segmented.hpp"

#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/markers.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace zevo::ui2_widgets {

namespace {

constexpr float track_inset = 2;
constexpr float segment_gap = 2;
constexpr float label_padding = 12;
constexpr float roomy_max_width = 324;
constexpr float roomy_height = 32;
constexpr float compact_height = 24;
constexpr float track_radius = 9;
constexpr float segment_radius = 7;

const ui::FontId label_font{"inter-semibold", 13};

} // namespace

bool segmented(ui::Ui& ui, std::uint8_t& value, std::span<const SegmentOption> options) {
    // Copied first because the call below writes `value`. Clicking the option already chosen
    // returns its value there but gives false here.
    const std::uint8_t before = value;
    return segmented_click(ui, value, options).has_value() && value != before;
}

std::optional<std::uint8_t> segmented_click(ui::Ui& ui, std::uint8_t& value,
                                            std::span<const SegmentOption> options) {
    const bool roomy = palette::FLOATING_PANEL || ui5::COMPACT_PANEL;
    const float h = roomy ? roomy_height : compact_height;
    const std::size_t n = options.size();
    const float gaps = n > 1 ? segment_gap * static_cast<float>(n - 1) : 0.0f;

    std::vector<ui::Vec2> label_sizes;
    label_sizes.reserve(n);
    for (const SegmentOption& option : options)
        label_sizes.push_back(ui::Painter::text_size(option.label, label_font));

    std::vector<float> widths(n);
    float track_width = 0;
    if (roomy) {
        // At 324 points three options share 324 - 4 - 4 = 316, about 105.3 each; a negative
        // available width becomes 0.
        track_width = std::clamp(ui.available_size().x, 0.0f, roomy_max_width);
        // An empty list keeps its empty track without dividing by zero.
        const float each =
            n == 0 ? 0.0f : std::max(0.0f, (track_width - 2 * track_inset - gaps) / static_cast<float>(n));
        std::ranges::fill(widths, each);
    } else {
        // Labels 30 and 50 wide give segments of 54 and 74 and a track of 4 + 2 + 128 = 134.
        track_width = 2 * track_inset + gaps;
        for (std::size_t i = 0; i < n; ++i) {
            widths[i] = label_sizes[i].x + 2 * label_padding;
            track_width += widths[i];
        }
    }

    const ui::Rect track = ui.allocate_exact({track_width, h + 2 * track_inset}, ui::Sense::hover()).rect;
    const ui::Painter painter = ui.painter();
    painter.rect(track, track_radius, ui5::palette(0), ui::Stroke{1, ui5::palette(6)});

    std::optional<std::uint8_t> clicked;
    float x = track.min.x + track_inset;
    for (std::size_t i = 0; i < n; ++i) {
        const SegmentOption& option = options[i];
        const ui::Rect segment{{x, track.min.y + track_inset},
                               {x + widths[i], track.min.y + track_inset + h}};
        x += widths[i] + segment_gap;

        // Read here, so segments after one picked in this frame compare
        // against the new value.
        const bool selected = value == option.value;
        // The label is part of the id, so two options with the same label would share one; labels
        // within a control have to differ.
        const ui::Response r =
            ui.interact(segment, ui.id().with("seg2", option.label), ui::Sense::click_only());
        r.widget_info([&] {
            return ui::WidgetInfo::selected_labeled(ui::WidgetRole::RadioButton, r.enabled, selected,
                                                    std::string(option.label));
        });

        if (selected)
            painter.rect(segment, segment_radius, ui5::palette(3), ui::Stroke{1, ui5::palette(7)});
        else if (r.hovered)
            painter.rect_filled(segment, segment_radius, ui5::palette(2));
        if (!option.label.empty()) {
            const ui::Vec2 size = label_sizes[i];
            const ui::Vec2 at{segment.center().x - size.x / 2, segment.center().y - size.y / 2};
            painter.text(at, ui::Align2::left_top(), option.label, label_font,
                         ui5::palette(selected ? 8 : 9));
        }
        if (r.has_focus)
            ui5::focus_ring(painter, segment, track_radius);

        // This segment was painted before the click is applied, so its selected look comes in the
        // next frame. If the option chosen until now stands later in the list, no segment looks
        // selected in this frame.
        if (r.clicked) {
            clicked = option.value;
            value = option.value;
        }
    }
    return clicked;
}

} // namespace zevo::ui2_widgets
