// Presets: saved bundles of scenes with the sources and name cards they
// use. Files in the presets folder, single scenes packaged to travel, and
// the load that merges a bundle into the settings with every reference
// renumbered.
#pragma once

#include "zevo-base/result.hpp"
#include "zevo-core/config/preset.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zevo {
struct AppConfig;
}

namespace zevo::presets {

// What loading a preset did.
struct MergeReport {
    std::vector<std::string> missing_files; // referred to but not on this machine
    std::size_t scenes_added = 0;
    std::size_t sources_added = 0;      // library growth against the start (0 when replacing)
    std::size_t lower_thirds_added = 0; // likewise for the name cards

    bool operator==(const MergeReport&) const = default;
};

// "presets" in the settings folder.
std::filesystem::path presets_dir();
// "Setup YYYY-MM-DD" with today's local date.
std::string default_preset_name();
// "just now", "5 min ago", "3h ago", "2 days ago", "4 months ago".
std::string age_label(std::uint64_t saved_at);
std::string age_label(std::uint64_t saved_at, std::uint64_t now);

// The readable presets of the folder, newest first (equal stamps keep the
// folder's order); files that do not read are left out.
std::vector<std::pair<std::filesystem::path, Preset>> list_presets();
// Writes the preset under a file name made from its name; the path.
Result<std::filesystem::path> save_preset(const Preset& preset);
// The file stem save_preset uses for a name.
std::string file_stem(std::string_view name);
Result<Preset> read_scene_file(const std::filesystem::path& path);
// A preset; else a scene array or a whole settings text as preset "Imported".
Result<Preset> parse_scene_file(std::string_view text);
Result<void> delete_preset(const std::filesystem::path& path);

// The whole live setup as a preset under the trimmed name.
Preset config_to_preset(const AppConfig& config, std::string_view name);
// One scene with copies of the sources and name card it uses, renumbered
// into fresh libraries; none for an index out of range.
std::optional<Preset> scene_to_preset(const AppConfig& config, std::size_t index);
// Adds the preset's scenes (append) or replaces the live ones with them.
MergeReport merge_into_config(const Preset& preset, AppConfig& config, bool append, bool take_hotkeys,
                              bool take_device_name);
// Media, font and picture files the preset names that do not exist here,
// trimmed, sorted by bytes, without duplicates.
std::vector<std::string> missing_files(const Preset& preset);

} // namespace zevo::presets
