// The Set shortcut window of a real App whose capture of the Freeze key
// runs from the start, each frame run as the shell runs it: the capture
// step, the App's pass, then the window. The App's status line is shown
// beneath it, so that a script reads what a chord, Escape or "Cancel" did.
// No global key is registered.
#include "tools/zevo-ui-shot/surface.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/settings/capture_chord.hpp"
#include "zevo-app/settings/shortcuts.hpp"
#include "zevo-app/ui/ctx.hpp"

#include <memory>

namespace zevo::ui_shot {

namespace {

class RebindSession final : public Session {
public:
    RebindSession(std::unique_ptr<App> app, int mode) : app_(std::move(app)), mode_(mode) {
        app_->begin_rebind(RebindTarget{RebindKind::Freeze, 0});
    }

    void frame(ui::Ctx& ctx) override {
        UpdateInputs in;
        in.chord = shortcuts::take_chord(*app_, ctx.input());
        app_->update(in);
        status_backdrop(ctx, "window-rebind", mode_, *app_, {});
        shortcuts::show_rebind_window(*app_, ctx);
    }

    void finish() override { app_->on_exit(); }

private:
    std::unique_ptr<App> app_;
    int mode_;
};

} // namespace

const Surface window_rebind_surface{
    .name = "window:rebind",
    .default_size = {1280, 800},
    .uses_settings = true,
    .window = gallery_window,
    .start = [](ui::Ctx& ctx, const Look& look) -> std::unique_ptr<Session> {
        auto app = gallery_app(ctx, look, [](AppParts& parts) {
            parts.hotkey_bindings = [](std::vector<HotkeyBinding>) {};
        });
        return std::make_unique<RebindSession>(std::move(app), look.theme == "light" ? 1 : 0);
    },
};

} // namespace zevo::ui_shot
