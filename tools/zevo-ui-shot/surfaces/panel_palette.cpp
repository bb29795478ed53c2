// The element palette over a real App, opened at Capture beside a rail that
// holds the Flip tile, with the stage to the right of the rail: a card
// click adds its element and closes the palette, a card dragged onto the
// picture adds it there, and edits save as the program saves them.
#include "tools/zevo-ui-shot/surface.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/editing.hpp"
#include "zevo-app/canvas/element_palette.hpp"
#include "zevo-app/canvas/preview.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/panel.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/theme_imgui.hpp"
#include "zevo-app/ui/ui.hpp"

#include <memory>
#include <utility>

namespace zevo::ui_shot {

namespace {

constexpr float rail_width = element_palette::popup_left;

class PaletteSession final : public Session {
public:
    PaletteSession(std::unique_ptr<App> app, int mode) : app_(std::move(app)), mode_(mode) {
        app_->panels().palette_category = 0;
    }

    void frame(ui::Ctx& ctx) override {
        theme::apply(ctx, mode_);
        ui::PanelStyle style;
        style.fill = theme::active().bg;
        ui::central_panel(ctx, "palette", style, [this](ui::Ui& ui) {
            const ui::Rect room = ui.available_rect();
            ui.child_at(ui::Rect{room.min + ui::Vec2{8, 12}, {room.min.x + rail_width - 8, room.max.y}},
                        ui::Layout::top_down(),
                        [this](ui::Ui& rail) { element_palette::flip_card(*app_, rail, false); });
            ui.child_at(ui::Rect{{room.min.x + rail_width, room.min.y}, room.max}, ui::Layout::top_down(),
                        [this](ui::Ui& central) { canvas::show_central_area(*app_, central); });
        });
        const ScreenRect& area = app_->editing().canvas_area_rect;
        element_palette::show_popup(*app_, ctx, area.y, ctx.window().inner_size().y);
    }

    void finish() override { app_->on_exit(); }

private:
    std::unique_ptr<App> app_;
    int mode_;
};

} // namespace

const Surface panel_palette_surface{
    .name = "panel:palette",
    .default_size = {1280, 720},
    .uses_settings = true,
    .window = gallery_window,
    .start = [](ui::Ctx& ctx, const Look& look) -> std::unique_ptr<Session> {
        return std::make_unique<PaletteSession>(gallery_app(ctx, look), look.theme == "light" ? 1 : 0);
    },
};

} // namespace zevo::ui_shot
