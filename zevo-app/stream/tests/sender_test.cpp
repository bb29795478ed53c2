// The sender thread against a small scripted RTMP server on loopback that
// accepts one publisher and records every message it receives.
#include "zevo-app/stream/flv.hpp"
#include "zevo-app/stream/rtmp.hpp"
#include "zevo-app/stream/session.hpp"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <thread>

namespace zevo {
namespace {

using namespace std::chrono_literals;

// Server side of one accepted socket. It owns the descriptor and closes it when destroyed, which
// is how FakeServer hangs up on a client.
class FdStream : public ByteStream {
public:
    explicit FdStream(int fd) : fd_(fd) {}
    ~FdStream() override { ::close(fd_); }
    std::expected<std::size_t, IoError> read_some(std::span<std::uint8_t> out) override {
        ssize_t n = ::recv(fd_, out.data(), out.size(), 0);
        // A closed connection (0) and a failed one (-1) both come back as the end of the stream,
        // since the server stops in either case.
        if (n > 0)
            return static_cast<std::size_t>(n);
        return std::unexpected(IoError{IoErrorKind::UnexpectedEof, "end of stream"});
    }
    std::expected<void, IoError> write_all(std::span<const std::uint8_t> data) override {
        // MSG_NOSIGNAL turns a write to a departed client into an error; without it SIGPIPE would
        // end the whole test process.
        if (::send(fd_, data.data(), data.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(data.size()))
            return std::unexpected(IoError{IoErrorKind::BrokenPipe, "broken pipe"});
        return {};
    }
    std::expected<void, IoError> flush() override { return {}; }
    bool readable_now() override { return false; }

private:
    int fd_;
};

// Accepts one connection, answers connect, createStream and publish, then
// keeps every message until the client closes.
class FakeServer {
public:
    enum class AfterPublish {
        Record, // keeps every message
        Drop,   // closes every connection and takes the next one
        Stall,  // reads nothing more until the client has gone
    };
    // `now` stamps the accepted connections (the steady clock when empty).
    explicit FakeServer(AfterPublish after = AfterPublish::Record,
                        std::function<std::chrono::steady_clock::time_point()> now = {})
        : drop_(after == AfterPublish::Drop), stall_(after == AfterPublish::Stall), now_(std::move(now)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // Accepted sockets take over the listener's buffer size, so it is set here, ahead of
        // listen() and of any connection.
        if (stall_) {
            // Small buffers on the server's side fill up soon.
            const int bytes = 4096;
            ::setsockopt(listener_, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
        }
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listener_, 1);
        socklen_t len = sizeof a;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        // Started in the body and not in the initialiser list: serve() uses mutex_ and received_,
        // which are declared after thread_ and wouldn't exist yet.
        thread_ = std::thread([this] { serve(); });
    }
    ~FakeServer() {
        // The flag releases a stalled connection, and the shutdown wakes a blocked accept() with
        // an error. The listener is closed only after the join, so the thread never works on a
        // closed descriptor. In Record mode the join also waits for the client to hang up, so the
        // sender has to be gone first.
        closing_.store(true);
        ::shutdown(listener_, SHUT_RDWR);
        thread_.join();
        ::close(listener_);
    }
    std::string url() const { return "rtmp://127.0.0.1:" + std::to_string(port_) + "/live"; }
    std::vector<std::chrono::steady_clock::time_point> accepted() {
        std::lock_guard lock(mutex_);
        return accepted_;
    }
    std::vector<RtmpMessage> messages() {
        std::lock_guard lock(mutex_);
        return received_;
    }

private:
    // Record and Stall serve one connection and end. Drop keeps accepting until the destructor
    // shuts the listener down.
    void serve() {
        for (;;) {
            int fd = ::accept(listener_, nullptr, nullptr);
            if (fd < 0)
                return;
            {
                std::lock_guard lock(mutex_);
                // Stamped before the handshake, so the distance between two entries shows how long
                // the client paused between attempts.
                accepted_.push_back(now_ ? now_() : std::chrono::steady_clock::now());
            }
            serve_one(fd);
            if (!drop_)
                return;
        }
    }

