/*
 * Checks that a picture worker runs the body it is given on a thread of the given name, and that
 * dropping the worker ends that thread quickly. The body reaches the test only through the shared
 * slots: it publishes pictures, sets the error text and watches the stop flag. A reader that holds
 * the slots can go on using them after the worker is gone.
 */
#include "zevo-app/capture/picture_worker.hpp"

#include "zevo-app/capture/tests/capture_test_util.hpp"

#include "testing/threads.hpp"

#include <gtest/gtest.h>

#include <pthread.h>

#include <chrono>
#include <thread>

namespace zevo::capture {
namespace {

using namespace std::chrono_literals;

// A body that publishes a picture every few milliseconds until it is told to
// stop, the way the capture loops do.
void counting_body(const std::shared_ptr<WorkerSlots>& slots) {
    // Linux thread names have at most 15 characters and a closing zero, which is just what fits
    // here.
    char name[16] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    // The error slot is borrowed to carry the thread's name back to the test.
    slots->error.set(name);
    std::uint8_t n = 0;
    while (!slots->stop.requested()) {
        RgbaImage picture = RgbaImage::make(2, 1);
        picture.pixels[0] = ++n;
        slots->latest.publish(std::move(picture));
        sleep_unless_stopped(slots->stop, 5ms);
    }
}

TEST(PictureWorker, RunsItsBodyOnANamedThreadAndStopsItWhenItGoes) {
    const std::size_t before = testing::settled_thread_count();
    std::shared_ptr<WorkerSlots> kept;
    {
        PictureWorker worker("picture-test", counting_body);
        ASSERT_TRUE(test::wait_until([&] { return worker.latest() != nullptr; }));
        EXPECT_EQ(worker.error(), std::optional<std::string>("picture-test"));
        const auto first = worker.latest();
        ASSERT_TRUE(test::wait_until([&] { return worker.latest() != first; })) << "the body runs on";
        kept = worker.slots();
    } // the worker goes: its body sees the stop flag within a pass
    EXPECT_TRUE(kept->stop.requested());
    ASSERT_TRUE(kept->latest.read()) << "a reader that holds the slots keeps the last picture";
    const auto last = kept->latest.read();
    // Six times the body's pause of 5 ms, so a body still running would have published again by
    // now.
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(kept->latest.read(), last) << "nothing is published after the worker went";
    EXPECT_TRUE(test::wait_until([&] { return testing::thread_count() == before; }, 2000ms));
}

TEST(PictureWorker, DroppingItWhileTheBodyIsBusyIsBoundedByOnePass) {
    const std::size_t before = testing::settled_thread_count();
    auto worker = std::make_unique<PictureWorker>("picture-test", counting_body);
    ASSERT_TRUE(test::wait_until([&] { return worker->latest() != nullptr; }));
    const auto start = std::chrono::steady_clock::now();
    worker.reset();
    // Far more than the 5 ms of one pass, which leaves room for a busy machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 200ms);
    EXPECT_TRUE(test::wait_until([&] { return testing::thread_count() == before; }, 2000ms));
}

} // namespace
} // namespace zevo::capture
