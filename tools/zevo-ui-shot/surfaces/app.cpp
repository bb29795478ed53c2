// The real program, in-process: the App made as at start, its pass on
// every frame and its exit at the end, on the settings folder of $APPDATA.
#include "tools/zevo-ui-shot/file_answers.hpp"
#include "tools/zevo-ui-shot/surface.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/entry/create_app.hpp"
#include "zevo-app/entry/main_window.hpp"

namespace zevo::ui_shot {

namespace {

// The machine's parts, but no real file dialog: the run's answers.
AppParts parts() {
    AppParts p = app::system_parts();
    p.file_dialog = FileAnswers::app_part();
    return p;
}

class ProgramSession final : public Session {
public:
    explicit ProgramSession(ui::Ctx& ctx) : app_(app::create_app(ctx, parts())) {}
    void frame(ui::Ctx& ctx) override { app::app_frame(*app_, ctx); }
    void finish() override { app_->on_exit(); }

private:
    std::unique_ptr<App> app_;
};

} // namespace

const Surface app_surface{
    .name = "app",
    .default_size = {1600, 1000},
    .uses_settings = true,
    .window = [] { return app::main_window_setup(); },
    .start = [](ui::Ctx& ctx, const Look&) -> std::unique_ptr<Session> {
        return std::make_unique<ProgramSession>(ctx);
    },
};

} // namespace zevo::ui_shot
