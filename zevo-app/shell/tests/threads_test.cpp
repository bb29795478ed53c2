/*
 * Checks named threads and the Reaper mainly by counting the threads of the process: each test
 * notes a settled count first and expects to come back to it. The Reaper starts one joiner thread
 * for each running thread it takes, so such a thread adds two to the count until it ends. The
 * tests cover threads that obey the stop request, one that ignores it past the exit bound, and
 * ones that finish at once.
 */
#include "zevo-app/shell/threads.hpp"

#include "testing/files.hpp"
#include "testing/scoped_env.hpp"
#include "testing/threads.hpp"
#include "zevo-core/log.hpp"

#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <future>
#include <semaphore>
#include <thread>

namespace {

using namespace std::chrono_literals;
using zevo::testing::settled_thread_count;
using zevo::testing::thread_count;
using zevo::threads::Reaper;
using zevo::threads::spawn_named;
using Clock = std::chrono::steady_clock;

// Waits up to two seconds for the process to be back at `count` threads: a
// thread that has returned leaves the system's list a moment later.
bool back_to(std::size_t count) {
    const auto deadline = Clock::now() + 2s;
    while (thread_count() != count && Clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    return thread_count() == count;
}

std::string thread_name() {
    // Linux limits a thread name to 16 bytes with the closing zero, so 15 characters of
    // "a-long-thread-name" remain.
    char name[16] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    return name;
}

TEST(Threads, SpawnedThreadsCarryTheirNameAndStopWithTheirOwner) {
    const std::size_t before = settled_thread_count();
    // Declared outside the block because the body uses both by reference; they have to outlive the
    // jthread, which is joined at the block's end.
    std::promise<std::string> name;
    std::atomic<bool> stopped = false;
    {
        std::jthread thread = spawn_named("a-long-thread-name", [&](std::stop_token stop) {
            // The test blocks on this value, so the thread is certainly running when it is
            // counted.
            name.set_value(thread_name());
            while (!stop.stop_requested())
                std::this_thread::sleep_for(1ms);
            stopped = true;
        });
        ASSERT_TRUE(thread.joinable());
        EXPECT_EQ(name.get_future().get(), "a-long-thread-n") << "the system keeps 15 bytes";
        EXPECT_EQ(thread_count(), before + 1);
    }
    EXPECT_TRUE(stopped) << "the jthread's destructor asks the body to stop and waits for it";
    EXPECT_TRUE(back_to(before));
}

TEST(Reaper, JoinsAThreadThatEndsWhenAskedAndLeavesNoThread) {
    const std::size_t before = settled_thread_count();
    const auto start = Clock::now();
    {
        Reaper reaper(2s);
        std::jthread worker = spawn_named("worker", [](std::stop_token stop) {
            while (!stop.stop_requested())
                std::this_thread::sleep_for(1ms);
        });
        auto joined = reaper.take("worker", std::move(worker));
        EXPECT_EQ(joined.wait_for(1s), std::future_status::ready) << "take asks the thread to stop";
        // The joiner marks the job as ended under the lock before it fulfils the promise, so once
        // the future is ready the name can no longer be listed.
        EXPECT_TRUE(reaper.waiting().empty());
        EXPECT_EQ(reaper.take("nothing", std::jthread{}).wait_for(0s), std::future_status::ready)
            << "an empty thread is joined at once";
    }
    // The bound was 2 s; finishing in under 1 s shows that the destructor returns as soon as every
    // thread has ended and does not sit out the bound.
    EXPECT_LT(Clock::now() - start, 1s);
    EXPECT_TRUE(back_to(before));
}

// A thread stuck where its stop request cannot reach it: the giver waits as
// long as it chooses, the Reaper at exit no longer than its bound, and says
// what it gave up on. Once the thread comes free, it and its joiner end.
TEST(Reaper, GivesUpOnAStuckThreadAfterItsBoundAndLogsIt) {
    zevo::testing::TempDir dir;
    zevo::testing::ScopedEnv env;
    env.set("APPDATA", dir.path().string());
    zevo::log::log_file_path();

    const std::size_t before = settled_thread_count();
    // Shared ownership, copied into the thread's body: the stuck thread outlives the Reaper's
    // block and still needs the semaphore.
    auto release = std::make_shared<std::binary_semaphore>(0);
    // Read after the Reaper is gone. It stays usable because the joiner holds the job, and with it
    // the promise.
    std::shared_future<void> joined;
    const auto start = Clock::now();
    {
        Reaper reaper(150ms);
        joined = reaper.take("stuck-device", spawn_named("stuck-device", [release](std::stop_token) {
                                 release->acquire(); // deaf to the stop request
                             }));
        EXPECT_EQ(joined.wait_for(50ms), std::future_status::timeout);
        EXPECT_EQ(reaper.waiting(), std::vector<std::string>{"stuck-device"});
    }
    const auto took = Clock::now() - start;
    // The destructor counts its 150 ms from its own start, so with the 50 ms wait above the whole
    // takes about 200 ms.
    EXPECT_GE(took, 150ms);
    EXPECT_LT(took, 1s) << "the exit wait is bounded";
    EXPECT_NE(zevo::log::recent_lines(5).find(
                  "threads: gave up on thread stuck-device after 150 ms; the process exit ends it"),
              std::string::npos)
        << zevo::log::recent_lines(5);
    // The destructor moved the joiner into a list that is never destroyed; destroying it would
    // have joined it and waited for the stuck thread.
    EXPECT_EQ(thread_count(), before + 2) << "the stuck thread and its joiner live on";

    release->release();
    EXPECT_EQ(joined.wait_for(1s), std::future_status::ready);
    EXPECT_TRUE(back_to(before)) << "both end once the thread comes free";
}

TEST(Reaper, JoinsWhatEndedBeforeItWent) {
    const std::size_t before = settled_thread_count();
    {
        Reaper reaper(1s);
        for (int i = 0; i < 4; ++i)
            reaper.take("quick", spawn_named("quick", [](std::stop_token) {}));
        // At most four threads and four joiners. There may be fewer, since each take also clears
        // out the joiners whose thread has already ended.
        EXPECT_LE(thread_count(), before + 8);
    }
    EXPECT_TRUE(back_to(before));
}

} // namespace
