/*
 * Runs a shell script in the place of the file chooser and checks both sides of the exchange: what
 * the program is started with, and how its output and exit code are turned into an answer. The
 * script lives in a temporary folder, where it also leaves its arguments and its open descriptors
 * for the test to read afterwards. Most tests pass its path and a request to run_chooser and then
 * look at the returned value. The argument vector and the cleaning of proposed names are also
 * checked directly, without a process.
 */
#include "zevo-platform/file_dialog.hpp"

#include "testing/files.hpp"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace zevo::platform;
using zevo::testing::read_file;
using zevo::testing::TempDir;

namespace {

// A stand-in for zevo-file-chooser: records its arguments (one per line),
// the descriptors it was given, prints a prepared answer and ends with a
// given code.
class StandIn {
public:
    explicit StandIn(const TempDir& dir) : dir_(dir) {}

    // Has to be called, and the script run, before args() or fds() is read, as the script itself
    // creates those two files.
    fs::path write(const std::string& answer, int code) {
        { std::ofstream(dir_.file("answer"), std::ios::binary) << answer; }
        const fs::path script = dir_.file("chooser");
        {
            // The inner block closes the stream before the script is started: Linux refuses to
            // execute a file that is still open for writing, and buffered text might not have
            // reached it.
            std::ofstream out(script);
            // The answer goes through a file and cat, so bytes such as 0xff or a missing final
            // newline need no shell quoting. The paths stand between single quotes, so the
            // folder's own path must not contain one.
            out << "#!/bin/sh\n"
                << "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << dir_.file("args").string()
                << "'\n"
                << "ls /proc/$$/fd > '" << dir_.file("fds").string() << "'\n"
                << "cat '" << dir_.file("answer").string() << "'\n"
                << "exit " << code << "\n";
        }
        // Without the execute bit the script could not be started as a program.
        fs::permissions(script, fs::perms::owner_all);
        return script;
    }

