/*
 * Draws the current toast, placing it from the size it had when last drawn. That size is kept in
 * the context's memory under two ids derived from the toast's own. Each frame reads it, draws,
 * then compares the result with it, so a toast that changes size is placed by its new size one
 * frame later.
 */
#include "zevo-app/window/toast.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/editing.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/memory.hpp"
#include "zevo-app/ui2/shell.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace zevo::window {

ui::Id toast_id() {
    return ui::Id::root("toast");
}

ui::Id toast_width_id() {
    return toast_id().with("width");
}

ui::Id toast_height_id() {
    return toast_id().with("height");
}

void show_toast(App& app, ui::Ctx& ctx, const std::optional<ui::Rect>& tip) {
    const auto& toast = app.expire_toast(app.now());
    if (!toast)
        return;
    const std::string text(i18n::tr_stored(toast->first));
    // Expiry is checked here as a frame runs, so an otherwise idle window needs this wake-up for
    // the toast to go.
    ctx.request_repaint_after(0.2);
    const ScreenRect& area = app.editing().canvas_area_rect;
    const ui::Rect stage{{area.x, area.y}, {area.x + area.w, area.y + area.h}};
    const float used = ctx.memory().get<float>(toast_width_id()).value_or(toast_first_width);
    const float tall = ctx.memory().get<float>(toast_height_id()).value_or(toast_first_height);
    namespace kit = ui2_widgets;
    ui::Vec2 at = kit::toast_position(stage, used);
    // Never over a tip: the two would take the same place above the foot.
    if (tip)
        at.y = std::min(at.y, tip->min.y - toast_tip_gap - tall);
    const ui::Rect covered = kit::window_shell(
        ctx, kit::surface_placement(kit::Surface::TransientMessage, toast_id(), at),
        kit::transient_message_style(stage.width()), [&](ui::Ui& body) { kit::message_body(body, text); });
    // A difference of up to 1 point is left alone, so tiny changes don't keep asking for frames:
    // placed for 360, a width of 360.6 stays, while 372 is stored and drawn again.
    if (std::abs(covered.width() - used) > 1.0f || std::abs(covered.height() - tall) > 1.0f) {
        ctx.memory().insert(toast_width_id(), covered.width());
        ctx.memory().insert(toast_height_id(), covered.height());
        ctx.request_repaint();
    }
}

} // namespace zevo::window
