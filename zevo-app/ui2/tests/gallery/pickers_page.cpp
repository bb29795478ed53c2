// The Pickers page: the font combo in one column, the place search and the
// time-zone labels beside it.
#include "zevo-app/ui2/tests/gallery/gallery.hpp"

#include <array>

namespace zevo::ui2_widgets::gallery {

void pickers_page(ui::Ui& ui) {
    constexpr std::array<Column, 2> columns = {pickers_page_fonts, pickers_page_places};
    in_columns(ui, columns, 2);
}

} // namespace zevo::ui2_widgets::gallery
