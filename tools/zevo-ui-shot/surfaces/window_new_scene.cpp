// The New scene window of a real App, opened as the strip's New scene
// button opens it ("Just me", no copy): greeting a blank set by name, or
// offering the copy of the active scene. The App's status line is shown
// beneath it, so what "Add scene" or the import did can be read.
#include "tools/zevo-ui-shot/surface.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/scenes/scene_dialogs.hpp"

#include <memory>

namespace zevo::ui_shot {

namespace {

class NewSceneSession final : public Session {
public:
    NewSceneSession(std::unique_ptr<App> app, int mode) : app_(std::move(app)), mode_(mode) {
        PanelState& panels = app_->panels();
        panels.new_scene_open = true;
        panels.new_scene_look = 0;
        panels.new_scene_copy = false;
    }

    void frame(ui::Ctx& ctx) override {
        status_backdrop(ctx, "window-new-scene", mode_, *app_, {});
        scene_dialogs::show_new_scene(*app_, ctx);
    }

    void finish() override { app_->on_exit(); }

private:
    std::unique_ptr<App> app_;
    int mode_;
};

} // namespace

const Surface window_new_scene_surface{
    .name = "window:new-scene",
    .default_size = {1280, 900},
    .uses_settings = true,
    .window = gallery_window,
    .start = [](ui::Ctx& ctx, const Look& look) -> std::unique_ptr<Session> {
        return std::make_unique<NewSceneSession>(gallery_app(ctx, look),
                                                 look.theme == "light" ? 1 : 0);
    },
};

} // namespace zevo::ui_shot
