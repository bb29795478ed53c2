// The "Scene sets" button of a real App in a 48-point bar at the top of
// the window, where the title bar places it, with its drop-down; choosing
// a set switches to it and saves as the program does. The status line and
// the toast of the last switch are shown beneath the bar.
#include "tools/zevo-ui-shot/surface.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/scenes/scene_dialogs.hpp"
#include "zevo-app/scenes/sets_ui.hpp"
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

// The title bar's height and its margins left and right.
constexpr float sets_bar_height = 48;
constexpr float sets_bar_margin = 12;

class SetsMenuSession final : public Session {
public:
    SetsMenuSession(std::unique_ptr<App> app, int mode) : app_(std::move(app)), mode_(mode) {}

    void frame(ui::Ctx& ctx) override {
        theme::apply(ctx, mode_);
        const theme::Theme& look = theme::active();
        ui::PanelStyle bar;
        bar.fill = look[1];
        ui::top_panel(ctx, "title-bar", sets_bar_height, bar, [&](ui::Ui& ui) {
            const ui::Rect row = ui.max_rect().expand2({-sets_bar_margin, 0});
            ui.child_at(row, ui::Layout::left_to_right(ui::Align::Center),
                        [&](ui::Ui& inner) { sets_ui::sets_menu(*app_, inner); });
        });
        ui::PanelStyle rest;
        rest.fill = look.bg;
        rest.margin = 16;
        ui::central_panel(ctx, "panel-sets-menu-status", rest, [&](ui::Ui& ui) {
            ui::label(ui, i18n::tr_stored(app_->status()));
            if (const std::optional<std::string> toast = app_->toast_text())
                ui::label(ui, *toast);
        });
        // A blank set chosen here opens the New scene window, as it would
        // over the main window.
        scene_dialogs::show_new_scene(*app_, ctx);
    }

    void finish() override { app_->on_exit(); }

private:
    std::unique_ptr<App> app_;
    int mode_;
};

} // namespace

const Surface panel_sets_menu_surface{
    .name = "panel:sets-menu",
    .default_size = {900, 520},
    .uses_settings = true,
    .window = gallery_window,
    .start = [](ui::Ctx& ctx, const Look& look) -> std::unique_ptr<Session> {
        return std::make_unique<SetsMenuSession>(gallery_app(ctx, look),
                                                 look.theme == "light" ? 1 : 0);
    },
};

} // namespace zevo::ui_shot
