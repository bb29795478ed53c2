#include "zevo-app/ui2/tests/gallery/gallery.hpp"

namespace zevo::ui2_widgets::gallery {

void rows_page_fields(ui::Ui&) {}

} // namespace zevo::ui2_widgets::gallery
