// The Layers panel of a real App, in a card as the settings window's Source
// page shows it.
#include "tools/zevo-ui-shot/surface.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/canvas/layers_panel.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/panel.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui2/cards.hpp"
#include "zevo-app/ui5/markers.hpp"

#include <memory>

namespace zevo::ui_shot {

namespace {

// Hands the owned App to the layers panel on every frame, within a card that scrolls inside a
// column of fixed width. Nothing about the panel is kept in the session, so what it shows comes
// from the App each time. The App is made when the surface starts and gets its exit call in
// finish, while the session still holds it.
class LayersSession final : public Session {
public:
    explicit LayersSession(std::unique_ptr<App> app) : app_(std::move(app)) {}

    void frame(ui::Ctx& ctx) override {
        ui::PanelStyle style;
        style.fill = theme::active().bg;
        ui::central_panel(ctx, "panel-layers", style, [&](ui::Ui& ui) {
            // The width of the settings window's page column.
            const ui::Rect column =
                ui::Rect::from_min_size(ui.cursor() + ui::Vec2{24, 24}, {680, ui.available_size().y - 48});
            // The 48 points taken from the height match the 24-point offset at the top and leave
            // the same gap at the bottom: 800 points available give a column of 752.
            ui.child_at(column, ui::Layout::top_down(), [&](ui::Ui& page) {
                // Must stay a named object declared outside the scroll area, since the marker has
                // to be in force while the card's body runs.
                const ui5::MarkerScope<bool> compact(ui5::COMPACT_PANEL, true);
                ui::ScrollOptions scroll;
                // The id is derived from the page's own, which keeps this scroll area's identity
                // the same from frame to frame.
                page.scroll_area(page.id().with("layers-scroll"), scroll, [&](ui::Ui& inside) {
                    ui2_widgets::card(inside, [&](ui::Ui& body) { layers_panel::show(*app_, body); });
                });
            });
        });
    }

    void finish() override { app_->on_exit(); }

private:
    std::unique_ptr<App> app_;
};

} // namespace

const Surface panel_layers_surface{
    .name = "panel:layers",
    .default_size = {1000, 800},
    .uses_settings = true,
    .window = gallery_window,
    .start = [](ui::Ctx& ctx, const Look& look) -> std::unique_ptr<Session> {
        return std::make_unique<LayersSession>(gallery_app(ctx, look));
    },
};

} // namespace zevo::ui_shot
