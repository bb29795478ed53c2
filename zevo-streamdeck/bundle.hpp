// The plugin's bundle: the folder the Stream Deck application installs,
// with its manifest, the action list icons and the property inspector page.
#pragma once

#include "zevo-base/json/value.hpp"
#include "zevo-base/result.hpp"

#include <filesystem>
#include <span>
#include <string_view>

namespace zevo::plugin {

// The 23 action names, in the order the manifest lists them.
std::span<const std::string_view> action_names();

json::JsonValue bundle_manifest(std::string_view version);

// Writes manifest.json and icons/<name>.svg into `folder`.
Result<void> write_bundle(const std::filesystem::path& folder, std::string_view version);

} // namespace zevo::plugin
