#include "tools/zevo-ui-shot/surface.hpp"

#include "tools/zevo-ui-shot/file_answers.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/testing/fake_parts.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/font_service.hpp"
#include "zevo-app/ui/fonts.hpp"
#include "zevo-app/ui/panel.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/theme_imgui.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-core/config/app_config.hpp"

#include <array>
#include <filesystem>

namespace zevo::ui_shot {

namespace {

const std::array<const Surface*, 22> table = {&app_surface,
                                              &kit_ui_surface,
                                              &kit_shell_surface,
                                              &kit_ui5_surface,
                                              &kit_ui2_surface,
                                              &kit_ui5b_surface,
                                              &field_timezone_surface,
                                              &panel_stage_surface,
                                              &panel_sources_surface,
                                              &panel_strip_items_surface,
                                              &card_name_cards_surface,
                                              &card_scene_source_surface,
                                              &window_support_surface,
                                              &panel_notices_surface,
                                              &panel_layers_surface,
                                              &panel_border_card_surface,
                                              &panel_strip_surface,
                                              &card_transition_surface,
                                              &window_stream_surface,
                                              &window_switcher_surface,
                                              &window_remote_surface,
                                              &panel_remote_page_surface};

} // namespace

std::span<const Surface> surfaces() {
    static const std::array<Surface, table.size()> all = [] {
        std::array<Surface, table.size()> out{};
        for (std::size_t i = 0; i < table.size(); ++i)
            out[i] = *table[i];
        return out;
    }();
    return all;
}

const Surface* find_surface(std::string_view name) {
    for (const Surface& s : surfaces())
        if (s.name == name)
            return &s;
    return nullptr;
}

void prepare_gallery(ui::Ctx& ctx, const Look& look) {
    ui::FontService::process().install(ui::build_definitions(ui::installed_fonts()));
    theme::install_style(ctx, theme::DARK);
    theme::apply(ctx, look.theme == "light" ? 1 : 0);
    if (look.language)
        i18n::LANGUAGE.store(i18n::language_index(*look.language));
    ctx.freeze_cycles(true);
}

void status_backdrop(ui::Ctx& ctx, std::string_view id, int mode, const App& app, const std::string& opened) {
    theme::apply(ctx, mode);
    ui::PanelStyle style;
    style.fill = theme::active().bg;
    ui::central_panel(ctx, id, style, [&](ui::Ui& ui) {
        ui::FrameStyle margin;
        margin.margins(16, 12);
        ui.frame(margin, [&](ui::Ui& column) {
            ui::label(column, app.status());
            if (!opened.empty())
                ui::label(column, "Opened: " + opened);
        });
    });
}

std::unique_ptr<App> gallery_app(ui::Ctx& ctx, const Look& look) {
    return gallery_app(ctx, look, [](AppParts&) {});
}

std::unique_ptr<App> gallery_app(ui::Ctx& ctx, const Look& look,
                                 const std::function<void(AppParts&)>& adjust) {
    prepare_gallery(ctx, look);
    AppParts parts = testing::fake_parts(std::filesystem::temp_directory_path() / "zevo-ui-shot-videos");
    parts.file_dialog = FileAnswers::app_part();
    adjust(parts);
    std::unique_ptr<App> app = App::make(std::move(parts));
    i18n::LANGUAGE.store(i18n::language_index(look.language.value_or(app->config().language)));
    return app;
}

ui::MainWindowSetup gallery_window() {
    ui::MainWindowSetup setup;
    setup.title = "Zevo Studio";
    return setup;
}

} // namespace zevo::ui_shot
