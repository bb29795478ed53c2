// The ui2 kit's gallery: a page switcher and the pages of the kit's pieces
// over a fake stage, with a readout of the last change.
#include "tools/zevo-ui-shot/surface.hpp"

#include "zevo-app/settings/capture_chord.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/panel.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/theme_imgui.hpp"
#include "zevo-app/ui2/tests/gallery/gallery.hpp"

namespace zevo::ui_shot {

namespace {

class Ui2Session final : public Session {
public:
    explicit Ui2Session(int mode) : mode_(mode) {}

    void frame(ui::Ctx& ctx) override {
        theme::apply(ctx, mode_);
        ui::PanelStyle style;
        style.fill = theme::active().bg;
        ui::central_panel(ctx, "kit-ui2", style, [](ui::Ui& ui) { ui2_widgets::gallery::draw(ui); });
    }

private:
    int mode_;
};

} // namespace

const Surface kit_ui2_surface{
    .name = "kit:ui2",
    .default_size = {1600, 1000},
    .uses_settings = false,
    .window = gallery_window,
    .start = [](ui::Ctx& ctx, const Look& look) -> std::unique_ptr<Session> {
        prepare_gallery(ctx, look);
        ui2_widgets::gallery::set_chord_decision(shortcuts::capture_chord);
        return std::make_unique<Ui2Session>(look.theme == "light" ? 1 : 0);
    },
};

} // namespace zevo::ui_shot
