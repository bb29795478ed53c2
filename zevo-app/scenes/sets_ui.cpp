// Switching scene sets, and the rule of a blank set. Built into the App's
// library: the remote's set commands run the same switch as the menu.
#include "zevo-app/scenes/sets_ui.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/editing.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/config/scene_sets.hpp"

namespace zevo::sets_ui {

bool is_blank_set(const AppConfig& config) {
    if (config.profiles.size() != 1 || !config.sources.sources.empty() || !config.lower_thirds.cards.empty())
        return false;
    const Profile& scene = config.profiles.front();
    return !scene.source_id && !scene.dual && scene.layers.empty() && scene.notes.empty();
}

void forget_selection(App& app) {
    app.editing().clear_for_restore();
    app.editing().selected_source.reset();
    app.set_selected_lower_third(std::nullopt);
    app.panels().clear_thumbnails();
}

void switch_set(App& app, const std::string& name) {
    if (name == SceneSets::active_name(app.config()))
        return;
    const AppConfig before = app.config();
    if (const Result<void> switched = SceneSets::switch_to(app.config_mut(), name); !switched) {
        app.set_status(switched.error());
        return;
    }
    // Nothing selected may point into the set that was parked.
    forget_selection(app);
    // Publishing saves.
    app.publish_scene();
    app.reregister_hotkeys();
    app.push_undo("switch-set", before);
    app.toast(i18n::tr_fill("Scene set: {}", name));
}

void switch_set_if_other(App& app, const std::string& name) {
    switch_set(app, name);
    if (name != SceneSets::active_name(app.config()) || !is_blank_set(app.config()))
        return;
    PanelState& panels = app.panels();
    panels.new_scene_open = true;
    panels.new_scene_copy = false;
    panels.new_scene_look = 0;
}

} // namespace zevo::sets_ui
