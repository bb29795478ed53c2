// The "Icon grid" diagnostics window, as the program shows it when started
// with ZEVO_ICON_GRID=1; without that the main window stays empty but for a
// line that says so. The pointer log follows ZEVO_DEBUG_HIT as in the
// program.
#include "tools/zevo-ui-shot/surface.hpp"

#include "zevo-app/canvas/ui_diagnostics.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/panel.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/theme_imgui.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"

#include <memory>

namespace zevo::ui_shot {

namespace {

class IconGridSession final : public Session {
public:
    explicit IconGridSession(int mode) : mode_(mode) {}

    void frame(ui::Ctx& ctx) override {
        theme::apply(ctx, mode_);
        ui::PanelStyle style;
        style.fill = theme::active().bg;
        const bool grid = ui_diagnostics::switches().icon_grid;
        ui::central_panel(ctx, "window-icon-grid", style, [&](ui::Ui& ui) {
            if (!grid)
                ui::label(ui, "ZEVO_ICON_GRID is not 1: the icon grid is off.");
        });
        ui_diagnostics::run(ctx);
    }

private:
    int mode_;
};

} // namespace

const Surface window_icon_grid_surface{
    .name = "window:icon-grid",
    .default_size = {1280, 960},
    .uses_settings = false,
    .window = gallery_window,
    .start = [](ui::Ctx& ctx, const Look& look) -> std::unique_ptr<Session> {
        prepare_gallery(ctx, look);
        return std::make_unique<IconGridSession>(look.theme == "light" ? 1 : 0);
    },
};

} // namespace zevo::ui_shot
