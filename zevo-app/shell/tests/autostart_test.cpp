/*
 * Checks the desktop entry text that autostart produces and the switching of the entry on and off.
 * The second test points XDG_CONFIG_HOME at a temporary folder before any autostart call, so the
 * entry lands there and not in the user's own configuration.
 */
#include "zevo-app/shell/autostart.hpp"

#include "testing/files.hpp"

#include "testing/scoped_env.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;
using zevo::testing::read_file;
using namespace zevo;

namespace {

// Returns what follows "Exec=" up to the line's end. The 6 is the length of "\nExec=" with its
// newline; the entry must hold such a line.
std::string exec_line(const std::string& entry) {
    const auto at = entry.find("\nExec=");
    return entry.substr(at + 6, entry.find('\n', at + 1) - at - 6);
}

} // namespace

TEST(Autostart, ExecLineQuotesAndEscapesThePath) {
    // Two layers of escaping add up: a "$" gains two backslashes, a single backslash becomes four,
    // and "%" is doubled because it starts a field code in Exec.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"/opt/zevo/zevo-app", R"("/opt/zevo/zevo-app")"},
        {"/home/ann/My Apps/zevo-app", R"("/home/ann/My Apps/zevo-app")"},
        {"/a/$HOME/`x`/\"q\"", R"("/a/\\$HOME/\\`x\\`/\\"q\\"")"},
        {"/a/100%/zevo-app", R"("/a/100%%/zevo-app")"},
        {"/a/back\\slash", R"("/a/back\\\\slash")"},
    };
    for (const auto& [path, expected] : cases) {
        const auto entry = autostart::desktop_entry(std::string(path));
        ASSERT_TRUE(entry.has_value()) << path;
        EXPECT_TRUE(entry->starts_with("[Desktop Entry]\nType=Application\n")) << *entry;
        EXPECT_EQ(exec_line(*entry), expected) << path;
    }
    EXPECT_FALSE(autostart::desktop_entry("/a/line\nbreak").has_value());
    EXPECT_FALSE(autostart::desktop_entry("").has_value());
}

TEST(Autostart, EntryAppearsAndDisappears) {
    const zevo::testing::TempDir temp;
    const fs::path dir = temp.path();
    zevo::testing::ScopedEnv env;
    env.set("XDG_CONFIG_HOME", dir.string());
    ASSERT_EQ(autostart::entry_path(), dir / "autostart" / "ZevoStudio2.desktop");

    EXPECT_FALSE(autostart::query());
    autostart::set(true);
    // A second switch-on must not add another file; the count below stays 1.
    autostart::set(true);
    EXPECT_TRUE(autostart::query());
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "autostart"), fs::directory_iterator()), 1);
    const std::string entry = read_file(autostart::entry_path());
    EXPECT_EQ(exec_line(entry), "\"" + fs::read_symlink("/proc/self/exe").string() + "\"");

    autostart::set(false);
    EXPECT_FALSE(autostart::query());
    autostart::set(false); // removing a missing entry is quietly nothing
    EXPECT_FALSE(autostart::query());
}
