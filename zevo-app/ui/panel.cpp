/*
 * Docks panels by cutting strips off one shared rectangle, the `available` room in the layer
 * state. The public panel functions differ in the side and extent they hand to one common routine,
 * which takes the room, opens an area there and paints fill, contents and separator in that order.
 * The cut comes before the contents run, so a body that asks for the available room no longer
 * finds its own edge strip in it. The fitted variant also measures its contents and carries the
 * height to the next frame through the context's memory.
 */
#include "zevo-app/ui/panel.hpp"

#include "zevo-app/ui/layers.hpp"
#include "zevo-app/ui/painter.hpp"
#include "zevo-app/ui/ui.hpp"

#include <algorithm>
#include <utility>

namespace zevo::ui {

namespace {

enum class Side { Top, Bottom, Left, Centre };

// The separator's two ends, on the panel's inner edge.
std::pair<Vec2, Vec2> separator_line(Side side, const Rect& r, float width) {
    // Half the width inward keeps the whole stroke inside the panel: a top panel ending at y 40
    // with a width of 2 gets its line at y 39, covering 38 to 40.
    const float half = width / 2.0f;
    switch (side) {
    case Side::Top:
        return {{r.min.x, r.max.y - half}, {r.max.x, r.max.y - half}};
    case Side::Bottom:
        return {{r.min.x, r.min.y + half}, {r.max.x, r.min.y + half}};
    case Side::Left:
    case Side::Centre:
        break;
    }
    return {{r.max.x - half, r.min.y}, {r.max.x - half, r.max.y}};
}

// Cuts the strip off the shared room and returns it. With a room from y 0 to 600, a top extent of
// 40 returns 0 to 40 and leaves 40 to 600. An extent larger than the room is cut to what is left,
// and a negative one counts as 0, so neither rectangle turns inside out.
Rect take_room(LayerState& st, Side side, float extent) {
    Rect& room = st.available;
    const float across = std::max(0.0f, extent);
    Rect r = room;
    switch (side) {
    case Side::Top:
        r.max.y = std::min(room.max.y, room.min.y + across);
        room.min.y = r.max.y;
        break;
    case Side::Bottom:
        r.min.y = std::max(room.min.y, room.max.y - across);
        room.max.y = r.min.y;
        break;
    case Side::Left:
        r.max.x = std::min(room.max.x, room.min.x + across);
        room.min.x = r.max.x;
        break;
    case Side::Centre:
        break;
    }
    return r;
}

Rect panel(Ctx& ctx, std::string_view name, Side side, float extent, const PanelStyle& style,
           const std::function<void(Ui&)>& body) {
    const Rect rect = take_room(ctx.layers(), side, extent);
    const Id id = Id::root(name);
    const AreaSetup setup{id, Order::Background, AreaPlace::fixed(rect.min), true, false};
    layers::show(
        ctx, setup, name, [at = rect.min](Vec2) { return at; },
        [&](Ui& area_ui) {
            // The panel covers exactly its rectangle, whatever its contents take.
            area_ui.advance_past(rect);
            const Painter painter = area_ui.painter().with_clip_rect(rect);
            if (style.fill.a != 0)
                painter.rect_filled(rect, 0.0f, style.fill);
            // At most half the shorter side, so shrinking cannot invert the rectangle: a margin of
            // 16 in a panel 20 high becomes 10.
            const float margin = std::clamp(style.margin, 0.0f, std::min(rect.width(), rect.height()) / 2.0f);
            Ui ui(ctx, id, rect.shrink(margin), Layout::top_down(), painter);
            body(ui);
            // Drawn after the body so that the contents cannot cover it.
            if (side != Side::Centre && !style.separator.is_empty()) {
                const auto [a, b] = separator_line(side, rect, style.separator.width);
                painter.line_segment(a, b, style.separator);
            }
        });
    return rect;
}

} // namespace

Rect top_panel(Ctx& ctx, std::string_view name, float height, const PanelStyle& style,
               const std::function<void(Ui&)>& body) {
    return panel(ctx, name, Side::Top, height, style, body);
}

Rect bottom_panel(Ctx& ctx, std::string_view name, float height, const PanelStyle& style,
                  const std::function<void(Ui&)>& body) {
    return panel(ctx, name, Side::Bottom, height, style, body);
}

Rect fitted_top_panel(Ctx& ctx, std::string_view name, const PanelStyle& style,
                      const std::function<void(Ui&)>& body) {
    const Id key = Id::root(name).with("fitted-height");
    const float height = ctx.memory().get<float>(key).value_or(0.0f);
    return panel(ctx, name, Side::Top, height, style, [&](Ui& ui) {
        body(ui);
        // Measured from the top of the contents' room, with the style's full margin even where the
        // panel clamped it. Contents 30 high with margins of 8 need 46: the first frame stores
        // that, the second is given 46, measures 46 again and asks for no further frame.
        const float needed = std::max(0.0f, ui.min_rect().max.y - ui.max_rect().min.y) + 2 * style.margin;
        if (needed != height) {
            ctx.memory().insert(key, needed);
            ctx.request_repaint();
        }
    });
}

Rect left_panel(Ctx& ctx, std::string_view name, float width, const PanelStyle& style,
                const std::function<void(Ui&)>& body) {
    return panel(ctx, name, Side::Left, width, style, body);
}

Rect central_panel(Ctx& ctx, std::string_view name, const PanelStyle& style,
                   const std::function<void(Ui&)>& body) {
    return panel(ctx, name, Side::Centre, 0.0f, style, body);
}

Rect available_rect(const Ctx& ctx) {
    return ctx.layers().available;
}

Rect screen_rect(const Ctx& ctx) {
    return ctx.layers().screen;
}

} // namespace zevo::ui
