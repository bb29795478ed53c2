/*
 * Writes scenes out as JSON text and reads them back in. An import parses the whole text first and
 * appends to the config only once that has succeeded, so a failed read or parse leaves the scene
 * list as it was. Single elements that cannot be read do not stop an import: each is logged and
 * replaced by an empty scene.
 */
#include "zevo-core/config/scene_files.hpp"

#include "zevo-base/json/json.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/config/legacy_v1_json.hpp"
#include "zevo-core/config/migrate.hpp"
#include "zevo-core/config/profile_json.hpp"
#include "zevo-core/config/scene_names.hpp"
#include "zevo-core/config/text_file.hpp"
#include "zevo-core/log.hpp"

namespace zevo {

namespace config {

Result<void> export_scenes(const AppConfig& config, const std::filesystem::path& path) {
    return write_text_file(path, json::pretty(config.profiles));
}

Result<std::size_t> import_scenes_file(AppConfig& config, const std::filesystem::path& path) {
    auto text = read_text_file(path);
    if (!text)
        return std::unexpected(text.error());
    auto scenes = presets::parse_scenes_json(*text);
    if (!scenes)
        return std::unexpected(scenes.error());
    // Only the scenes that were there before count: two scenes of one file
    // may keep the same name.
    const std::vector<Profile> before = config.profiles;
    for (auto& scene : *scenes) {
        scene.name = unique_scene_name(scene.name, before);
        config.profiles.push_back(std::move(scene));
    }
    // The loop moved from the elements but left the vector's length alone, so this is still the
    // number added; 0 for an empty array.
    return scenes->size();
}

} // namespace config

namespace presets {

Profile scene_from_import_value(const json::JsonValue& element) {
    std::string error;
    // This key alone picks the format: an element with `layers` that fails to parse is not tried
    // again as an early-version scene.
    if (element.find("layers") != nullptr) {
        auto scene = json::from_value<Profile>(element);
        if (scene)
            return std::move(*scene);
        error = scene.error().to_string();
    } else {
        auto legacy = json::from_value<ProfileV1>(element);
        if (legacy)
            return Profile::from_v1(*legacy);
        error = legacy.error().to_string();
    }
    const auto* name = element["name"].as_string();
    Profile empty = Profile::make(name ? *name : "Imported");
    log::write("scene", "imported scene \"" + empty.name + "\" could not be read (" + error +
                            "); an empty scene takes its place");
    return empty;
}

Result<std::vector<Profile>> parse_scenes_json(std::string_view text) {
    auto value = json::value_from_str(text);
    if (!value)
        return fail("not a scene file: " + value.error().to_string());
    // An object must hold its list under "profiles"; other values must be an array themselves.
    // Anything else leaves this null and fails below. It points into `value`, which has to outlive
    // the loop.
    const json::JsonValue::Array* elements = nullptr;
    if (const auto* profiles = value->find("profiles"))
        elements = profiles->as_array();
    else if (!value->is_object())
        elements = value->as_array();
    if (elements == nullptr)
        return fail("no scenes found in that file");
    std::vector<Profile> out;
    out.reserve(elements->size());
    for (const auto& element : *elements)
        out.push_back(scene_from_import_value(element));
    return out;
}

} // namespace presets
} // namespace zevo
