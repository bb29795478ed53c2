// Pieces of the settings pages that fill card rows: the phone link's
// network block of the Remote Control window (its port, a recheck button
// and the machine's other addresses), the port stepper inside it, and the
// interface language picker. None of them saves anything: the port goes
// back to the Remote Control panel as a pending value, the language to a
// callback.
#pragma once

#include "zevo-app/ui/geometry.hpp"
#include "zevo-app/ui/ui.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zevo::ui5 {

// The interface languages in the order of i18n::LANGUAGE_CODES, each named
// in its own language (never translated).
inline constexpr std::array<std::string_view, 16> LANGUAGE_NAMES = {
    "English",    "Español", "Français", "Deutsch",     "Italiano", "Português (BR)",
    "Nederlands", "Polski",  "Türkçe",   "Čeština",     "Svenska",  "Русский",
    "Українська", "日本語",  "한국어",   "中文（简体）"};

// The port stepper's limits.
inline constexpr std::uint16_t REMOTE_PORT_MIN = 1024;
inline constexpr std::uint16_t REMOTE_PORT_MAX = 65535;

// The card rows live in the kit above this one, so whoever draws the
// network block hands them in.
struct NetworkRowParts {
    // One card row: translated label and hint, the content column's cap and
    // the content.
    std::function<void(ui::Ui&, std::string_view label, std::string_view hint, float cap,
                       const ui::Ui::Body&)>
        card_row;
    // A hint line under the rows.
    std::function<void(ui::Ui&, std::string_view text)> hint_label;
    // Runs `body` as a card of its own over `span`: the rows' span set to it
    // and their count at 0 while `body` runs, both put back afterwards.
    std::function<void(const ui::Rect& span, const std::function<void()>& body)> card_context;
};

// The network block under "More options": "Port", "Network" (its "Recheck
// network" button sets `recheck`) and, with more than one address, "Other
// addresses" listing every address after the first, then a note on the
// link's code.
void phone_link_network_rows(ui::Ui& ui, std::uint16_t current_port,
                             std::optional<std::uint16_t>& pending_port,
                             std::span<const std::string> lan_addresses, bool& recheck,
                             const NetworkRowParts& parts);

// The port stepper ("remote-port", 1024 to 65535, 120 wide) in a content
// column `column_width` wide. A chevron click makes its value pending at
// once; typed text only when the field's edit ends (focus leaves, or
// Enter), so typing 8080 never passes 1024 on as the port on the way.
// Escape drops the typed text.
void remote_port_cell(ui::Ui& ui, float column_width, std::uint16_t current_port,
                      std::optional<std::uint16_t>& pending_port);

// The language drop-down in a content column `column_width` wide: the
// "globe" icon and the current language's name; a click opens or closes the
// list of the 16 languages ("lang-pop"), the current one checked. A pick
// closes the list and hands the language's code to `choose`.
void language_menu(ui::Ui& ui, float column_width, std::size_t current,
                   const std::function<void(std::string_view code)>& choose);

} // namespace zevo::ui5
