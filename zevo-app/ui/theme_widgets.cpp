#include "zevo-app/ui/theme_widgets.hpp"

#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/contrast.hpp"
#include "zevo-app/ui/guide_link.hpp"
#include "zevo-app/ui/icon_paint.hpp"
#include "zevo-app/ui/theme_draw.hpp"
#include "zevo-app/ui/theme_imgui.hpp"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace zevo::theme {

namespace {

// Every tile and caption of the live toolbar is this wide.
constexpr float toolbar_width = 76.0f;
constexpr float small_text = 13.0f;
constexpr StraightColor white{255, 255, 255, 255};
// The on-air red of the dark table, used by the badge in both looks.
constexpr StraightColor badge_live{224, 36, 63, 255};

ImVec2 text_size(ImFont* font, float size, std::string_view text) {
    return font->CalcTextSizeA(size, FLT_MAX, 0.0f, text.data(), text.data() + text.size());
}

void draw_text(ImFont* font, float size, ImVec2 at, std::uint32_t colour, std::string_view text) {
    ImGui::GetWindowDrawList()->AddText(font, size, at, colour, text.data(), text.data() + text.size());
}

// Text whose middle sits on `centre`.
void draw_centred(ImFont* font, float size, ImVec2 centre, std::uint32_t colour, std::string_view text) {
    const ImVec2 extent = text_size(font, size, text);
    draw_text(font, size, ImVec2(centre.x - extent.x / 2.0f, centre.y - extent.y / 2.0f), colour, text);
}

struct PillCache {
    bool valid = false;
    Color32 weak, text, panel, result;
};

// A frameless text button: the text in the style's text colour.
bool small_text_button(std::string_view id, std::string_view label, float row_height) {
    ImFont* font = ImGui::GetFont();
    const float size = ImGui::GetFontSize();
    const ImVec2 extent = text_size(font, size, label);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const std::string owned_id(id);
    const bool clicked =
        ImGui::InvisibleButton(owned_id.c_str(), ImVec2(std::max(extent.x, 1.0f), row_height));
    const Color32 colour =
        ImGui::IsItemHovered() ? current_style().hovered.text : current_style().inactive.text;
    draw_text(font, size, ImVec2(at.x, at.y + (row_height - extent.y) / 2.0f), draw_colour(colour), label);
    return clicked;
}

template <class Look> bool is(const CardLook& look) {
    return std::holds_alternative<Look>(look);
}

} // namespace

Color32 pill_text_colour(const ui::Style& style) {
    thread_local PillCache cache;
    const Color32 weak = style.weak_text();
    const Color32 text = style.noninteractive.text;
    const Color32 panel = style.panel_fill;
    if (!cache.valid || cache.weak != weak || cache.text != text || cache.panel != panel) {
        cache = {true, weak, text, panel,
                 contrast::readable_colour(weak, text, panel, contrast::minimum_ratio)};
    }
    return cache.result;
}

void pill(bool active, std::string_view text) {
    constexpr float margin_x = 10.0f, margin_y = 3.0f, rounding = 20.0f;
    ImFont* font = font_or_current("proportional", small_text);
    const ImVec2 extent = text_size(font, small_text, text);
    const ImVec2 a = ImGui::GetCursorScreenPos();
    const ImVec2 size(extent.x + 2 * margin_x, extent.y + 2 * margin_y);
    ImGui::Dummy(size);
    const ImVec2 b(a.x + size.x, a.y + size.y);
    ImDrawList* painter = ImGui::GetWindowDrawList();
    std::uint32_t text_colour = 0;
    if (active) {
        painter->AddRectFilled(a, b, draw_colour(badge_live), rounding);
        text_colour = draw_colour(white);
    } else {
        const ui::Style& style = current_style();
        painter->AddRect(a, b, draw_colour(style.weak_text()), rounding, 0, 1.0f);
        text_colour = draw_colour(pill_text_colour(style));
    }
    draw_text(font, small_text, ImVec2(a.x + margin_x, a.y + margin_y), text_colour, text);
}

void separator() {
    constexpr float height = 7.0f, inset = 6.0f;
    const ImVec2 a = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(toolbar_width, height));
    const float y = a.y + height / 2.0f;
    ImGui::GetWindowDrawList()->AddLine(ImVec2(a.x + inset, y), ImVec2(a.x + toolbar_width - inset, y),
                                        draw_colour(active().divider), 1.0f);
}

std::string reset_hint(std::string_view what) {
    std::string hint(i18n::tr("Put {what} back to how it started"));
    constexpr std::string_view mark = "{what}";
    if (const auto at = hint.find(mark); at != std::string::npos)
        hint.replace(at, mark.size(), i18n::tr(what));
    return hint;
}

