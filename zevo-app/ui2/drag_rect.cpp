#include "zevo-app/ui2/drag_rect.hpp"

#include <cmath>

namespace zevo::ui2_widgets {

namespace {

// No pointer moves a thousand frames in one drag; bounding the displacement
// there keeps every sum below finite, infinities included. NaN stays NaN and
// takes the NaN-ignoring paths of fmin and fmax.
constexpr float MAX_SHIFT = 1000.0f;

float bounded(float d) {
    return std::isnan(d) ? d : std::fmin(MAX_SHIFT, std::fmax(-MAX_SHIFT, d));
}

float finite_or(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}

// One axis of a move: at least DRAG_MIN_SIZE of the length stays inside.
float moved(float start, float length, float d) {
    return std::fmin(DRAG_FAR_LIMIT, std::fmax(DRAG_MIN_SIZE - length, start + d));
}

// One axis of a resize by its far edge (right or bottom).
void far_edge(float& length, float d) {
    length = std::fmax(length + d, DRAG_MIN_SIZE);
}

// One axis of a resize by its near edge (left or top): the far edge stays.
void near_edge(float& start, float& length, float d) {
    const float far = start + length;
    const float wanted = start + d;
    start = std::isnan(wanted) ? far - DRAG_MIN_SIZE : std::fmin(wanted, far - DRAG_MIN_SIZE);
    length = far - start;
}

} // namespace

LayerRect drag_rect(LayerRect rect, DragMode mode, bool top_edge, float dx, float dy) {
    dx = bounded(dx);
    dy = bounded(dy);
    LayerRect out = rect;
    if (mode == DragMode::Move) {
        out.x = moved(rect.x, rect.w, dx);
        out.y = moved(rect.y, rect.h, dy);
    } else {
        if (mode == DragMode::RightEdge)
            far_edge(out.w, dx);
        else
            near_edge(out.x, out.w, dx);
        if (top_edge)
            near_edge(out.y, out.h, dy);
        else
            far_edge(out.h, dy);
    }
    // A start rectangle that was itself not finite gives a usable one.
    out.x = finite_or(out.x, 0.0f);
    out.y = finite_or(out.y, 0.0f);
    out.w = finite_or(out.w, DRAG_MIN_SIZE);
    out.h = finite_or(out.h, DRAG_MIN_SIZE);
    return out;
}

} // namespace zevo::ui2_widgets
