// The kit's popups: the context's one popup hanging below the control that
// opens it, in the frame every popup of the kit shares (the window fill, a
// hairline border, the menu rounding and margins, the popup shadow), at
// least as wide as its opener, so a list reads as the opener unfolded.
#pragma once

#include "zevo-app/ui/id.hpp"
#include "zevo-app/ui/interaction.hpp"

#include <functional>

namespace zevo::ui {
class Ui;
}

namespace zevo::ui2_widgets {

// The popup `id` below `opener`: a click on the opener opens it or closes
// it; it closes as every popup does (a press outside it and its opener,
// Escape, a frame without its opener). `body` lays the contents out top
// down, with the opener's width less the frame's margins as the least
// width. True in the frames it is drawn.
bool popup_frame(ui::Ui& ui, ui::Id id, const ui::Response& opener, const std::function<void(ui::Ui&)>& body);

} // namespace zevo::ui2_widgets
