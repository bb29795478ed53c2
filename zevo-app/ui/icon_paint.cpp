/*
 * Paints an icon's cached texture, or an outline in its place, into the toolkit's current window.
 * The square is laid out in points, while the cache is asked for the size in pixels. Nothing is
 * rendered or uploaded here, so the texture has to be stored beforehand under the same name and
 * pixel size.
 */
#include "zevo-app/ui/icon_paint.hpp"

#include "zevo-app/ui/icon_cache.hpp"

#include <imgui.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace zevo::icons {

namespace {

// Through the toolkit so that a faded (disabled) scope fades the icon too.
ImU32 draw_colour(theme::StraightColor s) {
    return ImGui::GetColorU32(ImVec4(s.r / 255.0f, s.g / 255.0f, s.b / 255.0f, s.a / 255.0f));
}

} // namespace

std::uint32_t icon_pixel_size(float size, float pixels_per_point) {
    // Multiplied in double before rounding: 18 points at 1.25 are 22.5, which gives 23.
    const double pixels = std::round(static_cast<double>(size) * static_cast<double>(pixels_per_point));
    if (!(pixels >= 1.0))
        return 1; // also NaN
    constexpr double top = std::numeric_limits<std::uint32_t>::max();
    return pixels >= top ? std::numeric_limits<std::uint32_t>::max() : static_cast<std::uint32_t>(pixels);
}

void paint_icon(IconRect rect, std::string_view name, float size, theme::StraightColor tint) {
    const float cx = (rect.min_x + rect.max_x) / 2.0f;
    const float cy = (rect.min_y + rect.max_y) / 2.0f;
    const ImVec2 a(cx - size / 2.0f, cy - size / 2.0f);
    const ImVec2 b(cx + size / 2.0f, cy + size / 2.0f);
    const ImU32 colour = draw_colour(tint);
    ImDrawList* painter = ImGui::GetWindowDrawList();
    // A scale that is not above 0 counts as 1 below, so the lookup then takes the size in points
    // as pixels.
    const float scale = ImGui::GetIO().DisplayFramebufferScale.x;
    if (const auto texture = icon_texture_cache(name, icon_pixel_size(size, scale > 0 ? scale : 1.0f))) {
        const auto id = static_cast<std::uintptr_t>((*texture)->id);
        painter->AddImage(reinterpret_cast<ImTextureID>(id), a, b, ImVec2(0, 0), ImVec2(1, 1), colour);
        return;
    }
    painter->AddRect(a, b, colour, 3.0f, 0, 1.0f);
}

} // namespace zevo::icons
