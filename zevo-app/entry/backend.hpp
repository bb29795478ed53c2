// Installing the camera library where the camera side loads it from, and
// registering its class; reading back whether that worked. The install runs
// in a separate process of the program ("--install"), which leaves its error
// text in a small file for the running instance to show; no administrator
// rights are needed, since both files lie in the user's own folders.
#pragma once

#include "zevo-app/app/backend_cache.hpp"
#include "zevo-base/result.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zevo::backend {

// The camera library as it is built beside the program.
inline constexpr std::string_view library_file_name = "libzevo_mf.so";
inline constexpr std::string_view install_error_file_name = "zevo-install-error.txt";

// "lib" in the "Zevox" folder of the shared program-data folder.
Result<std::filesystem::path> install_dir();
// The installed library's path inside install_dir().
Result<std::filesystem::path> installed_library();

// The whole install, taking the library from the program's own folder.
Result<void> install();
// The same with the program's folder given: copies that folder's library into
// the install folder (through a temporary file and a rename, so a process
// that has the old one loaded keeps a sound copy), checks the installed bytes
// against the source, prepares the frame folder and registers the class.
Result<void> install_from(const std::filesystem::path& program_dir);

// Unregisters the installed library when there is one; deletes nothing.
Result<void> uninstall();

// Calls the library's registration entry point (or the unregistration one).
// A failure reads "Registering the camera library failed with status exit
// code: N" (3: cannot be loaded, 4: no entry point, 5: the entry point
// failed).
Result<void> register_library(const std::filesystem::path& library, bool unregister);

// Starts the program again with `argument`, without waiting for it.
Result<void> run_elevated(std::string_view argument);

// Whether the class is registered machine-wide; a per-user registration
// does not count.
bool is_registered();

BackendState install_state();
BackendState install_state_for(const std::filesystem::path& program_dir);
// The two files install_state compares, those that can be named: the
// library beside the program and the installed one.
std::vector<std::filesystem::path> library_files();

std::filesystem::path install_error_path();
// Both ignore failures.
void clear_install_error();
void write_install_error(std::string_view text);

// The newest crash file of the camera library that the user has not
// dismissed, after deleting all but the five newest crash files and markers.
std::optional<std::filesystem::path> find_unseen_dll_crash();
std::optional<std::filesystem::path> find_unseen_dll_crash_in(const std::filesystem::path& folder);

// What the running instance shows after starting an install: that it is
// installing, or the reason it could not start.
std::string request_install_status();

struct InstallOutcome {
    bool installed = false;
    std::string status;
};
// Refresh after an install: the registration decides; the error file's text
// is shown only when the class is not registered.
InstallOutcome finish_install();

} // namespace zevo::backend