bool section_heading(std::optional<std::string_view> what, std::optional<std::string_view> topic) {
    const float spacing = current_style().item_spacing_x;
    const float row_height = ImGui::GetFrameHeight();
    const std::string_view reset_label = i18n::tr("Reset");
    const std::string_view link_label = i18n::tr("Learn more");
    const float font_size = ImGui::GetFontSize();
    float used = 0.0f;
    if (what)
        used += text_size(ImGui::GetFont(), font_size, reset_label).x;
    if (topic)
        used += text_size(ImGui::GetFont(), font_size, link_label).x;
    if (what && topic)
        used += spacing;
    ImGui::PushID("section-heading");
    ImGui::PushID(std::string(what.value_or("")).c_str());
    // Right-aligned: an empty stretch takes what the tools leave of the row.
    const float row = ImGui::GetContentRegionAvail().x;
    ImGui::Dummy(ImVec2(std::max(row - used, 0.0f), row_height));
    bool reset = false;
    if (what) {
        ImGui::SameLine(0.0f, 0.0f);
        reset = small_text_button("reset", reset_label, row_height);
        if (ImGui::IsItemHovered())
            hover_tip(reset_hint(*what));
    }
    if (topic) {
        ImGui::SameLine(0.0f, what ? spacing : 0.0f);
        help_doc::learn_more_link(*topic);
    }
    ImGui::PopID();
    ImGui::PopID();
    return reset;
}

bool blink_on(double seconds, double period) {
    if (reduce_motion() || period <= 0.0)
        return true;
    return std::fmod(seconds, period) < period / 2.0;
}

Response card_title(std::string_view icon, std::string_view title, const CardLook& look, bool compact) {
    const Theme& t = active();
    const float height = compact ? 38.0f : 44.0f;
    const ImVec2 a = ImGui::GetCursorScreenPos();
    ImGui::PushID(std::string(title).c_str());
    ImGui::PushID(std::string(icon).c_str());
    Response response;
    response.clicked = ImGui::InvisibleButton("card", ImVec2(toolbar_width, height));
    response.hovered = ImGui::IsItemHovered();
    response.focused = item_shows_focus();
    ImGui::PopID();
    ImGui::PopID();
    const ImVec2 b(a.x + toolbar_width, a.y + height);
    ImDrawList* painter = ImGui::GetWindowDrawList();
    constexpr float rounding = 10.0f;

    const auto frame = [&](Color32 fill, std::optional<std::pair<float, Color32>> outline) {
        painter->AddRectFilled(a, b, draw_colour(fill), rounding);
        if (outline)
            painter->AddRect(a, b, draw_colour(outline->second), rounding, 0, outline->first);
    };
    if (is<card_look::Selected>(look))
        frame(t.surface_alt, std::pair{1.0f, t.border_strong});
    else if (is<card_look::Alert>(look))
        frame(t.danger_soft, std::pair{1.5f, t.danger});
    else if (is<card_look::On>(look))
        frame(t.accent_soft, std::pair{1.5f, t.accent});
    else if (response.hovered)
        frame(t.surface_alt, std::nullopt);

    Color32 icon_colour = t.text_secondary, title_colour = t.text_secondary;
    if (is<card_look::Alert>(look))
        icon_colour = t.danger, title_colour = t.text;
    else if (is<card_look::On>(look))
        icon_colour = t.accent_text, title_colour = t.text;
    else if (is<card_look::Locked>(look))
        icon_colour = t.text_muted, title_colour = t.text_muted;
    else if (response.hovered)
        icon_colour = t.text, title_colour = t.text;

    // Icon, gap and a 15-point text line, centred as one block.
    constexpr float icon_side = 20.0f, line = 15.0f;
    const float gap = compact ? 2.0f : 3.0f;
    const float top = a.y + (height - (icon_side + gap + line)) / 2.0f;
    const float cx = (a.x + b.x) / 2.0f;
    icons::paint_icon({cx - icon_side / 2.0f, top, cx + icon_side / 2.0f, top + icon_side}, icon, icon_side,
                      to_straight(icon_colour));
    const bool bold = is<card_look::Alert>(look) || is<card_look::On>(look);
    ImFont* font = font_or_current(bold ? "inter-bold" : "inter-medium", small_text);
    draw_centred(font, small_text, ImVec2(cx, top + icon_side + gap + line / 2.0f), draw_colour(title_colour),
                 title);

    constexpr float dot_radius = 3.5f, dot_inset = 10.5f;
    const ImVec2 dot(b.x - dot_inset, a.y + dot_inset);
    if (const auto* alert = std::get_if<card_look::Alert>(&look)) {
        if (!alert->blinking || blink_on(ImGui::GetTime(), 1.6))
            painter->AddCircleFilled(dot, dot_radius, draw_colour(t.danger));
    } else if (is<card_look::On>(look)) {
        painter->AddCircleFilled(dot, dot_radius, draw_colour(t.accent_text));
    } else if (is<card_look::Locked>(look)) {
        constexpr float lock_side = 12.0f, lock_inset = 11.0f;
        const ImVec2 c(b.x - lock_inset, a.y + lock_inset);
        icons::paint_icon(
            {c.x - lock_side / 2.0f, c.y - lock_side / 2.0f, c.x + lock_side / 2.0f, c.y + lock_side / 2.0f},
            "lock", lock_side, to_straight(t.text_muted));
    }

    if (response.focused) {
        constexpr float ring = 2.0f;
        painter->AddRect(ImVec2(a.x - ring, a.y - ring), ImVec2(b.x + ring, b.y + ring), draw_colour(t.focus),
                         12.0f, 0, 2.0f);
    }
    return response;
}

void semibold_label(std::string_view text) {
    constexpr float height = 22.0f;
    const ImVec2 a = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(toolbar_width, height));
    draw_centred(font_or_current("inter-semibold", small_text), small_text,
                 ImVec2(a.x + toolbar_width / 2.0f, a.y + height / 2.0f + 1.5f),
                 draw_colour(active().text_muted), text);
}

} // namespace zevo::theme
