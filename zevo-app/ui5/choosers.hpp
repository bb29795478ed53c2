// Small building blocks of settings pages, editors and hover tips: the
// closed face of a drop-down, a card row showing a file, a right-aligned
// row of pills for a choice among a few options, the content card of a
// hover tip, and a thin rule.
#pragma once

#include "zevo-app/ui/id.hpp"
#include "zevo-app/ui/interaction.hpp"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zevo::ui {
class Ui;
}

namespace zevo::ui5 {

// `width` x 36: the optional icon, `text` on one row cut with "…", and a
// chevron at the right. The caller opens its own list when it is clicked.
ui::Response dropdown(ui::Ui& ui, std::optional<std::string_view> icon, std::string_view text, float width);

// A 52-high row across the available width: an icon tile, the title and
// an optional subtitle, and an optional secondary button at the right
// (under `button_id` when given, else the next automatic id). True when the
// button was clicked in this frame.
bool file_pick_row(ui::Ui& ui, std::string_view icon, std::string_view title,
                   std::optional<std::string_view> subtitle, std::optional<std::string_view> button_label,
                   std::optional<ui::Id> button_id = std::nullopt);

// Pills 34 high, 6 apart, ending at the right edge of the room; the index
// of the pill clicked in this frame (the selected one included).
std::optional<std::size_t> choice_pills(ui::Ui& ui, std::span<const std::string> labels,
                                        std::optional<std::size_t> selected);

// A hover tip's content: the title (with the shortcut's key cap at the
// right end of its row) and, under it, the hint, at most 280 wide and at
// least `min_width` when that is above 0. No background of its own: the
// tip area gives it.
void chip_frame(ui::Ui& ui, std::string_view title, std::optional<std::string_view> shortcut,
                std::string_view hint, float min_width);

// A 13-high row with a hairline across its middle, 6 points in from both
// ends.
void separator(ui::Ui& ui);

} // namespace zevo::ui5
