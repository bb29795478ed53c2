/*
 * Two aids for developers, each behind its own switch: a log line telling what lies under the
 * pointer, and a window that shows the icon set at two sizes. run takes the switches and starts
 * either or both. What must last between calls, the time of the last line and whether the window
 * is open, lives in the context's memory under fixed ids.
 */
#include "zevo-app/canvas/ui_diagnostics.hpp"

#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/icons.hpp"
#include "zevo-app/ui/memory.hpp"
#include "zevo-app/ui/switches.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui2/shell.hpp"
#include "zevo-core/log.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace zevo::ui_diagnostics {

namespace {

constexpr double log_interval = 1.0;

constexpr float window_width = 780;
constexpr float window_height = 900;
constexpr float header_height = 44;
constexpr int columns = 8;
constexpr float cell_gap = 10;
// Holds both samples side by side: 20 + 8 + 40 = 68, which leaves 16 free. Eight cells and seven
// gaps take 8 * 84 + 7 * 10 = 742 of the 780, so each side margin is 19.
constexpr float cell_width = 84;
constexpr float small_sample = 20;
constexpr float large_sample = 40;
constexpr float sample_gap = 8;
constexpr float name_gap = 4;
constexpr float name_size = 13;
constexpr float cell_height = large_sample + name_gap + name_size;
// The grid centred across the window, a little room above and below it.
constexpr float side_margin = (window_width - columns * cell_width - (columns - 1) * cell_gap) / 2;
constexpr float end_margin = 12;

ui::Id last_line_id() {
    return ui::Id::root("ui-diagnostics").with("last-pointer-line");
}
ui::Id grid_open_id() {
    return ui::Id::root("ui-diagnostics").with("icon-grid-open");
}

std::string_view order_name(ui::Order order) {
    switch (order) {
    case ui::Order::Background:
        return "Background";
    case ui::Order::Middle:
        return "Middle";
    case ui::Order::Toast:
        return "Toast";
    case ui::Order::Foreground:
        return "Foreground";
    case ui::Order::Dialog:
        return "Dialog";
    case ui::Order::Popup:
        return "Popup";
    case ui::Order::Tooltip:
        return "Tooltip";
    }
    return "Middle";
}

std::string point(ui::Vec2 p) {
    return fmt::format("[{:.1f} {:.1f}]", p.x, p.y);
}

void log_pointer(ui::Ctx& ctx) {
    ui::Memory& memory = ctx.memory();
    const double now = ctx.time();
    // A missing entry counts as 0, so nothing is written until the clock has passed 1.0. The limit
    // itself still waits: after a line at 5.0, a call at 6.0 returns and one at 6.1 goes on.
    if (now - memory.get<double>(last_line_id()).value_or(0.0) <= log_interval)
        return;
    // The clock restarts also when there is no pointer to tell of.
    memory.insert(last_line_id(), now);
    const std::optional<ui::Vec2> pointer = ctx.pointer_pos();
    if (!pointer)
        return;
    const std::vector<ui::AreaInfo>& stack = ui::areas(ctx);
    // Stays null when no layer is under the pointer or its id is not among the areas; pointer_line
    // then writes "none".
    const ui::AreaInfo* under = nullptr;
    if (const std::optional<ui::Id> layer = ui::layer_at(ctx, *pointer)) {
        const auto found = std::ranges::find(stack, *layer, &ui::AreaInfo::id);
        if (found != stack.end())
            under = &*found;
    }
    log::write("hit", pointer_line(*pointer, under, stack));
}

void icon_grid_window(ui::Ctx& ctx) {
    ui::Memory& memory = ctx.memory();
    // No stored value means open, so the window shows from the first call until a close is stored.
    if (!memory.get<bool>(grid_open_id()).value_or(true))
        return;
    const theme::Theme& theme = theme::active();
    ui2_widgets::ShellPlacement placement;
    placement.id = ui::Id::root("icon-grid");
    placement.default_width = window_width;
    ui2_widgets::HeaderSettings header;
    header.icon = "grid";
    // A name for developers, the same in every language.
    header.title = "{}";
    header.argument = "Icon grid";
    header.close_id = "icon-grid-close";
    header.width = window_width;
    bool close = false;
    ui2_widgets::window_shell(ctx, placement, ui2_widgets::modal_window_style(), [&](ui::Ui& window) {
        ui2_widgets::window_header(window, theme, header, close);
        icon_grid_body(window, theme);
    });
    // Gone for the rest of the run.
    if (close)
        memory.insert(grid_open_id(), false);
}

} // namespace

