/*
 * Decides, without keeping state, what a point or rectangle on the picture means for the scene. A
 * press goes through hit_test, which asks corner_hit about one element after another; the handle
 * it returns then tells drag_rect which edges follow the pointer. Marquee selection and arrow keys
 * take their rectangles from the same item measuring, so they agree with what a press finds.
 * Callers hold the drag's start values and pass them in again on each movement. Only nudge_items
 * writes to the settings.
 */
#include "zevo-app/canvas/stage_geometry.hpp"

#include "zevo-app/ui2/drag_rect.hpp"
#include "zevo-core/config/app_config.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ranges>

namespace zevo::canvas {

namespace {

// Floor for divisors, so that a zero tolerance or start width is never divided by.
constexpr float epsilon = std::numeric_limits<float>::epsilon();

// The comparisons are strict, yet a rectangle of no size lying strictly inside the other still
// overlaps, so a marquee without extent can pick the box around it.
bool overlaps(const LayerRect& a, const LayerRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// The band of the frame border, widened by the tolerance on both sides.
bool border_hit(const BorderSettings& border, FramePoint point, float ty) {
    // Distances are taken in pixels because shares differ by axis: 0.1 is 192 pixels across but
    // 108 down.
    const float px = point.x * frame_width;
    const float py = point.y * frame_height;
    // Written as a negation so that a NaN coordinate, which fails every comparison, is rejected
    // too.
    if (!(px >= 0.0f && px <= frame_width && py >= 0.0f && py <= frame_height))
        return false;
    const float d = std::min({px, frame_width - px, py, frame_height - py});
    // One tolerance serves all four edges. With 11 points on a picture 540 points high, ty is
    // 11/540, which gives 22 frame pixels.
    const float t = ty * frame_height;
    const float inset = static_cast<float>(border.inset) * text_scale;
    const float outer =
        (static_cast<float>(border.inset) + static_cast<float>(border.thickness)) * text_scale;
    return inset - t <= d && d <= outer + t;
}

// An id without a library entry, or with an entry of another kind, gives none, and the arrow keys
// then nudge instead of stepping slides.
std::optional<std::uint64_t> deck_of(const AppConfig& settings, std::optional<std::uint64_t> source_id) {
    const NamedSource* entry = SourceLibrary::find(settings.sources.sources, source_id);
    if (entry && std::holds_alternative<PowerPointSource>(entry->source))
        return entry->id;
    return std::nullopt;
}

} // namespace

bool left_side(DragHandle handle) {
    return handle == DragHandle::TopLeft || handle == DragHandle::BottomLeft;
}

bool top_side(DragHandle handle) {
    return handle == DragHandle::TopLeft || handle == DragHandle::TopRight;
}

std::optional<DragHandle> corner_hit(LayerRect rect, FramePoint point, float tx, float ty) {
    tx = std::max(tx, epsilon);
    ty = std::max(ty, epsilon);
    const struct {
        float x, y;
        DragHandle handle;
    } corners[] = {
        {rect.x, rect.y, DragHandle::TopLeft},
        {rect.x + rect.w, rect.y, DragHandle::TopRight},
        {rect.x, rect.y + rect.h, DragHandle::BottomLeft},
        {rect.x + rect.w, rect.y + rect.h, DragHandle::BottomRight},
    };
    // Corners go before the body, so a point inside the rectangle but near a corner resizes. On an
    // element smaller than the zones they may cover the whole body and leave no place to move it
    // by.
    for (const auto& corner : corners) {
        const float ex = (point.x - corner.x) / tx;
        const float ey = (point.y - corner.y) / ty;
        if (ex * ex + ey * ey <= 1.0f)
            return corner.handle;
    }
    if (point.x >= rect.x && point.x <= rect.x + rect.w && point.y >= rect.y && point.y <= rect.y + rect.h)
        return DragHandle::Move;
    return std::nullopt;
}

std::optional<StageHit> hit_test(const AppConfig& settings, const ItemMeasure& measure, FramePoint point,
                                 float tx, float ty) {
    const Profile& scene = settings.active_profile_ref();
    const CanvasItem card{CanvasKind::LowerThird, 0};
    // The corner zones still widen the card's target a little beyond its rectangle, but whichever
    // handle is found is replaced by Move.
    if (auto rect = item_rect(settings, measure, card))
        if (corner_hit(*rect, point, tx, ty))
            return StageHit{card, DragHandle::Move};
    for (const Note& note : scene.notes | std::views::reverse)
        if (auto handle = corner_hit(note.rect.clamped(), point, tx, ty))
            return StageHit{{CanvasKind::Note, note.id}, *handle};
    for (const Layer& layer : scene.layers | std::views::reverse) {
        const CanvasItem item{CanvasKind::Layer, layer.id};
        if (auto rect = item_rect(settings, measure, item))
            if (auto handle = corner_hit(*rect, point, tx, ty))
                return StageHit{item, *handle};
    }
    // Counts down so that a later box wins where two overlap; testing before the decrement keeps
    // the unsigned index from wrapping, also with no slots.
    if (scene.dual)
        for (std::size_t i = scene.dual->slots.size(); i-- > 0;)
            if (auto handle = corner_hit(scene.dual->slots[i].rect.clamped(), point, tx, ty))
                return StageHit{{CanvasKind::Box, i}, *handle};
    if (scene.border.enabled && border_hit(scene.border, point, ty))
        return StageHit{{CanvasKind::Border, 0}, DragHandle::Move};
    // Corner zones above may reach past the frame, but the background ends at its edges.
    const bool on_frame = point.x >= 0.0f && point.x <= 1.0f && point.y >= 0.0f && point.y <= 1.0f;
    if (on_frame && (scene.dual || scene.source_id))
        return StageHit{{CanvasKind::Background, 0}, DragHandle::Move};
    return std::nullopt;
}

LayerRect drag_rect(LayerRect start, DragHandle handle, float dx, float dy) {
    using ui2_widgets::DragMode;
    if (handle == DragHandle::Move)
        return ui2_widgets::drag_rect(start, DragMode::Move, false, dx, dy);
    // A corner is split into a horizontal edge and a top flag: TopRight becomes RightEdge with
    // true, BottomLeft becomes LeftEdge with false.
    const DragMode mode = left_side(handle) ? DragMode::LeftEdge : DragMode::RightEdge;
    return ui2_widgets::drag_rect(start, mode, top_side(handle), dx, dy);
}

float text_size_after_resize(float size_px, float start_width, float width) {
    // Both start values must come from the beginning of the drag, or the ratio would compound with
    // each movement. Size 40 with a width going from 0.2 to 0.3 gives 60; a start width near zero
    // keeps the size.
    const float ratio = start_width > epsilon ? width / start_width : 1.0f;
    return std::clamp(size_px * ratio, 8.0f, 240.0f);
}

std::vector<CanvasItem> marquee_pick(const AppConfig& settings, const ItemMeasure& measure, FramePoint a,
                                     FramePoint b) {
    const LayerRect area{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(a.x - b.x), std::abs(a.y - b.y)};
    const Profile& scene = settings.active_profile_ref();
    std::vector<CanvasItem> picked;
    if (scene.dual)
        for (std::size_t i = 0; i < scene.dual->slots.size(); ++i)
            if (overlaps(scene.dual->slots[i].rect.clamped(), area))
                picked.push_back({CanvasKind::Box, i});
    for (const Layer& layer : scene.layers) {
        const CanvasItem item{CanvasKind::Layer, layer.id};
        if (std::holds_alternative<FixedGrip>(item_hit_rect(settings, measure, item)))
            continue;
        if (auto rect = item_rect(settings, measure, item); rect && overlaps(*rect, area))
            picked.push_back(item);
    }
    return picked;
}

std::vector<CanvasItem> nudge_targets(const AppConfig& settings, const ItemMeasure& measure,
                                      const std::vector<CanvasItem>& selection) {
    std::vector<CanvasItem> out;
    for (const CanvasItem& item : selection)
        if (item_rect(settings, measure, item))
            out.push_back(item);
    return out;
}

bool nudge_items(AppConfig& settings, const ItemMeasure& measure, const std::vector<CanvasItem>& items,
                 int dx_px, int dy_px) {
    bool changed = false;
    for (const CanvasItem& item : items) {
        std::optional<LayerRect> start = grip_rect(item_hit_rect(settings, measure, item));
        if (!start)
            start = item_rect(settings, measure, item);
        if (!start)
            continue;
        LayerRect moved = *start;
        moved.x += static_cast<float>(dx_px) / frame_width;
        moved.y += static_cast<float>(dy_px) / frame_height;
        // The call stands left of the || so that it runs for each item; the other way round, the
        // first change would stop the rest from moving.
        changed = set_item_rect(settings, measure, item, moved) || changed;
    }
    return changed;
}

std::optional<std::uint64_t> slide_mode(const AppConfig& settings, CanvasItem current) {
    const Profile& scene = settings.active_profile_ref();
    switch (current.kind) {
    case CanvasKind::None:
    case CanvasKind::Background:
        return deck_of(settings, scene.source_id);
    case CanvasKind::Box:
        // A slot index beyond the current boxes gives none instead of reading out of range.
        if (scene.dual && current.index < scene.dual->slots.size())
            return deck_of(settings, scene.dual->slots[current.index].source_id);
        return std::nullopt;
    case CanvasKind::Layer:
        // For a layer, index holds its id, not its position in the list, hence the search.
        for (const Layer& layer : scene.layers)
            if (layer.id == current.index)
                if (const auto* source = std::get_if<SourceLayer>(&layer.kind))
                    return deck_of(settings, source->source_id);
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

std::uint64_t next_slide(std::uint64_t slide, int step, std::optional<std::uint64_t> slide_count) {
    const std::uint64_t last =
        slide_count ? (*slide_count > 0 ? *slide_count - 1 : 0) : std::numeric_limits<std::uint64_t>::max();
    if (step < 0) {
        // Widened before negating, since the lowest int has no positive counterpart.
        const auto back = static_cast<std::uint64_t>(-static_cast<std::int64_t>(step));
        // From slide 9 of a deck of 5, one step back gives 8, which is cut to 4, the last slide.
        return std::min(slide > back ? slide - back : 0, last);
    }
    // A step forward never goes back, even from a slide stored past the end.
    const std::uint64_t forward = static_cast<std::uint64_t>(step);
    // Compares against last - forward because slide + forward could overflow, and checks forward
    // <= last first so that the subtraction cannot wrap. With 5 slides, 3 steps to 4 and 4 stays.
    const std::uint64_t next = forward <= last && slide <= last - forward ? slide + forward : last;
    return std::max(slide, next);
}

} // namespace zevo::canvas
