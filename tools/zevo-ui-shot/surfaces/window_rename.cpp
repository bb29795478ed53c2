// The Rename scene window of a real App, opened on the active scene as the
// scene menu's "Rename scene…" opens it; the App's status line is shown
// beneath it. A closed window opens again on the next frame.
#include "tools/zevo-ui-shot/surface.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/scenes/scene_dialogs.hpp"
#include "zevo-core/config/app_config.hpp"

#include <memory>
#include <string>

namespace zevo::ui_shot {

namespace {

class RenameSession final : public Session {
public:
    RenameSession(std::unique_ptr<App> app, int mode) : app_(std::move(app)), mode_(mode) { open(); }

    void frame(ui::Ctx& ctx) override {
        status_backdrop(ctx, "window-rename", mode_, *app_, {});
        if (!app_->panels().rename_scene_text)
            open();
        scene_dialogs::show_rename(*app_, ctx);
    }

    void finish() override { app_->on_exit(); }

private:
    void open() {
        const auto index = static_cast<std::size_t>(app_->config().active_profile);
        app_->panels().rename_scene_index = index;
        app_->panels().rename_scene_text = app_->config().active_profile_ref().name;
    }

    std::unique_ptr<App> app_;
    int mode_;
};

} // namespace

const Surface window_rename_surface{
    .name = "window:rename",
    .default_size = {1280, 800},
    .uses_settings = true,
    .window = gallery_window,
    .start = [](ui::Ctx& ctx, const Look& look) -> std::unique_ptr<Session> {
        return std::make_unique<RenameSession>(gallery_app(ctx, look), look.theme == "light" ? 1 : 0);
    },
};

} // namespace zevo::ui_shot
