// The encoder thread's video times, fed frames with chosen hand-over instants.
#include "zevo-app/stream/session.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace zevo {
namespace {

using namespace std::chrono_literals;

TEST(EncoderThread, VideoTimesStrictlyIncreaseEvenWithinOneMillisecond) {
    auto shared = std::make_shared<StreamShared>();
    shared->started = std::chrono::steady_clock::now();
    shared->quality = StreamQuality::Hd720; // the smaller picture keeps the test quick
    auto [packets_tx, packets_rx] = make_channel<SharedPacket>(800);
    std::vector<DestinationLink> links{{std::move(packets_tx), std::make_shared<std::atomic<bool>>(false)}};

    struct Case {
        std::chrono::steady_clock::duration at; // hand-over instant after `started`
        std::uint32_t expected;
    };
    const std::vector<Case> cases{
        {500ms, 500},         {500ms, 501}, // same instant as the one before
        {500ms + 600us, 502},               // same whole millisecond
        {100ms, 503},                       // handed over out of order
        {-1s, 504},                         // before the start: 0, still after the previous
        {520ms, 520},                       // later again: its own time
    };
    auto [frames_tx, frames_rx] = make_channel<StreamFrame>(cases.size());
    const SharedI420 picture = std::make_shared<const std::vector<std::uint8_t>>(stream::frame_bytes, 100);
    for (const auto& c : cases)
        ASSERT_TRUE(frames_tx.try_send(StreamFrame{picture, shared->started + c.at}));
    frames_tx.reset(); // the thread ends once it has taken every frame

    stream::encoder_thread({}, std::move(frames_rx), shared, std::move(links), false, false);
    ASSERT_FALSE(shared->status_text.value) << *shared->status_text.value;

    std::vector<std::uint32_t> times;
    std::optional<SharedPacket> p;
    while (packets_rx.receive_for(0ms, p) == Received::Item) {
        if ((*p)->kind == FlvPacket::Kind::Video)
            times.push_back((*p)->timestamp);
        p.reset();
    }
    std::vector<std::uint32_t> expected;
    for (const auto& c : cases)
        expected.push_back(c.expected);
    EXPECT_EQ(times, expected);
}

} // namespace
} // namespace zevo
