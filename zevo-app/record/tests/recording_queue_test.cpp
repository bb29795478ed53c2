// The hand-over to the recording's encoder thread: it never keeps the render
// thread waiting, drops and counts what does not fit, and writes what waits
// before it ends.
#include "zevo-app/record/recording_queue.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

namespace zevo::record {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The queue passes the pointer on without looking at the bytes, so the content does not matter.
// Each call makes a new buffer, whose address tells the pictures apart.
SharedI420 small_picture() {
    return std::make_shared<const std::vector<std::uint8_t>>(6, 0);
}

// Polls for up to five seconds and gives the condition a last look after the deadline, so a stuck
// thread makes this return false instead of looping forever.
template <typename Done> bool wait_for(Done done) {
    const auto deadline = Clock::now() + 5s;
    while (!done() && Clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    return done();
}

TEST(RecordingQueue, AFullQueueDropsAndCountsWithoutWaitingAndClosingWritesWhatWaits) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> writing{false};
    std::vector<const void*> written; // by the queue's thread only, read after close()
    // Declared after everything the callback refers to, so it is destroyed first and its thread
    // has been joined before those objects go.
    RecordingQueue queue(
        [&](const QueuedPicture& queued) {
            // Set before blocking, to tell the test that the first picture has left the channel.
            writing = true;
            released.wait();
            written.push_back(queued.picture.get());
            return Result<void>{};
        },
        3);
    ASSERT_TRUE(queue.started());

    // Keeps every picture alive to the end, so no address can be used again and the comparison of
    // pointers stays meaningful.
    std::vector<SharedI420> offered{small_picture()};
    ASSERT_TRUE(queue.offer({offered[0], Clock::now()}));
    // Without this wait the first picture might still fill one of the three places, and only two
    // of the next ten would fit.
    ASSERT_TRUE(wait_for([&] { return writing.load(); })) << "the thread takes the first picture";

    const auto from = Clock::now();
    int taken = 0;
    for (int n = 0; n < 10; ++n) {
        offered.push_back(small_picture());
        taken += queue.offer({offered.back(), Clock::now()}) ? 1 : 0;
    }
    EXPECT_LT(Clock::now() - from, 500ms) << "offering never waits for the writer";
    EXPECT_EQ(taken, 3) << "three wait while the first is written";
    EXPECT_EQ(queue.dropped(), 7u);
    // A picture is counted down only after its write returns, so the blocked one still counts: 1 +
    // 3 = 4.
    EXPECT_EQ(queue.waiting(), 4u) << "the one being written and the three behind it";

    release.set_value();
    // Joins the thread, which makes it valid to read the written list here without a lock.
    queue.close();
    EXPECT_EQ(queue.waiting(), 0u);
    const std::vector<const void*> expected{offered[0].get(), offered[1].get(), offered[2].get(),
                                            offered[3].get()};
    EXPECT_EQ(written, expected) << "every picture taken is written, in order";
    EXPECT_FALSE(queue.error().has_value());
}

TEST(RecordingQueue, AFailedWriteIsKeptAndNothingAfterItIsWritten) {
    int writes = 0; // by the queue's thread only, read after close()
    RecordingQueue queue(
        [&](const QueuedPicture&) -> Result<void> {
            if (++writes == 2)
                return fail("write a frame: No space left on device");
            return {};
        },
        8);
    for (int n = 0; n < 4; ++n)
        ASSERT_TRUE(queue.offer({small_picture(), Clock::now()}));
    // The queue sets the error and its failed flag under one lock, which error() also takes, so
    // once the error is seen the next offer is sure to be refused.
    ASSERT_TRUE(wait_for([&] { return queue.error().has_value(); }));
    EXPECT_EQ(queue.error(), "write a frame: No space left on device");
    EXPECT_FALSE(queue.offer({small_picture(), Clock::now()})) << "a failed recording takes no more";
    queue.close();
    // Closing still empties the queue, but the third and fourth pictures are skipped without a
    // call to the writer.
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(queue.dropped(), 0u) << "refused after a failure is not a dropped frame";
}

} // namespace
} // namespace zevo::record
