// The presets card of a real App and, under it while a load left any, the
// missing-files card, as the settings window draws them: compact cards in a
// scrolled column. The presets are those of the run's settings folder.
#include "tools/zevo-ui-shot/surface.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/scenes/presets_ui.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/panel.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/theme_imgui.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui2/cards.hpp"
#include "zevo-app/ui5/markers.hpp"

#include <memory>

namespace zevo::ui_shot {

namespace {

class PresetsSession final : public Session {
public:
    PresetsSession(std::unique_ptr<App> app, int mode) : app_(std::move(app)), mode_(mode) {}

    void frame(ui::Ctx& ctx) override {
        theme::apply(ctx, mode_);
        ui::PanelStyle style;
        style.fill = theme::active().bg;
        style.margin = 24;
        ui::central_panel(ctx, "panel-presets", style, [this](ui::Ui& ui) {
            ui.scroll_area(ui.id().with("presets-scroll"), ui::ScrollOptions{}, [this](ui::Ui& column) {
                const ui5::MarkerScope<bool> compact(ui5::COMPACT_PANEL, true);
                ui2_widgets::card(column, [this](ui::Ui& body) { presets_ui::presets_panel(*app_, body); });
                if (app_->panels().missing_files.empty())
                    return;
                column.add_space(16);
                ui2_widgets::card(column,
                                  [this](ui::Ui& body) { presets_ui::missing_files_list(*app_, body); });
            });
        });
    }

    void finish() override { app_->on_exit(); }

private:
    std::unique_ptr<App> app_;
    int mode_;
};

} // namespace

const Surface panel_presets_surface{
    .name = "panel:presets",
    .default_size = {900, 760},
    .uses_settings = true,
    .window = gallery_window,
    .start = [](ui::Ctx& ctx, const Look& look) -> std::unique_ptr<Session> {
        return std::make_unique<PresetsSession>(gallery_app(ctx, look), look.theme == "light" ? 1 : 0);
    },
};

} // namespace zevo::ui_shot
