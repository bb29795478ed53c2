// Menus in the context's one popup: a context menu opened by a secondary
// click, rows as wide as their menu that close it when chosen, and rows
// that open a submenu beside them. Submenus form a chain inside the popup
// and close with it.
#pragma once

#include "zevo-app/ui/interaction.hpp"

#include <functional>
#include <string_view>

namespace zevo::ui {

class Ui;

// The menu of `response`: a secondary click on it opens the menu at the
// pointer; while open, `body` draws its rows in every frame. True in the
// frames it is drawn. Like every popup it closes on a press outside it, on
// Escape, and in the first frame `context_menu` is not called for it.
bool context_menu(const Response& response, const std::function<void(Ui&)>& body);

// Closes the menu being drawn (the whole popup, submenus included).
void close_menu(Ui& ui);

// A hovered row of the menu being drawn closes the submenus that hang
// deeper than its menu; every row calls it, the kits' rows too.
void close_deeper_submenus(Ui& ui, const Response& row);

// The rows of a menu top-down without spacing, in a column `width` wide
// (rows that fill their room are that wide from the first frame on).
void menu_column(Ui& ui, float width, const std::function<void(Ui&)>& rows);

// A row with a text; clicking it closes the menu.
Response menu_row(Ui& ui, std::string_view text);
// The same under `id`, for rows that share a text.
Response menu_row(Ui& ui, Id id, std::string_view text);
// A row marked while `selected` (the current choice of a list); clicking
// it closes the menu.
Response selectable_row(Ui& ui, bool selected, std::string_view text);
// A row that opens a submenu beside its right edge while the pointer rests
// on it (or when it is clicked); the submenu is at least `min_width` wide
// and stays open until another row of the same menu is hovered or the menu
// closes.
Response submenu_row(Ui& ui, std::string_view text, float min_width, const std::function<void(Ui&)>& body);

} // namespace zevo::ui
