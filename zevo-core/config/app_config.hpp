// The settings document: everything the program remembers between runs.
// One exists while the program runs, owned by the application object and
// changed on the UI thread only; it is saved to config.json after every
// change. The initialisers are the values of a new document.
#pragma once

#include "zevo-base/json/error.hpp"
#include "zevo-base/result.hpp"
#include "zevo-core/config/hotkey_bindings.hpp"
#include "zevo-core/config/hotkeys.hpp"
#include "zevo-core/config/load_status.hpp"
#include "zevo-core/config/prefs.hpp"
#include "zevo-core/config/profile.hpp"
#include "zevo-core/config/recording.hpp"
#include "zevo-core/config/scene_sets.hpp"
#include "zevo-core/config/service_urls.hpp"
#include "zevo-core/config/source_library.hpp"
#include "zevo-core/config/streaming.hpp"
#include "zevo-core/lower_third/library.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zevo {

namespace config {
// One new scene named "Default".
std::vector<Profile> default_profiles();
} // namespace config

struct AppConfig {
    std::uint32_t version = 3;
    std::string device_name = "Zevo.Studio"; // what other programs list the virtual camera as
    std::uint32_t source_camera_index = 0;   // position in the system's camera list
    Hotkeys hotkeys;
    std::vector<Profile> profiles = config::default_profiles(); // the scene strip's order
    // Not kept in range: readers go through active_profile_ref/_mut.
    std::uint64_t active_profile = 0;
    bool setup_dismissed = false;
    bool advanced = false; // "Show advanced controls"
    bool explain = false;  // "Show help instantly"
    RecordingSettings recording;
    StreamSettings streaming;
    SceneSets scene_sets;
    LowerThirdLibrary lower_thirds;
    std::string sketchpad_base_url = config::default_sketchpad_base_url();
    SourceLibrary sources;
    bool camera_running = false; // go live by itself at start
    std::uint16_t remote_port = 9000;
    std::string server_url = config::default_server_url();
    bool check_updates = true;
    std::uint32_t web_view_cache = 3; // scenes off screen that keep their web pages loaded
    bool stable_background_removal = true;
    float background_threshold = 0.6f;
    std::uint32_t background_edge_trim = 2;
    bool annotate_on = false;
    bool flip_output = false;
    bool switcher_show_keys = true;
    bool switcher_show_monitor = false;
    std::string language; // two-letter code; anything unknown is English
    bool switcher_open = false;
    std::string sketchpad_room; // secret: made once, then kept
    std::string annotate_token; // secret: made once, then kept
    bool web_annotation_control = true;
    std::string instance_name;
    bool remote_enabled = false;
    UiPrefs ui;

    // The scene on air for reading: the one at active_profile, clamped to
    // the last; with no scenes a shared read-only "Default" scene, built
    // once. Changes nothing. (Named apart from the field of the same name.)
    const Profile& active_profile_ref() const;
    // The scene on air for changing: appends "Default" when there is none
    // and stores the clamped index.
    Profile& active_profile_mut();

    // Fills an empty sketchpad_room with a new room code; returns the code.
    // Does not save.
    std::string ensure_sketchpad_room();

    // The global hotkeys and the scenes' own chords as the bindings the
    // hotkey thread registers; chords that two bindings share; the key that
    // switches to scene `index`, if any.
    std::vector<HotkeyBinding> hotkey_bindings() const;
    std::vector<HotkeyConflict> hotkey_conflicts() const;
    std::optional<std::string> scene_hotkey_label(std::size_t index) const;

    // Reads config.json at start-up: the current document with its repairs,
    // an older one migrated, or the default document with the reason. Never
    // fails; keeps a copy of a file it cannot use and saves when a repair
    // changed the document.
    static std::pair<AppConfig, LoadStatus> load();

    // One whole settings text: white space may surround the document,
    // nothing else may follow it.
    static json::Expected<AppConfig> from_json_str(std::string_view text);
    // The pretty text written to config.json and its backups.
    std::string serialize() const;
    // The same members and values without any white space, appended to
    // `out`: a function of the document alone, for telling by a hash
    // whether anything written has changed. Cannot fail.
    void serialize_compact(std::string& out) const;
    // json::settings_hash of that text, written straight into the hash a
    // piece at a time: the periodic change check builds no copy of the text.
    std::uint64_t compact_hash() const;
    // Replaces config.json atomically; on failure the old file stays.
    Result<void> save() const;

    bool operator==(const AppConfig&) const = default;
};

namespace config {
// Writes a time-stamped backup of the document and prunes old ones; the
// new backup's path.
Result<std::filesystem::path> backup_config(const AppConfig& config);
} // namespace config

} // namespace zevo
