// The confirmation dialog of a real App, one surface per kind, drawn and
// answered as the main window's pass does it over the App's status line.
// An answered dialog opens again on the next frame, so that a script sees
// what its answer did and the dialog as it now reads. The element dialog
// is about the first layer of the active scene, selected as the
// inspector's menu leaves it.
#include "tools/zevo-ui-shot/surface.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/editing.hpp"
#include "zevo-app/app/item.hpp"
#include "zevo-app/window/confirm.hpp"
#include "zevo-core/config/app_config.hpp"

#include <memory>

namespace zevo::ui_shot {

namespace {

class ConfirmSession final : public Session {
public:
    ConfirmSession(std::unique_ptr<App> app, int mode, ConfirmKind kind)
        : app_(std::move(app)), mode_(mode), kind_(kind) {
        if (kind_ == ConfirmKind::DeleteElement) {
            const auto& layers = app_->config().active_profile_ref().layers;
            if (!layers.empty())
                app_->editing().selected = CanvasItem{CanvasKind::Layer, layers.front().id};
        }
    }

    void frame(ui::Ctx& ctx) override {
        status_backdrop(ctx, "dialog-confirm", mode_, *app_, {});
        if (!app_->pending_confirm())
            app_->request_confirm(kind_, static_cast<std::size_t>(app_->config().active_profile));
        window::confirmation_dialog(*app_, ctx);
    }

    void finish() override { app_->on_exit(); }

private:
    std::unique_ptr<App> app_;
    int mode_;
    ConfirmKind kind_;
};

template <ConfirmKind kind> std::unique_ptr<Session> start(ui::Ctx& ctx, const Look& look) {
    return std::make_unique<ConfirmSession>(gallery_app(ctx, look), look.theme == "light" ? 1 : 0,
                                            kind);
}

constexpr ui::Vec2 size{1280, 800};

} // namespace

const Surface dialog_stop_publishing_surface{
    .name = "dialog:stop-publishing",
    .default_size = size,
    .uses_settings = true,
    .window = gallery_window,
    .start = start<ConfirmKind::StopPublishing>,
};

const Surface dialog_reinstall_surface{
    .name = "dialog:reinstall",
    .default_size = size,
    .uses_settings = true,
    .window = gallery_window,
    .start = start<ConfirmKind::ReinstallBackend>,
};

const Surface dialog_delete_scene_surface{
    .name = "dialog:delete-scene",
    .default_size = size,
    .uses_settings = true,
    .window = gallery_window,
    .start = start<ConfirmKind::DeleteScene>,
};

const Surface dialog_delete_element_surface{
    .name = "dialog:delete-element",
    .default_size = size,
    .uses_settings = true,
    .window = gallery_window,
    .start = start<ConfirmKind::DeleteElement>,
};

const Surface dialog_quit_surface{
    .name = "dialog:quit",
    .default_size = size,
    .uses_settings = true,
    .window = gallery_window,
    .start = start<ConfirmKind::Quit>,
};

} // namespace zevo::ui_shot
