// The stage of a real App: its central area fills the window, the
// compositor fills the preview slot (scripts begin with a short wait), and
// edits save as the program saves them.
#include "tools/zevo-ui-shot/surface.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/canvas/preview.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/panel.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/theme_imgui.hpp"
#include "zevo-app/ui/ui.hpp"

#include <memory>
#include <utility>

namespace zevo::ui_shot {

namespace {

class StageSession final : public Session {
public:
    StageSession(std::unique_ptr<App> app, int mode) : app_(std::move(app)), mode_(mode) {}

    void frame(ui::Ctx& ctx) override {
        theme::apply(ctx, mode_);
        ui::PanelStyle style;
        style.fill = theme::active().bg;
        ui::central_panel(ctx, "stage", style, [this](ui::Ui& ui) { canvas::show_central_area(*app_, ui); });
    }

    void finish() override { app_->on_exit(); }

private:
    std::unique_ptr<App> app_;
    int mode_;
};

} // namespace

const Surface panel_stage_surface{
    .name = "panel:stage",
    .default_size = {1280, 720},
    .uses_settings = true,
    .window = gallery_window,
    .start = [](ui::Host& host, const Look& look) -> std::unique_ptr<Session> {
        return std::make_unique<StageSession>(gallery_app(host.ctx(), look), look.theme == "light" ? 1 : 0);
    },
};

} // namespace zevo::ui_shot
