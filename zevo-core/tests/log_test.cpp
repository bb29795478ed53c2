/*
 * Checks the logger through the files it leaves on disk and the text it hands back. The fixture
 * forks a child for each file-based case, points APPDATA at a temporary folder and turns the
 * child's failures into an exit code the parent can see. Inside the child the order matters: old
 * log files are laid out first, log_file_path() then builds the logger, and only after that do
 * writes reach the disk. The last case needs no files, so it runs in the test process itself and
 * races a sink's removal against four writing threads.
 */
#include "zevo-core/log.hpp"

#include "testing/files.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;
using zevo::testing::read_file;
using namespace zevo;

namespace {

// The logger is built once per process, so every case runs in a child process
// of its own (a death-test fork) with a fresh settings folder.
class LogTest : public ::testing::Test {
protected:
    // Runs the checks in a fresh child process pointed at the test's folder.
    void in_child(const std::function<void()>& checks) const {
        // The environment is set before the checks because the logger is built only once. Failures
        // recorded in the child never reach the parent's results, so HasFailure() is turned into
        // exit code 1; without that a failed check would pass unnoticed. An ASSERT inside the
        // checks leaves only the lambda, and the exit line still runs.
        EXPECT_EXIT(
            {
                setenv("APPDATA", appdata_.c_str(), 1);
                checks();
                std::exit(::testing::Test::HasFailure() ? 1 : 0);
            },
            ::testing::ExitedWithCode(0), "");
    }

    // Declaration order matters: appdata_ is initialised from temp_, and logs_ from appdata_.
    zevo::testing::TempDir temp_;
    const fs::path appdata_ = temp_.path();
    const fs::path logs_ = appdata_ / "Zevox2" / "logs";
};

} // namespace

TEST_F(LogTest, LinesHaveTheTimeCategoryAndMessage) {
    in_child([&] {
        EXPECT_EQ(log::log_file_path(), logs_ / "zevo.log");
        log::write("log", "Zevo Studio 0.3.1 started");
        log::write("scene", "two\nlines");
        const std::string text = read_file(logs_ / "zevo.log");
        // "[<seconds>] " before each record, the rest exactly as given.
        std::string_view rest = text;
        for (std::string_view record : {"log: Zevo Studio 0.3.1 started\n", "scene: two\nlines\n"}) {
            ASSERT_TRUE(rest.starts_with("[")) << text;
            const auto close = rest.find("] ");
            ASSERT_NE(close, std::string_view::npos) << text;
            const auto seconds = rest.substr(1, close - 1);
            // One or more digits with no leading zero, so neither padding nor a fraction is
            // accepted.
            EXPECT_TRUE(!seconds.empty() && seconds[0] != '0' &&
                        seconds.find_first_not_of("0123456789") == std::string_view::npos)
                << text;
            rest.remove_prefix(close + 2);
            ASSERT_TRUE(rest.starts_with(record)) << text;
            rest.remove_prefix(record.size());
        }
        EXPECT_TRUE(rest.empty()) << text;
    });
}

TEST_F(LogTest, NothingIsWrittenBeforeTheLoggerIsBuilt) {
    in_child([&] {
        log::write("log", "too early");
        EXPECT_EQ(log::recent_lines(40), "");
        EXPECT_FALSE(fs::exists(logs_));
    });
}

TEST_F(LogTest, RotatesOnlyPastFiveMebibytes) {
    in_child([&] {
        fs::create_directories(logs_);
        std::ofstream(logs_ / "zevo.log", std::ios::binary) << std::string(5 * 1024 * 1024, 'x');
        // Called for its effect: it builds the logger, which must happen after the prepared file
        // is in place.
        log::log_file_path();
        log::write("log", "first"); // exactly 5 MiB before this write: no rotation
        EXPECT_FALSE(fs::exists(logs_ / "zevo.log.1"));
        // The file now holds 5,242,880 bytes plus the first record. The second write finds it over
        // the limit, so zevo.log.1 must have this very size and the new file must hold only the
        // second record.
        const auto size_with_first = fs::file_size(logs_ / "zevo.log");
        log::write("log", "second"); // now above: rotate, then write
        EXPECT_EQ(fs::file_size(logs_ / "zevo.log.1"), size_with_first);
        EXPECT_NE(read_file(logs_ / "zevo.log").find("] log: second\n"), std::string::npos);
        EXPECT_EQ(read_file(logs_ / "zevo.log").find("first"), std::string::npos);
        EXPECT_FALSE(fs::exists(logs_ / "zevo.log.2"));
    });
}

