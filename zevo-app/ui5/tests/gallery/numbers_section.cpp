#include "zevo-app/ui5/tests/gallery/gallery.hpp"

namespace zevo::ui5::gallery {

void numbers_section(ui::Ui&) {}

} // namespace zevo::ui5::gallery
