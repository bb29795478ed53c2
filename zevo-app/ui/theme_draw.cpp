#include "zevo-app/ui/theme_draw.hpp"

#include "zevo-app/ui/fonts.hpp"
#include "zevo-app/ui/imgui_bridge.hpp"
#include "zevo-app/ui/theme_imgui.hpp"

#include <imgui.h>

#include <string>

namespace zevo::theme {

std::uint32_t draw_colour(StraightColor s) {
    // Through the toolkit so that a faded (disabled) scope fades these too.
    return ImGui::GetColorU32(ImVec4(s.r / 255.0f, s.g / 255.0f, s.b / 255.0f, s.a / 255.0f));
}

std::uint32_t draw_colour(Color32 premultiplied) {
    return draw_colour(to_straight(premultiplied));
}

ImFont* font_or_current(std::string_view family, float size) {
    if (ImFont* font = ui::get(family, size))
        return font;
    return ImGui::GetFont();
}

void hover_tip(std::string_view text) {
    if (!ImGui::IsItemHovered())
        return;
    // Items without an identifier do not start the hover timer; show at once.
    if (ui::bridge::last_item_hover_timed() &&
        ui::bridge::last_item_hover_time() < current_style().tooltip_delay)
        return;
    const std::string owned(text);
    ImGui::BeginTooltip();
    ImGui::PushTextWrapPos(current_style().tooltip_width);
    ImGui::TextUnformatted(owned.c_str());
    ImGui::PopTextWrapPos();
    ImGui::EndTooltip();
}

bool item_shows_focus() {
    return ImGui::IsItemFocused() && ui::bridge::focus_shown();
}

} // namespace zevo::theme
