#include "zevo-app/ui5/tests/gallery_b/gallery_b.hpp"

namespace zevo::ui5::gallery_b {

void tools_section(ui::Ui&) {}

} // namespace zevo::ui5::gallery_b
