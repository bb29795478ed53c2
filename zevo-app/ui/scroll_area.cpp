// A scrolled viewport: its contents are laid out at the viewport's corner
// moved back by the offset, the wheel moves it (a line is 50 points), and
// thin bars float over its edges without taking room.
#include "zevo-app/ui/imgui_bridge.hpp"
#include "zevo-app/ui/ui.hpp"

#include <algorithm>
#include <limits>

namespace zevo::ui {

namespace {

// Axis 0 is x and 1 is y, so the sizing, wheel and bar code can be written once and looped; this
// form returns a reference to assign through.
float& axis(Vec2& v, int a) {
    return a == 0 ? v.x : v.y;
}
float axis(const Vec2& v, int a) {
    return a == 0 ? v.x : v.y;
}

} // namespace

// Offset and content size live in memory under ids derived from `id`. The body is laid out with
// the offset stored by the last pass, so a wheel turn or bar drag handled here moves the contents
// one pass later.
ScrollOutput Ui::scroll_area(Id id, const ScrollOptions& options, const Body& body) {
    Memory& memory = ctx_->memory();
    const Id offset_id = id.with("offset");
    const Id content_id = id.with("content");
    Vec2 offset = memory.get<Vec2>(offset_id).value_or(Vec2{});
    // Empty on the first pass, so the viewport takes all the allowed room then and can shrink to
    // its contents from the next pass on.
    const std::optional<Vec2> last_content = memory.get<Vec2>(content_id);

    const Rect room = available_rect();
    const bool scrolls[2] = {options.horizontal, options.vertical};
    const std::optional<float> limits[2] = {options.max_width, options.max_height};
    Vec2 size = room.size();
    for (int a = 0; a < 2; ++a) {
        // With 400 points of room, a limit of 300 and contents of 120 last pass, a scrolled axis
        // that shrinks gets 120.
        float s = limits[a] ? std::min(axis(size, a), *limits[a]) : axis(size, a);
        if (scrolls[a] && options.auto_shrink && last_content)
            s = std::min(s, axis(*last_content, a));
        axis(size, a) = std::max(0.0f, s);
    }
    const Rect viewport = Rect::from_min_size(room.min, size);

    // A scrolled axis has no far edge, so the contents take their natural length instead of being
    // fitted to the viewport.
    Rect content_room{viewport.min - offset, viewport.max - offset};
    constexpr float unbounded = std::numeric_limits<float>::infinity();
    if (options.horizontal)
        content_room.max.x = unbounded;
    if (options.vertical)
        content_room.max.y = unbounded;

    Ui child(*this, content_room, layout_.is_horizontal() ? Layout::left_to_right() : Layout::top_down());
    child.id_ = id;
    child.clip_ = clip_.intersect(viewport);
    body(child);
    // Measured from the moved corner, so the offset cancels out: a room starting at 50 with
    // contents ending at 650 gives 600 whatever the scroll position.
    const Vec2 content = child.min_rect_.max - content_room.min;
    memory.insert(content_id, content);

    Vec2 max_offset;
    for (int a = 0; a < 2; ++a)
        axis(max_offset, a) = scrolls[a] ? std::max(0.0f, axis(content, a) - axis(size, a)) : 0.0f;

    const Rect visible = viewport.intersect(clip_);
    const bool over = visible_ && visible.is_positive() && bridge::pointer_over(visible, 0);
    if (over && enabled_) {
        // The innermost area under the pointer draws first and takes it.
        const Vec2 delta = ctx_->input().raw_scroll_delta();
        bool moved = false;
        for (int a = 0; a < 2; ++a) {
            // An axis with nothing to scroll leaves the wheel unconsumed for an enclosing area.
            if (scrolls[a] && axis(delta, a) != 0.0f && axis(max_offset, a) > 0.0f) {
                axis(offset, a) -= axis(delta, a);
                moved = true;
            }
        }
        if (moved) {
            ctx_->input().consume_scroll();
            ctx_->request_repaint();
        }
    }

    const Style& st = style();
    for (int a = 0; a < 2; ++a) {
        if (!scrolls[a] || axis(max_offset, a) <= 0.0f)
            continue;
        const int across = 1 - a;
        const float length = axis(size, a);
        // The handle is the viewport's share of the contents: 200 of 600 gives about 67 points.
        // For 200 of 8000 the share is 5, raised to the 24 minimum; the inner min keeps clamp's
        // lower bound from passing its upper one in a tiny viewport.
        const float handle_length = std::clamp(length * length / std::max(axis(content, a), 1.0f),
                                               std::min(st.handle_min_length, length), length);
        // The bar's track along the far edge, the full bar width wide.
        Rect track = viewport;
        axis(track.min, across) = axis(viewport.max, across) - st.bar_outer_margin - st.bar_width;
        axis(track.max, across) = axis(viewport.max, across) - st.bar_outer_margin;
        const Response bar = interact(track, id.with("bar", a), Sense::drag_only());
        if (bar.dragged && axis(size, a) > handle_length) {
            // The handle travels less than the contents: 400 points of offset over 133 of free
            // track is 3 per dragged point. The test above keeps the divisor positive.
            const float per_point = axis(max_offset, a) / (length - handle_length);
            axis(offset, a) += axis(bar.drag_delta, a) * per_point;
        }
        // The wheel may have overshot, and the thumb below is placed from this offset.
        axis(offset, a) = std::clamp(axis(offset, a), 0.0f, axis(max_offset, a));

        const bool interacting = bar.hovered || bar.dragged;
        const bool awake = over || options.solid_bar.has_value();
        const float background = interacting ? st.interact_background_opacity
                                 : awake     ? st.active_background_opacity
                                             : st.dormant_background_opacity;
        const float handle = interacting ? st.interact_handle_opacity
                             : awake     ? st.active_handle_opacity
                                         : st.dormant_handle_opacity;
        // Thin while the pointer is away from the bar, full width over it;
        // a solid bar keeps its width.
        const float width = interacting         ? st.bar_width
                            : options.solid_bar ? std::min(*options.solid_bar, st.bar_width)
                                                : std::max(st.floating_width, st.bar_width / 2.0f);
        Rect shown = track;
        axis(shown.min, across) = axis(track.max, across) - width;
        // Dividing is fine here because axes with a zero maximum were skipped: offset 200 of 400
        // puts the handle half-way along its free track.
        const float start =
            axis(viewport.min, a) + (length - handle_length) * axis(offset, a) / axis(max_offset, a);
        Rect thumb = shown;
        axis(thumb.min, a) = start;
        axis(thumb.max, a) = start + handle_length;
        const Painter p = painter();
        if (background > 0.0f)
            p.rect_filled(shown, width / 2.0f, scaled(st.extreme_bg, background));
        if (handle > 0.0f)
            p.rect_filled(thumb, width / 2.0f, scaled(bar.dragged ? st.active.fill : st.weak_text(), handle));
    }
    // Also covers the axes the loop skipped: when contents shrink to fit, a leftover offset
    // returns to 0.
    for (int a = 0; a < 2; ++a)
        axis(offset, a) = std::clamp(axis(offset, a), 0.0f, axis(max_offset, a));
    memory.insert(offset_id, offset);
    if (PaintLog* log = ctx_->paint_log(); log != nullptr && visible_)
        log->add_scroll_view({viewport.intersect(clip_), max_offset.x > 0.0f, max_offset.y > 0.0f});

    advance_past(viewport);
    return ScrollOutput{viewport, content, offset};
}

} // namespace zevo::ui