    void serve_one(int fd) {
        FdStream s(fd);
        // The client opens with one version byte and 1536 bytes of C1, then sends 1536 bytes of C2
        // after the server's part.
        std::vector<std::uint8_t> c0c1(1537), c2(1536);
        // A recv may deliver less than asked for, so this repeats until the buffer is full and
        // gives false if the client leaves first.
        auto read_exact = [&](std::vector<std::uint8_t>& buf) {
            for (std::size_t got = 0; got < buf.size();) {
                auto n = s.read_some(std::span(buf).subspan(got));
                if (!n)
                    return false;
                got += *n;
            }
            return true;
        };
        if (!read_exact(c0c1))
            return;
        // S0, S1 and S2 go out in one piece: 1 + 1536 + 1536 = 3073 bytes, zero but for the
        // version 3 in front.
        std::vector<std::uint8_t> s012(3073, 0);
        s012[0] = 3;
        (void)s.write_all(s012);
        if (!read_exact(c2))
            return;
        ChunkReader reader;
        // Frames with 128, the protocol's default, because this server never announces another
        // chunk size.
        auto reply = [&](std::uint32_t msid, const std::vector<Amf0Value>& v) {
            auto payload = amf::encode_command(v);
            (void)rtmp::write_message(s, 128, 3, 20, msid, 0, payload);
        };
        for (;;) {
            auto msg = rtmp::read_message(reader, s);
            if (!msg)
                return;
            if (msg->type_id == 20) {
                auto values = amf::decode_command(msg->payload);
                // The name stays empty when the payload doesn't decode or doesn't begin with a
                // string. Such a message gets no answer but is still recorded.
                const std::string name =
                    values && !values->empty() && (*values)[0].string() ? *(*values)[0].string() : "";
                // The transaction numbers 1 and 4 are fixed, not copied from the request, so they
                // must stay in step with the client's numbering. The 9 is the stream id the client
                // has to use from then on, which the first test checks on the metadata.
                if (name == "connect")
                    reply(0, {amf::string_value("_result"), amf::number(1), amf::null(), amf::null()});
                else if (name == "createStream")
                    reply(0, {amf::string_value("_result"), amf::number(4), amf::null(), amf::number(9)});
                else if (name == "publish") {
                    reply(9, {amf::string_value("onStatus"), amf::number(0), amf::null(),
                              amf::object({{"level", amf::string_value("status")},
                                           {"code", amf::string_value("NetStream.Publish.Start")}})});
                    // Returning destroys the FdStream and so closes the socket, right after the
                    // client was told that it is live.
                    if (drop_)
                        return;
                    if (stall_) {
                        // The client's hang-up may wait behind the bytes not
                        // taken: the test's end releases the stall too.
                        pollfd gone{fd, POLLRDHUP, 0};
                        // poll() gives 0 after 20 ms without a hang-up, so closing_ is looked at
                        // again at that pace. Any other result ends the stall.
                        while (!closing_.load() && ::poll(&gone, 1, 20) == 0) {
                        }
                        return;
                    }
                }
            }
            // Commands are answered first and recorded afterwards. The lock covers only the
            // append, so a test can copy the list while the thread is blocked in a read.
            std::lock_guard lock(mutex_);
            received_.push_back(std::move(*msg));
        }
    }

