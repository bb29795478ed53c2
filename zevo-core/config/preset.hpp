// A saved bundle of scenes with the sources and name cards they use: a
// preset file, a parked scene set, a single-scene export. Each producer
// fills every field; the initialisers are what a stored preset without the
// key takes.
#pragma once

#include "zevo-base/result.hpp"
#include "zevo-core/config/hotkeys.hpp"
#include "zevo-core/config/profile.hpp"
#include "zevo-core/config/source_library.hpp"
#include "zevo-core/lower_third/library.hpp"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zevo {

struct Preset {
    std::string name;           // for a parked set, the set's name
    std::uint64_t saved_at = 0; // seconds since 1970-01-01 00:00 UTC; 0 when unknown
    std::string app_version;    // informative only
    std::vector<Profile> scenes;
    SourceLibrary sources;          // with the ids the scenes use
    LowerThirdLibrary lower_thirds; // with the ids the scenes use
    Hotkeys hotkeys;
    std::string device_name;
    std::uint64_t active_scene = 0; // index into scenes, not kept in range

    // The pretty text of a preset file.
    std::string serialize() const;
    // Writes that text to the path, creating missing folders above it and
    // replacing an existing file.
    Result<void> write_file(const std::filesystem::path& path) const;

    bool operator==(const Preset&) const = default;
};

} // namespace zevo
