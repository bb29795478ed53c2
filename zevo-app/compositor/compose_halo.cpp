/*
 * Draws the halo where the canvas shows the pointer. halo_position turns the cursor's place on its
 * monitor into a fraction, then maps that through the rectangle a matching screen source occupies,
 * in a slot or over the whole canvas. These rectangles are computed afresh here, so they must stay
 * in step with how the sources are drawn.
 */
#include "zevo-app/compositor/compose_halo.hpp"

#include "zevo-app/compositor/compose_pixels.hpp"
#include "zevo-app/compositor/compose_slots.hpp"
#include "zevo-core/config/geometry.hpp"
#include "zevo-core/overlay/blend.hpp"

#include <algorithm>
#include <cmath>

namespace zevo::publisher {

// A target without a device stands for the primary monitor.
bool screen_matches(const ScreenTarget& target, const capture::PointerMonitor& monitor) {
    if (target.device)
        return *target.device == monitor.device;
    return monitor.primary;
}

namespace {

// Null for an unknown id or a source that is not a screen. The pointer leads into the library and
// is valid only while that stays unchanged.
const ScreenTarget* screen_of(const SourceLibrary& library, std::optional<std::uint64_t> id) {
    const NamedSource* entry = SourceLibrary::find(library.sources, id);
    return entry ? std::get_if<ScreenTarget>(&entry->source) : nullptr;
}

} // namespace

std::optional<HaloPoint> halo_position(const capture::PointerMonitor& monitor, std::uint32_t canvas_width,
                                       std::uint32_t canvas_height, const Profile& scene,
                                       const SourceLibrary& library) {
    const std::int64_t mw = monitor.right - monitor.left;
    const std::int64_t mh = monitor.bottom - monitor.top;
    // An empty monitor has no usable fraction and would divide by zero below.
    if (mw <= 0 || mh <= 0)
        return std::nullopt;
    // With left = -1920, a width of 1920 and the cursor at -960 this gives 0.5; a cursor outside
    // the monitor is held at its edge.
    const float fx =
        std::clamp(static_cast<float>(monitor.cursor_x - monitor.left) / static_cast<float>(mw), 0.0f, 1.0f);
    const float fy =
        std::clamp(static_cast<float>(monitor.cursor_y - monitor.top) / static_cast<float>(mh), 0.0f, 1.0f);
    const float cw = static_cast<float>(canvas_width);
    const float ch = static_cast<float>(canvas_height);
    // The fallback when no matching screen shows the pointer: the same fraction of the whole
    // canvas.
    HaloPoint at{fx * cw, fy * ch};

    if (scene.dual) {
        // Back to monitor pixels, the unit of the fit's source rectangle.
        const float mx = fx * static_cast<float>(mw);
        const float my = fy * static_cast<float>(mh);
        for (const Slot& slot : scene.dual->slots) {
            const ScreenTarget* target = screen_of(library, slot.source_id);
            if (!target || !screen_matches(*target, monitor))
                continue;
            const PixelRect rect = slot_rect(slot, canvas_width, canvas_height);
            const layout::FitRects fit = layout::fit_rects(
                slot.fit, static_cast<std::uint32_t>(mw), static_cast<std::uint32_t>(mh), rect.x, rect.y,
                static_cast<std::uint32_t>(rect.width), static_cast<std::uint32_t>(rect.height));
            const float sx = static_cast<float>(fit.source.x);
            const float sy = static_cast<float>(fit.source.y);
            const float sw = static_cast<float>(fit.source.width);
            const float sh = static_cast<float>(fit.source.height);
            if (fit.source.width == 0 || fit.source.height == 0)
                continue;
            // A fit may cut part of the screen away; a pointer in that part leaves `at` alone. The
            // loop goes on after a hit, so the last matching slot wins.
            if (mx >= sx && mx < sx + sw && my >= sy && my < sy + sh) {
                at.x = static_cast<float>(fit.dest.x) + (mx - sx) / sw * static_cast<float>(fit.dest.width);
                at.y = static_cast<float>(fit.dest.y) + (my - sy) / sh * static_cast<float>(fit.dest.height);
            }
        }
        return at;
    }
    const ScreenTarget* target = screen_of(library, scene.source_id);
    if (target && screen_matches(*target, monitor)) {
        const ContainedRect r = contained_rect(canvas_width, canvas_height, static_cast<std::uint32_t>(mw),
                                               static_cast<std::uint32_t>(mh));
        // Bars shift the point: in a rectangle 1440 wide at x = 240, a fraction of 0.25 lands at
        // 600.
        at.x = static_cast<float>(r.x) + fx * static_cast<float>(r.width);
        at.y = static_cast<float>(r.y) + fy * static_cast<float>(r.height);
    }
    return at;
}

void draw_pointer_halo(RgbaImage& canvas, const Profile& scene, const SourceLibrary& library,
                       const std::optional<capture::PointerMonitor>& monitor) {
    const PointerHalo halo = scene.halo.clamped();
    if (!halo.enabled || !monitor)
        return;
    const auto at = halo_position(*monitor, canvas.width, canvas.height, scene, library);
    if (!at)
        return;
    const float radius = halo.radius_px(canvas.height).first;
    overlay::draw_halo(canvas, at->x, at->y, radius, halo.color, halo.opacity);
}

} // namespace zevo::publisher
