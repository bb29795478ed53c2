/*
 * Shows the align and distribute buttons over the picture and applies them to the selected
 * elements. A click leads to align_selection or distribute_selection, which hand arrange a
 * function over rectangles; arrange alone reads the selection, records the undo step, writes the
 * results and publishes. Such a function has to return the rectangles in the order it got them, as
 * results are paired with elements by index.
 */
#include "zevo-app/canvas/align_bar.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/editing.hpp"
#include "zevo-app/canvas/items.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui2/shell.hpp"
#include "zevo-core/config/app_config.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zevo::canvas {

namespace {

constexpr float glyph_size = 14;
constexpr float separator_room = 6;

// The name is a translation key and not yet translated text: the table is fixed at compile time,
// while i18n::tr looks the name up each time the bar is drawn.
struct AlignButton {
    AlignMode mode;
    std::string_view name;
    std::string_view glyph;
};
// The icon font's flush-left, flush-right and centred lines and its arrows.
constexpr AlignButton align_buttons[] = {
    {AlignMode::Left, i18n::key("Align left"), "\uF036"},
    {AlignMode::Right, i18n::key("Align right"), "\uF038"},
    {AlignMode::Top, i18n::key("Align top"), "\uF062"},
    {AlignMode::Bottom, i18n::key("Align bottom"), "\uF063"},
    {AlignMode::CentreHorizontally, i18n::key("Centre horizontally"), "\uF037"},
    {AlignMode::CentreVertically, i18n::key("Centre vertically"), "\uF338"},
};

struct DistributeButton {
    DistributeAxis axis;
    std::string_view name;
    std::string_view glyph;
};
// Left-right and up-down arrows; the second is also "Centre vertically"'s.
constexpr DistributeButton distribute_buttons[] = {
    {DistributeAxis::Horizontal, i18n::key("Distribute horizontally"), "\uF337"},
    {DistributeAxis::Vertical, i18n::key("Distribute vertically"), "\uF338"},
};

// The layer's separator upright in the row, as high as its buttons.
void row_separator(ui::Ui& row) {
    const float height = row.style().interact_y;
    // The line starts in the middle of the 6 point room, so 3 points stay free to its left.
    const ui::Rect room = row.allocate_space({separator_room, height});
    row.child_at(ui::Rect::from_min_size({room.center().x, room.min.y}, {1, height}),
                 ui::Layout::left_to_right(), [](ui::Ui& line) { ui::separator(line); });
}

// Gathers the selection's rectangles, computes the new ones and writes them
// back; a selection with an element that has no rectangle is left alone.
void arrange(App& app, const std::function<std::vector<LayerRect>(const std::vector<LayerRect>&)>& compute) {
    const std::vector<CanvasItem> items = app.editing().selection();
    if (items.empty())
        return;
    const ItemMeasure measure = item_measure(app);
    std::vector<LayerRect> rects;
    for (const CanvasItem& item : items) {
        const std::optional<LayerRect> rect = item_rect(app.config(), measure, item);
        // Leaving here comes before the undo push and the writes, so the selection is arranged
        // whole or not at all and no empty undo step stays behind.
        if (!rect)
            return;
        rects.push_back(*rect);
    }
    const std::vector<LayerRect> placed = compute(rects);
    app.push_undo("align");
    bool changed = false;
    // set_item_rect stands on the left of || so that it runs for each pair; with changed first,
    // the writes would stop after the first success. The loop ends at the shorter list.
    for (std::size_t i = 0; i < items.size() && i < placed.size(); ++i)
        changed = set_item_rect(app.config_mut(), measure, items[i], placed[i]) || changed;
    if (changed)
        app.publish_scene();
}

} // namespace

void show_align_toolbar(App& app, ui::Ui& stage, const ui::Rect& picture) {
    const std::size_t count = app.editing().multi_selection.size();
    const ui2_widgets::ShellPlacement placement = ui2_widgets::surface_placement(
        ui2_widgets::Surface::AlignPopover, stage.id().with("align-toolbar"), picture.min + ui::Vec2{4, 4});
    ui2_widgets::window_shell(stage.ctx(), placement, ui2_widgets::popover_style(stage.ctx().style()),
                              [&](ui::Ui& bar) { align_toolbar(app, bar, count); });
}

void align_toolbar(App& app, ui::Ui& ui, std::size_t selected_count) {
    ui.with_layout(ui::Layout::left_to_right(), [&](ui::Ui& row) {
        for (const AlignButton& b : align_buttons)
            if (ui::glyph_button(row, b.glyph, i18n::tr(b.name), glyph_size, true).clicked)
                align_selection(app, b.mode);
        row_separator(row);
        // Align buttons stay live, while distributing needs something between two outer elements,
        // so these go live from three selected.
        for (const DistributeButton& b : distribute_buttons)
            if (ui::glyph_button(row, b.glyph, i18n::tr(b.name), glyph_size, selected_count > 2).clicked)
                distribute_selection(app, b.axis);
        row_separator(row);
        // In line with the buttons' middle.
        row.with_layout(ui::Layout::top_down(), [&](ui::Ui& text) {
            const std::string count = fmt::format("{} {}", selected_count, i18n::tr("selected"));
            const float room = text.style().interact_y;
            const float line = ui::Painter::text_size(count, ui::FontId{"proportional", 14}).y;
            // Half the spare height goes above the text: a 24 high row with a 16 high line gets 4.
            // Text taller than the row gets none.
            text.add_space(std::max(0.0f, (room - line) / 2));
            ui::label(text, count);
        });
    });
}

void align_selection(App& app, AlignMode mode) {
    arrange(app, [mode](const std::vector<LayerRect>& rects) { return align::align_rects(rects, mode); });
}

void distribute_selection(App& app, DistributeAxis axis) {
    arrange(app,
            [axis](const std::vector<LayerRect>& rects) { return align::distribute_rects(rects, axis); });
}

} // namespace zevo::canvas
