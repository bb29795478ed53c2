// The Scene sets window of a real App, opened as "Manage sets…" opens it,
// over the App's status line. A set chosen, renamed, made or deleted here
// is saved as the program saves it; a blank set switched to opens the New
// scene window over it, as it would over the main window.
#include "tools/zevo-ui-shot/surface.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/scenes/scene_dialogs.hpp"
#include "zevo-app/scenes/sets_window.hpp"

#include <memory>

namespace zevo::ui_shot {

namespace {

class SetsWindowSession final : public Session {
public:
    SetsWindowSession(std::unique_ptr<App> app, int mode) : app_(std::move(app)), mode_(mode) {
        app_->panels().sets_window_open = true;
    }

    void frame(ui::Ctx& ctx) override {
        status_backdrop(ctx, "window-sets", mode_, *app_, {});
        sets_ui::show_sets_window(*app_, ctx);
        scene_dialogs::show_new_scene(*app_, ctx);
    }

    void finish() override { app_->on_exit(); }

private:
    std::unique_ptr<App> app_;
    int mode_;
};

} // namespace

const Surface window_sets_surface{
    .name = "window:sets",
    .default_size = {1280, 900},
    .uses_settings = true,
    .window = gallery_window,
    .start = [](ui::Ctx& ctx, const Look& look) -> std::unique_ptr<Session> {
        return std::make_unique<SetsWindowSession>(gallery_app(ctx, look),
                                                   look.theme == "light" ? 1 : 0);
    },
};

} // namespace zevo::ui_shot
