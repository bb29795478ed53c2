/*
 * Shows the starting looks as cards in a modal window while `template_picker_open` is set, and
 * adds a scene from the one picked. The window's callback only records a pick or a wish to close;
 * the scene is added and the flag cleared after the shell has returned. One id serves the
 * backdrop, the window and its claim on Escape.
 */
#include "zevo-app/window/template_picker.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/panel_state.hpp"
#include "zevo-app/scenes/scene_dialogs.hpp"
#include "zevo-app/scenes/strip_templates.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/area.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/panel.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui2/shell.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace zevo::template_picker {

namespace {

constexpr float body_margin_x = 16;
constexpr float body_margin_y = 14;
constexpr float card_gap = 8;
constexpr std::size_t cards_per_row = 2;

// One identity whatever the language, so the window keeps its place.
ui::Id window_id() {
    return ui::Id::root("template-picker");
}

// The look picked in this frame, if any.
std::optional<std::uint8_t> cards(ui::Ui& ui) {
    const std::span<const strip::StarterLook> looks = strip::starter_looks();
    // The window's width less both margins and the gap, shared by two cards: (360 - 32 - 8) / 2 =
    // 160.
    const float width =
        (window_width - 2 * body_margin_x - card_gap * static_cast<float>(cards_per_row - 1)) /
        static_cast<float>(cards_per_row);
    std::optional<std::uint8_t> picked;
    ui.style_mut().item_spacing_x = card_gap;
    ui.style_mut().item_spacing_y = card_gap;
    // With six looks this gives rows 0 to 2; row 3 would start at index 6 and ends the loop.
    for (std::size_t row = 0; row * cards_per_row < looks.size(); ++row)
        ui.horizontal([&](ui::Ui& line) {
            // The second bound stops a last row that is not full, such as index 5 of five looks.
            for (std::size_t i = row * cards_per_row; i < (row + 1) * cards_per_row && i < looks.size(); ++i)
                if (strip::template_card(line, width, false, i18n::tr(looks[i].title),
                                         i18n::tr(looks[i].description), looks[i].miniature, std::nullopt))
                    picked = static_cast<std::uint8_t>(i);
        });
    return picked;
}

} // namespace

void show_template_picker(App& app, ui::Ctx& ctx) {
    PanelState& panels = app.panels();
    if (!panels.template_picker_open)
        return;
    const theme::Theme& theme = theme::active();
    // Drawn before the window, so that it lies beneath it.
    ui2_widgets::modal_backdrop(ctx, window_id(), theme);
    ui2_widgets::ShellPlacement placement;
    placement.id = window_id();
    placement.default_width = window_width;
    ui2_widgets::HeaderSettings header;
    header.icon = "preset";
    header.title = i18n::key("Load from template");
    header.close_id = "template-close";
    header.width = window_width;

    bool close = false;
    std::optional<std::uint8_t> picked;
    ui2_widgets::window_shell(ctx, placement, ui2_widgets::modal_window_style(), [&](ui::Ui& window) {
        ui2_widgets::window_header(window, theme, header, close);
        ui::FrameStyle margin;
        margin.margins(body_margin_x, body_margin_y);
        window.frame(margin, [&](ui::Ui& body) { picked = cards(body); });
        if (ui::take_escape(window, window_id()))
            close = true;
    });
    // Closing wins: when a pick and a close fall in one frame, no scene is added.
    if (picked && !close)
        scene_dialogs::add_scene_from_template(app, *picked);
    if (picked || close)
        panels.template_picker_open = false;
}

} // namespace zevo::template_picker
