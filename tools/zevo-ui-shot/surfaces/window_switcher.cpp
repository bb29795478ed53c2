// The switcher's two columns of a real App side by side in one window: the
// scene column as the switcher's body draws it and the control column in
// the margins of the switcher's top panel. For the picture the monitor is
// on and a made-up test picture is put in the preview slot before each
// frame (the compositor's own picture of an empty scene is black); when no
// scene has a tab colour, the last one gets one. A gallery button goes live
// and back. "Draw..." is handed to a stand-in that opens nothing.
#include "tools/zevo-ui-shot/surface.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/compositor/publisher.hpp"
#include "zevo-app/live/switcher.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/panel.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/theme_imgui.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/config/profile.hpp"
#include "zevo-core/image.hpp"

#include <algorithm>
#include <memory>
#include <string>

namespace zevo::ui_shot {

namespace {

constexpr float column_width = 240;

class SwitcherSession final : public Session {
public:
    SwitcherSession(std::unique_ptr<App> app, int mode) : app_(std::move(app)), mode_(mode) {
        AppConfig& config = app_->config_mut();
        config.switcher_show_monitor = true;
        const bool tinted =
            std::ranges::any_of(config.profiles, [](const Profile& p) { return p.tab_color.has_value(); });
        if (!tinted && !config.profiles.empty())
            config.profiles.back().tab_color = Rgb{46, 160, 90};
    }

    void frame(ui::Ctx& ctx) override {
        theme::apply(ctx, mode_);
        app_->publisher().preview()->publish(picture_);
        ui::PanelStyle style;
        style.fill = theme::active().bg;
        style.margin = 16;
        ui::central_panel(ctx, "window-switcher", style, [&](ui::Ui& ui) {
            const bool live = app_->live();
            if (ui5::button(ui, live ? "Stop live" : "Go live", ui5::ButtonKind::Secondary, 32).clicked) {
                if (live)
                    app_->stop_live();
                else
                    app_->go_live();
            }
            ui.add_space(12);
            const ui::Rect room = ui.available_rect();
            ui.child_at(ui::Rect::from_min_size(room.min, {column_width, room.height()}),
                        ui::Layout::top_down(),
                        [&](ui::Ui& scenes) { switcher::switcher_scene_buttons(*app_, scenes, ctx); });
            const ui::Rect controls = ui::Rect::from_min_size({room.min.x + column_width + 24, room.min.y},
                                                              {column_width + 16, room.height()});
            ui.child_at(controls, ui::Layout::top_down(), [&](ui::Ui& panel) {
                ui::FrameStyle margins;
                margins.fill = ui.style().panel_fill;
                margins.margins(8, 6);
                panel.frame(margins, [&](ui::Ui& column) {
                    switcher::live_controls(*app_, column,
                                            [](const std::string&) -> Result<void> { return {}; });
                });
            });
        });
    }

    void finish() override { app_->on_exit(); }

private:
    std::unique_ptr<App> app_;
    int mode_;
    std::shared_ptr<const RgbaImage> picture_ = test_card_picture();
};

} // namespace

const Surface window_switcher_surface{
    .name = "window:switcher",
    .default_size = {900, 700},
    .uses_settings = true,
    .window = gallery_window,
    .start = [](ui::Ctx& ctx, const Look& look) -> std::unique_ptr<Session> {
        return std::make_unique<SwitcherSession>(gallery_app(ctx, look),
                                                 look.theme == "light" ? 1 : 0);
    },
};

} // namespace zevo::ui_shot
