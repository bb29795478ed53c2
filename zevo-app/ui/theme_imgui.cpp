/*
 * Installs a colour table into a UI context and keeps the process-wide light flag, the stored
 * style, the context's style and the toolkit's style in step. apply runs first in each pass, picks
 * the table and returns early when all of them already agree; otherwise install_style rewrites
 * them. The flag and the stored style are shared by every context, while the other two belong to
 * one context, so each is checked separately.
 */
#include "zevo-app/ui/theme_imgui.hpp"

#include "zevo-app/ui/ctx.hpp"

#include <imgui.h>

namespace zevo::theme {

namespace {

// Makes a context current for one scope and puts the previous one back.
class CurrentContext {
public:
    explicit CurrentContext(ImGuiContext* context) : previous_(ImGui::GetCurrentContext()) {
        // ImGui::GetStyle works on the current context, so it must be switched before the style is
        // read or written.
        ImGui::SetCurrentContext(context);
    }
    ~CurrentContext() { ImGui::SetCurrentContext(previous_); }
    CurrentContext(const CurrentContext&) = delete;
    CurrentContext& operator=(const CurrentContext&) = delete;

private:
    ImGuiContext* previous_;
};

// Built on first use from the dark table with animations on, so current_style() has usable values
// even before anything is installed.
ui::Style& current() {
    static ui::Style values = style_for(DARK, false);
    return values;
}

ImVec4 vec(Color32 premultiplied, float opacity = 1.0f) {
    // The toolkit blends straight alpha, so the colour is unmultiplied first; opacity then scales
    // alpha alone and leaves the hue unchanged.
    const StraightColor s = to_straight(premultiplied);
    return ImVec4(s.r / 255.0f, s.g / 255.0f, s.b / 255.0f, s.a / 255.0f * opacity);
}

} // namespace

// Only what the toolkit's own text editor and colour picker (and the panels
// not yet drawn through the layer) read; the layer paints everything else.
void fill_imgui_style(const ui::Style& v, ImGuiStyle& style) {
    // The standard set must come first, since it overwrites the whole colour array and would undo
    // the assignments below.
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
    c[ImGuiCol_Button] = vec(v.inactive.fill);
    c[ImGuiCol_ButtonHovered] = vec(v.hovered.fill);
    c[ImGuiCol_ButtonActive] = vec(v.active.fill);
    c[ImGuiCol_TextSelectedBg] = vec(v.selection_fill, 0.5f);
    c[ImGuiCol_NavHighlight] = vec(v.active.outline);

    style.WindowRounding = v.window_rounding;
    style.PopupRounding = v.menu_rounding;
    style.FrameRounding = v.inactive.rounding;
    style.WindowBorderSize = v.window_outline_width;
    style.PopupBorderSize = v.window_outline_width;
    style.FrameBorderSize = v.inactive.outline_width;
    style.ItemSpacing = ImVec2(v.item_spacing_x, v.item_spacing_y);
    style.FramePadding = ImVec2(v.button_padding_x, v.button_padding_y);
    style.WindowPadding = ImVec2(v.window_margin, v.window_margin);
    style.ScrollbarSize = v.bar_width;
}

void install_style(ui::Ctx& ctx, const Theme& table) {
    // The flag, the stored style and the context's style all come from the same table, so
    // active(), current_style() and ctx.style() agree once this returns.
    IS_LIGHT.store(table.dark ? 0 : 1);
    current() = style_for(table, reduce_motion());
    ctx.set_style(current());
    CurrentContext scope(ctx.imgui());
    fill_imgui_style(current(), ImGui::GetStyle());
}

void apply(ui::Ctx& ctx, int mode) {
    // The desktop is asked only in mode 2; the other modes ignore the answer.
    const Theme& table = table_for_mode(mode, mode == 2 ? system_prefers_light() : std::nullopt);
    bool style_dark = false;
    {
        CurrentContext scope(ctx.imgui());
        style_dark = style_is_dark(ImGui::GetStyle());
    }
    // With the light table and IS_LIGHT still 0 this is false, which forces an install. The flag
    // alone is not enough: another context may have set it while this one still holds the old
    // style.
    const bool flag_agrees = table.dark == (IS_LIGHT.load() == 0);
    if (flag_agrees && style_dark == table.dark && ctx.style().dark == table.dark)
        return;
    install_style(ctx, table);
}

bool style_is_dark(const ImGuiStyle& style) {
    const ImVec4& w = style.Colors[ImGuiCol_WindowBg];
    // Weighs the channels by perceived brightness and ignores alpha. The dark window fill (21, 24,
    // 33) comes to about 0.09 and the white light one to 1.0, well on either side of 0.5.
    return 0.2126f * w.x + 0.7152f * w.y + 0.0722f * w.z < 0.5f;
}

const ui::Style& current_style() {
    return current();
}

} // namespace zevo::theme
