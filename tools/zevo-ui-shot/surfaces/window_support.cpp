// The support window of a real App, opened as "Report a problem…" opens it,
// with the App's status line shown as a text beneath it, so that a script
// can read what a save said. What the window hands to the desktop's opener
// (the e-mail link, the saved file's folder) is shown as a text too instead
// of being opened.
#include "tools/zevo-ui-shot/surface.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/settings/support.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/theme_imgui.hpp"

#include <memory>
#include <string>

namespace zevo::ui_shot {

namespace {

class SupportSession final : public Session {
public:
    SupportSession(std::unique_ptr<App> app, ui::Ctx& ctx, int mode) : app_(std::move(app)), mode_(mode) {
        ctx.set_url_opener([opened = opened_](std::string_view target) { *opened = std::string(target); });
        support::open_report_window(*app_);
    }

    void frame(ui::Ctx& ctx) override {
        status_backdrop(ctx, "window-support", mode_, *app_, *opened_);
        support::show(*app_, ctx);
    }

    void finish() override { app_->on_exit(); }

private:
    std::unique_ptr<App> app_;
    int mode_;
    std::shared_ptr<std::string> opened_ = std::make_shared<std::string>();
};

} // namespace

const Surface window_support_surface{
    .name = "window:support",
    .default_size = {1280, 800},
    .uses_settings = true,
    .window = gallery_window,
    .start = [](ui::Ctx& ctx, const Look& look) -> std::unique_ptr<Session> {
        return std::make_unique<SupportSession>(gallery_app(ctx, look), ctx,
                                                look.theme == "light" ? 1 : 0);
    },
};

} // namespace zevo::ui_shot
