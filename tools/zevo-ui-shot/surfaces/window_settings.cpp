// The settings window of a real App, opened on the page it last showed
// (Scene at a start), as the title bar's Settings button opens it. Beneath
// it the main window shows the App's status line, the toast and whether
// the window is open, so that a script can read what a close or a
// fallback did.
#include "tools/zevo-ui-shot/surface.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/settings/settings_window.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/panel.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/theme_imgui.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"

#include <memory>
#include <string>

namespace zevo::ui_shot {

namespace {

class SettingsSession final : public Session {
public:
    SettingsSession(std::unique_ptr<App> app, int mode) : app_(std::move(app)), mode_(mode) {
        app_->panels().settings_open = true;
    }

    void frame(ui::Ctx& ctx) override {
        theme::apply(ctx, mode_);
        ui::PanelStyle style;
        style.fill = theme::active().bg;
        ui::central_panel(ctx, "window-settings", style, [&](ui::Ui& ui) {
            ui::FrameStyle margin;
            margin.margins(16, 12);
            ui.frame(margin, [&](ui::Ui& column) {
                ui::label(column, i18n::tr_stored(app_->status()));
                if (const std::optional<std::string> toast = app_->toast_text())
                    ui::label(column, "Toast: " + *toast);
                ui::label(column, std::string("Settings window: ") +
                                      (app_->panels().settings_open ? "open" : "closed"));
            });
        });
        settings::show(*app_, ctx);
    }

    void finish() override { app_->on_exit(); }

private:
    std::unique_ptr<App> app_;
    int mode_;
};

} // namespace

const Surface window_settings_surface{
    .name = "window:settings",
    .default_size = {1280, 800},
    .uses_settings = true,
    .window = gallery_window,
    .start = [](ui::Ctx& ctx, const Look& look) -> std::unique_ptr<Session> {
        return std::make_unique<SettingsSession>(gallery_app(ctx, look),
                                                 look.theme == "light" ? 1 : 0);
    },
};

} // namespace zevo::ui_shot
