/*
 * Fills two structs of callables with this layer's row functions, so that the lower kit can draw
 * them without including their headers. Most entries only forward their arguments; the card
 * context also sets two markers around the body it runs.
 */
#include "zevo-app/ui2/ui5_parts.hpp"

#include "zevo-app/ui2/colour_row.hpp"
#include "zevo-app/ui2/font_combo.hpp"
#include "zevo-app/ui2/labels.hpp"
#include "zevo-app/ui2/row_markers.hpp"
#include "zevo-app/ui2/rows.hpp"
#include "zevo-app/ui2/toggle_row.hpp"
#include "zevo-app/ui5/markers.hpp"

#include <optional>
#include <string>

namespace zevo::ui2_widgets {

// The callables capture nothing, so the returned struct may outlive this call freely.
ui5::TextStyleRows text_style_rows() {
    ui5::TextStyleRows rows;
    rows.font_combo = [](ui::Ui& ui, std::string_view salt, std::optional<std::string>& path,
                         std::span<const ui5::InstalledFont> fonts) {
        return font_combo(ui, salt, path, fonts);
    };
    rows.group_box = [](ui::Ui& ui, std::string_view label, float label_width, const ui::Ui::Body& content) {
        group_box(ui, label, label_width, content);
    };
    rows.colour_row = [](ui::Ui& ui, std::string_view salt, Rgb& colour) {
        return colour_row(ui, std::string(salt), colour);
    };
    rows.toggle = [](ui::Ui& ui, bool& value, std::string_view label) {
        return ui5::toggle_or_row(ui, value, label);
    };
    return rows;
}

ui5::NetworkRowParts network_row_parts() {
    ui5::NetworkRowParts parts;
    parts.card_row = [](ui::Ui& ui, std::string_view label, std::string_view hint, float cap,
                        const ui::Ui::Body& content) { card_row(ui, label, hint, cap, content); };
    parts.hint_label = [](ui::Ui& ui, std::string_view text) { hint_label(ui, text); };
    parts.card_context = [](const ui::Rect& span, const std::function<void()>& body) {
        // Both scopes need names: an unnamed one would end at its own semicolon, before the body
        // runs. The count starts at 0, so rows inside are counted afresh, and leaving the function
        // ends the scopes in reverse order.
        const ui5::MarkerScope<std::optional<ui::Rect>> spanned(ROW_SPAN, span);
        const ui5::MarkerScope<std::uint32_t> counted(ROW_COUNTER, 0u);
        body();
    };
    return parts;
}

} // namespace zevo::ui2_widgets
