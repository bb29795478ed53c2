#include "zevo-app/ui2/tests/gallery/gallery.hpp"

namespace zevo::ui2_widgets::gallery {

void keys_page_values(ui::Ui&) {}

} // namespace zevo::ui2_widgets::gallery
