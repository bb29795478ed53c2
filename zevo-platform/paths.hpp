// Where the system keeps its files: the user's settings folder, the folder
// shared with the camera library, the user's Videos and Pictures folders,
// the temporary folder and the running program's own folder, plus the
// machine's name for support reports.
#pragma once

#include "zevo-base/result.hpp"

#include <filesystem>
#include <string>

namespace zevo::platform {

// The per-user application-data folder: $APPDATA, else $XDG_CONFIG_HOME,
// else ~/.config. Not created here.
std::filesystem::path app_data_dir();

// The folder shared between the program and the camera library:
// $PROGRAMDATA, else $XDG_RUNTIME_DIR, else /tmp/zevo-<uid>. The last one is
// created with mode 0700 and refused when it exists but is not a folder owned
// by this user (another user could otherwise read or plant files there).
Result<std::filesystem::path> program_data_dir();

// The user's Videos and Pictures folders: the XDG user folder if one is set
// ($XDG_VIDEOS_DIR / $XDG_PICTURES_DIR or user-dirs.dirs), else ~/Videos and
// ~/Pictures. Not created here.
std::filesystem::path videos_dir();
std::filesystem::path pictures_dir();

// $TMPDIR, else /tmp.
std::filesystem::path temp_dir();

// The machine's host name; empty when it cannot be read.
std::string computer_name();

// The user's home folder: $HOME, else the password database entry.
std::filesystem::path home_dir();

// The folder of the running program; fails with the system's text when its
// path cannot be read.
Result<std::filesystem::path> program_dir();

} // namespace zevo::platform
