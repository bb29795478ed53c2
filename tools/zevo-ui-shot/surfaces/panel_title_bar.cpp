// The title bar of a real App in the 48-point top panel the main window
// gives it, over a stand-in for the window layer: the bar's requests
// (maximise, restore, minimise, move, close) change a made-up window state
// and are listed beneath the bar instead of reaching the tool's own window.
// Gallery buttons show the Go live button's three faces (off air, live, and
// the Stop face that a hovered or focused live button shows) and the "Not
// saved" badge (saves fail while it is on). The status line, what the bar
// handed to the desktop's opener and the Help menu's effects are shown as
// texts.
#include "tools/zevo-ui-shot/surface.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/live/header.hpp"
#include "zevo-app/net/support.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/panel.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/theme_imgui.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-core/settings_folder.hpp"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace zevo::ui_shot {

namespace {

constexpr float bar_height = 48;
constexpr float bar_margin = 12;

// The window as the bar sees it, and what it asked of it.
struct FakeWindow {
    bool maximised = false;
    std::vector<std::string> asked;

    // Takes the frame's window requests: those of the bar change this
    // state; the rest go on to the real window.
    void take(ui::WindowLink& link) {
        const ui::WindowRequests r = link.take_requests();
        if (r.maximized) {
            maximised = *r.maximized;
            asked.push_back(maximised ? "maximise" : "restore");
        }
        if (r.minimized)
            asked.push_back(*r.minimized ? "minimise" : "un-minimise");
        if (r.begin_move)
            asked.push_back("move");
        if (r.close)
            asked.push_back("close");
        if (r.cancel_close)
            link.cancel_close();
        if (r.focus)
            link.focus();
        if (r.inner_size)
            link.set_inner_size(*r.inner_size);
    }
};

class TitleBarSession final : public Session {
public:
    TitleBarSession(std::unique_ptr<App> app, int mode, std::shared_ptr<std::string> opened)
        : app_(std::move(app)), mode_(mode), opened_(std::move(opened)) {}

    void frame(ui::Ctx& ctx) override {
        theme::apply(ctx, mode_);
        const theme::Theme& look = theme::active();
        ui::WindowState state = ctx.window().state();
        state.maximized = window_.maximised;
        ctx.window().set_state(state);

        ui::PanelStyle bar;
        bar.fill = look[1];
        ui::top_panel(ctx, "title-bar", bar_height, bar, [&](ui::Ui& ui) {
            const ui::Rect row = ui.max_rect().expand2({-bar_margin, 0});
            ui.child_at(row, ui::Layout::left_to_right(),
                        [&](ui::Ui& inner) { header::drag_area(look, ctx, *app_, inner); });
        });
        ui::PanelStyle rest;
        rest.fill = look.bg;
        rest.margin = 16;
        ui::central_panel(ctx, "panel-title-bar-gallery", rest, [&](ui::Ui& ui) { gallery(ctx, ui); });
        window_.take(ctx.window());
    }

    void finish() override {
        allow_saves();
        app_->on_exit();
    }

private:
    void gallery(ui::Ctx& ctx, ui::Ui& ui) {
        ui.horizontal([&](ui::Ui& row) {
            if (ui5::button(row, "Face: Go live", ui5::ButtonKind::Secondary, 32).clicked)
                app_->stop_live();
            if (ui5::button(row, "Face: LIVE", ui5::ButtonKind::Secondary, 32).clicked)
                go_live();
            if (ui5::button(row, "Face: Stop", ui5::ButtonKind::Secondary, 32).clicked) {
                go_live();
                // A focused live button shows the Stop face, as a hovered one.
                ctx.request_focus(ui::Id::root("go-live"));
            }
            const char* badge = saves_blocked_ ? "Badge: off" : "Badge: on";
            if (ui5::button(row, badge, ui5::ButtonKind::Secondary, 32).clicked) {
                if (saves_blocked_)
                    allow_saves();
                else
                    block_saves();
                app_->save_config();
            }
        });
        ui.add_space(12);
        ui::label(ui, "Status: " + std::string(i18n::tr_stored(app_->status())));
        ui::label(ui, std::string("Window: ") + (window_.maximised ? "maximised" : "restored"));
        std::string asked;
        for (const std::string& a : window_.asked)
            asked += (asked.empty() ? "" : ", ") + a;
        ui::label(ui, "Asked of the window: " + (asked.empty() ? std::string("nothing") : asked));
        ui::label(ui, std::string("Settings window: ") + (app_->panels().settings_open ? "open" : "closed"));
        ui::label(ui, "Tour step: " + std::to_string(app_->panels().tour_step));
        ui::label(ui, std::string("Report window: ") + (app_->support().window_open ? "open" : "closed"));
        if (!opened_->empty())
            ui::label(ui, "Opened: " + *opened_);
    }

    void go_live() {
        if (!app_->live())
            app_->go_live();
    }

    // A folder in place of config.json makes every save fail until it goes;
    // the settings are saved again when it does.
    void block_saves() {
        const std::filesystem::path file = config::config_path();
        std::error_code ec;
        std::filesystem::remove(file, ec);
        std::filesystem::create_directories(file / "held", ec);
        saves_blocked_ = true;
    }
    void allow_saves() {
        if (!saves_blocked_)
            return;
        std::error_code ec;
        std::filesystem::remove_all(config::config_path(), ec);
        saves_blocked_ = false;
    }

    std::unique_ptr<App> app_;
    int mode_;
    std::shared_ptr<std::string> opened_;
    FakeWindow window_;
    bool saves_blocked_ = false;
};

} // namespace

const Surface panel_title_bar_surface{
    .name = "panel:title-bar",
    .default_size = {1280, 420},
    .uses_settings = true,
    .window = gallery_window,
    .start = [](ui::Ctx& ctx, const Look& look) -> std::unique_ptr<Session> {
        auto opened = std::make_shared<std::string>();
        return std::make_unique<TitleBarSession>(
            gallery_app(ctx, look, [&](AppParts& parts) { record_openings(parts, opened); }),
            look.theme == "light" ? 1 : 0, opened);
    },
};

} // namespace zevo::ui_shot
