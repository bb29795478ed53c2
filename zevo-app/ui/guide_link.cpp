#include "zevo-app/ui/guide_link.hpp"

#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/theme_draw.hpp"
#include "zevo-app/ui/theme_imgui.hpp"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <string>

namespace zevo::help_doc {

Response learn_more_link(std::string_view topic, const Opener& opener) {
    const std::string_view label = i18n::tr("Learn more");
    ImFont* font = ImGui::GetFont();
    const float size = ImGui::GetFontSize();
    const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0.0f, label.data(), label.data() + label.size());
    const float height = ImGui::GetFrameHeight();
    const ImVec2 at = ImGui::GetCursorScreenPos();

    ImGui::PushID("learn-more");
    ImGui::PushID(std::string(topic).c_str());
    Response response;
    response.clicked = ImGui::InvisibleButton("link", ImVec2(std::max(extent.x, 1.0f), height));
    response.hovered = ImGui::IsItemHovered();
    response.focused = theme::item_shows_focus();
    ImGui::PopID();
    ImGui::PopID();

    const std::uint32_t colour = theme::draw_colour(theme::current_style().hyperlink);
    const ImVec2 text_at(at.x, at.y + (height - extent.y) / 2.0f);
    ImDrawList* painter = ImGui::GetWindowDrawList();
    painter->AddText(font, size, text_at, colour, label.data(), label.data() + label.size());
    if (response.hovered) {
        const float underline = text_at.y + extent.y;
        painter->AddLine(ImVec2(text_at.x, underline), ImVec2(text_at.x + extent.x, underline), colour, 1.0f);
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    }
    theme::hover_tip(i18n::tr("Open the guide at this section, in your browser"));

    if (response.clicked) {
        if (auto opened = open_guide(topic, opener); !opened)
            report_failure(opened.error());
    }
    return response;
}

} // namespace zevo::help_doc
