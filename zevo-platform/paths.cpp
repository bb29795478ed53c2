/*
 * Finds the user's and program's folders by trying environment variables first, then falling back
 * in a fixed order. The chains for settings, videos and pictures end at home_dir(), which itself
 * falls back to the password database and then to "/". Nothing is cached, so a changed variable
 * takes effect at the next call. The one step that changes the disk is the last fallback of
 * program_data_dir(), which makes a folder and then checks what stands there.
 */
#include "zevo-platform/paths.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string_view>

#include <fmt/format.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zevo::platform {
namespace {

// An empty variable counts as unset, so callers go on to their next fallback. The text is copied
// because a later change to the environment may invalidate the pointer from getenv.
std::optional<std::string> env(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0')
        return std::nullopt;
    return std::string(value);
}

std::filesystem::path config_home() {
    if (auto xdg = env("XDG_CONFIG_HOME"))
        return *xdg;
    return home_dir() / ".config";
}

// Reads one entry of user-dirs.dirs, whose lines look like
// XDG_VIDEOS_DIR="$HOME/Videos". Only "$HOME/..." and absolute values are
// meaningful there.
std::optional<std::filesystem::path> user_dirs_entry(std::string_view key) {
    // If the file cannot be opened, the first getline fails and the result is the same as for a
    // missing entry.
    std::ifstream file(config_home() / "user-dirs.dirs");
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line.front() == '#')
            continue;
        const auto eq = line.find('=');
        if (eq == std::string::npos || std::string_view(line).substr(0, eq) != key)
            continue;
        std::string value = line.substr(eq + 1);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        constexpr std::string_view home_prefix = "$HOME";
        if (value.starts_with(home_prefix)) {
            std::string rest = value.substr(home_prefix.size());
            // Joining an absolute path with operator/ would discard the home folder, so "/Videos"
            // left from "$HOME/Videos" is cut to "Videos" first.
            while (!rest.empty() && rest.front() == '/')
                rest.erase(0, 1);
            return rest.empty() ? home_dir() : home_dir() / rest;
        }
        if (!value.empty() && value.front() == '/')
            return std::filesystem::path(value);
        // The first line with the key decides: a relative value ends the search and leaves
        // user_dir() to use its fallback.
        return std::nullopt;
    }
    return std::nullopt;
}

std::filesystem::path user_dir(const char* key, const char* fallback) {
    if (auto direct = env(key))
        return *direct;
    if (auto listed = user_dirs_entry(key))
        return *listed;
    return home_dir() / fallback;
}

} // namespace

std::filesystem::path home_dir() {
    if (auto home = env("HOME"))
        return *home;
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr)
        return entry->pw_dir;
    return "/";
}

std::filesystem::path app_data_dir() {
    if (auto appdata = env("APPDATA"))
        return *appdata;
    return config_home();
}

Result<std::filesystem::path> program_data_dir() {
    if (auto programdata = env("PROGRAMDATA"))
        return std::filesystem::path(*programdata);
    if (auto runtime = env("XDG_RUNTIME_DIR"))
        return std::filesystem::path(*runtime);
    const uid_t uid = getuid();
    std::filesystem::path dir = fmt::format("/tmp/zevo-{}", uid);
    // EEXIST is accepted because an earlier run may have made the folder; the checks below decide
    // whether it can be used.
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
        return fail(fmt::format("Could not create {}: {}", dir.string(), std::strerror(errno)));
    struct stat info {};
    // lstat does not follow a symbolic link, so a link at this name fails the folder test even
    // when it points to a folder.
    if (lstat(dir.c_str(), &info) != 0)
        return fail(fmt::format("Could not read {}: {}", dir.string(), std::strerror(errno)));
    // The mask 0077 covers the group and other bits: mode 0700 gives 0 and passes, 0750 leaves
    // 0050 and is refused.
    if (!S_ISDIR(info.st_mode) || info.st_uid != uid || (info.st_mode & 0077) != 0)
        return fail(fmt::format("{} is not a private folder of this user", dir.string()));
    return dir;
}

std::filesystem::path videos_dir() {
    return user_dir("XDG_VIDEOS_DIR", "Videos");
}

std::filesystem::path pictures_dir() {
    return user_dir("XDG_PICTURES_DIR", "Pictures");
}

std::filesystem::path temp_dir() {
    if (auto tmp = env("TMPDIR"))
        return *tmp;
    return "/tmp";
}

std::string computer_name() {
    // One byte less than the array is offered to gethostname, so the last zero still ends the text
    // if a long name is cut without a terminator.
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0)
        return {};
    return name;
}

Result<std::filesystem::path> program_dir() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return fail(error.message());
    if (!program.has_parent_path())
        return fail("no exe dir");
    return program.parent_path();
}

} // namespace zevo::platform
