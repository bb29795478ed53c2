#include "zevo-app/entry/create_app.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/entry/fonts.hpp"
#include "zevo-app/entry/start_options.hpp"
#include "zevo-app/entry/theme_imgui.hpp"
#include "zevo-app/i18n.hpp"
#include "zevo-core/config/app_config.hpp"

#include <imgui.h>

namespace zevo::app {

std::unique_ptr<App> create_app(ImGuiContext* context) {
    ImGui::SetCurrentContext(context);
    fonts::install(ImGui::GetIO(), fonts::build_definitions(fonts::installed_fonts()));
    theme::install_style(context, theme::DARK);
    std::unique_ptr<App> app = App::make();
    i18n::LANGUAGE.store(ui_language(app->config().language));
    if (app->config().remote_enabled) {
        app->start_remote();
    }
    app->publish_scene();
    app->sync_annotate_control();
    return app;
}

} // namespace zevo::app
