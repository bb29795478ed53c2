// The stage of a real App: its central area fills the window, the
// compositor fills the preview slot (scripts begin with a short wait), and
// edits save as the program saves them. A column of element tiles floats
// over the picture's left edge, so that the picture keeps the whole window:
// a click on a tile adds its element in the default place, a drag carries
// it onto the stage. The canvas toolbar floats in the top right corner
// while the pointer is over the picture.
#include "tools/zevo-ui-shot/surface.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/canvas/add_element.hpp"
#include "zevo-app/canvas/element_palette.hpp"
#include "zevo-app/canvas/preview.hpp"
#include "zevo-app/canvas/toolbar.hpp"
#include "zevo-app/ui/area.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/panel.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/theme_imgui.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui5/toolbars.hpp"

#include <array>
#include <memory>
#include <string>
#include <utility>

namespace zevo::ui_shot {

namespace {

// Each kind's tile with its drag hint, in the kinds' order.
const std::array<toolbars::PaletteItem, toolbars::palette_element_count>& tile_items() {
    static const std::array<toolbars::PaletteItem, toolbars::palette_element_count> items = [] {
        std::array<toolbars::PaletteItem, toolbars::palette_element_count> all{};
        for (const toolbars::PaletteElement kind : toolbars::all_palette_elements())
            all[static_cast<std::size_t>(kind)] = {kind, std::string(element_palette::drag_hint(kind))};
        return all;
    }();
    return items;
}

// The tiles 12 points in from the window's top-left corner, where the
// picture begins.
void tile_column(App& app, ui::Ctx& ctx) {
    ui::area(ctx,
             ui::AreaSetup{.id = ui::Id::root("stage-tiles"),
                           .order = ui::Order::Middle,
                           .place = ui::AreaPlace::fixed({12, 12}),
                           .interactive = true,
                           .fade_in = false},
             [&](ui::Ui& ui) {
                 if (const auto clicked = toolbars::tile_grid(ui, tile_items()))
                     add_element::add_element(app, *clicked);
             });
}

class StageSession final : public Session {
public:
    StageSession(std::unique_ptr<App> app, int mode) : app_(std::move(app)), mode_(mode) {}

    void frame(ui::Ctx& ctx) override {
        theme::apply(ctx, mode_);
        ui::PanelStyle style;
        style.fill = theme::active().bg;
        ui::central_panel(ctx, "stage", style, [this](ui::Ui& ui) { canvas::show_central_area(*app_, ui); });
        tile_column(*app_, ctx);
        // No window covers the stage here, and no notice is shown over it.
        canvas::show_toolbar(*app_, ctx, false, std::nullopt);
    }

    void finish() override { app_->on_exit(); }

private:
    std::unique_ptr<App> app_;
    int mode_;
};

} // namespace

const Surface panel_stage_surface{
    .name = "panel:stage",
    .default_size = {1280, 720},
    .uses_settings = true,
    .window = gallery_window,
    .start = [](ui::Ctx& ctx, const Look& look) -> std::unique_ptr<Session> {
        return std::make_unique<StageSession>(gallery_app(ctx, look), look.theme == "light" ? 1 : 0);
    },
};

} // namespace zevo::ui_shot
