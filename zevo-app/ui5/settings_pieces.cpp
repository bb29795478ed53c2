/*
 * Builds the contents of settings rows from the kit's stepper, buttons and drop-down.
 * phone_link_network_rows lays out the network block through the callbacks in `parts` and places
 * remote_port_cell in its first row, which passes a port on through `pending_port`. That cell
 * keeps typed text as a draft in the context's memory between frames, since its value is rebuilt
 * from the current port on each call. language_menu is separate: it shows a popup and passes the
 * chosen code to its callback.
 */
#include "zevo-app/ui5/settings_pieces.hpp"

#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/icons.hpp"
#include "zevo-app/ui/input.hpp"
#include "zevo-app/ui/memory.hpp"
#include "zevo-app/ui/popup.hpp"
#include "zevo-app/ui/style.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/choosers.hpp"
#include "zevo-app/ui5/menu_rows.hpp"
#include "zevo-app/ui5/numbers.hpp"

#include <algorithm>
#include <cmath>

namespace zevo::ui5 {

namespace {

constexpr float port_width = 120;
constexpr float check_size = 16;
constexpr float check_inset = 18; // the check's centre, in from the item's right edge

// A card row's content column set-up (the row hands in a room
// `column_width` wide): 8 points between neighbours and none between rows,
// sliders leaving room for their value.
void content_column(ui::Ui& ui, float column_width) {
    ui::Style& style = ui.style_mut();
    style.item_spacing_x = 8;
    style.item_spacing_y = 0;
    // A column 400 wide leaves a slider of 304; one of 150 would leave 54, so the floor of 80
    // applies.
    style.slider_width = std::max(column_width - 96, 80.0f);
    style.combo_width = column_width;
    style.text_edit_width = column_width;
}

// Escape ends an edit by dropping what was typed, as every field does.
bool escape_pressed(const ui::InputState& input) {
    return std::ranges::any_of(input.events(), [](const ui::InputEvent& e) {
        return e.kind == ui::InputEvent::Kind::Key && e.key == ui::Key::Escape && e.pressed;
    });
}

std::uint16_t port_of(double value) {
    // The clamp has to come before the cast, because converting a double outside the target's
    // range is undefined. The fraction is dropped, not rounded: 8080.9 becomes 8080.
    return static_cast<std::uint16_t>(std::trunc(std::clamp(value, 0.0, 65535.0)));
}

} // namespace

void remote_port_cell(ui::Ui& ui, float column_width, std::uint16_t current_port,
                      std::optional<std::uint16_t>& pending_port) {
    content_column(ui, column_width);
    constexpr std::string_view id_text = "remote-port";
    // The stepper's text field, and the value typed into it so far.
    const ui::Id field = ui.id().with(id_text, "num").with("edit");
    const ui::Id draft_id = ui.id().with(id_text, "draft");
    ui::Memory& memory = ui.ctx().memory();
    // Taken before the stepper runs, so the tests further down see the draft left by an earlier
    // frame.
    const std::optional<double> draft = memory.get<double>(draft_id);

    // Escape puts the current port back in the field.
    const bool escaped = escape_pressed(ui.ctx().input());
    // Escape outranks the draft, and the draft outranks the current port. Without the draft, a
    // number typed in one frame would fall back to the current port in the next.
    double value = escaped ? current_port : draft.value_or(current_port);
    const bool changed = stepper(ui, id_text, value, {REMOTE_PORT_MIN, REMOTE_PORT_MAX}, 1, "", port_width);
    // Read after the stepper has run, so that a focus change it makes in this frame counts.
    const bool editing = ui.ctx().focused() == field;
    // While the field has focus, a changed value goes only into the draft and `pending_port` stays
    // untouched.
    if (changed && editing) {
        memory.insert(draft_id, value);
        return;
    }
    // A change without focus is passed on at once. Otherwise a draft whose field has lost focus is
    // passed on now: with 8080 in the draft, the first frame without focus makes 8080 pending,
    // unless Escape was pressed in that frame.
    if (changed)
        pending_port = port_of(value);
    else if (draft && !editing && !escaped)
        pending_port = port_of(*draft);
    // A draft left behind would be passed on again in each later frame and override newer values
    // of the current port.
    if (draft && !editing)
        memory.remove(draft_id);
}

void phone_link_network_rows(ui::Ui& ui, std::uint16_t current_port,
                             std::optional<std::uint16_t>& pending_port,
                             std::span<const std::string> lan_addresses, bool& recheck,
                             const NetworkRowParts& parts) {
    ui::Style& style = ui.style_mut();
    style.item_spacing_x = 8;
    style.item_spacing_y = 0;

    // `card_context` and `hint_label` are called without a check, as is `card_row` inside, and
    // calling an empty std::function throws, so all three must be set. The bodies capture by
    // reference and so must run before the callbacks return.
    parts.card_context(ui.max_rect().expand(16), [&] {
        parts.card_row(ui, i18n::tr("Port"), i18n::tr("Change this if the link never loads on the phone"),
                       120, [&](ui::Ui& cell) {
                           remote_port_cell(cell, cell.available_size().x, current_port, pending_port);
                       });
        parts.card_row(ui, i18n::tr("Network"),
                       i18n::tr("Looks again for addresses a phone on this network could reach"), 130,
                       [&](ui::Ui& cell) {
                           // The flag is only ever raised here; clearing it is up to the caller.
                           if (button(cell, i18n::tr("Recheck network"), ButtonKind::Secondary, 34).clicked)
                               recheck = true;
                       });
        // This also keeps subspan(1) valid, which needs at least one address.
        if (lan_addresses.size() > 1)
            parts.card_row(
                ui, i18n::tr("Other addresses"),
                i18n::tr("Only the one sharing a network with the phone works"), 320, [&](ui::Ui& cell) {
                    cell.vertical([&](ui::Ui& list) {
                        for (const std::string& address : lan_addresses.subspan(1))
                            ui::rich_label(list, address, ui::FontId{"mono-semibold", 13}, palette(9));
                    });
                });
    });
    ui.add_space(12);
    parts.hint_label(ui, i18n::tr("The code changes each time the app starts, so an old link stops working "
                                  "rather than lingering."));
}

void language_menu(ui::Ui& ui, float column_width, std::size_t current,
                   const std::function<void(std::string_view code)>& choose) {
    content_column(ui, column_width);
    // An index past the end shows an empty name, and no row of the list gets the check.
    const std::string_view name =
        current < LANGUAGE_NAMES.size() ? LANGUAGE_NAMES[current] : std::string_view{};
    const ui::Response button = dropdown(ui, "globe", name, std::min(column_width, ui.available_size().x));
    const ui::Id popup = ui.id().with("lang-pop");
    ui::popup_below(ui, popup, button, button.rect.width(), [&](ui::Ui& list) {
        for (std::size_t i = 0; i < LANGUAGE_NAMES.size(); ++i) {
            const ui::Response item =
                menu_item(list, std::nullopt, LANGUAGE_NAMES[i], std::nullopt, std::nullopt, true);
            if (i == current) {
                // With the item's right edge at 300 the centre is at 282 and the check spans 274
                // to 290.
                const ui::Vec2 centre{item.rect.max.x - check_inset, item.rect.center().y};
                const ui::Rect square = ui::Rect::from_center_size(centre, {check_size, check_size});
                icons::paint_icon(list, square, "check", check_size, palette(13));
            }
            if (item.clicked) {
                // The popup is closed before the callback runs. Picking the current language calls
                // `choose` as well.
                ui::close_popup(list.ctx());
                choose(i18n::LANGUAGE_CODES[i]);
            }
        }
    });
}

} // namespace zevo::ui5
