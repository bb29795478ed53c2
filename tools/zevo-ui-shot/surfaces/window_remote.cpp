// The Remote Control window of a real App, open as the Remote tool opens
// it, its server on loopback (the App tests' fakes) and started at once
// when the settings say it runs. The App's status line is shown beneath the
// window, and what the window hands to the desktop's opener (the Stream
// Deck plugin or page) is shown as a text instead of being opened.
#include "tools/zevo-ui-shot/surface.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/live/remote_ui.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/theme_imgui.hpp"
#include "zevo-core/config/app_config.hpp"

#include <memory>
#include <string>

namespace zevo::ui_shot {

namespace {

class RemoteSession final : public Session {
public:
    RemoteSession(std::unique_ptr<App> app, std::shared_ptr<std::string> opened, int mode)
        : app_(std::move(app)), opened_(std::move(opened)), mode_(mode) {
        if (app_->config().remote_enabled)
            app_->start_remote();
        app_->panels().remote_window_open = true;
    }

    void frame(ui::Ctx& ctx) override {
        status_backdrop(ctx, "window-remote", mode_, *app_, *opened_);
        remote_ui::show_remote_window(*app_, ctx);
    }

    void finish() override { app_->on_exit(); }

private:
    std::unique_ptr<App> app_;
    std::shared_ptr<std::string> opened_;
    int mode_;
};

} // namespace

const Surface window_remote_surface{
    .name = "window:remote",
    .default_size = {1280, 900},
    .uses_settings = true,
    .window = gallery_window,
    .start = [](ui::Ctx& ctx, const Look& look) -> std::unique_ptr<Session> {
        auto opened = std::make_shared<std::string>();
        auto app =
            gallery_app(ctx, look, [opened](AppParts& parts) { record_openings(parts, opened); });
        return std::make_unique<RemoteSession>(std::move(app), opened, look.theme == "light" ? 1 : 0);
    },
};

} // namespace zevo::ui_shot
