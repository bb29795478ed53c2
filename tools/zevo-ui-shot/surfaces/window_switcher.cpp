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
#include <cstdint>
#include <memory>
#include <string>

namespace zevo::ui_shot {

namespace {

constexpr float column_width = 240;

// Colour bars over a dark-to-light ramp, so that the picture is told apart
// from the placeholder at a glance.
std::shared_ptr<const RgbaImage> test_picture() {
    constexpr std::uint32_t width = 320;
    constexpr std::uint32_t height = 180;
    constexpr std::uint8_t bars[][3] = {{230, 230, 230}, {230, 200, 40}, {40, 200, 210}, {50, 190, 60},
                                        {200, 50, 190},  {210, 50, 50},  {50, 60, 210}};
    RgbaImage image = RgbaImage::make(width, height);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            std::uint8_t* px = &image.pixels[(std::size_t{y} * width + x) * 4];
            if (y < height * 2 / 3) {
                const auto* bar = bars[x * std::size(bars) / width];
                std::copy(bar, bar + 3, px);
            } else {
                const auto level = static_cast<std::uint8_t>(x * 255 / (width - 1));
                px[0] = px[1] = px[2] = level;
            }
            px[3] = 255;
        }
    return std::make_shared<const RgbaImage>(std::move(image));
}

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
    std::shared_ptr<const RgbaImage> picture_ = test_picture();
};

} // namespace

const Surface window_switcher_surface{
    .name = "window:switcher",
    .default_size = {900, 700},
    .uses_settings = true,
    .window = gallery_window,
    .start = [](ui::Host& host, const Look& look) -> std::unique_ptr<Session> {
        return std::make_unique<SwitcherSession>(gallery_app(host.ctx(), look),
                                                 look.theme == "light" ? 1 : 0);
    },
};

} // namespace zevo::ui_shot
