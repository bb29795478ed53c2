// The Keys page: the shortcut rows and the key capture in one column, the
// music row, the size link and the drag frame beside it.
#include "zevo-app/ui2/tests/gallery/gallery.hpp"

#include <array>

namespace zevo::ui2_widgets::gallery {

void keys_page(ui::Ui& ui) {
    constexpr std::array<Column, 2> columns = {keys_page_rows, keys_page_values};
    in_columns(ui, columns, 2);
}

} // namespace zevo::ui2_widgets::gallery
