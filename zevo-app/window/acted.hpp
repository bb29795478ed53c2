// When the shell's own buttons and menu rows act: in the pass in which they
// are clicked, or in which a primary press ends while the pointer is over
// them, also when the toolkit gave that click to nothing (a row drawn
// under the pointer in the frame of the release, say).
#pragma once

#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/input.hpp"
#include "zevo-app/ui/interaction.hpp"

namespace zevo::window {

inline bool primary_released_over(const ui::Response& r) {
    if (!r.ctx || !r.enabled)
        return false;
    for (const ui::InputEvent& e : r.ctx->input().events())
        if (e.kind == ui::InputEvent::Kind::PointerButton && e.button == ui::PointerButton::Primary &&
            !e.pressed && r.rect.contains(e.pos))
            return true;
    return false;
}

inline bool acted(const ui::Response& r) {
    return r.clicked || primary_released_over(r);
}

} // namespace zevo::window
