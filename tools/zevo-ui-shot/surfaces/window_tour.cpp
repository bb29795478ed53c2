// The first-run tour over a real App (the App tests' fakes: no camera, no
// backend registered), as a first start on an empty setup opens it; on
// settings that keep it closed it opens as "Quick Start" opens it. The
// App's status line is shown beneath it.
#include "tools/zevo-ui-shot/surface.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/settings/wizard/tour_window.hpp"
#include "zevo-app/ui/ctx.hpp"

#include <memory>
#include <string>

namespace zevo::ui_shot {

namespace {

class TourSession final : public Session {
public:
    TourSession(std::unique_ptr<App> app, int mode) : app_(std::move(app)), mode_(mode) {
        if (!wizard::step_of(app_->panels().tour_step))
            wizard::open_tour(*app_);
    }

    void frame(ui::Ctx& ctx) override {
        status_backdrop(ctx, "window-tour", mode_, *app_, {});
        wizard::show(*app_, ctx);
    }

    void finish() override { app_->on_exit(); }

private:
    std::unique_ptr<App> app_;
    int mode_;
};

} // namespace

const Surface window_tour_surface{
    .name = "window:tour",
    .default_size = {1280, 860},
    .uses_settings = true,
    .window = gallery_window,
    .start = [](ui::Ctx& ctx, const Look& look) -> std::unique_ptr<Session> {
        return std::make_unique<TourSession>(gallery_app(ctx, look), look.theme == "light" ? 1 : 0);
    },
};

} // namespace zevo::ui_shot
