// The update dialog's contents in the dialog card, over the backdrop, as
// the update prompt shows them: a newer version ready, one required, and
// one whose installer is running (its last progress line shown, "Update
// and restart" gone). The buttons answer nothing here: the prompt that
// acts on them is the pass's.
#include "tools/zevo-ui-shot/surface.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/layers.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui2/shell.hpp"
#include "zevo-app/window/dialogs.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zevo::ui_shot {

namespace {

// Each surface below names a function that builds an UpdateLook; start calls it once and moves the
// result into a session that also owns the App. Every frame draws the App's status backdrop first,
// then the modal backdrop, then the dialog shell, whose body reads the stored texts. Nothing
// writes to the look after construction, so the dialog is given the same texts on every frame,
// whatever is clicked.
struct UpdateLook {
    bool required = false;
    std::string version;
    std::string notes;
    std::vector<std::string> progress;
};

class UpdateSession final : public Session {
public:
    UpdateSession(std::unique_ptr<App> app, int mode, UpdateLook look)
        : app_(std::move(app)), mode_(mode), look_(std::move(look)) {}

    void frame(ui::Ctx& ctx) override {
        status_backdrop(ctx, "dialog-update", mode_, *app_, {});
        namespace kit = ui2_widgets;
        const ui::Id id = ui::Id::root("update-dialog");
        const theme::Theme& theme = theme::active();
        const kit::Surface surface = kit::Surface::UpdateDialog;
        // Backdrop and shell share one id and one surface kind; change either for both, or the
        // dimming and the dialog no longer belong together.
        kit::modal_backdrop(ctx, id, theme, kit::surface_traits(surface).layer);
        kit::ShellPlacement placement = kit::surface_placement(surface, id);
        placement.default_width = 480;
        // update_buttons needs somewhere to put an answer. This one starts empty on each frame and
        // is dropped at its end, so no answer carries over.
        std::optional<dialogs::UpdateChoice> choice;
        kit::window_shell(ctx, placement, kit::surface_style(surface, ctx.style(), 0), [&](ui::Ui& body) {
            body.style_mut().item_spacing_x = 8;
            body.style_mut().item_spacing_y = 10;
            dialogs::update_header(body, look_.required, look_.version, look_.notes, look_.progress, theme);
            body.add_space(8);
            // A non-empty progress list is what counts as a running installer: ready() and
            // required() pass false here, in_progress() passes true because of its two lines.
            dialogs::update_buttons(body, !look_.progress.empty(), look_.required, choice);
        });
    }

    void finish() override { app_->on_exit(); }

private:
    std::unique_ptr<App> app_;
    int mode_;
    UpdateLook look_;
};

// The braces fill UpdateLook by position (required, version, notes, progress), so a change in the
// order of its fields has to be made here and in required() too.
UpdateLook ready() {
    return {false, "0.4.0", "Faster start, and name cards that follow the scene's font.", {}};
}

UpdateLook required() {
    return {true, "0.5.0", "This release changes how the camera is published.", {}};
}

// Version and notes come from ready(), but the first progress line spells out 0.4.0 by hand and
// has to follow when that version changes.
UpdateLook in_progress() {
    UpdateLook look = ready();
    look.progress = {"Downloading 0.4.0…", "Checking the installer…"};
    return look;
}

// The maker is a template argument, so start<ready> is a plain function with nothing to capture
// and can be named directly as a surface's start.
template <UpdateLook (*make)()> std::unique_ptr<Session> start(ui::Ctx& ctx, const Look& look) {
    return std::make_unique<UpdateSession>(gallery_app(ctx, look), look.theme == "light" ? 1 : 0,
                                           make());
}

constexpr ui::Vec2 dialog_size{1280, 800};

} // namespace

const Surface dialog_update_ready_surface{
    .name = "dialog:update-ready",
    .default_size = dialog_size,
    .uses_settings = true,
    .window = gallery_window,
    .start = start<ready>,
};

const Surface dialog_update_required_surface{
    .name = "dialog:update-required",
    .default_size = dialog_size,
    .uses_settings = true,
    .window = gallery_window,
    .start = start<required>,
};

const Surface dialog_update_progress_surface{
    .name = "dialog:update-progress",
    .default_size = dialog_size,
    .uses_settings = true,
    .window = gallery_window,
    .start = start<in_progress>,
};

} // namespace zevo::ui_shot
