/*
 * Draws the parameters panel from top to bottom: a heading with Done and Delete, the selected
 * element's columns, and a bottom row pushed to the lower edge. The selection is pruned and then
 * copied once, and that copy serves the whole frame even if a heading button changes the selection
 * meanwhile. The columns run inside `edit_cycle`, which turns their changes into an undo step and
 * publishes them. The bottom row is drawn whether or not anything is selected.
 */
#include "zevo-app/palette/element_editor.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/editing.hpp"
#include "zevo-app/canvas/edit_commands.hpp"
#include "zevo-app/canvas/items.hpp"
#include "zevo-app/live/notices.hpp"
#include "zevo-app/palette/edit_cycle.hpp"
#include "zevo-app/settings/open_page.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/contrast.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/input.hpp"
#include "zevo-app/ui/painter.hpp"
#include "zevo-app/ui/tooltip.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui2/small_widgets.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace zevo::palette {

namespace {

constexpr float header_row_height = 26;
constexpr float bottom_row_height = 24;

std::string heading(const App& app, CanvasItem item) {
    if (item.kind == CanvasKind::Background)
        return std::string(i18n::tr("Background parameters"));
    if (item.kind == CanvasKind::Border)
        return std::string(i18n::tr("Border parameters"));
    return fmt::format("{} — {}", canvas::item_label(app.config(), item), i18n::tr("parameters"));
}

// A plain button that may be switched off; its click when enabled.
bool plain_button(ui::Ui& ui, std::string_view label, std::string_view tip, bool enabled) {
    bool clicked = false;
    // The button is drawn even when switched off, so its place in the row and its label stay put;
    // the click leaves the callback through `clicked`.
    ui.disabled(!enabled, [&](ui::Ui& in) {
        const ui::Response r = ui::button(in, label);
        ui::on_hover_text(r, tip);
        clicked = r.clicked && r.enabled;
    });
    return clicked;
}

} // namespace

void element_editor(App& app, ui::Ui& ui) {
    element_editor(app, ui, [](App& a, ui::Ui& in, CanvasItem item) { return kind_dispatch(a, in, item); });
}

void element_editor(App& app, ui::Ui& ui, const SectionBody& columns) {
    ui2_widgets::apply_dialog_style(ui);
    // Has to come before the selection is read, so that the copy below is what pruning left.
    canvas::prune_selection(app.editing(), app.config());
    const CanvasItem item = app.editing().selected;
    // Taken before anything is drawn, since its lower edge later places the bottom row.
    const ui::Rect area = ui.available_rect();

    ui.horizontal([&](ui::Ui& row) {
        // Takes no width but holds the row at its height, with or without the buttons.
        row.allocate_space({0, header_row_height});
        if (item.is_none()) {
            ui::label(row, i18n::tr("Click an element on the canvas to edit it here."),
                      contrast::readable_text_colour(row.style()), false);
            return;
        }
        // Built before the buttons, because Delete may remove the very element the title is looked
        // up from.
        const std::string title = heading(app, item);
        // Laid out from the right: Done, added first, ends up outermost, then Delete, then the
        // title.
        row.with_layout(ui::Layout::right_to_left(ui::Align::Center), [&](ui::Ui& right) {
            if (plain_button(right, i18n::tr("Done"), i18n::tr("Close this panel (or click empty canvas)"),
                             true))
                app.editing().selected = {};
            if (plain_button(right, i18n::tr("Delete"), i18n::tr("Remove this element (Delete key)"), true))
                canvas::delete_item(app);
            ui::rich_label(right, title, ui::FontId{"heading", 14}, right.style().noninteractive.text);
        });
    });
    ui.add_space(6);
    ui::separator(ui);
    ui.add_space(6);

    if (!item.is_none()) {
        const ui::Rect room = ui.available_rect();
        // With the top at 60 and the panel ending at 500 the cut ends at 264; if the panel ends at
        // 200, it ends there.
        const ui::Rect cut{room.min, {room.max.x, std::min(room.max.y, room.min.y + editor_column_height)}};
        // The cycle compares `item` with the selection after drawing, so in a frame where Done
        // cleared it no step is recorded.
        edit_cycle(
            app, item,
            [&] {
                bool changed = false;
                ui.child_at(cut, ui::Layout::top_down(), [&](ui::Ui& region) {
                    region.clipped(cut, [&](ui::Ui& in) { changed = columns(app, in, item); });
                });
                return changed;
            },
            !ui.ctx().input().events().empty());
        // Steps over the whole cut, however little of it the columns filled.
        ui.advance_past(cut);
    }

    // With the panel ending at 400 and the cursor at 300 this is 400 - 24 - 300 = 76 of space; in
    // a panel too short it is negative and the row follows directly.
    const float below = area.max.y - bottom_row_height - ui.cursor().y;
    if (below > 0)
        ui.add_space(below);
    ui.horizontal([&](ui::Ui& row) { element_editor_body(app, row); });
}

void element_editor_body(App& app, ui::Ui& ui) {
    const float height = std::max(ui.available_size().y, bottom_row_height);
    // A notice wins over the status line, which shows only while there is none.
    const std::optional<notices::PreviewNotice> notice = notices::preview_notice(app);
    if (notice) {
        const bool button = notice->action != notices::no_button;
        // Of 500 available the message gets 240 with a button and 310 without; in a narrow row it
        // drops to 0, never below.
        const float width = std::max(ui.available_size().x - 190 - (button ? 70.0f : 0.0f), 0.0f);
        const ui::Color32 colour =
            notice->over_preview ? ui::Color32{230, 170, 90, 255} : ui::Color32{120, 170, 235, 255};
        ui.child_at(ui::Rect::from_min_size(ui.cursor(), {width, height}),
                    ui::Layout::left_to_right(ui::Align::Center),
                    [&](ui::Ui& box) { ui::label(box, notice->message, colour, false); });
        // Claims the same box in the row, so that what follows lands beside the message.
        ui.allocate_space({width, height});
        if (button && ui::button(ui, i18n::tr(notice->button)).clicked)
            settings::open_page(app, static_cast<SettingsPage>(notice->action));
    } else if (!app.status().empty()) {
        const float width = std::max(ui.available_size().x - 190, 0.0f);
        ui.child_at(ui::Rect::from_min_size(ui.cursor(), {width, height}),
                    ui::Layout::left_to_right(ui::Align::Center), [&](ui::Ui& box) {
                        // Fixed status texts are kept in English and translated here.
                        ui::label(box, i18n::tr_stored(app.status()),
                                  contrast::readable_text_colour(box.style()), false);
                    });
        ui.allocate_space({width, height});
    }
    // Added from the right, so the row reads Undo, Redo, then the float button.
    ui.with_layout(ui::Layout::right_to_left(ui::Align::Center), [&](ui::Ui& right) {
        if (ui::glyph_button(right, "\uf065", i18n::tr("Float this panel, or dock it back"), 12, true)
                .clicked)
            app.set_parameters_floating(!app.parameters_floating());
        if (plain_button(right, i18n::tr("Redo"), "Ctrl+Y", app.redo_count() > 0))
            app.redo();
        if (plain_button(right, i18n::tr("Undo"), i18n::tr("Ctrl+Z — steps back through your edits"),
                         app.undo_count() > 0))
            app.undo();
    });
}

} // namespace zevo::palette
