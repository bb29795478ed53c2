// The ui5 kit's gallery: every basic widget of the kit, labelled, in fixed
// states, filling a 1920 x 1080 window.
#include "tools/zevo-ui-shot/surface.hpp"

#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/panel.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/theme_imgui.hpp"
#include "zevo-app/ui5/tests/gallery/gallery.hpp"

namespace zevo::ui_shot {

namespace {

class Ui5Session final : public Session {
public:
    explicit Ui5Session(int mode) : mode_(mode) {}

    void frame(ui::Ctx& ctx) override {
        theme::apply(ctx, mode_);
        ui::PanelStyle style;
        style.fill = theme::active().bg;
        ui::central_panel(ctx, "kit-ui5", style, [](ui::Ui& ui) { ui5::gallery::draw(ui); });
    }

private:
    int mode_;
};

} // namespace

const Surface kit_ui5_surface{
    .name = "kit:ui5",
    .default_size = {1920, 1080},
    .uses_settings = false,
    .window = gallery_window,
    .start = [](ui::Ctx& ctx, const Look& look) -> std::unique_ptr<Session> {
        prepare_gallery(ctx, look);
        return std::make_unique<Ui5Session>(look.theme == "light" ? 1 : 0);
    },
};

} // namespace zevo::ui_shot
