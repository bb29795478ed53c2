// Moving a window without a system title bar.
#pragma once

#include <string_view>

namespace zevo {
struct UiRegion;
}

namespace zevo::ui {

// Lays an invisible area over the region that moves the region's native
// window with the pointer while it is dragged. `identifier` tells apart the
// areas of one window.
void drag_window(const UiRegion& region, std::string_view identifier);

} // namespace zevo::ui
