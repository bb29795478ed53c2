// The ui5 kit's second sheet: the icon set, the interaction frame, the palette's
// tiles and the settings pieces, filling a 1920 x 1080 window.
#include "tools/zevo-ui-shot/surface.hpp"

#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/panel.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/theme_imgui.hpp"
#include "zevo-app/ui5/tests/gallery_b/gallery_b.hpp"

namespace zevo::ui_shot {

namespace {

class Ui5bSession final : public Session {
public:
    explicit Ui5bSession(int mode) : mode_(mode) {}

    void frame(ui::Ctx& ctx) override {
        theme::apply(ctx, mode_);
        ui::PanelStyle style;
        style.fill = theme::active().bg;
        ui::central_panel(ctx, "kit-ui5b", style, [](ui::Ui& ui) { ui5::gallery_b::draw(ui); });
    }

private:
    int mode_;
};

} // namespace

const Surface kit_ui5b_surface{
    .name = "kit:ui5b",
    .default_size = {1920, 1080},
    .uses_settings = false,
    .window = gallery_window,
    .start = [](ui::Ctx& ctx, const Look& look) -> std::unique_ptr<Session> {
        prepare_gallery(ctx, look);
        return std::make_unique<Ui5bSession>(look.theme == "light" ? 1 : 0);
    },
};

} // namespace zevo::ui_shot
