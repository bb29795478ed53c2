/*
 * Wraps the ImGui colour picker as a widget of this layer. The space is allocated and the response
 * made first, then the library draws and handles its picker over that rectangle, and a change is
 * copied back as an opaque colour. While the Ui is not visible nothing is drawn and the colour
 * stays as it was, but the widget is still described.
 */
#include "zevo-app/ui/color_picker.hpp"

#include "zevo-app/ui/ui.hpp"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace zevo::ui {

namespace {

constexpr ImGuiColorEditFlags picker_flags =
    ImGuiColorEditFlags_NoOptions | ImGuiColorEditFlags_NoInputs | ImGuiColorEditFlags_NoSidePreview |
    ImGuiColorEditFlags_NoSmallPreview | ImGuiColorEditFlags_NoLabel | ImGuiColorEditFlags_NoTooltip;

// The picker's size at `width`, as the toolkit lays it out: a hue bar one
// frame height wide after the inner spacing, and a square filling the rest.
Vec2 picker_size(float width) {
    const float bar = ImGui::GetFrameHeight();
    // The square is never smaller than the bar. With a bar of 20 and a spacing of 4, a width of
    // 100 gives a square of 76, while a width of 30 gives 20 and the picker comes out 44 wide.
    const float square = std::max(bar, width - (bar + ImGui::GetStyle().ItemInnerSpacing.x));
    return {square + ImGui::GetStyle().ItemInnerSpacing.x + bar, square};
}

std::uint8_t channel(float value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

} // namespace

Response color_picker(Ui& ui, Id id, Color32& colour, float width) {
    const Rect rect = ui.allocate_space(picker_size(width));
    // Hover only, because ColorPicker3 handles the presses and drags itself; a change reaches the
    // response through mark_changed below.
    Response r = ui.interact(rect, id, Sense::hover());
    if (ui.is_visible()) {
        // Premultiplied and straight agree for an opaque colour; anything
        // else is shown as its straight colour.
        const theme::StraightColor straight = theme::to_straight(colour);
        float rgb[3] = {straight.r / 255.0f, straight.g / 255.0f, straight.b / 255.0f};
        const Rect clip = ui.clip_rect();
        ImGui::PushClipRect(ImVec2(clip.min.x, clip.min.y), ImVec2(clip.max.x, clip.max.y), true);
        ImGui::PushStyleVar(ImGuiStyleVar_Alpha, ImGui::GetStyle().Alpha * ui.opacity());
        if (!ui.is_enabled())
            ImGui::BeginDisabled();
        ImGui::SetCursorScreenPos(ImVec2(rect.min.x, rect.min.y));
        // The label below is the same for every picker, so the pushed id is what keeps their ImGui
        // state apart.
        ImGui::PushID(static_cast<int>(id.value()));
        ImGui::SetNextItemWidth(width);
        const bool moved = ImGui::ColorPicker3("##picker", rgb, picker_flags);
        ImGui::PopID();
        if (!ui.is_enabled())
            ImGui::EndDisabled();
        ImGui::PopStyleVar();
        ImGui::PopClipRect();
        const Color32 picked{channel(rgb[0]), channel(rgb[1]), channel(rgb[2]), 255};
        // Written only on a real move, so that merely showing a translucent colour does not make
        // it opaque.
        if (moved && ui.is_enabled() && picked != colour) {
            colour = picked;
            r.mark_changed();
        }
    }
    r.widget_info([&] {
        WidgetInfo info = WidgetInfo::labeled(WidgetRole::ColorPicker, r.enabled, "");
        const theme::StraightColor c = theme::to_straight(colour);
        info.value = fmt::format("#{:02X}{:02X}{:02X}", c.r, c.g, c.b);
        return info;
    });
    return r;
}

} // namespace zevo::ui
