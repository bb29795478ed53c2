// The Live streaming window of a real App, opened as the Stream tool opens
// it. A gallery button above the window's backdrop, "Sample: on air", shows
// the window as it looks while streaming, from a made-up stream (an hour on
// air, some dropped frames, a sound problem and three destination states:
// live, reconnecting, refused), without sending anything anywhere; each
// enabled destination takes the next of the three.
#include "tools/zevo-ui-shot/surface.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/live/stream_window.hpp"
#include "zevo-app/ui/area.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/panel.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/theme_imgui.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui2/shell.hpp"
#include "zevo-app/ui5/buttons.hpp"

#include <algorithm>
#include <memory>
#include <optional>

namespace zevo::ui_shot {

namespace {

stream_ui::StreamView sample_view() {
    stream_ui::StreamView view;
    view.statuses = {
        {destination::Live{}, "YouTube"},
        {destination::Retrying{"the connection was reset"}, "LinkedIn Live"},
        {destination::Refused{"the stream key is already in use"}, "Custom RTMP"},
    };
    view.elapsed = 3725;
    view.kbps = stream_ui::kbps_of(2'850'000'000, 3725);
    view.dropped = 14;
    view.sound_problem = "the microphone is in use by another program";
    return view;
}

class StreamSession final : public Session {
public:
    StreamSession(std::unique_ptr<App> app, int mode) : app_(std::move(app)), mode_(mode) {
        app_->set_stream_window_open(true);
    }

    void frame(ui::Ctx& ctx) override {
        theme::apply(ctx, mode_);
        ui::PanelStyle style;
        style.fill = theme::active().bg;
        ui::central_panel(ctx, "window-stream", style, [](ui::Ui&) {});
        // Whatever closed the window, the gallery shows it again.
        app_->set_stream_window_open(true);
        if (sample_)
            draw_sample(ctx);
        else
            stream_ui::show_stream_window(*app_, ctx);
        ui::AreaSetup gallery;
        gallery.id = ui::Id::root("window-stream-gallery");
        gallery.order = ui::Order::Tooltip;
        gallery.place = ui::AreaPlace::fixed({16, 16});
        ui::area(ctx, gallery, [this](ui::Ui& ui) {
            if (ui5::button(ui, sample_ ? "Sample: off air" : "Sample: on air", ui5::ButtonKind::Secondary,
                            30)
                    .clicked)
                sample_ = !sample_;
        });
    }

    void finish() override { app_->on_exit(); }

private:
    // The window as its host draws it, from the made-up stream; what it
    // asks for is not carried out.
    void draw_sample(ui::Ctx& ctx) {
        const theme::Theme& theme = theme::active();
        const ui::Rect screen = ui::available_rect(ctx);
        const ui::Id id = ui::Id::root("stream");
        ui2_widgets::modal_backdrop(ctx, id, theme);
        stream_ui::StreamWindowCaptures captures;
        captures.max_height = std::max(screen.height() - 80, 300.0f);
        captures.theme = &theme;
        captures.app = app_.get();
        captures.view = &view_;
        captures.is_streaming_now = true;
        const ui2_widgets::Surface surface = ui2_widgets::Surface::LiveStreaming;
        ui2_widgets::window_shell(ctx, ui2_widgets::surface_placement(surface, id),
                                  ui2_widgets::surface_style(surface, ctx.style(), 0),
                                  [&](ui::Ui& window) { stream_ui::stream_window(window, captures); });
    }

    std::unique_ptr<App> app_;
    int mode_;
    bool sample_ = false;
    std::optional<stream_ui::StreamView> view_ = sample_view();
};

} // namespace

const Surface window_stream_surface{
    .name = "window:stream",
    .default_size = {1280, 900},
    .uses_settings = true,
    .window = gallery_window,
    .start = [](ui::Ctx& ctx, const Look& look) -> std::unique_ptr<Session> {
        return std::make_unique<StreamSession>(gallery_app(ctx, look), look.theme == "light" ? 1 : 0);
    },
};

} // namespace zevo::ui_shot
