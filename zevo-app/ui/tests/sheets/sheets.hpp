// Sheets that draw every shape, text and layout of the toolkit layer in the
// installed look, for tests and for pictures of the layer taken from
// outside. Each sheet is a plain function over a Ui and reads the theme's
// colours while it draws.
#pragma once

#include "zevo-app/ui/ui.hpp"

#include <span>
#include <string_view>

namespace zevo::ui::sheets {

struct Sheet {
    std::string_view name;
    void (*draw)(Ui&);
};

// Every sheet, in a fixed order; names are unique.
std::span<const Sheet> all();

// The sheet of that name, or null.
const Sheet* find(std::string_view name);

} // namespace zevo::ui::sheets
