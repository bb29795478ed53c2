/*
 * Both functions copy the input boxes, work out shared figures from the whole copy, then write a
 * single coordinate per box, so results match the input by index. Aligning measures the bounding
 * box before it moves anything. Distributing sorts indices rather than boxes, derives one gap and
 * walks the boxes in that order. Groups too small to change come back as plain copies.
 */
#include "zevo-core/config/align.hpp"

#include <cmath>
#include <cstddef>
#include <numeric>

namespace zevo::align {

std::vector<LayerRect> align_rects(std::span<const LayerRect> rects, AlignMode mode) {
    std::vector<LayerRect> out(rects.begin(), rects.end());
    if (out.size() < 2)
        return out;
    // fmin/fmax pass over a NaN in favour of the other operand.
    float left = out[0].x, top = out[0].y, right = out[0].x + out[0].w, bottom = out[0].y + out[0].h;
    for (const auto& r : out) {
        left = std::fmin(left, r.x);
        top = std::fmin(top, r.y);
        right = std::fmax(right, r.x + r.w);
        bottom = std::fmax(bottom, r.y + r.h);
    }
    const float box_w = right - left;
    const float box_h = bottom - top;
    for (auto& r : out) {
        switch (mode) {
        case AlignMode::Left:
            r.x = left;
            break;
        case AlignMode::Right:
            r.x = (left + box_w) - r.w;
            break;
        case AlignMode::Top:
            r.y = top;
            break;
        case AlignMode::Bottom:
            r.y = (top + box_h) - r.h;
            break;
        case AlignMode::CentreHorizontally:
            // Half the spare width goes on the left: in a group from 0.1 to 0.9, a box 0.2 wide
            // lands at (0.8 - 0.2) * 0.5 + 0.1 = 0.4.
            r.x = (box_w - r.w) * 0.5f + left;
            break;
        case AlignMode::CentreVertically:
            r.y = (box_h - r.h) * 0.5f + top;
            break;
        }
    }
    return out;
}

std::vector<LayerRect> distribute_rects(std::span<const LayerRect> rects, DistributeAxis axis) {
    std::vector<LayerRect> out(rects.begin(), rects.end());
    const std::size_t n = out.size();
    if (n <= 2)
        return out;
    const bool horizontal = axis == DistributeAxis::Horizontal;
    // Returns a reference, so the sort reads and the last loop writes the same coordinate through
    // it.
    auto position = [horizontal](LayerRect& r) -> float& { return horizontal ? r.x : r.y; };
    auto size = [horizontal](const LayerRect& r) { return horizontal ? r.w : r.h; };

    // Stable insertion sort by position. It only ever asks "is the earlier
    // one greater", so a NaN position (never greater, never less) cannot
    // upset it the way it would a library sort that needs a strict order.
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    for (std::size_t i = 1; i < n; ++i) {
        const std::size_t moving = order[i];
        std::size_t j = i;
        // The strict comparison keeps boxes at equal positions in input order.
        while (j > 0 && position(out[order[j - 1]]) > position(out[moving])) {
            order[j] = order[j - 1];
            --j;
        }
        order[j] = moving;
    }

    const float start = position(out[order.front()]);
    const float end = position(out[order.back()]) + size(out[order.back()]);
    // Negative zero is the neutral start of a float sum: adding it leaves even -0.0 unchanged.
    float total = -0.0f;
    for (std::size_t i : order)
        total += size(out[i]);
    // Boxes 0.1 wide at 0, 0.2 and 0.9 give (1.0 - 0.3) / 2 = 0.35, so the middle one moves to
    // 0.45. The gap is negative when the sizes exceed the span, and the boxes then overlap evenly.
    const float gap = ((end - start) - total) / static_cast<float>(n - 1);

    float p = start;
    for (std::size_t i : order) {
        position(out[i]) = p;
        p = p + (size(out[i]) + gap);
    }
    return out;
}

} // namespace zevo::align
