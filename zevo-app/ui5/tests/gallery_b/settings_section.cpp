/*
 * Draws the settings part of a widget sheet: a text style editor, two style presets, phone link
 * network rows and a language menu, one below another. The editor and the network rows take their
 * row layouts as bundles of callbacks, which two helpers here build from plain ui calls and this
 * kit's widgets. settings_section is the entry point and runs afresh for each frame. The edited
 * text style and the font and address lists are static and outlive a call; the other values start
 * over.
 */
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui5/choosers.hpp"
#include "zevo-app/ui5/colour_popup.hpp"
#include "zevo-app/ui5/markers.hpp"
#include "zevo-app/ui5/settings_pieces.hpp"
#include "zevo-app/ui5/style_presets.hpp"
#include "zevo-app/ui5/tests/gallery/gallery.hpp"
#include "zevo-app/ui5/tests/gallery_b/gallery_b.hpp"
#include "zevo-app/ui5/text_style_editor.hpp"
#include "zevo-app/ui5/toggles.hpp"
#include "zevo-core/overlay/style.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zevo::ui5::gallery_b {

namespace {

// The sheet draws this kit alone, so the rows that come from the kit above
// it are stood in for by this kit's nearest pieces.
TextStyleRows sheet_text_rows() {
    return {
        .font_combo =
            [](ui::Ui& ui, std::string_view, std::optional<std::string>& path,
               std::span<const InstalledFont> fonts) {
                std::string_view shown = "(system default)";
                // Fonts are matched by path, the second of the pair, and shown by name, the first.
                // With no path set, or one that is not listed, the default text stays.
                for (const InstalledFont& font : fonts)
                    if (path && font.second == *path)
                        shown = font.first;
                dropdown(ui, std::nullopt, shown, 230);
                return false;
            },
        .group_box =
            [](ui::Ui& ui, std::string_view label, float label_width, const ui::Ui::Body& content) {
                ui.horizontal([&](ui::Ui& row) {
                    // Taking a cell of fixed width first makes the contents of successive rows
                    // start at the same x, however short their labels are.
                    const ui::Rect cell = row.allocate_space({label_width, row.style().interact_y});
                    row.painter().text({cell.min.x, cell.center().y}, ui::Align2::left_center(), label,
                                       ui::FontId{"proportional", 14}, row.style().noninteractive.text);
                    content(row);
                });
            },
        .colour_row = [](ui::Ui& ui, std::string_view salt,
                         Rgb& colour) { return colour_popup(ui, salt, colour).changed; },
        .toggle = [](ui::Ui& ui, bool& value, std::string_view label) { return toggle(ui, value, label); },
    };
}

NetworkRowParts sheet_network_rows() {
    return {
        .card_row =
            [](ui::Ui& ui, std::string_view label, std::string_view hint, float cap,
               const ui::Ui::Body& content) {
                ui.horizontal([&](ui::Ui& row) {
                    // The control column counts as at least 160 wide plus a gap of 16; the label
                    // gets the rest, but no less than 40. With 600 available, a cap of 100 leaves
                    // 600 - 160 - 16 = 424 and a cap of 300 leaves 284.
                    const float label_width =
                        std::max(row.available_size().x - std::max(cap, 160.0f) - 16, 40.0f);
                    row.vertical([&](ui::Ui& text) {
                        // A strip of no height holds the column at label_width, so that a short
                        // label does not pull the control to the left.
                        text.allocate_space({label_width, 0});
                        ui::label(text, label);
                        ui::label(text, hint, text.style().weak_text(), true);
                    });
                    row.vertical(content);
                });
                ui.add_space(12);
            },
        .hint_label = [](ui::Ui& ui,
                         std::string_view text) { ui::label(ui, text, ui.style().weak_text(), true); },
        .card_context = [](const ui::Rect&, const std::function<void()>& body) { body(); },
    };
}

void text_style(ui::Ui& ui) {
    gallery::caption(ui, "Text style editor");
    // Static, so edits last from frame to frame; the lambda runs once, to turn the background on
    // before the first draw.
    static TextStyle style = [] {
        TextStyle s;
        s.background = true;
        return s;
    }();
    static const std::vector<InstalledFont> fonts{{"Inter", "/fonts/inter.ttf"}};
    text_style_editor(ui, "sheet-caption", style, fonts, true, sheet_text_rows());
}

void presets(ui::Ui& ui) {
    gallery::caption(ui, "Window style presets");
    // Both drag values edit this one local, which is 0.5 again on the next call, so a drag does
    // not stick.
    double value = 0.5;
    ui.scope([&](ui::Ui& compact) {
        apply_compact_style(compact);
        compact.horizontal([&](ui::Ui& row) {
            ui::button(row, "Compact");
            ui::drag_value(row, row.id().with("compact-value"), value, {0, 1}, 0.01);
        });
    });
    ui.add_space(8);
    ui.scope([&](ui::Ui& palette) {
        apply_palette_style(palette);
        palette.horizontal([&](ui::Ui& row) {
            ui::button(row, "Palette");
            ui::drag_value(row, row.id().with("palette-value"), value, {0, 1}, 0.01);
        });
    });
}

void network(ui::Ui& ui) {
    gallery::caption(ui, "Phone link network");
    static const std::array<std::string, 3> addresses{"192.168.1.20", "10.0.0.7", "172.16.4.2"};
    // Nothing reads these two after the call, so a port edit or a recheck request ends with the
    // frame.
    std::optional<std::uint16_t> pending;
    bool recheck = false;
    phone_link_network_rows(ui, 9000, pending, addresses, recheck, sheet_network_rows());
}

void language(ui::Ui& ui) {
    gallery::caption(ui, "Language");
    language_menu(ui, 300, 0, [](std::string_view) {});
}

} // namespace

void settings_section(ui::Ui& ui) {
    text_style(ui);
    ui.add_space(12);
    presets(ui);
    ui.add_space(12);
    network(ui);
    ui.add_space(12);
    language(ui);
}

} // namespace zevo::ui5::gallery_b
