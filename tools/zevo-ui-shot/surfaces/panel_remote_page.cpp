// The Remote Control page with a made-up link, three addresses and a phone
// that called a minute ago, beside its phone code, for review of the cards
// and the code. Nothing runs behind it: the requests go nowhere.
#include "tools/zevo-ui-shot/surface.hpp"

#include "zevo-app/live/remote_page.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/panel.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/theme_imgui.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui2/row_markers.hpp"
#include "zevo-app/ui5/markers.hpp"
#include "zevo-app/ui5/style_presets.hpp"

#include <chrono>
#include <memory>
#include <string>

namespace zevo::ui_shot {

namespace {

// Draws one fixed state of the remote page, with no App behind it. The session builds its links
// once from this token; each frame then fills a new set of inputs from constants, those links and
// the clock, and passes it to page_columns. Only the mode and the links last from one frame to the
// next.
constexpr std::string_view token = "k7m2q9x4w8c3p6t5r2n9h4v7ya";

class RemotePageSession final : public Session {
public:
    explicit RemotePageSession(int mode) : mode_(mode) {
        const std::string tail = ":9000/?t=" + std::string(token);
        // The three links differ only in their host. The port in the shared tail must stay equal
        // to in.port, set in frame.
        links_ = {"http://192.168.1.24" + tail, "http://10.8.0.3" + tail, "http://172.17.0.1" + tail};
    }

    void frame(ui::Ctx& ctx) override {
        theme::apply(ctx, mode_);
        ui::PanelStyle style;
        style.fill = theme::active().bg;
        ui::central_panel(ctx, "panel-remote-page", style, [this](ui::Ui& ui) {
            ui::FrameStyle margin;
            margin.margins(20);
            margin.max_content_width = 760;
            ui.frame(margin, [this](ui::Ui& body) {
                // Both markers are locals of this lambda, so they are still in scope when
                // page_columns draws at its end.
                const ui5::MarkerScope<bool> compact(ui5::COMPACT_PANEL, true);
                const ui5::MarkerScope<float> capped(ui2_widgets::CONTROL_COLUMN_CAP, 300.0f);
                ui5::apply_compact_style(body);
                remote_ui::RemotePageInputs in;
                // At the 760-point cap the left column gets 760 - 216 = 544 points, and 216 stay
                // free beside it.
                in.left_width = body.available_size().x - 216;
                in.running = true;
                in.links = links_;
                // The constructor puts three links in the list, so front() has one to return.
                in.link = links_.front();
                const auto now = std::chrono::steady_clock::now();
                remote::ClientStats client;
                client.last_peer = "192.168.1.57";
                // Counted back from the same clock reading that goes into in.now, so the phone's
                // age stays at 59 seconds however long the session runs.
                client.last_seen = now - std::chrono::seconds(59);
                client.requests = 14;
                client.remote_requests = 12;
                in.client = client;
                in.port = 9000;
                in.theme = &theme::active();
                in.now = now;
                remote_ui::page_columns(body, in);
            });
        });
    }

private:
    int mode_;
    std::vector<std::string> links_;
};

} // namespace

const Surface panel_remote_page_surface{
    .name = "panel:remote-page",
    .default_size = {1000, 700},
    .uses_settings = false,
    .window = gallery_window,
    .start = [](ui::Ctx& ctx, const Look& look) -> std::unique_ptr<Session> {
        prepare_gallery(ctx, look);
        return std::make_unique<RemotePageSession>(look.theme == "light" ? 1 : 0);
    },
};

} // namespace zevo::ui_shot
