// The Remote Control window of a real App.
#include "tools/zevo-ui-shot/surface.hpp"

#include "zevo-app/app/app.hpp"

namespace zevo::ui_shot {

namespace {

class StubSession final : public Session {
public:
    void frame(ui::Ctx&) override {}
};

} // namespace

const Surface window_remote_surface{
    .name = "window:remote",
    .default_size = {1280, 900},
    .uses_settings = true,
    .window = gallery_window,
    .start = [](ui::Host& host, const Look& look) -> std::unique_ptr<Session> {
        prepare_gallery(host.ctx(), look);
        return std::make_unique<StubSession>();
    },
};

} // namespace zevo::ui_shot
