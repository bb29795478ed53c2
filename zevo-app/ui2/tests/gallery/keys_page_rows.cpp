#include "zevo-app/ui2/tests/gallery/gallery.hpp"

namespace zevo::ui2_widgets::gallery {

void keys_page_rows(ui::Ui&) {}

} // namespace zevo::ui2_widgets::gallery
