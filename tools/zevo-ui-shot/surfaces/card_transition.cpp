// The scene's Transition card of a real App on the run's settings, in a
// settings card in the settings pages' form style, saving as the program
// does.
#include "tools/zevo-ui-shot/surface.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/scenes/tabs.hpp"
#include "zevo-app/ui/panel.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/theme_imgui.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui2/cards.hpp"
#include "zevo-app/ui5/markers.hpp"

namespace zevo::ui_shot {

namespace {

class TransitionSession final : public Session {
public:
    TransitionSession(std::unique_ptr<App> app, int mode) : app_(std::move(app)), mode_(mode) {}

    void frame(ui::Ctx& ctx) override {
        theme::apply(ctx, mode_);
        ui::PanelStyle style;
        style.fill = theme::active().bg;
        style.margin = 24;
        ui::central_panel(ctx, "card-transition", style, [this](ui::Ui& ui) {
            const ui5::MarkerScope<bool> compact(ui5::COMPACT_PANEL, true);
            ui2_widgets::card(ui, [this](ui::Ui& body) { tabs::transition_tab(*app_, body); });
        });
    }

    void finish() override { app_->on_exit(); }

private:
    std::unique_ptr<App> app_;
    int mode_;
};

} // namespace

const Surface card_transition_surface{
    .name = "card:transition",
    .default_size = {900, 1000},
    .uses_settings = true,
    .window = gallery_window,
    .start = [](ui::Ctx& ctx, const Look& look) -> std::unique_ptr<Session> {
        return std::make_unique<TransitionSession>(gallery_app(ctx, look),
                                                   look.theme == "light" ? 1 : 0);
    },
};

} // namespace zevo::ui_shot
