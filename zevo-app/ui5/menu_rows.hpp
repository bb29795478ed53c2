// The kit's two list rows: the row of the popup and context menus (icon,
// label, key chips of a shortcut, badge) and the taller two-line option
// card of the Help menu (icon, title with badge, subtitle, key chips or a
// coloured status tag). Both take the menu's whole width, with a minimum,
// and report clicks also while drawn disabled: the caller decides what a
// click on a disabled row does.
#pragma once

#include "zevo-app/ui/interaction.hpp"
#include "zevo-app/ui/painter.hpp"

#include <optional>
#include <string_view>

namespace zevo::ui {
class Ui;
}

namespace zevo::ui5 {

// A status pill: its text and colour (premultiplied).
struct OptionTag {
    std::string_view text;
    ui::Color32 colour;
};

// A 36-point row, at least 200 wide. The shortcut ("Ctrl+Shift+K") is
// drawn as one key chip per "+"-separated part. An empty icon name keeps
// the icon's place empty, so the label stays in line with the rows that
// have one.
ui::Response menu_item(ui::Ui& ui, std::optional<std::string_view> icon, std::string_view label,
                       std::optional<std::string_view> shortcut, std::optional<std::string_view> badge,
                       bool enabled);
// The width a menu_item with an icon needs for its label and its shortcut's
// chips side by side (a badge aside): at least 200.
float menu_item_width(std::string_view label, std::optional<std::string_view> shortcut);

// A 46-point row, at least 240 wide.
ui::Response option_card(ui::Ui& ui, std::optional<std::string_view> icon, std::string_view title,
                         std::string_view subtitle, std::optional<std::string_view> shortcut,
                         std::optional<std::string_view> badge, std::optional<OptionTag> tag, bool enabled);

} // namespace zevo::ui5
