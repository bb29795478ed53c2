// The source picker of a real App, opened as a double click on the stage
// opens it: on the active scene's main picture, or on its first box when
// the scene has a split screen. Behind it, the App's status line. Once a
// choice or the close button has closed it, it stays closed.
#include "tools/zevo-ui-shot/surface.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/editing.hpp"
#include "zevo-app/canvas/source_picker.hpp"
#include "zevo-core/config/app_config.hpp"

#include <memory>

namespace zevo::ui_shot {

namespace {

class SourcePickerSession final : public Session {
public:
    SourcePickerSession(std::unique_ptr<App> app, int mode) : app_(std::move(app)), mode_(mode) {
        const bool split = app_->config().active_profile_ref().dual.has_value();
        app_->editing().fill_target =
            split ? CanvasItem{CanvasKind::Box, 0} : CanvasItem{CanvasKind::Background, 0};
    }

    void frame(ui::Ctx& ctx) override {
        status_backdrop(ctx, "window-source-picker", mode_, *app_, {});
        canvas::show_source_picker(*app_, ctx);
    }

    void finish() override { app_->on_exit(); }

private:
    std::unique_ptr<App> app_;
    int mode_;
};

} // namespace

const Surface window_source_picker_surface{
    .name = "window:source-picker",
    .default_size = {1280, 800},
    .uses_settings = true,
    .window = gallery_window,
    .start = [](ui::Ctx& ctx, const Look& look) -> std::unique_ptr<Session> {
        return std::make_unique<SourcePickerSession>(gallery_app(ctx, look),
                                                     look.theme == "light" ? 1 : 0);
    },
};

} // namespace zevo::ui_shot
