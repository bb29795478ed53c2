// The Border card of a real App: its body in a card, as the settings window
// shows it for the active scene.
#include "tools/zevo-ui-shot/surface.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/canvas/border_card.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/panel.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui2/cards.hpp"
#include "zevo-app/ui5/markers.hpp"

#include <memory>

namespace zevo::ui_shot {

namespace {

// Draws the card's body on every frame inside a column of fixed width with its own scroll area,
// always from the one App the session owns. The App comes from gallery_app when the surface starts
// and is told to exit in finish, before the session's pointer releases it. The session keeps no
// theme mode of its own: the panel is filled from whatever theme is active.
class BorderSession final : public Session {
public:
    explicit BorderSession(std::unique_ptr<App> app) : app_(std::move(app)) {}

    void frame(ui::Ctx& ctx) override {
        ui::PanelStyle style;
        style.fill = theme::active().bg;
        ui::central_panel(ctx, "panel-border-card", style, [&](ui::Ui& ui) {
            // The width of the settings window's page column.
            const ui::Rect column =
                ui::Rect::from_min_size(ui.cursor() + ui::Vec2{24, 24}, {680, ui.available_size().y - 48});
            // The column begins 24 points in from the cursor and gives up 48 points of height, 24
            // above and 24 below: with 500 points available it is 452 tall.
            ui.child_at(column, ui::Layout::top_down(), [&](ui::Ui& page) {
                // Named, so that it lives to the end of this lambda and spans the scroll area and
                // card below; a temporary would be gone before either is drawn.
                const ui5::MarkerScope<bool> compact(ui5::COMPACT_PANEL, true);
                ui::ScrollOptions scroll;
                page.scroll_area(page.id().with("border-scroll"), scroll, [&](ui::Ui& inside) {
                    ui2_widgets::card(inside, [&](ui::Ui& body) { border_card::show(*app_, body); });
                });
            });
        });
    }

    void finish() override { app_->on_exit(); }

private:
    std::unique_ptr<App> app_;
};

} // namespace

const Surface panel_border_card_surface{
    .name = "panel:border-card",
    .default_size = {900, 500},
    .uses_settings = true,
    .window = gallery_window,
    .start = [](ui::Ctx& ctx, const Look& look) -> std::unique_ptr<Session> {
        return std::make_unique<BorderSession>(gallery_app(ctx, look));
    },
};

} // namespace zevo::ui_shot
