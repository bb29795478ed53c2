/*
 * Carries out the document's operations by passing its members to free functions: the json layer
 * for text, the config functions for hotkeys and files. Saving and backing up both start from
 * serialize, while the change check feeds the compact form straight into a hash. The two accessors
 * for the scene on air clamp the index alike, but only the mutable one writes to the document.
 */
#include "zevo-core/config/app_config.hpp"

#include "zevo-base/json/hash.hpp"
#include "zevo-base/json/json.hpp"
#include "zevo-core/config/app_config_json.hpp"
#include "zevo-core/config/file.hpp"
#include "zevo-core/config/sketchpad.hpp"

#include <algorithm>

namespace zevo {

std::vector<Profile> config::default_profiles() {
    std::vector<Profile> out;
    out.push_back(Profile::make("Default"));
    return out;
}

const Profile& AppConfig::active_profile_ref() const {
    if (profiles.empty()) {
        // A function-local static: concurrent first readers see one fully
        // built scene.
        static const Profile fallback = Profile::make("Default");
        return fallback;
    }
    // With three scenes a stored index of 7 reads scene 2. The empty case has returned by now, so
    // size() - 1 cannot wrap.
    return profiles[std::min<std::uint64_t>(active_profile, profiles.size() - 1)];
}

namespace {

// Scenes without a chord keep their slot, so a position in the result is also the scene's index.
std::vector<std::optional<Hotkey>> scene_chords(const std::vector<Profile>& profiles) {
    std::vector<std::optional<Hotkey>> out;
    out.reserve(profiles.size());
    for (const auto& p : profiles)
        out.push_back(p.hotkey);
    return out;
}

} // namespace

std::vector<HotkeyBinding> AppConfig::hotkey_bindings() const {
    return config::hotkey_bindings(hotkeys, scene_chords(profiles));
}

std::vector<HotkeyConflict> AppConfig::hotkey_conflicts() const {
    return config::hotkey_conflicts(hotkeys, scene_chords(profiles));
}

std::optional<std::string> AppConfig::scene_hotkey_label(std::size_t index) const {
    return config::scene_hotkey_label(hotkeys, scene_chords(profiles), index);
}

Profile& AppConfig::active_profile_mut() {
    if (profiles.empty())
        profiles.push_back(Profile::make("Default"));
    // Must follow the push_back above, which makes the size at least 1. The returned reference
    // points into the vector and is lost when scenes are added or removed.
    active_profile = std::min<std::uint64_t>(active_profile, profiles.size() - 1);
    return profiles[active_profile];
}

std::string AppConfig::ensure_sketchpad_room() {
    if (sketchpad_room.empty())
        sketchpad_room = source::new_room_code();
    return sketchpad_room;
}

json::Expected<AppConfig> AppConfig::from_json_str(std::string_view text) {
    return json::from_str<AppConfig>(text);
}

std::string AppConfig::serialize() const {
    return json::pretty(*this);
}

void AppConfig::serialize_compact(std::string& out) const {
    out += json::compact(*this);
}

std::uint64_t AppConfig::compact_hash() const {
    json::SettingsHasher hasher;
    json::Writer w(json::Layout::Compact, json::Escapes::Short, hasher);
    json::write(w, *this);
    // Text the writer may still hold has to reach the hasher before finish reads the result.
    w.flush();
    return hasher.finish();
}

Result<void> AppConfig::save() const {
    return config::save_text(serialize());
}

Result<std::filesystem::path> config::backup_config(const AppConfig& config) {
    return config::backup_text(config.serialize());
}

} // namespace zevo