    // Splits at each newline and drops anything after the last one. An argument that itself held a
    // newline would come back as two entries and fail the comparison.
    std::vector<std::string> args() const {
        std::vector<std::string> lines;
        std::string all = read_file(dir_.file("args"));
        std::size_t start = 0;
        for (std::size_t end; (end = all.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(all.substr(start, end - start));
        return lines;
    }
    std::string fds() const { return read_file(dir_.file("fds")); }

private:
    // Only a reference, so the TempDir must be declared before the StandIn and outlive it.
    const TempDir& dir_;
};

FileDialogRequest open_images() {
    return {FileDialogRequest::Mode::Open, {"Images", {"png", "jpg"}}, {}, std::nullopt};
}

TEST(FileDialog, ArgumentVectors) {
    struct Case {
        FileDialogRequest request;
        std::vector<std::string> expected;
    };
    // Each extension gets its own --ext, and the parent window comes last as a decimal number. In
    // the last case the newline, tab and 0x7f become three underscores, while the dollar sign,
    // brackets, quotes and space stay.
    const Case cases[] = {
        {open_images(), {"open", "--filter-name", "Images", "--ext", "png", "--ext", "jpg"}},
        // A name proposed when opening is not handed on.
        {{FileDialogRequest::Mode::Open, {"Audio", {"mp3"}}, "x.mp3", 77},
         {"open", "--filter-name", "Audio", "--ext", "mp3", "--parent", "77"}},
        {{FileDialogRequest::Mode::Save, {"Scene sets", {"json"}}, "My set.json", std::nullopt},
         {"save", "--filter-name", "Scene sets", "--ext", "json", "--name", "My set.json"}},
        // Separators and control characters of an imported name cannot
        // point the dialog elsewhere; spaces and quotes stay one argument.
        {{FileDialogRequest::Mode::Save, {"Video", {"mp4"}}, "a/b\\c", 12},
         {"save", "--filter-name", "Video", "--ext", "mp4", "--name", "a_b_c", "--parent", "12"}},
        {{FileDialogRequest::Mode::Save, {"Video", {"mp4"}}, "$(rm) 'x'\n\t\x7f.mp4", std::nullopt},
         {"save", "--filter-name", "Video", "--ext", "mp4", "--name", "$(rm) 'x'___.mp4"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(chooser_arguments(c.request), c.expected);
        // The program receives exactly these, through no shell.
        TempDir dir;
        // A folder for each case keeps the arguments recorded by an earlier one from being taken
        // for this one's.
        StandIn chooser(dir);
        auto answer = run_chooser(chooser.write("/x\n", 0), c.request);
        ASSERT_TRUE(answer.has_value()) << answer.error();
        EXPECT_EQ(chooser.args(), c.expected);
    }
}

TEST(FileDialog, SaveFileNamesAreMadeSafe) {
    EXPECT_EQ(safe_file_name("a/b\\c"), "a_b_c");
    // The explicit length of 4 keeps the zero byte in the string; without it the text would end
    // after the x. Both control bytes are replaced, giving x_y_.
    EXPECT_EQ(safe_file_name(std::string("x\0y\x1f", 4)), "x_y_");
    EXPECT_EQ(safe_file_name("Été – 1.json"), "Été – 1.json");
}

// Tells three outcomes apart: an error, a value holding a path, and a value holding nothing, which
// means cancelled. Code 1 is a cancel even when a path was printed, and code 0 without a name is
// an error.
TEST(FileDialog, Answers) {
    struct Case {
        std::string printed;
        int code;
        std::optional<std::string> path; // when chosen
        bool cancelled;
        std::string error_part; // when failed
    };
    const std::string not_utf8 = "/tmp/\xff\xfe/pic.png";
    // The last case prints 70 * 1024 = 71680 bytes, above the limit of 65536, and ends with code
    // 0, so only the size can make it fail.
    const Case cases[] = {
        {"/home/me/a b.png\n", 0, "/home/me/a b.png", false, ""},
        // Only the final newline goes: a name may end in one.
        {"/home/me/odd\n\n", 0, "/home/me/odd\n", false, ""},
        {"/home/me/no-newline", 0, "/home/me/no-newline", false, ""},
        // The bytes as printed; turning them into text is the caller's.
        {not_utf8 + "\n", 0, not_utf8, false, ""},
        {"", 1, std::nullopt, true, ""},
        {"/ignored\n", 1, std::nullopt, true, ""},
        {"", 5, std::nullopt, false, "ended with code 5"},
        {"\n", 0, std::nullopt, false, "named no file"},
        {std::string(70 * 1024, 'x'), 0, std::nullopt, false, "more than 64 KiB"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        StandIn chooser(dir);
        auto answer = run_chooser(chooser.write(c.printed, c.code), open_images());
        // Cut to 40 characters so that a failure of the 70 KiB case does not print all of it.
        SCOPED_TRACE(c.printed.substr(0, 40) + " / " + std::to_string(c.code));
        if (!c.error_part.empty()) {
            ASSERT_FALSE(answer.has_value());
            EXPECT_NE(answer.error().find(c.error_part), std::string::npos) << answer.error();
            continue;
        }
        ASSERT_TRUE(answer.has_value()) << answer.error();
        EXPECT_EQ(answer->has_value(), !c.cancelled);
        EXPECT_EQ(*answer, c.path);
    }
}

// The folder is empty, so the path names no file. That must come back as an error and not look
// like a cancelled dialog.
TEST(FileDialog, MissingChooserFails) {
    TempDir dir;
    auto answer = run_chooser(dir.file("zevo-file-chooser"), open_images());
    ASSERT_FALSE(answer.has_value());
    EXPECT_NE(answer.error().find("could not start"), std::string::npos) << answer.error();
}

TEST(FileDialog, ChooserGetsNoOtherDescriptors) {
    TempDir dir;
    StandIn chooser(dir);
    // A descriptor left open to children by mistake elsewhere in the program.
    const int leaked = ::open(dir.file("answer").c_str(), O_RDONLY | O_CREAT, 0600);
    // Numbers 0 to 2 are the standard streams, which the chooser may well have open; a leaked
    // descriptor among them could not be told apart.
    ASSERT_GE(leaked, 3);
    auto answer = run_chooser(chooser.write("/x\n", 0), open_images());
    ::close(leaked);
    ASSERT_TRUE(answer.has_value()) << answer.error();
    std::vector<std::string> fds;
    const std::string listed = chooser.fds();
    std::size_t start = 0;
    for (std::size_t end; (end = listed.find('\n', start)) != std::string::npos; start = end + 1)
        fds.push_back(listed.substr(start, end - start));
    // Whole entries are compared, so a leaked 3 is not mistaken for a listed 13.
    EXPECT_EQ(std::count(fds.begin(), fds.end(), std::to_string(leaked)), 0) << listed;
}

} // namespace
