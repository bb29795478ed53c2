/*
 * Draws the reset heading and the on/off switch for the active scene's frame. Both read through
 * the const config and take the mutable one only after the user has acted, then publish the scene.
 */
#include "zevo-app/canvas/border_card.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/theme_widgets.hpp"
#include "zevo-app/ui2/toggle_row.hpp"
#include "zevo-core/config/app_config.hpp"

namespace zevo::border_card {

void show(App& app, ui::Ui& ui) {
    if (theme::section_heading(ui, i18n::key("the border"), "border")) {
        // The undo step is pushed before the border is overwritten with default settings, while
        // the old look is still in the scene.
        app.push_undo("reset-border");
        app.config_mut().active_profile_mut().border = BorderSettings{};
        app.publish_scene();
        app.set_status(std::string(i18n::tr("Border reset.")));
        return;
    }
    bool enabled = app.config().active_profile_ref().border.enabled;
    const bool was = enabled;
    ui2_widgets::toggle_row(
        ui, i18n::tr("Frame the whole picture"),
        i18n::tr("Colour, thickness and corners are edited on the Border itself — click it in the picture"),
        enabled);
    if (enabled != was) {
        app.config_mut().active_profile_mut().border.enabled = enabled;
        app.publish_scene();
    }
}

} // namespace zevo::border_card
