#include "zevo-app/window/toast.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/editing.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/memory.hpp"
#include "zevo-app/ui2/shell.hpp"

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

void show_toast(App& app, ui::Ctx& ctx) {
    const auto& toast = app.expire_toast(app.now());
    if (!toast)
        return;
    const std::string text(i18n::tr_stored(toast->first));
    ctx.request_repaint_after(0.2);
    const ScreenRect& area = app.editing().canvas_area_rect;
    const ui::Rect stage{{area.x, area.y}, {area.x + area.w, area.y + area.h}};
    const float used = ctx.memory().get<float>(toast_width_id()).value_or(toast_first_width);
    namespace kit = ui2_widgets;
    const ui::Rect covered = kit::window_shell(
        ctx,
        kit::surface_placement(kit::Surface::TransientMessage, toast_id(), kit::toast_position(stage, used)),
        kit::transient_message_style(stage.width()), [&](ui::Ui& body) { kit::message_body(body, text); });
    if (std::abs(covered.width() - used) > 1.0f) {
        ctx.memory().insert(toast_width_id(), covered.width());
        ctx.request_repaint();
    }
}

} // namespace zevo::window
