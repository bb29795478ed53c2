// The canvas menu: the toolbar's tools as menu rows, with the element
// palette's opener and, in Starter mode, a word that Expert mode has more.
#include "zevo-app/canvas/toolbar.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/editing.hpp"
#include "zevo-app/canvas/layout_guide_menu.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/icons.hpp"
#include "zevo-app/ui/menu.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui5/choosers.hpp"
#include "zevo-app/ui5/menu_rows.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/config/prefs.hpp"

#include <algorithm>
#include <string>

namespace zevo::canvas {

namespace {

// Floor for the menu's width; tools_menu widens it to the longest row it is going to show.
constexpr float menu_min_width = 240;
constexpr float guide_submenu_width = 240;

// The palette's first category, "Capture".
constexpr std::uint8_t capture_category = 0;

// One value per row that acts. The row callback only records it; carry_out turns it into work once
// the whole column is laid out.
enum class MenuChoice { Undo, Redo, Outlines, Grid, Float, Add };

// Kept untranslated: expert_hint_width and expert_hint each pass it through tr, so the measured
// text and the drawn one are the same.
constexpr std::string_view hint_text = i18n::key("More canvas tools in Expert mode");
constexpr float hint_text_left = 40;
const ui::FontId hint_font{"proportional", 13};

// What the hint needs: its text from 40 points in, and as much again as a
// row keeps at its right end.
float expert_hint_width() {
    // The left offset must be the one expert_hint draws with, or the text would overrun its row. A
    // text 200 wide gives 40 + 200 + 10 = 250, which pushes the menu past its 240 floor.
    return hint_text_left + ui::Painter::text_size(i18n::tr(hint_text), hint_font).x + 10;
}

// A row that only tells: as wide as the menu, the icon and the text dimmed.
void expert_hint(ui::Ui& ui) {
    // Sensing only hover keeps the row from being chosen, and no MenuChoice belongs to it. The 200
    // is a lower bound for when little width is available.
    const ui::Response r =
        ui.allocate_exact({std::max(ui.available_size().x, 200.0f), 30}, ui::Sense::hover());
    const theme::Theme& t = theme::active();
    const float cy = r.rect.center().y;
    icons::paint_icon(ui, ui::Rect::from_center_size({r.rect.min.x + 20, cy}, {16, 16}), "minimise", 14,
                      t.text_disabled);
    ui.painter().text({r.rect.min.x + hint_text_left, cy}, ui::Align2::left_center(), i18n::tr(hint_text),
                      hint_font, t.text_muted);
}

// Called after the menu has been closed. Outlines, grid and floating are flipped from their
// present value, so the same row turns each on and off.
void carry_out(App& app, MenuChoice choice) {
    CanvasEditing& editing = app.editing();
    switch (choice) {
    case MenuChoice::Undo:
        app.undo();
        return;
    case MenuChoice::Redo:
        app.redo();
        return;
    case MenuChoice::Outlines:
        editing.show_outlines = !editing.show_outlines;
        return;
    case MenuChoice::Grid:
        editing.show_grid = !editing.show_grid;
        return;
    case MenuChoice::Float:
        app.set_canvas_floating(!app.canvas_floating());
        return;
    case MenuChoice::Add:
        // Adds no element itself; it only sets the palette's category.
        app.panels().palette_category = capture_category;
        return;
    }
}

} // namespace

void tools_menu(App& app, ui::Ui& ui) {
    CanvasEditing& editing = app.editing();
    const bool expert = config::ui_mode(app.config().ui.mode) == UiMode::Expert;

    // The rows around the separators, the submenu and the hint.
    struct Row {
        std::string_view icon;
        std::string_view label;
        std::optional<std::string_view> shortcut;
        bool enabled;
        MenuChoice choice;
    };
    const Row undo{"undo", i18n::tr("Undo"), "Ctrl+Z", app.can_undo(), MenuChoice::Undo};
    const Row redo{"redo", i18n::tr("Redo"), "Ctrl+Y", app.can_redo(), MenuChoice::Redo};
    // A switch that is on swaps its own icon for the check mark; the label stays the same either
    // way.
    const Row outlines{editing.show_outlines ? "check" : "outlines", i18n::tr("Show outlines"), "O", true,
                       MenuChoice::Outlines};
    const Row grid{editing.show_grid ? "check" : "grid", i18n::tr("Show grid"), "G", true, MenuChoice::Grid};
    const Row float_row{"float",
                        app.canvas_floating() ? i18n::tr("Dock the canvas back")
                                              : i18n::tr("Float the canvas into its own window"),
                        std::nullopt, true, MenuChoice::Float};
    const Row add{"plusc", i18n::tr("Add to this scene…"), "A", true, MenuChoice::Add};

    float width = std::max(menu_min_width, ui.available_size().x);
    // The width has to be known before the column opens, so the labels are measured first. Rows
    // are told apart by address: grid and float_row are skipped in Starter mode, where they are
    // not drawn and must not widen the menu.
    for (const Row* r : {&undo, &redo, &outlines, &grid, &float_row, &add})
        if (expert || (r != &grid && r != &float_row))
            width = std::max(width, ui5::menu_item_width(r->label, r->shortcut));
    if (!expert)
        width = std::max(width, expert_hint_width());

    // Stays empty in a frame without a choice; acting inside the callback would change the state
    // while later rows are still being drawn.
    std::optional<MenuChoice> chosen;
    ui::menu_column(ui, width, [&](ui::Ui& menu) {
        const auto row = [&](const Row& r) {
            // A disabled row reports its clicks too: they choose nothing.
            if (ui5::menu_item(menu, r.icon, r.label, r.shortcut, std::nullopt, r.enabled).clicked &&
                r.enabled)
                chosen = r.choice;
        };
        row(undo);
        row(redo);
        ui5::separator(menu);
        row(outlines);
        if (expert) {
            row(grid);
            ui5::separator(menu);
            const std::string label = std::string(i18n::tr("Layout guide")) + "  \u00b7  " +
                                      std::string(i18n::tr(guide_name(editing.layout_guide)));
            // The list is handed editing.layout_guide directly, so the guide has no MenuChoice and
            // bypasses carry_out.
            ui::submenu_row(menu, label, guide_submenu_width,
                            [&](ui::Ui& list) { layout_guide_list(list, editing.layout_guide); });
            ui5::separator(menu);
            row(float_row);
        }
        row(add);
        if (!expert) {
            ui5::separator(menu);
            expert_hint(menu);
        }
    });
    if (!chosen)
        return;
    // Closed before the work starts, so the menu is already dismissed when undo or floating the
    // canvas changes the app.
    ui::close_menu(ui);
    carry_out(app, *chosen);
}

} // namespace zevo::canvas
