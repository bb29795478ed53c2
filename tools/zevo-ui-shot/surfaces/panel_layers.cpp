// The Layers panel of a real App.
#include "tools/zevo-ui-shot/surface.hpp"

#include "zevo-app/app/app.hpp"

namespace zevo::ui_shot {

namespace {

class StubSession final : public Session {
public:
    void frame(ui::Ctx&) override {}
};

} // namespace

const Surface panel_layers_surface{
    .name = "panel:layers",
    .default_size = {1000, 800},
    .uses_settings = true,
    .window = gallery_window,
    .start = [](ui::Host& host, const Look& look) -> std::unique_ptr<Session> {
        prepare_gallery(host.ctx(), look);
        return std::make_unique<StubSession>();
    },
};

} // namespace zevo::ui_shot
