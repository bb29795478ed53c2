// The live toolbar in the rail over a real App: a 92-point column at the
// window's left edge, its tiles compact while the window is under 900
// points high, with room to the right for the hover cards; the window keys
// run for the surface's own context, and what they change is saved as the
// program saves it.
#include "tools/zevo-ui-shot/surface.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/live/live_toolbar.hpp"
#include "zevo-app/live/shortcuts.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/panel.hpp"
#include "zevo-app/ui/style.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/theme_imgui.hpp"
#include "zevo-app/ui/ui.hpp"

#include <memory>
#include <utility>

namespace zevo::ui_shot {

namespace {

constexpr float rail_panel_width = 92;
// Below this content height the rail's tiles are compact.
constexpr float compact_below = 900;

class RailSession final : public Session {
public:
    RailSession(std::unique_ptr<App> app, int mode) : app_(std::move(app)), mode_(mode) {}

    void frame(ui::Ctx& ctx) override {
        theme::apply(ctx, mode_);
        ui::PanelStyle style;
        style.fill = theme::active().bg;
        const bool compact = ctx.window().inner_size().y < compact_below;
        ui::central_panel(ctx, "rail", style, [&](ui::Ui& ui) {
            const ui::Rect room = ui.available_rect();
            const ui::Rect column{{room.min.x + 8, room.min.y + 8},
                                  {room.min.x + rail_panel_width - 8, room.max.y}};
            ui.child_at(column, ui::Layout::top_down(), [&](ui::Ui& rail) {
                rail.style_mut().item_spacing_x = 0;
                rail.style_mut().item_spacing_y = 2;
                rail.scroll_area(rail.id().with("rail-scroll"), ui::ScrollOptions{},
                                 [&](ui::Ui& tiles) { live_toolbar::show(*app_, tiles, compact); });
            });
        });
        shortcuts::handle_window_keys(*app_, ctx);
    }

    void finish() override { app_->on_exit(); }

private:
    std::unique_ptr<App> app_;
    int mode_;
};

} // namespace

const Surface panel_rail_surface{
    .name = "panel:rail",
    .default_size = {420, 960},
    .uses_settings = true,
    .window = gallery_window,
    .start = [](ui::Ctx& ctx, const Look& look) -> std::unique_ptr<Session> {
        return std::make_unique<RailSession>(gallery_app(ctx, look), look.theme == "light" ? 1 : 0);
    },
};

} // namespace zevo::ui_shot
