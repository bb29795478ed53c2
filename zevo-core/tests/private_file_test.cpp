// Private files.
#include "zevo-core/private_file.hpp"

#include "testing/files.hpp"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;
using zevo::write_private_file;
using zevo::testing::read_file;
using zevo::testing::TempDir;

namespace zevo {
namespace private_file_tests {

// lstat describes a symbolic link itself, where stat would follow it to its target.
mode_t mode_of(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0);
    return info.st_mode;
}

// Counts one level, without "." and "..", so a leftover temporary file beside the target would
// raise the number.
std::size_t entries_in(const fs::path& dir) {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir))
        ++n;
    return n;
}

} // namespace private_file_tests
} // namespace zevo

using namespace zevo::private_file_tests;

TEST(PrivateFile, NewFileIsTheOwnersOnlyAndLeavesNothingBeside) {
    TempDir dir;
    const fs::path file = dir.path() / "report.txt";
    ASSERT_TRUE(write_private_file(file, "line 1\nline 2\n"));
    EXPECT_EQ(read_file(file), "line 1\nline 2\n");
    EXPECT_TRUE(S_ISREG(mode_of(file)));
    // Reading and writing for the owner, nothing for the group or others. The mask drops the file
    // type bits that lstat returns as well.
    EXPECT_EQ(mode_of(file) & 0777, 0600u);
    EXPECT_EQ(entries_in(dir.path()), 1u);
}

TEST(PrivateFile, ReplacesAnOpenFileWholeAndTightensItsMode) {
    TempDir dir;
    const fs::path file = dir.path() / "report.txt";
    // The stream is a temporary and closes at the end of the statement, so the text is on file
    // before the mode is set and the file is replaced.
    std::ofstream(file) << "a much longer text than the one that replaces it";
    fs::permissions(file, fs::perms(0644));
    ASSERT_TRUE(write_private_file(file, "short"));
    // The new text is shorter, so overwriting in place without truncating would leave a tail of
    // the old one.
    EXPECT_EQ(read_file(file), "short");
    EXPECT_EQ(mode_of(file) & 0777, 0600u);
}

TEST(PrivateFile, APlantedLinkIsReplacedNotFollowed) {
    TempDir dir;
    const fs::path target = dir.path() / "victim.txt";
    std::ofstream(target) << "keep me";
    const fs::path file = dir.path() / "report.txt";
    fs::create_symlink(target, file);
    ASSERT_TRUE(write_private_file(file, "report"));
    // Writing through the link would have changed this file instead.
    EXPECT_EQ(read_file(target), "keep me");
    EXPECT_FALSE(fs::is_symlink(file));
    EXPECT_EQ(read_file(file), "report");
    EXPECT_EQ(mode_of(file) & 0777, 0600u);
}

TEST(PrivateFile, AWriteThatCannotHappenFailsWithItsCauseAndLeavesNoTemporaryFile) {
    struct Case {
        const char* name;
        const char* cause;
    };
    // The first path lies in a folder that doesn't exist; the second names an existing folder,
    // which a file can't replace.
    for (const Case& c : {Case{"no-such-folder/report.txt", "No such file or directory"},
                          Case{"a-folder", "Is a directory"}}) {
        TempDir dir;
        // Made in both cases, so one entry is the expected count for both.
        fs::create_directory(dir.path() / "a-folder");
        const fs::path file = dir.path() / c.name;
        auto written = write_private_file(file, "x");
        ASSERT_FALSE(written) << c.name;
        // The message has to name the path as well as the system's cause, so that a user can tell
        // which file failed.
        EXPECT_NE(written.error().find(file.string()), std::string::npos) << written.error();
        EXPECT_NE(written.error().find(c.cause), std::string::npos) << written.error();
        EXPECT_EQ(entries_in(dir.path()), 1u) << c.name;
    }
}
