/*
 * Checks the Stream Deck link and file lookup, the refusal of unsuitable open targets, the
 * starting of detached programs, and the collecting of ended child processes. The process tests
 * run real children and poll against a time limit, since the work goes on in the background. The
 * ChildReaper tests take a thread count before the reaper exists and compare with it later, and
 * use waitpid to find out who collected a child.
 */
#include "zevo-app/shell/openers.hpp"

#include "testing/child_process.hpp"
#include "testing/files.hpp"
#include "testing/threads.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fstream>
#include <thread>

#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

void write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

TEST(Openers, StreamDeckPageAndRefusedTargets) {
    using namespace zevo::app_paths;
    // All trailing slashes go before the page name is added, so both forms give the same address.
    EXPECT_EQ(streamdeck_page_url("https://example.test///"), "https://example.test/streamdeck");
    EXPECT_EQ(streamdeck_page_url("https://example.test"), "https://example.test/streamdeck");
    // A target that starts with "-" could be taken for an option by the program that opens it.
    EXPECT_FALSE(open_with_shell("--help"));
    EXPECT_FALSE(open_with_shell(""));
    EXPECT_FALSE(stream_deck_file(std::nullopt, "com.meridune.zevo.streamDeckPlugin"));
    zevo::testing::TempDir dir;
    // The same call fails before the file is written and succeeds after it, so the answer depends
    // on the file being there at that moment.
    EXPECT_FALSE(stream_deck_file(dir.path(), "com.meridune.zevo.streamDeckPlugin"));
    write(dir.path() / "streamdeck" / "com.meridune.zevo.streamDeckPlugin", "x");
    EXPECT_EQ(stream_deck_file(dir.path(), "com.meridune.zevo.streamDeckPlugin"),
              dir.path() / "streamdeck" / "com.meridune.zevo.streamDeckPlugin");
}

// The spawner passes its arguments as they are (the refusal of "-" belongs
// to the opener) and does not wait; a program that is not there fails with
// the system's error.
TEST(Openers, SpawnedProgramsRunWithTheirArgumentsAndMissingOnesFail) {
    zevo::testing::TempDir dir;
    const fs::path marker = dir.file("started");
    // A bare name has to be found through the search path; the second is a full path.
    for (const std::string program : {"sh", "/bin/sh"}) {
        // Without this the second round could pass on the marker left by the first.
        fs::remove(marker);
        // After `sh -c script` the next argument is $0 and the one after it $1, so the shell
        // writes "ran" into the marker file.
        ASSERT_TRUE(
            zevo::app_paths::spawn_detached(program, {"-c", "echo \"$0\" > \"$1\"", "ran", marker.string()}))
            << program;
        // Waits at most 100 times 20 ms, two seconds. It compares the whole content because the
        // shell creates the file before echo fills it.
        for (int i = 0; i < 100 && zevo::testing::read_file(marker) != "ran\n"; ++i)
            std::this_thread::sleep_for(20ms);
        EXPECT_EQ(zevo::testing::read_file(marker), "ran\n") << program;
    }
    const auto missing = zevo::app_paths::spawn_detached((dir.path() / "no-such-program").string(), {});
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().value(), ENOENT);
}

bool within(std::chrono::milliseconds limit, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    // Asks once more after the loop, so a condition that came true during the last sleep still
    // counts.
    return done();
}

// Children that end are collected (no zombie stays), and the reaper's thread
// ends with the last of them.
TEST(ChildReaper, CollectsEndedChildrenAndItsThreadEndsWithTheLast) {
    using zevo::testing::settled_thread_count;
using zevo::testing::thread_count;
    const std::size_t before = settled_thread_count();
    zevo::app_paths::ChildReaper reaper;
    std::vector<int> pids;
    // One child ends at once and the other after 0.2 s, so the reaper has to collect the first and
    // stay on for the second.
    for (const char* seconds : {"0", "0.2"}) {
        const int pid = zevo::testing::spawn_child({"sleep", seconds});
        ASSERT_GT(pid, 0);
        reaper.adopt(pid);
        pids.push_back(pid);
    }
    EXPECT_TRUE(within(3s, [&] { return reaper.waiting() == 0; }));
    for (int pid : pids) {
        int status = 0;
        // For a collected child waitpid gives -1 with ECHILD. A zombie would give its pid, and a
        // child still running 0.
        EXPECT_EQ(::waitpid(pid, &status, WNOHANG), -1) << "already collected";
        EXPECT_EQ(errno, ECHILD);
    }
    EXPECT_TRUE(within(2s, [&] { return thread_count() == before; }));

    const int late = zevo::testing::spawn_child({"sleep", "0"});
    reaper.adopt(late); // a new thread for a new child
    EXPECT_TRUE(within(3s, [&] { return reaper.waiting() == 0; }));
}

// Dropping the reaper while a child still runs stops its thread at once and
// leaves the child to be collected by whoever outlives it.
TEST(ChildReaper, DroppingItWhileAChildRunsReturnsAtOnceAndLeavesNoThread) {
    using zevo::testing::settled_thread_count;
using zevo::testing::thread_count;
    const std::size_t before = settled_thread_count();
    const int pid = zevo::testing::spawn_child({"sleep", "30"});
    ASSERT_GT(pid, 0);
    auto reaper = std::make_unique<zevo::app_paths::ChildReaper>();
    reaper->adopt(pid);
    EXPECT_EQ(reaper->waiting(), 1u);
    EXPECT_GT(thread_count(), before);
    const auto start = std::chrono::steady_clock::now();
    reaper.reset();
    // The child sleeps for 30 s, so a return within 500 ms shows that the destructor does not wait
    // for it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);
    EXPECT_TRUE(within(2s, [&] { return thread_count() == before; }));
    ::kill(pid, SIGKILL);
    int status = 0;
    // Getting the pid back proves that nobody else collected the child. The kill has to come
    // first, or this call would block until the sleep ends.
    EXPECT_EQ(::waitpid(pid, &status, 0), pid) << "the child was left to us";
}

} // namespace
