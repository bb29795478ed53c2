// The "Load from template" window of a real App, with the App's status
// line beneath it: a picked look adds its scene and says so there. A
// closed window opens again on the next frame.
#include "tools/zevo-ui-shot/surface.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/panel_state.hpp"
#include "zevo-app/window/template_picker.hpp"

#include <memory>

namespace zevo::ui_shot {

namespace {

class TemplateSession final : public Session {
public:
    TemplateSession(std::unique_ptr<App> app, int mode) : app_(std::move(app)), mode_(mode) {}

    void frame(ui::Ctx& ctx) override {
        status_backdrop(ctx, "window-template", mode_, *app_, {});
        app_->panels().template_picker_open = true;
        template_picker::show_template_picker(*app_, ctx);
    }

    void finish() override { app_->on_exit(); }

private:
    std::unique_ptr<App> app_;
    int mode_;
};

} // namespace

const Surface window_template_surface{
    .name = "window:template",
    .default_size = {1280, 800},
    .uses_settings = true,
    .window = gallery_window,
    .start = [](ui::Ctx& ctx, const Look& look) -> std::unique_ptr<Session> {
        return std::make_unique<TemplateSession>(gallery_app(ctx, look),
                                                 look.theme == "light" ? 1 : 0);
    },
};

} // namespace zevo::ui_shot
