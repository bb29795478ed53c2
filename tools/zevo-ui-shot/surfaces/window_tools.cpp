// The Tools window's body over a real App, in a window of the Tools
// window's size: its tiles add to the active scene, the annotation toggle
// switches the drawing overlay, and edits save as the program saves them.
#include "tools/zevo-ui-shot/surface.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/canvas/tools_window.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/panel.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/theme_imgui.hpp"
#include "zevo-app/ui/ui.hpp"

#include <memory>
#include <utility>

namespace zevo::ui_shot {

namespace {

class ToolsSession final : public Session {
public:
    ToolsSession(std::unique_ptr<App> app, int mode) : app_(std::move(app)), mode_(mode) {
        app_->panels().rail_floating = true;
    }

    void frame(ui::Ctx& ctx) override {
        theme::apply(ctx, mode_);
        ui::PanelStyle style;
        style.fill = theme::active().surface;
        style.margin = 10;
        ui::central_panel(ctx, "tools", style, [this](ui::Ui& ui) { tools_window::show(*app_, ui); });
    }

    void finish() override { app_->on_exit(); }

private:
    std::unique_ptr<App> app_;
    int mode_;
};

} // namespace

const Surface window_tools_surface{
    .name = "window:tools",
    .default_size = {120, 720},
    .uses_settings = true,
    .window = gallery_window,
    .start = [](ui::Ctx& ctx, const Look& look) -> std::unique_ptr<Session> {
        return std::make_unique<ToolsSession>(gallery_app(ctx, look), look.theme == "light" ? 1 : 0);
    },
};

} // namespace zevo::ui_shot
