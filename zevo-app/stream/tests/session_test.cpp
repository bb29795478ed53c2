#include "zevo-app/stream/session.hpp"

#include "testing/threads.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "testing/scoped_env.hpp"

namespace zevo {
namespace {

using namespace std::chrono_literals;

// Listens on loopback and never accepts: the system takes each connection
// into the backlog, and no byte ever comes back.
class SilentServer {
public:
    SilentServer() {
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<const sockaddr*>(&at), sizeof at);
        ::listen(fd_, 4);
        socklen_t length = sizeof at;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&at), &length);
        port_ = ntohs(at.sin_port);
    }
    ~SilentServer() { ::close(fd_); }
    std::string url() const { return "rtmp://127.0.0.1:" + std::to_string(port_) + "/live"; }
    // Whether a connection waits in the backlog.
    bool connected() const {
        pollfd p{fd_, POLLIN, 0};
        return ::poll(&p, 1, 0) > 0;
    }

private:
    int fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    std::uint16_t port_ = 0;
};

TEST(StreamStart, ValidatesTargetsInOrder) {
    struct Case {
        std::vector<StreamTarget> targets;
        std::string error;
    };
    const std::vector<Case> cases{
        {{}, "Turn on at least one destination."},
        {{{"YouTube", "rtmp://a/live", "   "}}, "YouTube has no stream key yet."},
        {{{"Custom RTMP", "http://a/live", "k"}, {"YouTube", "rtmp://a/live", ""}},
         "Custom RTMP: The address must start with rtmp:// or rtmps://"},
        {{{"YouTube", "rtmp://a/live", "k"}, {"LinkedIn Live", "rtmp://a", "k"}},
         "LinkedIn Live: The address needs an application name after the server, such as rtmp://host/live"},
        {{{"YouTube", "bad", ""}}, "YouTube has no stream key yet."},
    };
    for (const auto& c : cases) {
        auto s = stream::start(c.targets, StreamQuality::Hd1080, false, false);
        ASSERT_FALSE(s);
        EXPECT_EQ(s.error(), c.error);
    }
}

TEST(StreamSessionTest, AllEndedAndRowTexts) {
    auto shared = std::make_shared<StreamShared>();
    StreamSession session(make_channel<StreamFrame>(2).first, {}, shared);
    EXPECT_FALSE(session.all_ended()); // empty list
    shared->destinations.list = {{destination::Refused{"x"}, "A"}, {destination::Retrying{"y"}, "B"}};
    EXPECT_FALSE(session.all_ended());
    DestinationStatus::set(*shared, 1, destination::Refused{"z"});
    DestinationStatus::set(*shared, 7, destination::Live{}); // ignored
    EXPECT_TRUE(session.all_ended());
    DestinationStatus::set(*shared, 1, destination::Connecting{});
    EXPECT_FALSE(session.all_ended());
    stream::log_stopped(*shared, "encode: broken");
    EXPECT_TRUE(session.all_ended());
    EXPECT_EQ(session.status_text(), "encode: broken");

    EXPECT_EQ(display_text(destination::Connecting{}), "Connecting…");
    EXPECT_EQ(display_text(destination::Live{}), "Live");
    EXPECT_EQ(display_text(destination::Retrying{"the connection dropped"}),
              "Reconnecting: the connection dropped");
    EXPECT_EQ(display_text(destination::Refused{"no"}), "Refused: no");
    EXPECT_EQ(display_text(destination::Stopped{}), "Stopped");
}

TEST(StreamSessionTest, FramesReachTheEncoderWithoutAFreshBufferEach) {
    auto shared = std::make_shared<StreamShared>();
    auto [frames_tx, frames_rx] = make_channel<StreamFrame>(2);
    StreamSession session(std::move(frames_tx), {}, shared);
    auto next = [&rx = frames_rx] {
        std::optional<StreamFrame> frame;
        EXPECT_EQ(rx.try_receive(frame), Received::Item);
        return frame ? frame->picture : SharedI420();
    };

    // The compositor's own buffer goes through as it is.
    const SharedI420 tick = std::make_shared<const std::vector<std::uint8_t>>(stream::frame_bytes, 40);
    session.push_picture(tick, std::chrono::steady_clock::now());
    EXPECT_EQ(next().get(), tick.get());

    // A copied picture lands in a buffer of the session's, written again
    // only once the encoder has let it go.
    const std::vector<std::uint8_t> bright(stream::frame_bytes, 200), dark(stream::frame_bytes, 20);
    session.push_frame(bright);
    SharedI420 held = next();
    ASSERT_TRUE(held);
    const auto* first = held.get();
    session.push_frame(dark);
    SharedI420 second = next();
    EXPECT_NE(second.get(), first) << "the encoder still holds the first";
    EXPECT_EQ((*held)[0], 200) << "a held picture is never written again";
    EXPECT_EQ((*second)[0], 20);
    held.reset();
    second.reset();
    session.push_frame(bright);
    EXPECT_EQ(next().get(), first) << "given back: no new buffer";
    EXPECT_EQ(shared->frames_dropped.load(), 0u);
}

