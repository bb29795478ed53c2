// The shell's small widgets over an App: the badge, divider, section tools,
// tiles and guide link in every look, and a "Choose image…" button whose
// answer (from ZEVO_UI_SHOT_FILES in a scripted run) shows as a label.
#include "tools/zevo-ui-shot/surface.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/shell/file_dialogs.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/panel.hpp"
#include "zevo-app/ui/tests/sheets/sheets.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/theme_imgui.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"

namespace zevo::ui_shot {

namespace {

class ShellSession final : public Session {
public:
    ShellSession(std::unique_ptr<App> app, int mode) : app_(std::move(app)), mode_(mode) {}

    void frame(ui::Ctx& ctx) override {
        theme::apply(ctx, mode_);
        ui::PanelStyle style;
        style.fill = theme::active().bg;
        ui::central_panel(ctx, "kit-shell", style, [this](ui::Ui& ui) {
            if (const ui::sheets::Sheet* sheet = ui::sheets::find("shell"))
                sheet->draw(ui);
            ui::FrameStyle margin;
            margin.margins(16, 0);
            ui.frame(margin, [this](ui::Ui& row) {
                if (ui::button(row, "Choose image…").clicked) {
                    const auto status = [this](std::string text) { app_->set_status(std::move(text)); };
                    if (auto path = file_dialogs::pick_image(app_->file_dialog(), std::nullopt, status))
                        chosen_ = *path;
                }
                ui::label(row, chosen_.empty() ? "No image chosen" : chosen_);
            });
        });
    }

    void finish() override { app_->on_exit(); }

private:
    std::unique_ptr<App> app_;
    int mode_;
    std::string chosen_;
};

} // namespace

const Surface kit_shell_surface{
    .name = "kit:shell",
    .default_size = {1280, 800},
    .uses_settings = true,
    .window = gallery_window,
    .start = [](ui::Ctx& ctx, const Look& look) -> std::unique_ptr<Session> {
        return std::make_unique<ShellSession>(gallery_app(ctx, look), look.theme == "light" ? 1 : 0);
    },
};

} // namespace zevo::ui_shot
