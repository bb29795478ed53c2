// The sender's pauses between connection attempts, run on a clock of the
// test's own so that a minute of back-off takes a few milliseconds.
#include "zevo-app/stream/session.hpp"
#include "zevo-core/log.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace zevo {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Nothing listens on port 1: every attempt fails at once with a refused connection.
const StreamTarget down{"Custom RTMP", "rtmp://127.0.0.1:1/live", "secret-key"};

// Time that moves only when the sender sleeps; each sleep may also take a
// small real fraction of its length so that other threads can act mid-pause.
class FakeTime {
public:
    explicit FakeTime(int real_divisor = 0) : divisor_(real_divisor) {}
    Clock::time_point now() const { return Clock::time_point(Clock::duration(ticks_.load())); }
    Clock::duration since_start() const { return Clock::duration(ticks_.load()); }
    rtmp::SenderClock clock() {
        return {[this] { return now(); },
                [this](Clock::duration d) {
                    {
                        std::lock_guard lock(mutex_);
                        sleeps_.push_back(d);
                    }
                    if (divisor_ > 0)
                        std::this_thread::sleep_for(d / divisor_);
                    ticks_.fetch_add(d.count());
                }};
    }
    std::vector<Clock::duration> sleeps() const {
        std::lock_guard lock(mutex_);
        return sleeps_;
    }

private:
    int divisor_;
    std::atomic<Clock::rep> ticks_{0};
    mutable std::mutex mutex_;
    std::vector<Clock::duration> sleeps_;
};

// Records the fake time of every "could not connect" line; optionally asks
// for a stop at the n-th one.
class AttemptLog {
public:
    AttemptLog(const FakeTime& time, std::stop_source stop, std::size_t stop_at = 0)
        : time_(time), stop_(std::move(stop)), stop_at_(stop_at) {
        log::set_test_sink([this](std::string_view category, std::string_view message) {
            std::lock_guard lock(mutex_);
            lines_.emplace_back(std::string(category) + ": " + std::string(message));
            if (message.find("could not connect") == std::string_view::npos)
                return;
            at_.push_back(time_.since_start());
            if (at_.size() == stop_at_)
                stop_.request_stop();
        });
    }
    ~AttemptLog() { log::set_test_sink(nullptr); }
    std::vector<Clock::duration> attempts() const {
        std::lock_guard lock(mutex_);
        return at_;
    }
    std::vector<std::string> lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }

private:
    const FakeTime& time_;
    std::stop_source stop_;
    std::size_t stop_at_;
    mutable std::mutex mutex_;
    std::vector<Clock::duration> at_;
    std::vector<std::string> lines_;
};

std::shared_ptr<StreamShared> one_destination() {
    auto shared = std::make_shared<StreamShared>();
    shared->destinations.list = {{destination::Connecting{}, down.name}};
    return shared;
}

DestinationState state_of(StreamShared& shared) {
    std::lock_guard lock(shared.destinations.mutex);
    return shared.destinations.list[0].state;
}

TEST(SenderBackOff, RefusedConnectionsWaitTwoFourEightThenFifteenSeconds) {
    FakeTime time;
    auto shared = one_destination();
    std::stop_source stop;
    AttemptLog log(time, stop, 6);
    auto [tx, rx] = make_channel<SharedPacket>(800);
    const auto real_start = Clock::now();
    std::thread sender([&, rx = std::move(rx)]() mutable {
        rtmp::sender_thread_with_clock(stop.get_token(), std::move(rx),
                                       std::make_shared<std::atomic<bool>>(false), down, shared, 0,
                                       time.clock());
    });
    sender.join();
    EXPECT_LT(Clock::now() - real_start, 2s); // 44 s of pauses, none of them real

    const auto at = log.attempts();
    ASSERT_EQ(at.size(), 6u);
    std::vector<Clock::duration> gaps;
    for (std::size_t i = 1; i < at.size(); ++i)
        gaps.push_back(at[i] - at[i - 1]);
    EXPECT_EQ(gaps, (std::vector<Clock::duration>{2s, 4s, 8s, 15s, 15s}));
    EXPECT_EQ(at[0], Clock::duration::zero());
    // Every pause is made of steps short enough to notice a stop.
    for (auto d : time.sleeps())
        ASSERT_LE(d, 100ms);
    EXPECT_EQ(state_of(*shared), DestinationState{destination::Stopped{}});
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line, "stream: Custom RTMP: could not connect: the server refused the connection");
        EXPECT_EQ(line.find(down.key), std::string::npos);
    }
}

TEST(SenderBackOff, StopDuringTheFifteenSecondPauseEndsItWithinOneStep) {
    // A 100-ms step takes 2 ms of real time: the 15-s pause lasts about 300 ms.
    FakeTime time(50);
    auto shared = one_destination();
    std::stop_source stop;
    AttemptLog log(time, stop);
    auto [tx, rx] = make_channel<SharedPacket>(800);
    std::thread sender([&, rx = std::move(rx)]() mutable {
        rtmp::sender_thread_with_clock(stop.get_token(), std::move(rx),
                                       std::make_shared<std::atomic<bool>>(false), down, shared, 0,
                                       time.clock());
    });
    // Attempts at 0, 2, 6 and 14 s; then wait until the last pause is under way.
    for (int i = 0; i < 500 && time.since_start() < 17s; ++i)
        std::this_thread::sleep_for(2ms);
    const auto row = state_of(*shared);
    const auto stop_fake = time.since_start();
    const auto stop_real = Clock::now();
    stop.request_stop();
    sender.join();
    const auto join_real = Clock::now() - stop_real;

    ASSERT_GE(stop_fake, 17s);
    ASSERT_LT(stop_fake, 28s) << "the pause ended before the stop";
    EXPECT_EQ(row, (DestinationState{destination::Retrying{"the server refused the connection"}}));
    EXPECT_LT(join_real, 100ms);
    EXPECT_LE(time.since_start() - stop_fake, 100ms); // at most the step already begun
    EXPECT_EQ(log.attempts().size(), 4u);             // no attempt after the stop
    EXPECT_EQ(state_of(*shared), DestinationState{destination::Stopped{}});
}

} // namespace
} // namespace zevo
