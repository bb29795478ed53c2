/*
 * Turns starting at login on and off by writing or removing one desktop entry, and reads the
 * setting back from whether that file is there. To switch it on, set finds the running executable,
 * lets desktop_entry build the text around the escaped path, and moves the finished file into
 * place. Without a usable path it leaves the entry as it is.
 */
#include "zevo-app/shell/autostart.hpp"

#include "zevo-platform/paths.hpp"

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace zevo::autostart {
namespace {

std::optional<std::filesystem::path> running_executable() {
    std::error_code ec;
    auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || path.empty())
        return std::nullopt;
    return path;
}

// One argument of an Exec line: quoted, with the characters that are special
// inside quotes escaped, "%" doubled for the field codes, and every backslash
// doubled again because the value itself is an escaped string.
std::string exec_argument(const std::string& arg) {
    // The path /a$b becomes "/a\$b" in the first loop and "/a\\$b" in the second; a backslash in
    // the path ends up as four.
    std::string quoted = "\"";
    for (const char c : arg) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c == '%' ? std::string("%%") : std::string(1, c);
    }
    quoted += '"';
    std::string value;
    for (const char c : quoted)
        value += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return value;
}

} // namespace

std::filesystem::path entry_path() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // An empty variable counts as unset.
    const std::filesystem::path config =
        xdg != nullptr && *xdg != '\0' ? std::filesystem::path(xdg) : platform::home_dir() / ".config";
    return config / "autostart" / "ZevoStudio2.desktop";
}

std::optional<std::string> desktop_entry(const std::filesystem::path& executable) {
    const std::string path = executable.string();
    // A line break would end the Exec line and turn the rest of the path into a line of its own.
    if (path.empty() || path.find_first_of("\n\r") != std::string::npos)
        return std::nullopt;
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Zevo Studio\n"
           "Exec=" +
           exec_argument(path) +
           "\n"
           "X-GNOME-Autostart-enabled=true\n";
}

void set(bool on) {
    const auto path = entry_path();
    std::error_code ec;
    if (!on) {
        std::filesystem::remove(path, ec);
        return;
    }
    const auto executable = running_executable();
    if (!executable)
        return;
    const auto entry = desktop_entry(*executable);
    if (!entry)
        return;
    std::filesystem::create_directories(path.parent_path(), ec);
    // Written beside the entry and renamed over it, so a reader sees the old entry or the complete
    // new one, and a failed write leaves the old one alone.
    const auto temp = std::filesystem::path(path.string() + ".tmp");
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        file << *entry;
        if (!file.flush()) {
            std::filesystem::remove(temp, ec);
            return;
        }
    }
    std::filesystem::rename(temp, path, ec);
}

bool query() {
    std::error_code ec;
    return std::filesystem::is_regular_file(entry_path(), ec);
}

} // namespace zevo::autostart
