// The Remote Control page with a made-up link and client.
#include "tools/zevo-ui-shot/surface.hpp"

#include "zevo-app/app/app.hpp"

namespace zevo::ui_shot {

namespace {

class StubSession final : public Session {
public:
    void frame(ui::Ctx&) override {}
};

} // namespace

const Surface panel_remote_page_surface{
    .name = "panel:remote-page",
    .default_size = {1000, 700},
    .uses_settings = false,
    .window = gallery_window,
    .start = [](ui::Host& host, const Look& look) -> std::unique_ptr<Session> {
        prepare_gallery(host.ctx(), look);
        return std::make_unique<StubSession>();
    },
};

} // namespace zevo::ui_shot
