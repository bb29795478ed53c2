#include "zevo-app/ui/tooltip.hpp"

#include "zevo-app/ui/area.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/imgui_bridge.hpp"
#include "zevo-app/ui/layers.hpp"
#include "zevo-app/ui/popup.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"

#include <algorithm>

namespace zevo::ui {

namespace {

// Between the item and its tip.
constexpr float tip_gap = 4.0f;
// Between the tip's box and its text.
constexpr Vec2 tip_margin{10.0f, 6.0f};

// While a popup is open, only the items inside it have tips: the item that
// opened it (or any other) would stand its tip over the menu.
bool clear_of_popups(const Ctx& ctx) {
    return !any_popup_open(ctx) || drawing_menu(ctx);
}

// Whether the frame's tip goes to this item now; the first item to ask
// takes the frame's tip even while it still waits.
bool tip_due(const Response& r) {
    if (r.ctx == nullptr || !r.enabled || !r.hovered || !clear_of_popups(*r.ctx))
        return false;
    Ctx& ctx = *r.ctx;
    LayerState& st = ctx.layers();
    if (st.tooltip_claim)
        return false;
    st.tooltip_claim = r.id;
    const bridge::PointerState pointer = bridge::pointer();
    if (std::any_of(pointer.down.begin(), pointer.down.end(), [](bool down) { return down; }))
        return false;
    if (st.last_tooltip_shown == r.id)
        return true;
    const double rested = ctx.time() - st.pointer_rest_since;
    const double delay = ctx.style().tooltip_delay;
    // The clock adds frame steps in single precision.
    if (rested + 1e-5 >= delay)
        return true;
    ctx.request_repaint_after(delay - rested);
    return false;
}

} // namespace

Response on_hover_ui(const Response& response, const std::function<void(Ui&)>& body) {
    if (!tip_due(response))
        return response;
    Ctx& ctx = *response.ctx;
    LayerState& st = ctx.layers();
    st.tooltip_shown = response.id;
    const Rect item = response.rect;
    const Rect screen = st.screen;
    const auto place = [item, screen](Vec2 size) {
        Vec2 at = item.left_bottom() + Vec2{0.0f, tip_gap};
        if (at.x + size.x > screen.max.x)
            at.x = item.max.x - size.x;
        if (at.y + size.y > screen.max.y)
            at.y = item.min.y - tip_gap - size.y;
        return at;
    };
    const AreaSetup setup{Id::root("##tooltip"), Order::Tooltip, AreaPlace::fixed(item.left_bottom()), false,
                          false};
    layers::show(ctx, setup, {}, place, [&](Ui& ui) {
        const Style& s = ui.style();
        FrameStyle box;
        box.fill = s.window_fill;
        box.stroke = Stroke{s.window_outline_width, s.window_outline};
        box.radius = s.menu_rounding;
        box.margins(tip_margin.x, tip_margin.y);
        box.shadow = s.popup_shadow;
        box.max_content_width = std::max(0.0f, s.tooltip_width - 2.0f * tip_margin.x);
        ui.frame(box, body);
    });
    return response;
}

Response on_hover_text(const Response& response, std::string_view text) {
    return on_hover_ui(response, [text](Ui& ui) { label(ui, text, true); });
}

void on_hover_ui_at(const Response& response, Id id, Vec2 pos, const std::function<void(Ui&)>& body) {
    if (response.ctx == nullptr || !response.hovered || !clear_of_popups(*response.ctx))
        return;
    area(*response.ctx, AreaSetup{id, Order::Tooltip, AreaPlace::fixed(pos), false, false}, body);
}

} // namespace zevo::ui
