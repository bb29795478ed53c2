// The right half of the Rows page: a sidebar card with icon, switch and
// guide button, a plain card holding a nested one, a section header and the
// layer-order section in one column; a section in the compact panel's card
// look and one in the plain look in the other. Switches, the header switch
// and the "Add layer…" button show in the gallery's readout; the button's
// readout gives the rectangle it reported.
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui2/cards.hpp"
#include "zevo-app/ui2/sections.hpp"
#include "zevo-app/ui2/tests/gallery/gallery.hpp"
#include "zevo-app/ui2/toggle_row.hpp"
#include "zevo-app/ui5/markers.hpp"

#include <fmt/format.h>

#include <string>
#include <string_view>

namespace zevo::ui2_widgets::gallery {

namespace {

constexpr float column_gap = 24;

// A switch row whose flips show in the readout.
void reported_row(ui::Ui& ui, std::string_view label, std::string_view help, bool& value) {
    if (toggle_row(ui, label, help, value).changed)
        report_change(std::string(label) + ": " + (value ? "on" : "off"));
}

void cards_column(ui::Ui& ui) {
    static bool halo = true, halo_held = false, allow = true, go_live = false, nested_a = false,
                nested_b = true;
    const SidebarCard halo_card{.id = "halo",
                                .icon = "halo",
                                .title = i18n::tr("Pointer halo"),
                                .subtitle = i18n::tr("Ring while the button is held"),
                                .header_switch = &halo,
                                .guide_anchor = "annotate"};
    if (sidebar_card(ui, halo_card, [](ui::Ui& body) {
            reported_row(body, "Only while held", "The ring shows while a mouse button is down", halo_held);
        }))
        report_change(std::string("Pointer halo: ") + (halo ? "on" : "off"));

    card(ui, [](ui::Ui& body) {
        reported_row(body, "Allow remote control", "", allow);
        card(body, [](ui::Ui& nested) {
            reported_row(nested, "Nested first row", "", nested_a);
            reported_row(nested, "Nested second row", "", nested_b);
        });
        reported_row(body, "Go live when it opens", "", go_live);
    });
    ui.add_space(16);

    section_header(ui, i18n::tr("Connected devices"), std::nullopt, 0);
    const std::string_view add_label = i18n::tr("Add layer…");
    AddLayerButton add{.label = add_label};
    NEXT_CARD_MARGIN = CardMargin{6, 6, 6, 6};
    layer_order_section(ui, i18n::tr("Layer display order"), "layers", add_layer_slot_width(add_label), add,
                        [](ui::Ui& body) {
                            static bool shown = true;
                            reported_row(body, "Camera layer shown", "", shown);
                        });
    if (add.clicked_rect) {
        const ui::Rect r = *add.clicked_rect;
        report_change(fmt::format("Add layer… at ({:.1f}, {:.1f}, {:.1f}, {:.1f})", r.min.x, r.min.y,
                                  r.width(), r.height()));
    }
}

void sections_column(ui::Ui& ui) {
    static bool instant = false, advanced = true, plain_a = false, plain_b = true;
    {
        const ui5::MarkerScope<bool> compact(ui5::COMPACT_PANEL, true);
        section(ui, i18n::tr("Tools & app"), "hotkeys", [](ui::Ui& body) {
            reported_row(body, "Show help instantly", "", instant);
            reported_row(body, "Show advanced controls", "Every control of every element", advanced);
        });
    }
    section(ui, i18n::tr("Comfort"), "start", [](ui::Ui& body) {
        reported_row(body, "Plain first row", "", plain_a);
        reported_row(body, "Plain second row", "", plain_b);
    });
}

} // namespace

void rows_page_cards(ui::Ui& ui) {
    const ui::Rect room = ui.available_rect();
    const float half = (room.width() - column_gap) / 2;
    ui.child_at(ui::Rect::from_min_size(room.min, {half, room.height()}), ui::Layout::top_down(),
                cards_column);
    ui.child_at(ui::Rect::from_min_size({room.min.x + half + column_gap, room.min.y}, {half, room.height()}),
                ui::Layout::top_down(), sections_column);
}

} // namespace zevo::ui2_widgets::gallery