    bool drop_ = false;
    bool stall_ = false;
    std::atomic<bool> closing_{false};
    std::function<std::chrono::steady_clock::time_point()> now_;
    std::vector<std::chrono::steady_clock::time_point> accepted_;
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::vector<RtmpMessage> received_;
};

// The body is built around a single byte, the tag. It ends up last in the payload, which is how
// the test tells afterwards which packets got through.
SharedPacket packet(FlvPacket::Kind kind, std::uint32_t ts, bool key, std::uint8_t tag) {
    auto body =
        kind == FlvPacket::Kind::Video ? flv::video_body(key, Bytes{tag}) : flv::audio_body(Bytes{tag});
    return std::make_shared<const FlvPacket>(FlvPacket{body, ts, kind, key});
}

// Polls up to 100 times with 20 ms pauses, so a condition has about 2 seconds to come true.
template <typename F> bool eventually(F f) {
    for (int i = 0; i < 100; ++i) {
        if (f())
            return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

TEST(SenderThread, AnnouncesThenForwardsFromAKeyFrameWithRelativeTimes) {
    FakeServer server;
    auto shared = std::make_shared<StreamShared>();
    shared->started = std::chrono::steady_clock::now();
    shared->quality = StreamQuality::Hd720;
    shared->destinations.list = {{destination::Connecting{}, "Custom RTMP"}};
    // Has to be there before the sender goes live, because the video sequence header is built from
    // these two sets.
    shared->parameter_sets.value = std::pair{Bytes{0x67, 0x4D, 0x40, 0x1F}, Bytes{0x68, 0xEE}};
    auto [tx, rx] = make_channel<SharedPacket>(800);
    auto overflowed = std::make_shared<std::atomic<bool>>(false);
    // A jthread passes its stop token as the first argument, ahead of the ones listed here.
    std::jthread sender(rtmp::sender_thread, std::move(rx), overflowed,
                        StreamTarget{"Custom RTMP", server.url(), "k"}, shared, 0);
    ASSERT_TRUE(eventually([&] {
        std::lock_guard lock(shared->destinations.mutex);
        return std::holds_alternative<destination::Live>(shared->destinations.list[0].state);
    }));

    using K = FlvPacket::Kind;
    tx.try_send(packet(K::Audio, 100, false, 1)); // nothing sent yet: dropped
    tx.try_send(packet(K::Video, 120, false, 2)); // not a key frame: dropped
    tx.try_send(packet(K::Video, 200, true, 3));  // the base: sent at 0
    tx.try_send(packet(K::Audio, 210, false, 4)); // 10
    tx.try_send(packet(K::Audio, 150, false, 5)); // older than the base: 0
    // Waits until the setup messages, three announcements and three media packets have arrived. If
    // the flag were set earlier, it could hit packets that are still queued and are meant to get
    // through.
    ASSERT_TRUE(eventually([&] { return server.messages().size() >= 3 + 3 + 3 + 3; }));
    overflowed->store(true);
    tx.try_send(packet(K::Video, 300, false, 6)); // lagged: dropped until a key frame
    tx.try_send(packet(K::Audio, 310, false, 7)); // audio goes on: 110
    tx.try_send(packet(K::Video, 320, false, 8)); // still waiting
    tx.try_send(packet(K::Video, 400, true, 9));  // 200
    // Only media bodies count towards bytes_sent: three audio packets of 2 + 1 bytes and two video
    // packets of 5 + 1 make 21.
    ASSERT_TRUE(eventually([&] { return shared->bytes_sent.load() == 3u * 3 + 2 * 6; }));
    tx.reset(); // the encoder has ended: the sender unpublishes and stops
    sender.join();
    {
        std::lock_guard lock(shared->destinations.mutex);
        EXPECT_TRUE(std::holds_alternative<destination::Stopped>(shared->destinations.list[0].state));
    }
    // The last message to arrive must be a command, the one that ends the publishing.
    ASSERT_TRUE(eventually([&] {
        auto m = server.messages();
        return !m.empty() && m.back().type_id == 20;
    }));

    std::vector<std::tuple<std::uint8_t, std::uint32_t, std::uint8_t>> media; // type, timestamp, tag
    std::vector<RtmpMessage> announce;
    // The second payload byte is 1 for real media and 0 for a sequence header, so the headers land
    // in `announce` with the metadata. Commands (20) and chunk size changes (1) go in neither
    // list.
    for (const auto& m : server.messages())
        if ((m.type_id == 8 || m.type_id == 9) && m.payload.size() > 1 && m.payload[1] == 1)
            media.emplace_back(m.type_id, m.timestamp, m.payload.back());
        else if (m.type_id != 20 && m.type_id != 1)
            announce.push_back(m);
    // Times count from the key frame at 200: 210 becomes 10, 310 becomes 110 and 400 becomes 200.
    // The packet from 150 is held at 0, as an unsigned timestamp can't go below it.
    EXPECT_EQ(media, (std::vector<std::tuple<std::uint8_t, std::uint32_t, std::uint8_t>>{
                         {9, 0, 3}, {8, 10, 4}, {8, 0, 5}, {8, 110, 7}, {9, 200, 9}}));
    ASSERT_EQ(announce.size(), 3u);
    EXPECT_EQ(announce[0].type_id, 18);
    EXPECT_EQ(announce[0].stream_id, 9u);
    auto meta = amf::decode_command(announce[0].payload);
    ASSERT_TRUE(meta);
    ASSERT_EQ(meta->size(), 3u);
    EXPECT_EQ(*(*meta)[1].string(), "onMetaData");
    const auto& props = *(*meta)[2].object();
    EXPECT_EQ(*amf::find(props, "width")->number(), 1280);
    EXPECT_EQ(*amf::find(props, "height")->number(), 720);
    EXPECT_EQ(*amf::find(props, "videodatarate")->number(), 3500);
    EXPECT_EQ(props.back().first, "encoder");
    EXPECT_EQ(announce[1].payload,
              flv::avc_sequence_header(Bytes{0x67, 0x4D, 0x40, 0x1F}, Bytes{0x68, 0xEE}));
    EXPECT_EQ(announce[2].payload, flv::aac_sequence_header());
}

// Time that moves only when the sender sleeps, so the pauses cost no real time.
class SleepClock {
public:
    std::chrono::steady_clock::time_point now() const {
        return std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(ticks_.load()));
    }
    rtmp::SenderClock clock() {
        // Both functions keep a pointer to this object, so it must outlive the sender that uses
        // them. The tick count is atomic because the server thread reads it while the sender
        // advances it.
        return {[this] { return now(); },
                [this](std::chrono::steady_clock::duration d) { ticks_.fetch_add(d.count()); }};
    }

private:
    std::atomic<std::chrono::steady_clock::rep> ticks_{0};
};

TEST(SenderThread, DropsRightAfterGoingLiveGrowTheBackOff) {
    SleepClock time;
    // The server stamps connections with the sender's own clock, so the gaps contain the requested
    // pauses and no real delay.
    FakeServer server(FakeServer::AfterPublish::Drop, [&time] { return time.now(); });
    auto shared = std::make_shared<StreamShared>();
    shared->destinations.list = {{destination::Connecting{}, "Custom RTMP"}};
    shared->parameter_sets.value = std::pair{Bytes{0x67}, Bytes{0x68}};
    auto [tx, rx] = make_channel<SharedPacket>(800);
    const auto real_start = std::chrono::steady_clock::now();
    // The receiver moves into the lambda and from there into the sender; without `mutable` it
    // would be const in here and couldn't be moved on.
    std::jthread sender([&, rx = std::move(rx)](std::stop_token stop) mutable {
        rtmp::sender_thread_with_clock(
            std::move(stop), std::move(rx), std::make_shared<std::atomic<bool>>(false),
            StreamTarget{"Custom RTMP", server.url(), "k"}, shared, 0, time.clock());
    });
    for (int i = 0; i < 400 && server.accepted().size() < 3; ++i)
        std::this_thread::sleep_for(10ms);
    {
        std::lock_guard lock(shared->destinations.mutex);
        // A dropped connection must lead to another attempt, not to a final state.
        EXPECT_FALSE(is_ended(shared->destinations.list[0].state));
    }
    sender.request_stop();
    sender.join();
    EXPECT_LT(std::chrono::steady_clock::now() - real_start, 3s) << "the pauses take no real time";
    auto at = server.accepted();
    ASSERT_GE(at.size(), 3u);
    auto gap = [&](std::size_t i) { return at[i] - at[i - 1]; };
    // The pause grows from 2 s to 4 s, with half a second of tolerance above each. If going live
    // reset the back-off, the second gap would be 2 s again.
    EXPECT_GE(gap(1), 2s);
    EXPECT_LT(gap(1), 2500ms);
    EXPECT_GE(gap(2), 4s); // grown, not 2 s again
    EXPECT_LT(gap(2), 4500ms);
}

TEST(SenderThread, AStopCutsShortASendTheServerDoesNotTake) {
    FakeServer server(FakeServer::AfterPublish::Stall);
    auto shared = std::make_shared<StreamShared>();
    shared->destinations.list = {{destination::Connecting{}, "Custom RTMP"}};
    shared->parameter_sets.value = std::pair{Bytes{0x67}, Bytes{0x68}};
    auto [tx, rx] = make_channel<SharedPacket>(800);
    std::jthread sender(rtmp::sender_thread, std::move(rx), std::make_shared<std::atomic<bool>>(false),
                        StreamTarget{"Custom RTMP", server.url(), "k"}, shared, 0);
    ASSERT_TRUE(eventually([&] {
        std::lock_guard lock(shared->destinations.mutex);
        return std::holds_alternative<destination::Live>(shared->destinations.list[0].state);
    }));
    const Bytes picture(256 * 1024, 0x55);
    // 64 pictures of 256 KiB make 16 MiB, meant to be more than the socket buffers absorb. The
    // channel has room for 800 packets, so queueing them never fails for lack of space.
    constexpr std::uint32_t count = 64;
    for (std::uint32_t i = 0; i < count; ++i)
        ASSERT_TRUE(tx.try_send(
            std::make_shared<const FlvPacket>(FlvPacket{picture, i * 33, FlvPacket::Kind::Video, true})));
    // The upload stops growing once the buffers on the way are full.
    std::uint64_t sent = 0;
    // Two equal readings 150 ms apart, once something has been sent, mean that the sender is stuck
    // in a send. The loop allows about 6 seconds for that.
    for (int i = 0; i < 40; ++i) {
        std::this_thread::sleep_for(150ms);
        const std::uint64_t now = shared->bytes_sent.load();
        if (now == sent && now > 0)
            break;
        sent = now;
    }
    // Had all 16 MiB gone out, there would be no blocked send to interrupt and the timing below
    // would prove nothing.
    ASSERT_LT(shared->bytes_sent.load(), count * picture.size()) << "the sender never blocked";
    const auto before = std::chrono::steady_clock::now();
    sender.request_stop();
    sender.join();
    EXPECT_LT(std::chrono::steady_clock::now() - before, 1s); // a blocked send waits 10 s
    std::lock_guard lock(shared->destinations.mutex);
    EXPECT_EQ(shared->destinations.list[0].state, DestinationState{destination::Stopped{}});
}

} // namespace
} // namespace zevo
