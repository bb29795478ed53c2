// What a settings load or a migration tells its caller besides the document.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace zevo {

namespace load_status {
// The settings file could not be read as text (as a rule: it does not exist
// yet); the document is the default one.
struct Fresh {
    bool operator==(const Fresh&) const = default;
};
// The file was read as a current document.
struct Loaded {
    bool operator==(const Loaded&) const = default;
};
// The file's text is no settings document; the document is the default one.
struct Unreadable {
    std::string backup; // path of the kept copy, or no_backup
    std::string error;  // the reader's message with its line and column
    bool operator==(const Unreadable&) const = default;
};
// The file had an older version and was converted.
struct Migrated {
    std::string backup; // path of the migration's copy, or no_backup
    std::uint32_t from_version = 0;
    bool operator==(const Migrated&) const = default;
};

// Stands for the kept copy's path when it could not be written.
inline constexpr std::string_view no_backup = "(could not write backup)";
} // namespace load_status

using LoadStatus =
    std::variant<load_status::Fresh, load_status::Loaded, load_status::Unreadable, load_status::Migrated>;

} // namespace zevo
