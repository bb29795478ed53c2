// The preview notice banner of a real App: the banner of the App's current
// notice as the main window would draw it, with a line saying whether it
// is one for over the preview, and gallery buttons that add the amber
// form, a long message and a notice without a button beneath it.
#include "tools/zevo-ui-shot/surface.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/live/banner.hpp"
#include "zevo-app/live/notices.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/panel.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/theme_imgui.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui5/buttons.hpp"

#include <optional>
#include <string>

namespace zevo::ui_shot {

namespace {

// Draws up to two banners in a frame: the App's current notice at the top, and a chosen sample
// under the row of buttons. Both pass through draw_banner, which turns a notice into the banner's
// inputs, so a sample is drawn just as a real notice is. The chosen sample is session state only
// and never reaches the App. The buttons run before the sample is read, so a click shows its
// banner in the same frame.
enum class Sample { None, Amber, Long, NoButton };

notices::PreviewNotice sample_notice(Sample sample) {
    switch (sample) {
    case Sample::Amber:
        return {
            "The installed camera backend is from a different build of this app. It keeps working, on the "
            "old code.",
            notices::open_camera_page, "Reinstall", false};
    case Sample::Long:
        return {"This scene has nothing to show yet, so the picture is black. Choose a camera, a screen, a "
                "window, a web page, a picture or a slide deck from the sources, and the preview fills with "
                "it as soon as the source starts; until then nothing reaches the meeting.",
                notices::open_scene_page, "Choose a source", true};
    case Sample::NoButton:
        return {"Not published yet, so this picture is not reaching Zoom, Meet or Teams. Go Live is on the "
                "title bar.",
                notices::no_button, "", true};
    // None has no text and leaves the switch for the empty notice at the end; frame checks for it
    // first and does not ask for it. Without a default label, a compiler can warn when a new
    // Sample has no case.
    case Sample::None:
        break;
    }
    return {};
}

// The banner as the host draws it: 16 points in from the preview's left
// edge, as wide as the preview less 32.
void draw_banner(ui::Ui& ui, const notices::PreviewNotice& notice) {
    // The colours and the camera_update flag both follow from this one test on the notice itself,
    // so the caller does not say which form it wants.
    const bool stale = notices::is_stale_backend(notice);
    notices::BannerInputs in;
    in.colours = notices::banner_colours(stale, theme::active());
    in.camera_update = stale;
    in.message = notice.message;
    // A notice without an action leaves the button at its default, so the empty label of the
    // NoButton sample is never passed on as a button.
    if (notice.action != notices::no_button)
        in.button = notice.button;
    in.action = notice.action;
    const ui::Rect room = ui.available_rect();
    ui::Rect taken = ui::Rect::from_min_size(room.min, {0, 0});
    // With the panel's 16-point margins a window 1280 wide leaves a room of 1248, and the banner
    // gets 1216 of it.
    ui.child_at({{room.min.x + 16, room.min.y}, {room.max.x - 16, room.max.y}}, ui::Layout::top_down(),
                [&](ui::Ui& area) {
                    notices::notice_frame(area, in.colours, [&](ui::Ui& content) {
                        notices::camera_update_banner(content, in);
                    });
                    // Read after the frame is drawn, when the child's extent covers the whole
                    // banner, however many lines the message wrapped to.
                    taken = area.min_rect();
                });
    // Moves the parent past the banner; without it the spacing and buttons that follow would be
    // laid out from the banner's top and overlap it.
    ui.advance_past(taken);
}

class NoticesSession final : public Session {
public:
    NoticesSession(std::unique_ptr<App> app, int mode) : app_(std::move(app)), mode_(mode) {}

    void frame(ui::Ctx& ctx) override {
        theme::apply(ctx, mode_);
        ui::PanelStyle style;
        style.fill = theme::active().bg;
        style.margin = 16;
        ui::central_panel(ctx, "panel-notices", style, [this](ui::Ui& ui) {
            ui.add_space(12);
            // Asked again on every frame, so the banner changes or goes as soon as the App's state
            // does.
            const std::optional<notices::PreviewNotice> notice = notices::preview_notice(*app_);
            if (notice) {
                ui::label(ui, notice->over_preview ? "Shown over the preview" : "Not over the preview");
                draw_banner(ui, *notice);
            } else {
                ui::label(ui, "No notice");
            }
            ui.add_space(16);
            ui.horizontal([this](ui::Ui& row) {
                // Each button toggles its own sample: "Amber form" pressed twice goes from None to
                // Amber and back to None, while "Long message" pressed during Amber switches
                // straight to Long.
                const auto choice = [&](const char* label, Sample sample) {
                    if (ui5::button(row, label, ui5::ButtonKind::Secondary, 32).clicked)
                        sample_ = sample_ == sample ? Sample::None : sample;
                };
                choice("Amber form", Sample::Amber);
                choice("Long message", Sample::Long);
                choice("No button", Sample::NoButton);
            });
            if (sample_ != Sample::None) {
                ui.add_space(16);
                draw_banner(ui, sample_notice(sample_));
            }
        });
    }

    // The App gets its exit call while the session still owns it; the pointer destroys it only
    // with the session.
    void finish() override { app_->on_exit(); }

private:
    std::unique_ptr<App> app_;
    int mode_;
    Sample sample_ = Sample::None;
};

} // namespace

const Surface panel_notices_surface{
    .name = "panel:notices",
    .default_size = {1280, 720},
    .uses_settings = true,
    .window = gallery_window,
    .start = [](ui::Ctx& ctx, const Look& look) -> std::unique_ptr<Session> {
        return std::make_unique<NoticesSession>(gallery_app(ctx, look), look.theme == "light" ? 1 : 0);
    },
};

} // namespace zevo::ui_shot
