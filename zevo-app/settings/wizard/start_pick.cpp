// Leaving the starting-scene page: the scene it picked is made here.
#include "zevo-app/settings/wizard/tour_state.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/editing.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/config/templates.hpp"

namespace zevo::wizard {

void apply_start_pick(App& app) {
    const std::optional<std::uint8_t> pick = start_pick();
    if (!pick)
        return;
    // The scenes there are stay; the new one joins them and goes on air,
    // without an undo step.
    AppConfig& config = app.config_mut();
    config.active_profile = layout::scene_from_template(static_cast<SceneTemplate>(*pick), config);
    app.editing().clear_for_scene_switch();
    app.publish_scene();
    app.reregister_hotkeys();
    app.set_status(i18n::tr_fill("Made “{}”.", app.config().active_profile_ref().name));
    set_start_pick(std::nullopt);
}

} // namespace zevo::wizard
