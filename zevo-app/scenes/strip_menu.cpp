/*
 * Builds the rows of one scene's menu from a SceneMenuInputs and turns a click into an entry in
 * StripRequests. scene_menu is the way in: it draws the plain rows itself and hands each submenu
 * row a callback that draws the submenu's body. The entries carry the index from the inputs, so
 * they hold good for the scene list that index was taken from. Transition and Colour get just the
 * one optional they may fill, while Move to set takes the whole record.
 */
#include "zevo-app/scenes/strip_menu.hpp"

#include "zevo-app/scenes/transition_names.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/color.hpp"
#include "zevo-app/ui/menu.hpp"
#include "zevo-app/ui/tooltip.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/choosers.hpp"
#include "zevo-app/ui5/menu_rows.hpp"
#include "zevo-app/ui5/pieces.hpp"

#include <string_view>

namespace zevo::strip {

namespace {

constexpr float menu_min_width = 248;
constexpr float sets_min_width = 220;
constexpr float transitions_min_width = 220;
// Six swatches of 28 with five gaps of 6 make 198, so this minimum covers a full swatch row; check
// it again when the swatch size, gap or row length changes.
constexpr float colours_min_width = 200;
constexpr float swatch_size = 28;
constexpr float swatch_gap = 6;
constexpr std::size_t swatches_per_row = 6;

// A row of the menu; true when it was chosen. The kit's rows report clicks
// also while greyed, so a disabled row is refused here.
bool item(ui::Ui& ui, std::string_view icon, std::string_view label, bool enabled = true) {
    return ui5::menu_item(ui, icon, label, std::nullopt, std::nullopt, enabled).clicked && enabled;
}

// An unticked row keeps the tick's room empty.
std::string_view check_or_blank(bool checked) {
    return checked ? "check" : "";
}

} // namespace

// Splits each channel into its high and low four bits and looks up a digit for both. For {220, 38,
// 38}, 220 >> 4 is 13 (d) and 220 & 0xf is 12 (c), which gives "#dc2626". A channel below 16 keeps
// its leading zero, so the result is always seven characters long.
std::string colour_name(Rgb colour) {
    constexpr std::string_view digits = "0123456789abcdef";
    std::string name = "#";
    for (const std::uint8_t channel : {colour.r, colour.g, colour.b}) {
        name += digits[channel >> 4];
        name += digits[channel & 0xf];
    }
    return name;
}

void scene_menu(const SceneMenuInputs& in, StripRequests& requests, ui::Ui& ui) {
    ui.style_mut().item_spacing_y = 0;
    // A rectangle of no height claims the minimum width before the first row; the submenus with
    // fixed content open the same way.
    ui.advance_past(ui::Rect::from_min_size(ui.cursor(), {menu_min_width, 0}));
    const std::size_t i = in.index;
    bool chosen = false;
    // Shared by the rows whose request is a bare scene index. The submenus store richer requests,
    // so they write their own and close the menu themselves.
    const auto store = [&](std::optional<std::size_t>& request) {
        request = i;
        chosen = true;
    };
    if (item(ui, "settings", i18n::tr("Scene settings…")))
        store(requests.open_settings);
    if (item(ui, "duplicate", i18n::tr("Duplicate scene")))
        store(requests.duplicate);
    if (item(ui, "pencil", i18n::tr("Rename scene…")))
        store(requests.rename);
    if (item(ui, "preset", i18n::tr("Save as preset…")))
        store(requests.save_as_preset);
    if (item(ui, "exportic", i18n::tr("Export scene to a file…")))
        store(requests.export_scene);
    if (!in.other_sets.empty())
        move_to_set_submenu(in, requests, ui);
    ui5::separator(ui);
    ui::submenu_row(ui, i18n::tr("Transition"), transitions_min_width, [&](ui::Ui& sub) {
        transition_submenu(i, in.transition, requests.pending_transition, sub);
    });
    ui::submenu_row(ui, i18n::tr("Colour"), colours_min_width, [&](ui::Ui& sub) {
        tab_colour_submenu(in.tab_colour, requests.pending_tab_colour, i, sub);
    });
    // Exactly one of the two shortcut rows is drawn. The inner if has to stay nested: joined to
    // own_key with &&, an unclicked Remove row would fall through to the else and draw Set
    // shortcut as well.
    if (in.own_key) {
        if (item(ui, "hotkey", i18n::tr("Remove shortcut")))
            store(requests.remove_shortcut);
    } else if (item(ui, "hotkey", i18n::tr("Set shortcut…"))) {
        store(requests.set_shortcut);
    }
    ui5::separator(ui);
    // The last scene of a set cannot be deleted.
    if (item(ui, "trash", i18n::tr("Delete scene…"), in.scene_count >= 2))
        store(requests.delete_scene);
    // Closing waits until the last row is drawn, so the menu is still complete in the frame of the
    // click.
    if (chosen)
        ui::close_menu(ui);
}

void move_to_set_submenu(const SceneMenuInputs& in, StripRequests& requests, ui::Ui& ui) {
    ui.disabled(in.scene_count < 2, [&](ui::Ui& row) {
        ui::submenu_row(row, i18n::tr("Move to set"), sets_min_width, [&](ui::Ui& list) {
            list.style_mut().item_spacing_y = 0;
            for (const std::string& set : in.other_sets)
                if (item(list, "layers", set)) {
                    // The request holds its own copy of the set's name, so it does not depend on
                    // the span in the inputs staying alive.
                    requests.move_to_set = MoveToSetRequest{in.index, set};
                    ui::close_menu(list);
                }
        });
    });
}

void transition_submenu(std::size_t index, TransitionKind current, std::optional<TransitionRequest>& pending,
                        ui::Ui& ui) {
    ui.style_mut().item_spacing_y = 0;
    ui.advance_past(ui::Rect::from_min_size(ui.cursor(), {transitions_min_width, 0}));
    for (const TransitionName& t : transition_names())
        if (item(ui, check_or_blank(t.kind == current), i18n::tr(t.name))) {
            // Stored without comparing it to the current kind, so picking the ticked row again is
            // still a request.
            pending = TransitionRequest{index, t.kind};
            ui::close_menu(ui);
        }
}

void tab_colour_submenu(std::optional<Rgb> current, std::optional<TabColourRequest>& pending,
                        std::size_t index, ui::Ui& ui) {
    ui.style_mut().item_spacing_y = 0;
    ui.advance_past(ui::Rect::from_min_size(ui.cursor(), {colours_min_width, 0}));
    if (item(ui, check_or_blank(!current), i18n::tr("Default"))) {
        // Two levels of optional: an empty pending means nothing was asked, while a request
        // holding nullopt asks for the colour to be cleared.
        pending = TabColourRequest{index, std::nullopt};
        ui::close_menu(ui);
    }
    ui.add_space(swatch_gap);
    tab_colour_swatches(current, pending, index, ui);
    ui.add_space(swatch_gap);
}

void tab_colour_swatches(std::optional<Rgb> current, std::optional<TabColourRequest>& pending,
                         std::size_t index, ui::Ui& ui) {
    const ui::GridOptions grid{.columns = static_cast<int>(swatches_per_row),
                               .spacing = ui::Vec2{swatch_gap, swatch_gap},
                               .min_column_width = 0,
                               .min_row_height = 0};
    // The scene index is part of the id, which keeps the grids of two scenes apart.
    ui.grid(ui.id().with("tab-colours", index), grid, [&](ui::Ui& cells) {
        const ui::Color32 outline = ui::from_unmultiplied_linear(255, 255, 255, 46);
        for (std::size_t k = 0; k < TAB_COLOURS.size(); ++k) {
            const Rgb colour = TAB_COLOURS[k];
            // Comparing with an empty optional gives false, so a scene without a tab colour has no
            // ring; nor has one whose colour is not in the table.
            const bool selected = current == colour;
            const ui::Response r = cells.allocate_exact({swatch_size, swatch_size}, ui::Sense::click_only());
            const ui::Painter painter = cells.painter();
            const ui::Color32 fill{colour.r, colour.g, colour.b, 255};
            painter.rect(r.rect, 8, fill, ui::Stroke{1, ui5::swatch_outline(fill, outline)});
            // Growing by 3 puts the ring halfway into the 6 gap, clear of the neighbouring
            // swatches.
            if (selected)
                painter.rect_stroke(r.rect.expand(3), 10, ui::Stroke{2, ui5::palette(12)});
            const std::string name = colour_name(colour);
            ui::on_hover_text(r, name);
            // A swatch shows no text, so its hexadecimal name also serves as the accessible label.
            r.widget_info([&] {
                return ui::WidgetInfo::selected_labeled(ui::WidgetRole::Button, r.enabled, selected, name);
            });
            if (r.clicked) {
                pending = TabColourRequest{index, colour};
                ui::close_menu(cells);
            }
            // k starts at zero, so the rows end after k = 5, 11, 17 and 23.
            if ((k + 1) % swatches_per_row == 0)
                cells.end_row();
        }
    });
}

} // namespace zevo::strip
