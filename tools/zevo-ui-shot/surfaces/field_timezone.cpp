// The time-zone field alone: the zone combo, 300 points wide, with no zone
// set, as an editor shows it.
#include "tools/zevo-ui-shot/surface.hpp"

#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/panel.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/theme_imgui.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui2/ui_fields.hpp"

#include <optional>
#include <string>

namespace zevo::ui_shot {

namespace {

class TimezoneSession final : public Session {
public:
    explicit TimezoneSession(int mode) : mode_(mode) {}

    void frame(ui::Ctx& ctx) override {
        theme::apply(ctx, mode_);
        ui::PanelStyle style;
        style.fill = theme::active().bg;
        style.margin = 16;
        ui::central_panel(ctx, "field-timezone", style,
                          [this](ui::Ui& ui) { ui_fields::timezone_combo(ui, zone_, 300); });
    }

private:
    int mode_;
    std::optional<std::string> zone_; // none: the computer's own time
};

} // namespace

const Surface field_timezone_surface{
    .name = "field:timezone",
    .default_size = {640, 480},
    .uses_settings = false,
    .window = gallery_window,
    .start = [](ui::Ctx& ctx, const Look& look) -> std::unique_ptr<Session> {
        prepare_gallery(ctx, look);
        return std::make_unique<TimezoneSession>(look.theme == "light" ? 1 : 0);
    },
};

} // namespace zevo::ui_shot
