#include "zevo-app/ui/window_drag.hpp"

#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/ui.hpp"

namespace zevo::ui {

void drag_window(Ui& ui, std::string_view name) {
    if (!ui.is_visible())
        return;
    // Dragging starts with the press: the window manager (or the host's
    // own move) follows the pointer from there on.
    const Response handle =
        ui.ctx().interact(ui.max_rect(), ui.clip_rect(), Id::root(name).with("drag-window"),
                          Sense{.drag = true}, ui.is_enabled(), true);
    if (handle.drag_started)
        ui.ctx().window().begin_move();
}

} // namespace zevo::ui
