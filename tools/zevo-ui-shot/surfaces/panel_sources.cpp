// The Sources panel of a real App, on made-up display and window lists so
// that every run shows the same pickers.
#include "tools/zevo-ui-shot/surface.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/canvas/sources_host.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/panel.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"

#include <memory>
#include <vector>

namespace zevo::ui_shot {

namespace {

// Shows the sources panel over an App whose display and window lists are fixed. The start function
// gives gallery_app a callback that puts the two list functions into the App's parts; the session
// then owns that App, draws the panel in a scrolled column each frame and calls on_exit when it
// finishes.
std::vector<screen::DisplayInfo> gallery_displays() {
    screen::DisplayInfo primary;
    primary.device = "screen-1";
    primary.label = "Primary — 1920x1080";
    primary.width = 1920;
    primary.height = 1080;
    primary.primary = true;
    screen::DisplayInfo second;
    second.device = "screen-2";
    second.label = "Display 2 — 1280x1024";
    // Equal to the first display's width, so the second begins where the first ends, with no gap
    // or overlap.
    second.x = 1920;
    second.width = 1280;
    second.height = 1024;
    return {primary, second};
}

std::vector<window_capture::WindowInfo> gallery_windows() {
    // The values are matched by position, so their order has to follow that of WindowInfo.
    return {{"Slides — Quarterly review", "slides", 1600, 900},
            {"Notes", "notes", 800, 600},
            {"Browser — Start page", "browser", 1280, 800}};
}

// Takes no mode and applies no theme of its own: the fill comes from whichever theme is active
// when the frame is drawn.
class SourcesSession final : public Session {
public:
    explicit SourcesSession(std::unique_ptr<App> app) : app_(std::move(app)) {}

    void frame(ui::Ctx& ctx) override {
        ui::PanelStyle style;
        style.fill = theme::active().bg;
        // The column starts 24 points below the cursor and is 48 shorter than the room, which
        // leaves 24 free at the bottom too: 800 points of room give a column of 752.
        ui::central_panel(ctx, "panel-sources", style, [&](ui::Ui& ui) {
            // The width of the side panel the program gives it.
            const ui::Rect column =
                ui::Rect::from_min_size(ui.cursor() + ui::Vec2{24, 24}, {640, ui.available_size().y - 48});
            ui.child_at(column, ui::Layout::top_down(), [&](ui::Ui& side) {
                ui::ScrollOptions scroll;
                side.scroll_area(side.id().with("sources-scroll"), scroll,
                                 [&](ui::Ui& panel) { canvas::show_sources_panel(*app_, panel); });
            });
        });
    }

    void finish() override { app_->on_exit(); }

private:
    std::unique_ptr<App> app_;
};

} // namespace

const Surface panel_sources_surface{
    .name = "panel:sources",
    .default_size = {1280, 800},
    .uses_settings = true,
    .window = gallery_window,
    .start = [](ui::Ctx& ctx, const Look& look) -> std::unique_ptr<Session> {
        // The functions are handed over uncalled. Each call builds the same list again, so listing
        // a second time changes nothing in the pickers.
        std::unique_ptr<App> app = gallery_app(ctx, look, [](AppParts& parts) {
            parts.list_displays = gallery_displays;
            parts.list_windows = gallery_windows;
        });
        return std::make_unique<SourcesSession>(std::move(app));
    },
};

} // namespace zevo::ui_shot
