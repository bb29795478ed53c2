#include "zevo-app/ui/theme_imgui.hpp"

#include "zevo-app/ui/context_scope.hpp"

#include <imgui.h>

namespace zevo::theme {

namespace {

StyleValues& current() {
    static StyleValues values = style_for(DARK, false);
    return values;
}

ImVec4 vec(Color32 premultiplied, float opacity = 1.0f) {
    const StraightColor s = to_straight(premultiplied);
    return ImVec4(s.r / 255.0f, s.g / 255.0f, s.b / 255.0f, s.a / 255.0f * opacity);
}

} // namespace

void fill_imgui_style(const StyleValues& v, ImGuiStyle& style) {
    if (v.dark)
        ImGui::StyleColorsDark(&style);
    else
        ImGui::StyleColorsLight(&style);
    ImVec4* c = style.Colors;
    c[ImGuiCol_Text] = vec(v.inactive.text);
    c[ImGuiCol_TextDisabled] = vec(v.inactive.text, 0.6f);
    c[ImGuiCol_WindowBg] = vec(v.window_fill);
    c[ImGuiCol_ChildBg] = ImVec4(0, 0, 0, 0);
    c[ImGuiCol_PopupBg] = vec(v.window_fill);
    c[ImGuiCol_Border] = vec(v.window_outline);
    c[ImGuiCol_BorderShadow] = ImVec4(0, 0, 0, 0);
    c[ImGuiCol_FrameBg] = vec(v.extreme_bg);
    c[ImGuiCol_FrameBgHovered] = vec(v.hovered.fill);
    c[ImGuiCol_FrameBgActive] = vec(v.active.fill);
    c[ImGuiCol_TitleBg] = vec(v.panel_fill);
    c[ImGuiCol_TitleBgActive] = vec(v.panel_fill);
    c[ImGuiCol_TitleBgCollapsed] = vec(v.panel_fill);
    c[ImGuiCol_MenuBarBg] = vec(v.panel_fill);
    c[ImGuiCol_ScrollbarBg] = ImVec4(0, 0, 0, 0);
    c[ImGuiCol_ScrollbarGrab] = vec(v.inactive.text, v.active_handle_opacity * 0.5f);
    c[ImGuiCol_ScrollbarGrabHovered] = vec(v.inactive.text, v.active_handle_opacity);
    c[ImGuiCol_ScrollbarGrabActive] = vec(v.inactive.text, v.interact_handle_opacity);
    c[ImGuiCol_CheckMark] = vec(v.selection_outline);
    c[ImGuiCol_SliderGrab] = vec(v.selection_fill);
    c[ImGuiCol_SliderGrabActive] = vec(v.selection_fill);
    c[ImGuiCol_Button] = vec(v.inactive.fill);
    c[ImGuiCol_ButtonHovered] = vec(v.hovered.fill);
    c[ImGuiCol_ButtonActive] = vec(v.active.fill);
    c[ImGuiCol_Header] = vec(v.open.fill);
    c[ImGuiCol_HeaderHovered] = vec(v.hovered.fill);
    c[ImGuiCol_HeaderActive] = vec(v.active.fill);
    c[ImGuiCol_Separator] = vec(v.noninteractive.outline);
    c[ImGuiCol_SeparatorHovered] = vec(v.hovered.outline);
    c[ImGuiCol_SeparatorActive] = vec(v.active.outline);
    c[ImGuiCol_ResizeGrip] = ImVec4(0, 0, 0, 0);
    c[ImGuiCol_ResizeGripHovered] = vec(v.hovered.outline);
    c[ImGuiCol_ResizeGripActive] = vec(v.active.outline);
    c[ImGuiCol_Tab] = vec(v.inactive.fill);
    c[ImGuiCol_TabHovered] = vec(v.hovered.fill);
    c[ImGuiCol_TabActive] = vec(v.open.fill);
    c[ImGuiCol_TabUnfocused] = vec(v.inactive.fill);
    c[ImGuiCol_TabUnfocusedActive] = vec(v.open.fill);
    c[ImGuiCol_TextSelectedBg] = vec(v.selection_fill, 0.5f);
    c[ImGuiCol_NavHighlight] = vec(v.active.outline);
    c[ImGuiCol_TableRowBgAlt] = ImVec4(0, 0, 0, 0);

    style.WindowRounding = v.window_rounding;
    style.PopupRounding = v.menu_rounding;
    style.ChildRounding = v.inactive.rounding;
    style.FrameRounding = v.inactive.rounding;
    style.GrabRounding = v.inactive.rounding;
    style.TabRounding = v.inactive.rounding;
    style.ScrollbarRounding = v.bar_width / 2.0f;
    style.WindowBorderSize = v.window_outline_width;
    style.PopupBorderSize = v.window_outline_width;
    style.FrameBorderSize = v.inactive.outline_width;
    style.ItemSpacing = ImVec2(v.item_spacing_x, v.item_spacing_y);
    style.FramePadding = ImVec2(v.button_padding_x, v.button_padding_y);
    style.IndentSpacing = v.indent;
    style.WindowPadding = ImVec2(v.window_margin, v.window_margin);
    style.ScrollbarSize = v.bar_width;
    style.GrabMinSize = v.handle_min_length;
}

void install_style(ImGuiContext* context, const Theme& table) {
    IS_LIGHT.store(table.dark ? 0 : 1);
    current() = style_for(table, reduce_motion());
    ImGuiContextScope scope(context);
    fill_imgui_style(current(), ImGui::GetStyle());
}

void apply(ImGuiContext* context, int mode) {
    // The window layer reports no system theme: "system" gives the dark look.
    const Theme& table = table_for_mode(mode, std::nullopt);
    bool style_dark = false;
    {
        ImGuiContextScope scope(context);
        style_dark = style_is_dark(ImGui::GetStyle());
    }
    const bool flag_agrees = table.dark == (IS_LIGHT.load() == 0);
    if (flag_agrees && style_dark == table.dark)
        return;
    install_style(context, table);
}

bool style_is_dark(const ImGuiStyle& style) {
    const ImVec4& w = style.Colors[ImGuiCol_WindowBg];
    return 0.2126f * w.x + 0.7152f * w.y + 0.0722f * w.z < 0.5f;
}

const StyleValues& current_style() {
    return current();
}

} // namespace zevo::theme
