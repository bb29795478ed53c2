#include "zevo-app/ui/area.hpp"

#include "zevo-app/ui/escape.hpp"
#include "zevo-app/ui/imgui_bridge.hpp"
#include "zevo-app/ui/layers.hpp"
#include "zevo-app/ui/painter.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-core/log.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace zevo::ui {

namespace {

std::string window_name(Id id) {
    return fmt::format("##a{:08X}", id.value());
}

// What an area may paint into: the screen and as much again on every side,
// so that contents laid out before the area was moved into place are not
// cut where they stood.
Rect paint_bounds(const Rect& screen) {
    return screen.expand2(screen.size());
}

// The top-left corner of `size` moved onto the screen; where it cannot fit,
// its top-left part stays visible.
Vec2 on_screen(Vec2 top_left, Vec2 size, const Rect& screen) {
    Vec2 p = top_left;
    p.x = std::max(std::min(p.x, screen.max.x - size.x), screen.min.x);
    p.y = std::max(std::min(p.y, screen.max.y - size.y), screen.min.y);
    return p;
}

// The size of an area's contents, to 1/64 of a pixel. Contents laid out at
// another place measure a few rounding errors wider or narrower, and an area
// placed by its size would otherwise move by them in every frame: a window
// that shows the same thing would never draw the same thing twice.
Vec2 settled_size(const Rect& content) {
    const auto settled = [](float v) { return std::round(std::max(0.0f, v) * 64.0f) / 64.0f; };
    return {settled(content.width()), settled(content.height())};
}

PaintCall moved(PaintCall call, Vec2 d) {
    call.rect = call.rect.translate(d);
    call.clip = call.clip.translate(d);
    call.center += d;
    for (Vec2& p : call.points)
        p += d;
    return call;
}

void move_log(PaintLog& log, Vec2 d) {
    PaintLog out;
    for (const PaintCall& call : log.calls())
        out.add(moved(call, d));
    for (ScrollView view : log.scroll_views()) {
        view.view = view.view.translate(d);
        out.add_scroll_view(view);
    }
    log = std::move(out);
}

} // namespace

Rect layers::show(Ctx& ctx, const AreaSetup& setup, std::string_view window, const PlaceFor& place,
                  const std::function<void(Ui&)>& body) {
    LayerState& st = ctx.layers();
    const std::string name = window_name(setup.id);
    // Node-based: the entry stays put while areas inside this one are added.
    auto [found, appearing] = st.kept.try_emplace(setup.id);
    LayerState::Kept& kept = found->second;
    const bool again = !appearing && kept.seen;
    if (again)
        log::write("ui", "two areas share the id " + std::to_string(setup.id.value()) + " in one frame");
    kept.seen = true;

    // Placed for last frame's size; moved once this frame's is known.
    const Vec2 last_size = kept.size;
    const Vec2 predicted = on_screen(place(last_size), last_size, st.screen);

    float opacity = 1.0f;
    if (setup.fade_in) {
        const Id fade = setup.id.with("fade");
        // A surface that was not there in the last frame fades in from nothing.
        if (appearing)
            ctx.animate_bool_with_time(fade, false, 0.0f);
        opacity = ctx.animate_bool(fade, true);
    }

    // The slot is taken now, so that areas drawn inside this one stack above it.
    const std::size_t slot = st.drawn.size();
    std::string tree_window = window.empty() ? name : std::string(window);
    st.drawn.push_back({AreaInfo{setup.id, setup.order, {}, setup.interactive, tree_window}, name, nullptr});
    std::unique_ptr<PaintLog> paint;
    if (ctx.paint_log() != nullptr) {
        paint = std::make_unique<PaintLog>();
        st.painting.push_back(paint.get());
    }
    const Ctx::WindowMark mark = ctx.enter_window(std::move(tree_window));
    const Rect bounds = paint_bounds(st.screen);
    bridge::begin_area(name, Rect::from_min_size(predicted, last_size), setup.interactive, bounds);
    Rect content;
    {
        const Painter painter(bridge::window_draw_list(), bounds, opacity, ctx.paint_log(), &ctx);
        Ui ui(ctx, setup.id, Rect::from_min_size(predicted, st.screen.size()), Layout::top_down(), painter);
        // An area (a popup, a menu, a tip) names its own controls: the name
        // of the row that opened it does not pass into it.
        std::optional<RowName> row = ctx.exchange_control_name(std::nullopt);
        body(ui);
        ctx.exchange_control_name(std::move(row));
        content = ui.min_rect();
    }
    const Vec2 size = settled_size(content);
    const Vec2 offset = again ? Vec2{} : on_screen(place(size), size, st.screen) - predicted;
    bridge::move_area_output(offset);
    const Rect rect = Rect::from_min_size(content.min, size).translate(offset);
    bridge::end_area(rect);
    ctx.leave_window(mark, offset);
    if (paint) {
        st.painting.pop_back();
        if (offset != Vec2{})
            move_log(*paint, offset);
    }

    kept.size = size;
    LayerState::Drawn& drawn = st.drawn[slot];
    drawn.info.rect = rect;
    drawn.paint = std::move(paint);
    return rect;
}

Rect area(Ctx& ctx, const AreaSetup& setup, const std::function<void(Ui&)>& body) {
    layers::PlaceFor place;
    if (setup.place.kind == AreaPlace::Kind::Centred) {
        const Vec2 centre = ctx.layers().available.center();
        place = [centre](Vec2 size) { return centre - size / 2.0f; };
    } else {
        const Vec2 pos = setup.place.pos;
        place = [pos](Vec2) { return pos; };
    }
    return layers::show(ctx, setup, {}, place, body);
}

const std::vector<AreaInfo>& areas(const Ctx& ctx) {
    return ctx.layers().last_areas;
}

std::optional<Id> layer_at(const Ctx& ctx, Vec2 pos) {
    const std::vector<AreaInfo>& stack = ctx.layers().last_areas;
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        if (it->interactive && it->rect.contains(pos))
            return it->id;
    return std::nullopt;
}

bool take_escape(Ui& ui, Id area) {
    const EscapeOffer offer{EscapeTaker::Area, area};
    offer_escape(ui.ctx(), offer);
    return take_escape_press(ui.ctx(), offer);
}

} // namespace zevo::ui
