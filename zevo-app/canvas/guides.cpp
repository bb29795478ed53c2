/*
 * Builds lists of coordinates from the grid and from a split-screen arrangement, pulls a dragged
 * rectangle onto the closest of them, and paints both aids over the stage. snap_targets fills one
 * list per axis, and snap_rect handles the two axes independently, through moved_start for a move
 * and resized for a corner, both of which rely on nearest. The paint functions scale their shares
 * of the frame to the picture rectangle they are given.
 */
#include "zevo-app/canvas/guides.hpp"

#include "zevo-app/canvas/stage_geometry.hpp"
#include "zevo-app/ui/color.hpp"
#include "zevo-app/ui/painter.hpp"
#include "zevo-core/config/arrangements.hpp"
#include "zevo-core/config/split_screen.hpp"

#include <cmath>
#include <optional>

namespace zevo::canvas {

namespace {

// Least width or height, as a share of the frame, that a snapped resize may leave: 76.8 pixels
// across a 1920-wide frame, 43.2 down a 1080-high one.
constexpr float min_size = 0.04f;

constexpr int grid_columns = 32;
constexpr int grid_rows = 18;

constexpr float guide_rounding = 4.0f;

// The design aids look the same in both themes. Their colours are given
// with a straight alpha; the painter takes them premultiplied.
ui::Color32 guide_with_alpha(ui::Color32 opaque, int alpha) {
    return ui::scaled(opaque, static_cast<float>(alpha) / 255.0f);
}
constexpr ui::Color32 guide_amber{255, 214, 90, 255};

// The first target within the tolerance, replaced only by a strictly closer one.
std::optional<float> nearest(float c, const std::vector<float>& targets, float tolerance) {
    std::optional<float> best;
    for (const float v : targets) {
        const float d = std::abs(c - v);
        if (d <= tolerance && (!best || d < std::abs(c - *best)))
            best = v;
    }
    return best;
}

// A move along one axis: the shift of the closer edge, the near edge on a tie.
float moved_start(float start, float length, const std::vector<float>& targets, float tolerance) {
    const std::optional<float> near = nearest(start, targets, tolerance);
    const std::optional<float> far = nearest(start + length, targets, tolerance);
    float shift = 0.0f;
    if (near && far) {
        const float near_shift = *near - start;
        const float far_shift = *far - (start + length);
        // With start 0.10, length 0.30, tolerance 0.03 and targets 0.12 and 0.39, the near shift
        // is +0.02 and the far shift -0.01, so the far edge wins and the start becomes 0.09.
        shift = std::abs(far_shift) < std::abs(near_shift) ? far_shift : near_shift;
    } else if (near) {
        shift = *near - start;
    } else if (far) {
        shift = *far - (start + length);
    }
    return start + shift;
}

// A resize along one axis by the near edge (left, top) or the far one.
void resized(float& start, float& length, bool near_edge, const std::vector<float>& targets,
             float tolerance) {
    if (near_edge) {
        if (auto target = nearest(start, targets, tolerance)) {
            // The length must be set before start is overwritten, because the old start + length
            // is the far edge that stays put: 0.10 and 0.30 with target 0.12 give length 0.28.
            length = (start + length) - *target;
            start = *target;
        }
    } else if (auto target = nearest(start + length, targets, tolerance)) {
        length = *target - start;
    }
}

} // namespace

SnapTargets snap_targets(bool grid, std::uint8_t guide) {
    SnapTargets out;
    if (grid) {
        for (int i = 0; i <= 32; ++i)
            out.x.push_back(static_cast<float>(i) * (1.0f / 32.0f));
        for (int i = 0; i <= 18; ++i)
            out.y.push_back(static_cast<float>(i) / 18.0f);
    }
    // Box edges come after the grid lines, so a grid line wins at equal distance. An index of
    // arrangement_count or more adds nothing.
    if (guide < arrangement_count) {
        for (const Slot& box : SplitScreen::from_arrangement(guide).slots) {
            out.x.push_back(box.rect.x);
            out.x.push_back(box.rect.x + box.rect.w);
            out.y.push_back(box.rect.y);
            out.y.push_back(box.rect.y + box.rect.h);
        }
    }
    return out;
}

LayerRect snap_rect(LayerRect rect, DragHandle handle, const std::vector<float>& x_targets,
                    const std::vector<float>& y_targets, float x_tolerance, float y_tolerance) {
    LayerRect out = rect;
    if (handle == DragHandle::Move) {
        out.x = moved_start(rect.x, rect.w, x_targets, x_tolerance);
        out.y = moved_start(rect.y, rect.h, y_targets, y_tolerance);
        return out;
    }
    resized(out.x, out.w, left_side(handle), x_targets, x_tolerance);
    resized(out.y, out.h, top_side(handle), y_targets, y_tolerance);
    // One axis falling short drops the snapping of both and returns the proposal untouched. A
    // width snapped to one grid column, 0.03125, is refused this way.
    if (out.w < min_size || out.h < min_size)
        return rect;
    return out;
}

void paint_grid(const ui::Painter& painter, const ui::Rect& picture) {
    const ui::Stroke line{1.0f, guide_with_alpha(ui::white, 26)};
    const float left = picture.min.x;
    const float top = picture.min.y;
    const float width = picture.width();
    const float height = picture.height();
    for (int i = 1; i < grid_columns; ++i) {
        const float x = left + static_cast<float>(i) * width * (1.0f / grid_columns);
        painter.line_segment({x, top}, {x, picture.max.y}, line);
    }
    for (int i = 1; i < grid_rows; ++i) {
        const float y = top + static_cast<float>(i) * height / grid_rows;
        painter.line_segment({left, y}, {picture.max.x, y}, line);
    }
}

void paint_split_guides(const ui::Painter& painter, const ui::Rect& picture, SplitArrangement guide) {
    const ui::Color32 fill = guide_with_alpha(guide_amber, 26);
    const ui::Stroke outline{1.0f, guide_with_alpha(guide_amber, 90)};
    for (const LayerRect& box : layout::arrangement_rects(guide)) {
        // On a picture 800 wide starting at 100, a box with x 0.5 and w 0.5 begins at 500 and is
        // 400 wide.
        const ui::Rect zone = ui::Rect::from_min_size(
            {picture.min.x + box.x * picture.width(), picture.min.y + box.y * picture.height()},
            {box.w * picture.width(), box.h * picture.height()});
        painter.rect_filled(zone, guide_rounding, fill);
        painter.rect_stroke(zone, guide_rounding, outline);
    }
}

} // namespace zevo::canvas
