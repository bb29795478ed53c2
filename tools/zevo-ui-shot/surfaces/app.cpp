// The real program, in-process: the App made as at start, its pass on
// every frame and its exit at the end, on the settings folder of $APPDATA.
#include "tools/zevo-ui-shot/file_answers.hpp"
#include "tools/zevo-ui-shot/surface.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/entry/create_app.hpp"
#include "zevo-app/entry/main_window.hpp"
#include "zevo-app/shell/openers.hpp"
#include "zevo-base/result.hpp"

#include <fmt/format.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace zevo::ui_shot {

namespace {

// The program built beside these tools, which installs and uninstalls the
// camera ("--install"); none when it is not there.
std::filesystem::path installer() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path program = self.parent_path().parent_path() / "zevo-app" / "zevo-app";
    return !error && std::filesystem::is_regular_file(program, error) ? program : std::filesystem::path{};
}

// The machine's parts, but no real file dialog: the run's answers. The
// program's own "--install" runs the real program, as zevo-app runs itself
// (this tool takes no such option).
AppParts parts() {
    AppParts p = app::system_parts();
    p.file_dialog = FileAnswers::app_part();
    if (const std::filesystem::path program = installer(); !program.empty())
        p.run_elevated = [program](std::string_view argument) -> Result<void> {
            if (auto started = app_paths::spawn_detached(program.string(), {std::string(argument)}); !started)
                return fail(
                    fmt::format("Could not start the camera installer (code {}).", started.error().value()));
            return {};
        };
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
