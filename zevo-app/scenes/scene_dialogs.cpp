// The commands of the scene windows: duplicating, renaming, adding a
// scene of a starting look and the New scene window's "Add scene".
#include "zevo-app/scenes/scene_dialogs.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/editing.hpp"
#include "zevo-app/scenes/scene_names.hpp"
#include "zevo-app/scenes/sets_ui.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/config/scene_names.hpp"
#include "zevo-core/config/templates.hpp"
#include "zevo-core/text.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <string>

namespace zevo::scene_dialogs {

namespace {

// A split screen with a box that shows nothing yet.
bool has_empty_box(const Profile& scene) {
    return scene.dual &&
           std::ranges::any_of(scene.dual->slots, [](const Slot& slot) { return !slot.source_id; });
}

} // namespace

void duplicate_scene(App& app, std::size_t index) {
    if (index >= app.config().profiles.size())
        return;
    Profile copy = app.config().profiles[index];
    app.push_undo("duplicate-scene");
    AppConfig& config = app.config_mut();
    copy.name = strip::unique_scene_name(config.profiles, copy.name);
    const std::string name = copy.name;
    config.profiles.push_back(std::move(copy));
    config.active_profile = config.profiles.size() - 1;
    // The stage shows another scene now.
    app.editing().clear_for_scene_switch();
    app.publish_scene();
    // Both scenes keep one chord: the second grab of it fails quietly.
    app.reregister_hotkeys();
    app.set_status(fmt::format("New scene “{}”.", name));
}

void rename_scene(App& app, std::size_t index, std::string_view text) {
    const std::vector<Profile>& scenes = app.config().profiles;
    if (index >= scenes.size())
        return;
    const std::string_view trimmed = text::trim(text);
    if (trimmed.empty() || trimmed == scenes[index].name)
        return;
    std::string name = config::unique_scene_name(trimmed, scenes, index);
    if (name == scenes[index].name)
        return;
    app.push_undo("rename-scene");
    app.config_mut().profiles[index].name = std::move(name);
    // Publishing saves.
    app.publish_scene();
}

void add_scene_from_template(App& app, std::uint8_t look) {
    app.push_undo("new-scene");
    AppConfig& config = app.config_mut();
    config.active_profile = layout::scene_from_template(static_cast<SceneTemplate>(look), config);
    app.editing().clear_for_scene_switch();
    app.publish_scene();
    app.reregister_hotkeys();
    const Profile& scene = app.config().active_profile_ref();
    app.set_status(has_empty_box(scene)
                       ? fmt::format("Made “{}”. Click each empty box to choose what it shows.", scene.name)
                       : fmt::format("Made “{}”.", scene.name));
}

void add_new_scene(App& app, bool blank) {
    const PanelState& panels = app.panels();
    if (panels.new_scene_copy && !blank) {
        duplicate_scene(app, static_cast<std::size_t>(app.config().active_profile));
    } else if (panels.new_scene_look < no_look) {
        add_scene_from_template(app, panels.new_scene_look);
        if (blank && app.config().profiles.size() > 1) {
            // The set's empty first scene makes way for the new one.
            AppConfig& config = app.config_mut();
            config.profiles.erase(config.profiles.begin());
            config.active_profile = 0;
            app.publish_scene();
            // The keys were registered for the list with the empty scene
            // still in front: every scene's key would be one off.
            app.reregister_hotkeys();
        }
    }
    app.panels().clear_thumbnails();
}

void offer_new_scene(App& app) {
    PanelState& panels = app.panels();
    if (panels.new_scene_offered || app.tour_step() != 6 || !sets_ui::is_blank_set(app.config()))
        return;
    panels.new_scene_offered = true;
    panels.new_scene_look = 0;
    panels.new_scene_open = true;
    panels.new_scene_copy = false;
}

} // namespace zevo::scene_dialogs
