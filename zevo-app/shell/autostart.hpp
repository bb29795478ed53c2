// Start with the desktop session: an XDG autostart entry that starts this
// executable when the user logs in. The entry file is the only state; nothing
// is cached or copied into the settings.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace zevo::autostart {

// Writes (on) or removes (off) the entry for the running executable. Failures
// are dropped: the next query() shows the real state.
void set(bool on);

// True exactly when the entry exists; its command is not compared with the
// current executable's path.
bool query();

// Where the entry lives: the autostart folder of $XDG_CONFIG_HOME (else
// ~/.config), file "ZevoStudio2.desktop".
std::filesystem::path entry_path();

// The entry's text for an executable, its path quoted and escaped by the
// desktop-entry rules; none for a path that an entry cannot carry (a line break).
std::optional<std::string> desktop_entry(const std::filesystem::path& executable);

} // namespace zevo::autostart