Switches switches() {
    return {ui::debug_hit_enabled(), ui::icon_grid_enabled()};
}

void run(ui::Ctx& ctx) {
    run(ctx, switches());
}

void run(ui::Ctx& ctx, const Switches& on) {
    if (on.pointer_log)
        log_pointer(ctx);
    if (on.icon_grid)
        icon_grid_window(ctx);
}

std::string pointer_line(ui::Vec2 pointer, const ui::AreaInfo* under, std::span<const ui::AreaInfo> areas) {
    // Without an area under the pointer this is "none"; otherwise it reads like "Popup 0000002A",
    // the order's name and the id padded to eight hex digits.
    const std::string layer =
        under ? fmt::format("{} {:08X}", order_name(under->order), under->id.value()) : std::string("none");
    std::string list;
    for (const ui::AreaInfo& area : areas) {
        if (!list.empty())
            list += ", ";
        // The second bracket is the area's size, not its far corner: an area from (10, 20) to
        // (110, 70) ends in [10.0 20.0]:[100.0 50.0].
        list +=
            fmt::format("{}@{}:{}", order_name(area.order), point(area.rect.min), point(area.rect.size()));
    }
    return fmt::format("pointer {} layer {} areas [{}]", point(pointer), layer, list);
}

void icon_grid_body(ui::Ui& ui, const theme::Theme& theme) {
    ui::FrameStyle margin;
    margin.margins(side_margin, end_margin);
    ui.frame(margin, [&](ui::Ui& inside) {
        ui::ScrollOptions scroll;
        // 900 - 44 - 2 * 12 = 832 points remain for the cells between the header and both end
        // margins; a longer grid scrolls.
        scroll.max_height = window_height - header_height - 2 * end_margin;
        scroll.auto_shrink = false;
        inside.scroll_area(inside.id().with("icon-grid-scroll"), scroll,
                           [&](ui::Ui& grid) { icon_grid_cells(grid, theme); });
    });
}

void icon_grid_cells(ui::Ui& ui, const theme::Theme& theme) {
    ui::GridOptions grid;
    grid.columns = columns;
    grid.spacing = ui::Vec2{cell_gap, cell_gap};
    ui.grid(ui.id().with("icon-grid-cells"), grid, [&](ui::Ui& cells) {
        int in_row = 0;
        for (const icons::IconEntry& icon : icons::icon_set()) {
            icon_cell(cells, icon.name, theme);
            // Rows are closed by hand after every eighth cell. Twenty icons would give rows of 8,
            // 8 and 4, the last left without an end_row.
            if (++in_row == columns) {
                cells.end_row();
                in_row = 0;
            }
        }
    });
}

void icon_cell(ui::Ui& ui, std::string_view name, const theme::Theme& theme) {
    // The whole cell is claimed first; samples and name are then painted at positions inside it.
    const ui::Rect cell = ui.allocate_space({cell_width, cell_height});
    icon_samples(ui, cell.min, name, theme);
    ui.painter().text({cell.min.x, cell.min.y + large_sample + name_gap}, ui::Align2::left_top(), name,
                      ui::FontId{"proportional", name_size}, theme.text_muted);
}

void icon_samples(ui::Ui& ui, ui::Vec2 top_left, std::string_view name, const theme::Theme& theme) {
    // The small sample is centred on the height of the large one: (40 - 20) / 2 = 10 points down.
    // The large one starts 20 + 8 = 28 points from the left.
    const ui::Rect small = ui::Rect::from_min_size(
        {top_left.x, top_left.y + (large_sample - small_sample) / 2}, {small_sample, small_sample});
    const ui::Rect large =
        ui::Rect::from_min_size({small.max.x + sample_gap, top_left.y}, {large_sample, large_sample});
    icons::paint_icon(ui, small, name, small_sample, theme.text);
    icons::paint_icon(ui, large, name, large_sample, theme.accent_text);
}

} // namespace zevo::ui_diagnostics
