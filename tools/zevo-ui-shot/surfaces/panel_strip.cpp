// The scene strip of a real App on the run's settings, at the height the
// main window would give it for this window's size, carrying out every
// request and saving as the program does. The status line below shows what
// the last request said.
#include "tools/zevo-ui-shot/surface.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/scenes/strip.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/panel.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/theme_imgui.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-core/config/app_config.hpp"

#include <memory>

namespace zevo::ui_shot {

namespace {

// The strip panel's margins left and right.
constexpr float strip_margin = 16;

class StripSession final : public Session {
public:
    StripSession(std::unique_ptr<App> app, int mode) : app_(std::move(app)), mode_(mode) {}

    void frame(ui::Ctx& ctx) override {
        theme::apply(ctx, mode_);
        const theme::Theme& look = theme::active();
        // The whole window stands for the room under the title bar.
        const float height =
            strip::strip_height(app_->config().ui.strip_compact, ui::available_rect(ctx).size());
        ui::PanelStyle band;
        band.fill = look[1];
        ui::top_panel(ctx, "scene-strip", height, band, [&](ui::Ui& ui) {
            const ui::Rect region = ui.max_rect().expand2({-strip_margin, 0});
            ui.child_at(region, ui::Layout::top_down(),
                        [&](ui::Ui& inner) { strip::strip_panel(look, *app_, height, inner); });
        });
        ui::PanelStyle rest;
        rest.fill = look.bg;
        rest.margin = 16;
        ui::central_panel(ctx, "panel-strip-status", rest,
                          [&](ui::Ui& ui) { ui::label(ui, i18n::tr_stored(app_->status())); });
    }

    void finish() override { app_->on_exit(); }

private:
    std::unique_ptr<App> app_;
    int mode_;
};

} // namespace

const Surface panel_strip_surface{
    .name = "panel:strip",
    .default_size = {1600, 1000},
    .uses_settings = true,
    .window = gallery_window,
    .start = [](ui::Ctx& ctx, const Look& look) -> std::unique_ptr<Session> {
        return std::make_unique<StripSession>(gallery_app(ctx, look), look.theme == "light" ? 1 : 0);
    },
};

} // namespace zevo::ui_shot
