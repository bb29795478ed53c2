// The settings file on disk: atomic save, backups and their pruning, the
// listings, the folder and file modes, and saves that fail part-way.
#include "zevo-core/config/file.hpp"
#include "zevo-core/settings_folder.hpp"

#include "testing/files.hpp"
#include "testing/scoped_env.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace zevo {
namespace {

namespace fs = std::filesystem;
using testing::read_file;

// The mask keeps the nine permission bits and the setuid, setgid and sticky bits, and drops the
// file type, so a comparison with 0700u also fails on a stray special bit. `st` starts zeroed and
// the check is an EXPECT, so a missing path is reported with its name and yields 0.
unsigned mode_of(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

void write_plain(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> names(const std::vector<fs::path>& paths) {
    std::vector<std::string> out;
    for (const auto& p : paths)
        out.push_back(p.filename().string());
    return out;
}

class ConfigFile : public ::testing::Test {
protected:
    ConfigFile() { env_.set("APPDATA", appdata_.path().string()); }

    fs::path dir() const { return appdata_.path() / "Zevox2"; }
    // Must match the name that save_text() picks, since tests block this path or look for
    // leftovers there; process 4242 would give config.json.tmp.4242.
    fs::path temporary() const { return dir() / ("config.json.tmp." + std::to_string(::getpid())); }

    testing::TempDir appdata_;
    testing::ScopedEnv env_;
};

TEST_F(ConfigFile, PathsComeFromTheApplicationDataFolder) {
    EXPECT_EQ(config::config_dir(), dir());
    EXPECT_EQ(config::config_path(), dir() / "config.json");
    EXPECT_EQ(config::backups_dir(), dir() / "backups");
    EXPECT_FALSE(fs::exists(dir())); // computing a path creates nothing
}

TEST_F(ConfigFile, SaveWritesTheBytesUnchangedAndLeavesNoTemporaryFile) {
    ASSERT_TRUE(config::save_text("{\n  \"version\": 3\n}"));
    ASSERT_TRUE(config::save_text("{\n  \"version\": 4\n}"));
    EXPECT_EQ(read_file(config::config_path()), "{\n  \"version\": 4\n}");
    // Checked apart from the listing below: the temporary name does not end in .json, so
    // list_json_files() would not show it.
    EXPECT_FALSE(fs::exists(temporary()));
    EXPECT_EQ(names(config::list_json_files(dir())), std::vector<std::string>{"config.json"});
}

TEST_F(ConfigFile, TheFolderIsTheUsersAloneAndEveryFileIsPrivate) {
    // The modes must not depend on the user's umask being strict.
    struct OpenUmask {
        // Set before the first save because a mask acts when a file or folder is created. With 0
        // nothing is masked out, so private modes can only come from the code under test. The
        // destructor puts the old mask back even when an ASSERT leaves the test early, which
        // matters because the mask belongs to the whole process.
        mode_t old = ::umask(0);
        ~OpenUmask() { ::umask(old); }
    } open_umask;
    ASSERT_TRUE(config::save_text("{}"));
    auto backup = config::backup_text("{}", 1700000000);
    ASSERT_TRUE(backup) << backup.error();
    EXPECT_EQ(mode_of(dir()), 0700u);
    EXPECT_EQ(mode_of(config::config_path()), 0600u);
    EXPECT_EQ(mode_of(config::backups_dir()), 0700u);
    EXPECT_EQ(mode_of(*backup), 0600u);

    // Files left with a loose mode (a temporary file of a failed save, a
    // backup of the same second) are tightened when they are written again.
    write_plain(temporary(), "stale");
    ::chmod(temporary().c_str(), 0644);
    ::chmod(backup->c_str(), 0644);
    // The rename carries the temporary file's mode over to config.json, so a leftover at 0644
    // would loosen the settings file if its mode were not set again.
    ASSERT_TRUE(config::save_text("{}"));
    ASSERT_TRUE(config::backup_text("{}", 1700000000));
    EXPECT_EQ(mode_of(config::config_path()), 0600u);
    EXPECT_EQ(mode_of(*backup), 0600u);
}

TEST_F(ConfigFile, FailedSavesReturnTheErrorAndKeepTheOldFile) {
    // `block` sets up the obstacle after a good save, and `check_intact` then looks for the text
    // that was there before. `temporary_written` tells how far the save gets: only with the rename
    // blocked is the new text already in the temporary file. The lambdas become plain function
    // pointers and so capture nothing; the paths reach them as arguments.
    struct Case {
        const char* what;
        void (*block)(const fs::path& dir, const fs::path& temporary);
        void (*check_intact)(const fs::path& dir);
        bool temporary_written;
    };
    const Case cases[] = {
        {"the settings folder is a regular file",
         [](const fs::path& dir, const fs::path&) {
             fs::remove_all(dir);
             write_plain(dir, "old");
         },
         [](const fs::path& dir) { EXPECT_EQ(read_file(dir), "old"); }, false},
        {"the temporary file's name is taken by a folder",
         [](const fs::path&, const fs::path& temporary) { fs::create_directory(temporary); },
         [](const fs::path& dir) { EXPECT_EQ(read_file(dir / "config.json"), "old"); }, false},
        {"config.json is a folder, which the rename cannot replace",
         [](const fs::path& dir, const fs::path&) {
             fs::remove(dir / "config.json");
             fs::create_directories(dir / "config.json");
             write_plain(dir / "config.json" / "inner", "old");
         },
         [](const fs::path& dir) { EXPECT_EQ(read_file(dir / "config.json" / "inner"), "old"); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the obstacle of the case before, which may have left a regular file where the
        // folder belongs; the save that follows has to create the folder again.
        fs::remove_all(dir());
        ASSERT_TRUE(config::save_text("old"));
        c.block(dir(), temporary());

        auto saved = config::save_text("new");
        ASSERT_FALSE(saved);
        EXPECT_FALSE(saved.error().empty());
        c.check_intact(dir());
        // A plain existence test would not do: in the second case the path exists, but as the
        // folder that blocks the write.
        EXPECT_EQ(fs::is_regular_file(temporary()), c.temporary_written);
        if (c.temporary_written)
            EXPECT_EQ(read_file(temporary()), "new");
    }
}

TEST_F(ConfigFile, ASaveAfterAFailedOneReusesTheTemporaryFile) {
    ASSERT_TRUE(config::save_text("old"));
    fs::remove(config::config_path());
    // The folder has an entry inside, so the rename onto it fails and the temporary file stays
    // behind with the long text.
    fs::create_directories(config::config_path() / "inner");
    ASSERT_FALSE(config::save_text("a longer text than the next one"));
    fs::remove_all(config::config_path());

    // The leftover has 31 characters and the new text 5, so without truncation the result would
    // read "shortger text than the next one".
    ASSERT_TRUE(config::save_text("short"));
    EXPECT_EQ(read_file(config::config_path()), "short");
    EXPECT_FALSE(fs::exists(temporary()));
}

TEST_F(ConfigFile, BackupsArePrunedToTheTenNewest) {
    for (std::uint64_t s = 1700000000; s <= 1700000010; ++s) {
        auto path = config::backup_text("{\"at\": " + std::to_string(s) + "}", s);
        ASSERT_TRUE(path) << path.error();
        EXPECT_EQ(*path, config::backups_dir() / ("config-" + std::to_string(s) + ".json"));
    }
    ASSERT_TRUE(config::backup_text("{\"at\": 1700000011}", 1700000011));

    // Twelve backups were made, 1700000000 to 1700000011; the two oldest are gone, and the
    // remaining ten are expected newest first.
    std::vector<std::string> expected;
    for (std::uint64_t s = 1700000011; s >= 1700000002; --s)
        expected.push_back("config-" + std::to_string(s) + ".json");
    EXPECT_EQ(names(config::list_backups()), expected);
    EXPECT_EQ(read_file(config::backups_dir() / "config-1700000011.json"), "{\"at\": 1700000011}");
}

TEST_F(ConfigFile, BackupsInTheSameSecondShareOneFileAndOtherJsonFilesTakePartInPruning) {
    ASSERT_TRUE(config::backup_text("first", 1700000000));
    ASSERT_TRUE(config::backup_text("second", 1700000000));
    EXPECT_EQ(names(config::list_backups()), std::vector<std::string>{"config-1700000000.json"});
    EXPECT_EQ(read_file(config::backups_dir() / "config-1700000000.json"), "second");

    // "a.json" sorts before every backup, "z.json" after; other extensions do not count.
    write_plain(config::backups_dir() / "a.json", "{}");
    write_plain(config::backups_dir() / "z.json", "{}");
    write_plain(config::backups_dir() / "notes.txt", "keep");
    write_plain(config::backups_dir() / "upper.JSON", "keep");
    // The .json files reach eleven with 1700000008, which drops a.json as the lowest name, and
    // again with 1700000009, which drops config-1700000000.json. What stays is z.json and the nine
    // backups from 1700000001 on.
    for (std::uint64_t s = 1700000001; s <= 1700000009; ++s)
        ASSERT_TRUE(config::backup_text("{}", s));

    auto kept = names(config::list_backups());
    ASSERT_EQ(kept.size(), 10u);
    EXPECT_EQ(kept.front(), "z.json");
    EXPECT_EQ(kept.back(), "config-1700000001.json");
    EXPECT_FALSE(fs::exists(config::backups_dir() / "a.json"));
    EXPECT_FALSE(fs::exists(config::backups_dir() / "config-1700000000.json"));
    EXPECT_TRUE(fs::exists(config::backups_dir() / "notes.txt"));
    EXPECT_TRUE(fs::exists(config::backups_dir() / "upper.JSON"));
}

TEST_F(ConfigFile, BackupFailuresAreReturnedAndPruneNothing) {
    for (std::uint64_t s = 1700000000; s < 1700000010; ++s)
        ASSERT_TRUE(config::backup_text("{}", s));
    // The new backup's name is taken by a folder: the write fails, the ten stay.
    fs::create_directory(config::backups_dir() / "config-1700000010.json");
    auto failed = config::backup_text("{}", 1700000010);
    ASSERT_FALSE(failed);
    EXPECT_FALSE(failed.error().empty());
    // The oldest backup would be the first to go if pruning ran before the write had succeeded.
    EXPECT_TRUE(fs::exists(config::backups_dir() / "config-1700000000.json"));

    fs::remove_all(config::backups_dir());
    write_plain(config::backups_dir(), "not a folder");
    EXPECT_FALSE(config::backup_text("{}", 1700000011));
    EXPECT_TRUE(config::list_backups().empty());
}

TEST_F(ConfigFile, ListingsOfMissingOrUnreadableFolders) {
    EXPECT_TRUE(config::list_backups().empty());
    EXPECT_TRUE(config::list_json_files(dir() / "missing").empty());

    fs::create_directories(dir());
    write_plain(dir() / "plain.json", "");
    // A leading dot alone starts a name, not an extension, so ".json" is not listed; "a.json.bak"
    // ends in another extension, and "b.tar.json" counts by its last one.
    write_plain(dir() / ".json", "");
    write_plain(dir() / "json", "");
    write_plain(dir() / "a.json.bak", "");
    write_plain(dir() / "b.tar.json", "");
    auto listed = names(config::list_json_files(dir()));
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{"b.tar.json", "plain.json"}));
    EXPECT_TRUE(config::list_json_files(dir() / "plain.json").empty());
}

} // namespace
} // namespace zevo
