// One entry of the settings window's page list (icon, title, a one-line
// summary of the page) and the short colour words of its summary lines.
#pragma once

#include "zevo-core/color.hpp"

#include <cstddef>
#include <string>
#include <string_view>

namespace zevo::ui {
class Ui;
}

namespace zevo::ui5 {

// The number of pages in the settings window's list.
inline constexpr std::size_t NAV_PAGE_COUNT = 6;

// The row of page `index` (0 to 5) across the full width, 52 points high,
// highlighted while `selected`; true when it was clicked. An index outside
// the list keeps its room but shows and does nothing.
bool settings_nav_row(ui::Ui& ui, std::size_t index, bool selected);

// The English title of page `index` in the list ("Scene" … "General"),
// for translating where it is shown; empty outside the list.
std::string_view settings_nav_title(std::size_t index);

// The translated name of a named preset colour (exact match), else
// "#RRGGBB" in upper-case hexadecimal.
std::string colour_name(Rgb colour);

} // namespace zevo::ui5
