/*
 * Drives both ends of the channel through filling up, ordering, closing and waking. All but the
 * last test run on a single thread, so each result follows from the order of the calls and short
 * or zero limits are enough. The end of a channel is seen only with an empty queue and no sending
 * end left, which is why the tests drop senders and take items in separate steps.
 */
#include "zevo-base/sync/channel.hpp"

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace zevo {
namespace {

using namespace std::chrono_literals;

TEST(Channel, BoundedRefusesWhenFullAndTakesAgainOnceRead) {
    auto [tx, rx] = make_channel<int>(2);
    EXPECT_TRUE(tx.try_send(1));
    EXPECT_TRUE(tx.try_send(2));
    EXPECT_FALSE(tx.try_send(3)); // full: refused, not waited for
    std::optional<int> got;
    ASSERT_EQ(rx.try_receive(got), Received::Item);
    EXPECT_EQ(got, 1);
    EXPECT_TRUE(tx.try_send(4));
    // Emptied before each receive, so that an item left from the last one cannot pass for a new
    // one.
    got.reset();
    ASSERT_EQ(rx.receive_for(0ms, got), Received::Item);
    EXPECT_EQ(got, 2);
    got.reset();
    ASSERT_EQ(rx.receive_for(0ms, got), Received::Item);
    EXPECT_EQ(got, 4);
    got.reset();
    EXPECT_EQ(rx.try_receive(got), Received::Empty);
    EXPECT_EQ(rx.receive_for(1ms, got), Received::Empty);
    EXPECT_FALSE(got);
}

TEST(Channel, UnboundedTakesEverythingInOrder) {
    auto [tx, rx] = make_channel<std::size_t>();
    constexpr std::size_t count = 10'000;
    for (std::size_t i = 0; i < count; ++i)
        ASSERT_TRUE(tx.try_send(i)) << i;
    for (std::size_t i = 0; i < count; ++i) {
        std::optional<std::size_t> got;
        ASSERT_EQ(rx.try_receive(got), Received::Item);
        EXPECT_EQ(got, i);
    }
}

TEST(Channel, ClosedOnceEverySenderIsGoneAndTheItemsAreTaken) {
    auto [tx, rx] = make_channel<std::string>();
    // The copy raises the sender count to two; the optional lets the test end it at a chosen
    // point.
    std::optional<ChannelSender<std::string>> copy(tx);
    ASSERT_TRUE(copy->try_send("last words"));
    tx.reset();
    EXPECT_FALSE(tx.try_send("after reset"));
    EXPECT_FALSE(rx.senders_gone()); // the copy still sends
    copy.reset();
    EXPECT_TRUE(rx.senders_gone());
    std::optional<std::string> got;
    ASSERT_EQ(rx.receive_for(0ms, got), Received::Item); // what was sent is still delivered
    EXPECT_EQ(got, "last words");
    EXPECT_EQ(rx.receive_for(1s, got), Received::Closed); // returns at once
    EXPECT_EQ(rx.try_receive(got), Received::Closed);
}

TEST(Channel, AssigningOverASenderClosesItsOldEnd) {
    auto [tx, rx] = make_channel<int>();
    // The swap hands the old end to the temporary, whose destruction closes it before the next
    // line.
    tx = ChannelSender<int>{};
    EXPECT_TRUE(rx.senders_gone());
    EXPECT_FALSE(tx.try_send(1)); // joined to no channel
}

TEST(Channel, SendsAreRefusedOnceTheReceiverIsGone) {
    auto [tx, rx] = make_channel<int>(4);
    {
        // The move leaves rx without a state, so the closing brace ends the only receiver.
        ChannelReceiver<int> gone(std::move(rx));
        ASSERT_TRUE(tx.try_send(1));
    }
    EXPECT_FALSE(tx.try_send(2));
}

TEST(Channel, DiscardWaitingDropsWhatWasSent) {
    auto [tx, rx] = make_channel<int>(3);
    ASSERT_TRUE(tx.try_send(1));
    ASSERT_TRUE(tx.try_send(2));
    ASSERT_TRUE(tx.try_send(3));
    rx.discard_waiting();
    std::optional<int> got;
    EXPECT_EQ(rx.try_receive(got), Received::Empty);
    EXPECT_TRUE(tx.try_send(4)); // room again
}

TEST(Channel, AWaitingReceiverWakesForAnItemAndForTheLastSender) {
    auto [tx, rx] = make_channel<int>(1);
    // Moving tx keeps the count at one, so the reset inside the thread closes the last sending
    // end.
    std::jthread sender([tx = std::move(tx)]() mutable {
        std::this_thread::sleep_for(20ms);
        tx.try_send(7);
        std::this_thread::sleep_for(20ms);
        tx.reset();
    });
    std::optional<int> got;
    ASSERT_EQ(rx.receive_for(10s, got), Received::Item);
    EXPECT_EQ(got, 7);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(rx.receive_for(10s, got), Received::Closed);
    // A missed wake-up would also give Closed, but only after the full ten seconds; the elapsed
    // time tells them apart.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

} // namespace
} // namespace zevo