TEST_F(LogTest, RotationKeepsTwoOlderFiles) {
    in_child([&] {
        fs::create_directories(logs_);
        std::ofstream(logs_ / "zevo.log.2") << "oldest\n";
        std::ofstream(logs_ / "zevo.log.1") << "older\n";
        // One byte over the limit, so the very first write rotates: the current file becomes .1,
        // "older" moves to .2 and "oldest" is dropped.
        std::ofstream(logs_ / "zevo.log", std::ios::binary) << std::string(5 * 1024 * 1024 + 1, 'x');
        log::log_file_path();
        log::write("log", "fresh");
        EXPECT_EQ(read_file(logs_ / "zevo.log.2"), "older\n");
        EXPECT_EQ(fs::file_size(logs_ / "zevo.log.1"), 5u * 1024 * 1024 + 1);
        EXPECT_NE(read_file(logs_ / "zevo.log").find("fresh"), std::string::npos);
        EXPECT_EQ(std::distance(fs::directory_iterator(logs_), fs::directory_iterator()), 3);
    });
}

TEST_F(LogTest, BlockedFolderTurnsLoggingOff) {
    in_child([&] {
        fs::create_directories(logs_.parent_path());
        // A plain file takes the folder's name, so the folder can't be created. The write must
        // neither crash nor leave anything for recent_lines to return.
        std::ofstream(logs_) << "a file where the folder should be";
        log::log_file_path();
        log::write("log", "lost");
        EXPECT_EQ(log::recent_lines(40), "");
    });
}

TEST_F(LogTest, RecentLinesTakesTheLastLinesWithoutCarriageReturns) {
    in_child([&] {
        fs::create_directories(logs_);
        {
            // The inner scope closes the stream, so its buffered lines are on disk before they are
            // read back. Binary mode keeps the "\r\n" pairs exactly as written.
            std::ofstream file(logs_ / "zevo.log", std::ios::binary);
            for (int i = 1; i <= 10; ++i)
                file << "line " << i << "\r\n";
        }
        log::log_file_path();
        EXPECT_EQ(log::recent_lines(40),
                  "line 1\nline 2\nline 3\nline 4\nline 5\nline 6\nline 7\nline 8\nline "
                  "9\nline 10");
        EXPECT_EQ(log::recent_lines(2), "line 9\nline 10");
        EXPECT_EQ(log::recent_lines(0), "");
        // The byte 0xFF can't occur in UTF-8, and one such line empties the whole result, not just
        // its own part.
        std::ofstream(logs_ / "zevo.log", std::ios::binary | std::ios::app) << "\xff\n";
        EXPECT_EQ(log::recent_lines(40), ""); // not UTF-8
    });
}

TEST_F(LogTest, ATestSinkSeesEveryWriteUntilItIsRemoved) {
    in_child([&] {
        std::vector<std::string> seen;
        log::set_test_sink([&](std::string_view category, std::string_view message) {
            seen.push_back(std::string(category) + ": " + std::string(message));
        });
        log::write("stream", "before the logger"); // reaches the sink only
        EXPECT_FALSE(fs::exists(logs_));
        log::log_file_path();
        log::write("stream", "live");
        // Removing the sink leaves file logging on: "after" is missing from seen but present in
        // the file.
        log::set_test_sink(nullptr);
        log::write("stream", "after");
        EXPECT_EQ(seen, (std::vector<std::string>{"stream: before the logger", "stream: live"}));
        const std::string text = read_file(logs_ / "zevo.log");
        EXPECT_NE(text.find("] stream: live\n"), std::string::npos) << text;
        EXPECT_NE(text.find("] stream: after\n"), std::string::npos) << text;
        EXPECT_EQ(text.find("before the logger"), std::string::npos) << text;
    });
}

TEST(LogSink, ARemovedSinkIsNotCalledAgainWhileOtherThreadsWrite) {
    std::atomic<int> calls{0};
    std::atomic<bool> removed{false};
    std::atomic<int> late{0};
    log::set_test_sink([&](std::string_view, std::string_view) {
        calls.fetch_add(1);
        // Counts a call as late only if it reads the flag after removal has finished.
        if (removed.load())
            late.fetch_add(1);
    });
    std::vector<std::jthread> writers;
    for (int i = 0; i < 4; ++i)
        writers.emplace_back([](std::stop_token stop) {
            while (!stop.stop_requested())
                log::write("test", "line");
        });
    // Waits until the writers are really calling the sink, so the removal below happens under
    // load.
    while (calls.load() < 100)
        std::this_thread::yield();
    // The flag is raised only once set_test_sink has returned. A call still able to read it as
    // true would therefore prove that the sink outlived its removal.
    log::set_test_sink(nullptr);
    removed.store(true);
    // Destroying each jthread requests its stop and joins it, so the count is final when it is
    // read.
    writers.clear();
    EXPECT_EQ(late.load(), 0);
}
