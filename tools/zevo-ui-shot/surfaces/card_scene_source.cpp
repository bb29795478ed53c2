// The scene's Source card of a real App: the main picture editor for a
// scene that shows one source, the split-screen editor for one with boxes,
// in a settings card in the settings pages' form style.
#include "tools/zevo-ui-shot/surface.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/scenes/dual_tab.hpp"
#include "zevo-app/ui/panel.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/theme_imgui.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui2/cards.hpp"
#include "zevo-app/ui5/markers.hpp"
#include "zevo-core/config/app_config.hpp"

namespace zevo::ui_shot {

namespace {

class SceneSourceSession final : public Session {
public:
    SceneSourceSession(std::unique_ptr<App> app, int mode) : app_(std::move(app)), mode_(mode) {}

    void frame(ui::Ctx& ctx) override {
        theme::apply(ctx, mode_);
        ui::PanelStyle style;
        style.fill = theme::active().bg;
        style.margin = 24;
        ui::central_panel(ctx, "card-scene-source", style, [this](ui::Ui& ui) {
            const ui5::MarkerScope<bool> compact(ui5::COMPACT_PANEL, true);
            ui2_widgets::card(ui, [this](ui::Ui& body) {
                if (app_->config().active_profile_ref().dual)
                    dual_tab::split_editor(*app_, body);
                else
                    dual_tab::main_picture_editor(*app_, body);
            });
        });
    }

    void finish() override { app_->on_exit(); }

private:
    std::unique_ptr<App> app_;
    int mode_;
};

} // namespace

const Surface card_scene_source_surface{
    .name = "card:scene-source",
    .default_size = {900, 1300},
    .uses_settings = true,
    .window = gallery_window,
    .start = [](ui::Ctx& ctx, const Look& look) -> std::unique_ptr<Session> {
        return std::make_unique<SceneSourceSession>(gallery_app(ctx, look),
                                                    look.theme == "light" ? 1 : 0);
    },
};

} // namespace zevo::ui_shot
