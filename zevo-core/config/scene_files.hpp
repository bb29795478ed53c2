// Scene files: the active set's scenes written as one JSON array, and the
// reader that takes scenes from such a file, from a whole settings file
// (current or of an early version) or from a preset's fallback.
#pragma once

#include "zevo-base/json/value.hpp"
#include "zevo-base/result.hpp"
#include "zevo-core/config/profile.hpp"

#include <cstddef>
#include <filesystem>
#include <string_view>
#include <vector>

namespace zevo {
struct AppConfig;
}

namespace zevo::config {

// Writes every scene of `profiles` as a pretty JSON array ("[]" for none);
// the folder must exist.
Result<void> export_scenes(const AppConfig& config, const std::filesystem::path& path);
// Appends the file's scenes to `profiles`, each named apart from the scenes
// there before; the number added. On an error nothing changes.
Result<std::size_t> import_scenes_file(AppConfig& config, const std::filesystem::path& path);

} // namespace zevo::config

namespace zevo::presets {

// The scenes of an export array or of a whole settings text; an element
// that reads as no scene becomes an empty scene named after it.
Result<std::vector<Profile>> parse_scenes_json(std::string_view text);
// One element of such a list: a current scene when it has `layers`, else an
// early-version scene converted (without a picture source).
Profile scene_from_import_value(const json::JsonValue& element);

} // namespace zevo::presets