TEST(StreamSessionTest, BroadcastSkipsOnlyTheFullDestination) {
    auto [tx1, rx1] = make_channel<SharedPacket>(1);
    auto [tx2, rx2] = make_channel<SharedPacket>(3);
    std::vector<DestinationLink> links{{tx1, std::make_shared<std::atomic<bool>>(false)},
                                       {tx2, std::make_shared<std::atomic<bool>>(false)}};
    for (std::uint32_t i = 0; i < 3; ++i)
        stream::broadcast_packet(links, FlvPacket{{1, 2}, i, FlvPacket::Kind::Audio, false});
    EXPECT_TRUE(links[0].overflowed->load());
    EXPECT_FALSE(links[1].overflowed->load());
    std::optional<SharedPacket> a, b;
    ASSERT_EQ(rx1.receive_for(0ms, a), Received::Item);
    ASSERT_EQ(rx2.receive_for(0ms, b), Received::Item);
    EXPECT_EQ(a->get(), b->get()); // one shared object, never copied per destination
}

TEST(StreamSessionTest, FullHandOverDropsFramesAndStopReturnsAtOnce) {
    // A destination that is down keeps its sender in connection attempts.
    auto s = stream::start({{"Custom RTMP", "rtmp://127.0.0.1:1/live", "key"}}, StreamQuality::Hd720, false,
                           false);
    ASSERT_TRUE(s) << s.error();
    std::vector<std::uint8_t> frame(stream::frame_bytes, 16);
    // On a busy machine the encoder may keep up with the first frames;
    // pushing on is bound to fill the hand-over.
    for (int i = 0; i < 600 && s->shared()->frames_dropped.load() == 0; ++i)
        s->push_frame(frame);
    EXPECT_GT(s->shared()->frames_dropped.load(), 0u);
    auto shared = s->shared();
    // The sender tries the address once and waits to try again.
    const DestinationState retrying{destination::Retrying{"the server refused the connection"}};
    for (int i = 0; i < 250; ++i) {
        auto rows = s->destinations();
        if (rows.size() == 1 && rows[0].state == retrying)
            break;
        std::this_thread::sleep_for(20ms);
    }
    {
        auto rows = s->destinations();
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].state, retrying);
    }
    const auto before = std::chrono::steady_clock::now();
    s->stop();
    EXPECT_LT(std::chrono::steady_clock::now() - before, 100ms);
    EXPECT_FALSE(s->shared());
    // The sender notices at once: its pause ends at the stop.
    const auto ended = [&] {
        std::lock_guard lock(shared->destinations.mutex);
        return is_ended(shared->destinations.list[0].state);
    };
    for (int i = 0; i < 50 && !ended(); ++i)
        std::this_thread::sleep_for(50ms);
    std::lock_guard lock(shared->destinations.mutex);
    EXPECT_EQ(shared->destinations.list[0].state, DestinationState{destination::Stopped{}});
    EXPECT_FALSE(shared->status_text.value);
}

TEST(StreamSessionTest, DestroyingItWhileTheServerNeverAnswersReturnsSoonAndLeavesNoThread) {
    SilentServer server;
    // A thread of the test's own first: a runtime that starts a helper of
    // its own beside the first thread (the thread sanitizer does) has then
    // done so before the count.
    std::jthread([] {}).join();
    const std::size_t before = zevo::testing::settled_thread_count();
    std::optional<StreamSession> session;
    {
        auto s = stream::start({{"Custom RTMP", server.url(), "key"}}, StreamQuality::Hd720, false, false);
        ASSERT_TRUE(s) << s.error();
        session.emplace(std::move(*s));
    }
    // The sender has connected and waits for the server's half of the
    // handshake, which would take it 10 seconds to give up on.
    for (int i = 0; i < 250 && !server.connected(); ++i)
        std::this_thread::sleep_for(20ms);
    ASSERT_TRUE(server.connected());
    std::this_thread::sleep_for(200ms);
    EXPECT_GT(zevo::testing::thread_count(), before);
    EXPECT_EQ(session->destinations().at(0).state, DestinationState{destination::Connecting{}});
    const auto t0 = std::chrono::steady_clock::now();
    session.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 1s);
    EXPECT_TRUE(zevo::testing::thread_count_returns_to(before))
        << zevo::testing::thread_count() << " threads, " << before << " before";
}

TEST(StreamSessionTest, ASoundCaptureFailureIsShownAndTheStreamGoesOn) {
    testing::ScopedEnv env;
    env.set("PULSE_SERVER", "unix:/nonexistent/zevo-no-sound-server");
    auto s =
        stream::start({{"Custom RTMP", "rtmp://127.0.0.1:1/live", "key"}}, StreamQuality::Hd720, true, false);
    ASSERT_TRUE(s) << s.error();
    std::optional<std::string> error;
    for (int i = 0; i < 100 && !error; ++i) {
        std::this_thread::sleep_for(20ms);
        error = s->last_error();
    }
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->starts_with("no microphone: ")) << *error;
    EXPECT_FALSE(s->status_text());
    s->stop();
}

} // namespace
} // namespace zevo
