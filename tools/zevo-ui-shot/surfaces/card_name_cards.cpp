// The name-card tab over a real App on the run's settings, in a scrolled
// panel, saving as the program does.
#include "tools/zevo-ui-shot/surface.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/scenes/lower_thirds_tab.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/panel.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/theme_imgui.hpp"
#include "zevo-app/ui/ui.hpp"

namespace zevo::ui_shot {

namespace {

// Owns the App and draws the tab straight from it on every frame, so edits made in the tab act on
// that App and are there in the next frame. The session itself keeps nothing but the theme mode.
class NameCardsSession final : public Session {
public:
    NameCardsSession(std::unique_ptr<App> app, int mode) : app_(std::move(app)), mode_(mode) {}

    void frame(ui::Ctx& ctx) override {
        // Has to precede the read of theme::active() below, or the panel could be filled with
        // another theme's background.
        theme::apply(ctx, mode_);
        ui::PanelStyle style;
        style.fill = theme::active().bg;
        ui::central_panel(ctx, "card-name-cards", style, [this](ui::Ui& ui) {
            ui::FrameStyle margin;
            margin.margins(16, 12);
            ui.frame(margin, [this](ui::Ui& inner) {
                inner.scroll_area(inner.id().with("scroll"), ui::ScrollOptions{},
                                  [this](ui::Ui& body) { lower_thirds_tab::show(*app_, body); });
            });
        });
    }

    // Must be called while the session still owns the App; the destructor does not run this step
    // itself.
    void finish() override { app_->on_exit(); }

private:
    std::unique_ptr<App> app_;
    int mode_;
};

} // namespace

const Surface card_name_cards_surface{
    .name = "card:name-cards",
    .default_size = {900, 1000},
    .uses_settings = true,
    .window = gallery_window,
    .start = [](ui::Ctx& ctx, const Look& look) -> std::unique_ptr<Session> {
        // gallery_app has set fonts, theme and language by the time the session exists, so the
        // constructor only stores what it is given.
        return std::make_unique<NameCardsSession>(gallery_app(ctx, look),
                                                  look.theme == "light" ? 1 : 0);
    },
};

} // namespace zevo::ui_shot
