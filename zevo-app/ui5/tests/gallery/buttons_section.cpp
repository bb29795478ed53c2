// The first column: text styles, the four button kinds, icon buttons, the
// status labels and the icons the basic widgets draw (the second sheet
// shows the whole set).
#include "zevo-app/ui/contrast.hpp"
#include "zevo-app/ui/icons.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/tests/gallery/gallery.hpp"

#include <string>
#include <string_view>

namespace zevo::ui5::gallery {

namespace {

// Used twice: between the items of a row and as the space added under it.
constexpr float row_gap = 8;

// Lays the body's widgets side by side. The spacing is set on the inner Ui before the body runs,
// because widgets placed earlier would not get it; the space under the row is added to the outer
// Ui, outside the horizontal layout.
void row(ui::Ui& ui, const ui::Ui::Body& body) {
    ui.horizontal([&](ui::Ui& r) {
        r.style_mut().item_spacing_x = row_gap;
        r.style_mut().item_spacing_y = 0;
        body(r);
    });
    ui.add_space(row_gap);
}

// The icons of the basic widgets and their usual callers.
constexpr std::string_view basic_icons[] = {
    "camera", "check", "chevdown", "chevright", "chevup", "close", "copy", "cut",     "file", "folder",
    "globe",  "guide", "help",     "image",     "info",   "link",  "mic",  "palette", "play", "plus",
    "record", "redo",  "scene",    "settings",  "stop",   "trash", "undo", "warning",
};

// Each icon at 20 points over its name, wrapped to the column.
void icon_grid(ui::Ui& ui) {
    // These must stay constant expressions: the lambda below captures nothing and can read them
    // only for that reason.
    constexpr float cell_w = 64, cell_h = 44;
    // Wrapping makes the height follow the column width. At 454 points six cells fit, 6 * 64 + 5 *
    // 4 = 404, while a seventh would need 472, so the 28 icons take five lines.
    ui.horizontal_wrapped([](ui::Ui& grid) {
        grid.style_mut().item_spacing_x = 4;
        grid.style_mut().item_spacing_y = 4;
        for (const std::string_view name : basic_icons) {
            const ui::Response cell = grid.allocate_exact({cell_w, cell_h}, ui::Sense::hover());
            // The icon is centred across the cell and starts 2 points below its top: in a cell
            // from (0, 0) to (64, 44) it covers 22 to 42 across and 2 to 22 down. The name is
            // anchored by its bottom centre at (32, 42), which keeps it under the icon.
            const ui::Rect square =
                ui::Rect::from_min_size({cell.rect.center().x - 10, cell.rect.min.y + 2}, {20, 20});
            icons::paint_icon(grid, square, name, 20, palette(8));
            grid.painter().text({cell.rect.center().x, cell.rect.max.y - 2},
                                ui::Align2{ui::Align::Center, ui::Align::Max}, name,
                                ui::FontId{"proportional", 11}, palette(10));
        }
    });
}

} // namespace

// Draws the groups from top to bottom, each under its caption. No result of a button is read, so a
// click here changes no state of the sheet.
void buttons_section(ui::Ui& ui) {
    caption(ui, "Text styles");
    rich_text_label(ui, semibold("Semibold 14 — the buttons' face", 14), palette(8));
    // This call hands over a temporary std::string, whereas the line above passes a literal that
    // lives for the whole run.
    rich_text_label(ui, semibold_owned(std::string("Semibold 13 — captions"), 13), palette(9));

    caption(ui, "Buttons");
    row(ui, [](ui::Ui& r) {
        button(r, "Primary", ButtonKind::Primary, 36);
        button(r, "Secondary", ButtonKind::Secondary, 36);
        button(r, "Ghost", ButtonKind::Ghost, 36);
        button(r, "Danger", ButtonKind::Danger, 36);
    });
    // The 32-point buttons get a row of their own, so that one row holds one height and
    // differences in alignment are easy to see.
    row(ui, [](ui::Ui& r) {
        button(r, "Small secondary", ButtonKind::Secondary, 32);
        button(r, "Small primary", ButtonKind::Primary, 32);
    });

    caption(ui, "Icon and text buttons (32 and 36 high)");
    row(ui, [](ui::Ui& r) {
        icon_text_button(r, "plus", "Add layer", ButtonKind::Secondary, 32);
        icon_text_button(r, "record", "Record", ButtonKind::Danger, 32);
    });
    row(ui, [](ui::Ui& r) {
        icon_text_button(r, "play", "Go live", ButtonKind::Primary, 36);
        icon_text_button(r, "folder", "Open folder", ButtonKind::Ghost, 36);
    });

    caption(ui, "Icon buttons (enabled, disabled)");
    row(ui, [](ui::Ui& r) {
        icon_button(r, "settings", "Settings", 34, 16, true);
        icon_button(r, "help", "Help", 32, 16, true);
        // The last argument is the enabled flag; the two disabled buttons follow the two enabled
        // ones, in the caption's order.
        icon_button(r, "trash", "Delete (unavailable)", 32, 16, false);
        icon_button(r, "undo", "Undo (unavailable)", 32, 16, false);
    });

    caption(ui, "Status labels");
    info_label(ui, "Info: the camera is starting.");
    warning_label(ui, "Warning: this file is large.");
    error_label(ui, "Error: the file could not be read.");

    caption(ui, "Icons of the basic widgets (the whole set: kit:ui5b)");
    icon_grid(ui);
}

} // namespace zevo::ui5::gallery
