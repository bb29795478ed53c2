// Settings files of versions 0 to 2 turned into the current document: the
// fixed overlays of early scenes become layers, each scene's own picture
// source moves into the shared source library. The conversion never fails
// as a whole; what it cannot read takes its default.
#pragma once

#include "zevo-base/json/value.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/config/load_status.hpp"

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace zevo::config {

// The settings version a parsed text declares: the top-level `version` when
// it is a non-negative integer (its low 32 bits), else 1.
std::uint32_t declared_version(const json::JsonValue& value);

// Converts a whole settings text of `version` (1 when the text had none or
// is no JSON). Keeps the text as "config.v{version}-{stamp}.json" in the
// settings folder first. Status Migrated, or Unreadable for a text that is
// no JSON (with the default document).
std::pair<AppConfig, LoadStatus> migrate(std::string_view text, std::uint32_t version);

// One element of an old `profiles` array; the scene's picture source is
// added to `sources`, shared by all scenes of the file.
Profile profile_from_v1(const json::JsonValue& element, std::uint32_t version, SourceLibrary& sources);

// The settings text of the earlier major version as a current document.
AppConfig migrate_text(std::string_view text);

} // namespace zevo::config
