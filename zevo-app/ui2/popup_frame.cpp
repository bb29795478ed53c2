#include "zevo-app/ui2/popup_frame.hpp"

#include "zevo-app/ui/popup.hpp"
#include "zevo-app/ui/ui.hpp"

#include <algorithm>

namespace zevo::ui2_widgets {

bool popup_frame(ui::Ui& ui, ui::Id id, const ui::Response& opener,
                 const std::function<void(ui::Ui&)>& body) {
    // The frame's margins come off the opener's width, so the framed list
    // ends where the opener ends.
    const float min_width = std::max(0.0f, opener.rect.width() - 2 * ui.style().menu_margin);
    return ui::popup_below(ui, id, opener, min_width, body);
}

} // namespace zevo::ui2_widgets
