/*
 * Builds the App in a fixed order: fonts and style first, then App::make, and on the finished
 * object the settings folder check, language, optional remote control and first publish.
 * system_parts supplies the machine's side as hooks that call into the backend and instance code
 * when invoked, so each answer reflects that moment.
 */
#include "zevo-app/entry/create_app.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/entry/backend.hpp"
#include "zevo-app/entry/instance.hpp"
#include "zevo-app/entry/start_options.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/font_service.hpp"
#include "zevo-app/ui/fonts.hpp"
#include "zevo-app/ui/theme_imgui.hpp"
#include "zevo-core/config/app_config.hpp"

namespace zevo::app {

AppParts system_parts() {
    AppParts parts = AppParts::real();
    parts.backend_registered = [] { return backend::is_registered(); };
    // The hook passes text, not a path, so the conversion happens here.
    parts.unseen_dll_crash = []() -> std::optional<std::string> {
        if (auto file = backend::find_unseen_dll_crash())
            return file->string();
        return std::nullopt;
    };
    parts.activate_window = [] { instance::activate_existing_window(); };
    parts.backend_state = [] { return backend::install_state(); };
    parts.backend_libraries = [] { return backend::library_files(); };
    parts.run_elevated = [](std::string_view argument) { return backend::run_elevated(argument); };
    parts.install_error_path = [] { return backend::install_error_path(); };
    return parts;
}

std::unique_ptr<App> create_app(ui::Ctx& ctx) {
    return create_app(ctx, system_parts());
}

std::unique_ptr<App> create_app(ui::Ctx& ctx, AppParts parts) {
    ui::FontService::process().install(ui::build_definitions(ui::installed_fonts()));
    theme::install_style(ctx, theme::DARK);
    std::unique_ptr<App> app = App::make(std::move(parts));
    app->check_settings_folder();
    // The setting can be read only once the App exists, and it is applied before remote control
    // starts or the scene is published.
    i18n::LANGUAGE.store(ui_language(app->config().language));
    if (app->config().remote_enabled)
        app->start_remote();
    app->publish_scene();
    app->sync_annotate_control();
    return app;
}

} // namespace zevo::app
