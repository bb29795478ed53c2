/*
 * Checks which environment variables, settings files and fallbacks decide the platform's folders.
 * The fixture tests begin with an empty temporary HOME, then set variables one by one and ask
 * again, so they also rely on the environment being read at each call. The fallback for program
 * data is the exception to the isolation: it is a real folder under /tmp named after the user id,
 * shared with whatever else that user runs.
 */
#include "zevo-platform/paths.hpp"

#include "testing/files.hpp"
#include "testing/scoped_env.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace zevo::platform;

namespace {

// Points HOME at a fresh folder and clears the variables the rules read.
class EnvTest : public ::testing::Test {
protected:
    void set(const std::string& name, const std::optional<std::string>& value) { env_.set(name, value); }

    void SetUp() override {
        for (const char* name : {"APPDATA", "XDG_CONFIG_HOME", "PROGRAMDATA", "XDG_RUNTIME_DIR",
                                 "XDG_VIDEOS_DIR", "XDG_PICTURES_DIR", "TMPDIR"}) {
            set(name, std::nullopt);
        }
        set("HOME", home_.string());
    }

    // home_ is initialised from temp_ and so must stay declared after it.
    zevo::testing::ScopedEnv env_;
    zevo::testing::TempDir temp_;
    const fs::path home_ = temp_.path();
};

} // namespace

TEST_F(EnvTest, AppDataPrefersAppdataThenXdgConfigThenHomeConfig) {
    EXPECT_EQ(app_data_dir(), home_ / ".config");
    set("XDG_CONFIG_HOME", "/srv/xdg");
    // The variable's folder is taken as it stands; .config is added only beneath HOME.
    EXPECT_EQ(app_data_dir(), fs::path("/srv/xdg"));
    set("APPDATA", "/srv/appdata");
    EXPECT_EQ(app_data_dir(), fs::path("/srv/appdata"));
    set("APPDATA", ""); // an empty variable counts as unset
    EXPECT_EQ(app_data_dir(), fs::path("/srv/xdg"));
}

TEST_F(EnvTest, ProgramDataPrefersProgramdataThenRuntimeDir) {
    set("XDG_RUNTIME_DIR", "/run/user/4242");
    EXPECT_EQ(program_data_dir().value(), fs::path("/run/user/4242"));
    set("PROGRAMDATA", "/srv/programdata");
    EXPECT_EQ(program_data_dir().value(), fs::path("/srv/programdata"));
}

TEST_F(EnvTest, ProgramDataFallbackIsAPrivateFolderOfTheUser) {
    const auto dir = program_data_dir();
    ASSERT_TRUE(dir.has_value()) << dir.error();
    EXPECT_EQ(*dir, fs::path("/tmp/zevo-" + std::to_string(getuid())));
    struct stat info {};
    // lstat looks at a symbolic link itself, so a link to a private folder would fail the next
    // check, where stat would follow it.
    ASSERT_EQ(lstat(dir->c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(info.st_uid, getuid());
}

TEST_F(EnvTest, ProgramDataFallbackRefusesAFolderOthersCanReach) {
    const fs::path dir = "/tmp/zevo-" + std::to_string(getuid());
    // The first call makes sure the folder exists, so that chmod has something to change.
    ASSERT_TRUE(program_data_dir().has_value());
    ASSERT_EQ(chmod(dir.c_str(), 0777), 0);
    const auto refused = program_data_dir();
    // The mode is put back before the result is checked: a failed ASSERT leaves the test at once,
    // and the folder would stay open to others and be refused from then on.
    ASSERT_EQ(chmod(dir.c_str(), 0700), 0);
    ASSERT_FALSE(refused.has_value());
    EXPECT_NE(refused.error().find("is not a private folder"), std::string::npos);
}

// The order is variable, then user-dirs.dirs, then the English name beneath HOME. In the file,
// $HOME/Filme is expanded to the test's home, while /data/Bilder is used unchanged.
TEST_F(EnvTest, UserFoldersFollowXdgSettingsThenHome) {
    EXPECT_EQ(videos_dir(), home_ / "Videos");
    EXPECT_EQ(pictures_dir(), home_ / "Pictures");

    fs::create_directories(home_ / ".config");
    std::ofstream(home_ / ".config" / "user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                                        << "XDG_VIDEOS_DIR=\"$HOME/Filme\"\n"
                                                        << "XDG_PICTURES_DIR=\"/data/Bilder\"\n";
    EXPECT_EQ(videos_dir(), home_ / "Filme");
    EXPECT_EQ(pictures_dir(), fs::path("/data/Bilder"));

    set("XDG_VIDEOS_DIR", "/media/clips");
    EXPECT_EQ(videos_dir(), fs::path("/media/clips"));
}

TEST_F(EnvTest, TempDirFollowsTmpdir) {
    EXPECT_EQ(temp_dir(), fs::path("/tmp"));
    set("TMPDIR", "/var/tmp/zevo");
    EXPECT_EQ(temp_dir(), fs::path("/var/tmp/zevo"));
}

TEST(Paths, ComputerNameIsTheHostName) {
    // Zero-filled and passed one byte short, because gethostname need not end a truncated name
    // with a zero.
    char expected[256] = {};
    ASSERT_EQ(gethostname(expected, sizeof expected - 1), 0);
    EXPECT_EQ(computer_name(), expected);
    EXPECT_FALSE(computer_name().empty());
}

TEST(Paths, ProgramDirIsTheFolderOfTheRunningProgram) {
    const auto folder = program_dir();
    ASSERT_TRUE(folder.has_value()) << folder.error();
    EXPECT_TRUE(folder->is_absolute());
    // Ties the test to the file name of the test program; renaming that program breaks it.
    EXPECT_TRUE(fs::is_regular_file(*folder / "zevo-platform-tests"));
}
