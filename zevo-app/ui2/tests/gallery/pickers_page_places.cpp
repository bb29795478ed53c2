#include "zevo-app/ui2/tests/gallery/gallery.hpp"

namespace zevo::ui2_widgets::gallery {

void pickers_page_places(ui::Ui&) {}

} // namespace zevo::ui2_widgets::gallery
