#include "zevo-app/ui2/tests/gallery/gallery.hpp"

namespace zevo::ui2_widgets::gallery {

void values_page(ui::Ui&) {}

} // namespace zevo::ui2_widgets::gallery
