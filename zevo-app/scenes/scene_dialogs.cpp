#include "zevo-app/scenes/scene_dialogs.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/editing.hpp"
#include "zevo-app/scenes/scene_names.hpp"
#include "zevo-core/config/app_config.hpp"

#include <fmt/format.h>

#include <string>

namespace zevo::scene_dialogs {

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

} // namespace zevo::scene_dialogs
