/*
 * Opens and closes a frame's set of layered areas around the drawing in between. begin_frame
 * clears what the frame gathers and picks the taker from the offers and areas of the frame before,
 * since this frame's are known only once it is drawn. end_frame sorts the drawn areas, restacks
 * their windows and saves offers, areas and the shown tooltip for the next frame.
 */
#include "zevo-app/ui/layers.hpp"

#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/imgui_bridge.hpp"

#include <algorithm>
#include <numeric>

namespace zevo::ui::layers {

namespace {

// The pointer rests while it neither moves nor changes a button.
void track_rest(Ctx& ctx, LayerState& st) {
    for (const InputEvent& e : ctx.input().events()) {
        // A move event to the position already stored does not restart the rest time; a button
        // event does, even in place.
        const bool moved = e.kind == InputEvent::Kind::PointerMove && (!st.rest_pos || *st.rest_pos != e.pos);
        if (moved || e.kind == InputEvent::Kind::PointerButton || e.kind == InputEvent::Kind::PointerGone) {
            st.pointer_rest_since = ctx.time();
            st.rest_pos = e.kind == InputEvent::Kind::PointerGone ? std::nullopt : std::optional(e.pos);
        }
    }
}

} // namespace

void begin_frame(Ctx& ctx, LayerState& st, Vec2 screen_size) {
    st.screen = Rect::from_min_size({0, 0}, screen_size);
    st.available = st.screen;
    st.drawn.clear();
    st.painting.clear();
    st.taker = choose_escape_taker(st.last_offers, st.last_areas);
    st.tooltip_claim.reset();
    st.tooltip_shown.reset();
    track_rest(ctx, st);
}

void end_frame(LayerState& st, ImGuiContext* context, PaintLog* base_log) {
    // Areas stack by their order, then in the order the frame drew them.
    std::vector<std::size_t> stacking(st.drawn.size());
    std::iota(stacking.begin(), stacking.end(), std::size_t{0});
    // The sort must be stable: areas with orders 1, 0, 1 stack as second, first, third, so equal
    // orders keep their drawing order.
    std::stable_sort(stacking.begin(), stacking.end(), [&](std::size_t a, std::size_t b) {
        return st.drawn[a].info.order < st.drawn[b].info.order;
    });
    std::vector<std::string> names;
    st.last_areas.clear();
    for (const std::size_t i : stacking) {
        LayerState::Drawn& drawn = st.drawn[i];
        names.push_back(drawn.window);
        st.last_areas.push_back(drawn.info);
        // Painting is added bottom to top, so the base log lists calls in the order they are
        // stacked on screen.
        if (base_log != nullptr && drawn.paint) {
            for (const PaintCall& call : drawn.paint->calls())
                base_log->add(call);
            for (const ScrollView& view : drawn.paint->scroll_views())
                base_log->add_scroll_view(view);
        }
    }
    bridge::raise_windows(context, names);
    st.drawn.clear();

    // An area missing from this frame is forgotten: it comes back as new.
    std::erase_if(st.kept, [](const auto& entry) { return !entry.second.seen; });
    // Survivors start the next frame unseen and must be marked again during it to outlast its end.
    for (auto& [id, kept] : st.kept)
        kept.seen = false;

    st.last_offers = std::move(st.offers);
    st.offers.clear();
    st.last_tooltip_shown = st.tooltip_shown;
}

} // namespace zevo::ui::layers
