/*
 * Tests the annotate controller and the clearing of drawing pages against a scripted WebSocket
 * server on loopback. The server handles one connection at a time on a single thread and notes the
 * target, messages, pings and close of each in a list guarded by a mutex. A test starts the
 * client, waits on a condition variable until a predicate over that list holds, then checks the
 * exact texts. Ping timing is driven by a clock the test sets, while the waits themselves run in
 * real time.
 */
#include "zevo-app/net/room_control.hpp"

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <gtest/gtest.h>

#include <condition_variable>
#include <thread>

using namespace std::chrono_literals;
namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {

// A drawing room on 127.0.0.1: records what each connection receives and,
// after the first message of a connection, sends it the scripted texts. With
// `redirect` set it answers every upgrade with a 302 to that address instead.
class RoomServer {
public:
    // One entry per upgraded or redirected request, in order of arrival. Entries are only ever
    // appended, so an index stays good for the life of the server.
    struct Seen {
        std::string target;
        std::vector<std::string> messages;
        std::vector<std::string> pings; // their payloads
        // True only when the read loop ended through a WebSocket close handshake; a connection
        // that just breaks leaves it false.
        bool closed_by_client = false;
    };

    // scripts[n] belongs to connection n, counted from 0, and connections past the end of the list
    // get no texts. drop_after_first concerns connection 0 alone, so the one that follows it stays
    // open.
    explicit RoomServer(std::vector<std::vector<std::string>> scripts, bool drop_after_first = false,
                        std::string redirect = {})
        : scripts_(std::move(scripts)), drop_after_first_(drop_after_first), redirect_(std::move(redirect)) {
        tcp::endpoint ep(asio::ip::make_address("127.0.0.1"), 0);
        acceptor_.open(ep.protocol());
        acceptor_.bind(ep);
        acceptor_.listen();
        port_ = acceptor_.local_endpoint().port();
        thread_ = std::thread([this] { accept_loop(); });
    }
    // The connection made here wakes a blocked accept. A thread waiting inside ws.read is not
    // woken by it and returns only when its client sends something or goes away, so declare the
    // server before the controller: the controller is then destroyed first.
    ~RoomServer() {
        stopping_ = true;
        beast::error_code ec;
        asio::io_context io;
        tcp::socket s(io);
        s.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port_), ec);
        thread_.join();
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

    // Waits until `pred` holds for the connections seen so far.
    bool wait(const std::function<bool(const std::vector<Seen>&)>& pred,
              std::chrono::milliseconds limit = 5s) {
        // The predicate runs with the mutex held, so it must use the list it is given and not call
        // seen(), which would lock the same mutex again. On timeout the result is whatever the
        // predicate says at that moment.
        std::unique_lock lock(mutex_);
        return cv_.wait_for(lock, limit, [&] { return pred(seen_); });
    }
    std::vector<Seen> seen() {
        std::lock_guard lock(mutex_);
        return seen_;
    }

private:
    void accept_loop() {
        while (!stopping_) {
            tcp::socket s(io_);
            beast::error_code ec;
            acceptor_.accept(s, ec);
            if (ec || stopping_)
                return;
            // Runs on the accept thread, so a reconnecting client is served only after its earlier
            // connection has ended.
            serve(std::move(s));
        }
    }
    void serve(tcp::socket socket) {
        beast::flat_buffer buffer;
        beast::http::request<beast::http::string_body> req;
        beast::error_code ec;
        // The upgrade request is read as plain HTTP first, so that its target can be noted and a
        // redirect sent in place of the upgrade. ws.accept then completes the handshake from the
        // parsed request.
        beast::http::read(socket, buffer, req, ec);
        if (ec)
            return;
        if (!redirect_.empty()) {
            {
                std::lock_guard lock(mutex_);
                seen_.push_back({std::string(req.target()), {}, {}, false});
            }
            cv_.notify_all();
            beast::http::response<beast::http::empty_body> res{beast::http::status::found, req.version()};
            res.set(beast::http::field::location, redirect_);
            res.keep_alive(false);
            beast::http::write(socket, res, ec);
            return;
        }
        websocket::stream<tcp::socket> ws(std::move(socket));
        ws.accept(req, ec);
        if (ec)
            return;
        std::size_t index = 0;
        {
            std::lock_guard lock(mutex_);
            // The position in the list doubles as the connection's number, which picks its script
            // below.
            index = seen_.size();
            seen_.push_back({std::string(req.target()), {}, {}, false});
        }
        cv_.notify_all();
        // Beast calls this from inside ws.read on this same thread, so pings are noticed only
        // while the loop below keeps reading. The callback just records; Beast sends the pong
        // itself.
        ws.control_callback([&](websocket::frame_type kind, beast::string_view payload) {
            if (kind != websocket::frame_type::ping)
                return;
            {
                std::lock_guard lock(mutex_);
                seen_[index].pings.emplace_back(payload);
            }
            cv_.notify_all();
        });
        bool first = true;
        while (!stopping_) {
            beast::flat_buffer in;
            ws.read(in, ec);
            if (ec) {
                std::lock_guard lock(mutex_);
                seen_[index].closed_by_client = ec == websocket::error::closed;
                cv_.notify_all();
                return;
            }
            {
                std::lock_guard lock(mutex_);
                seen_[index].messages.push_back(beast::buffers_to_string(in.data()));
            }
            cv_.notify_all();
            // The scripted texts wait for the client's first message, so the state announcement is
            // recorded before the client can react to any of them.
            if (first) {
                first = false;
                if (index < scripts_.size())
                    for (const auto& text : scripts_[index]) {
                        ws.text(true);
                        ws.write(asio::buffer(text), ec);
                    }
                if (drop_after_first_ && index == 0) {
                    ws.close(websocket::close_code::going_away, ec);
                    // Drains until the client answers the close.
                    while (!ec)
                        ws.read(in, ec);
                    return;
                }
            }
        }
    }

    asio::io_context io_;
    tcp::acceptor acceptor_{io_};
    unsigned short port_ = 0;
    std::vector<std::vector<std::string>> scripts_;
    bool drop_after_first_;
    std::string redirect_;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable cv_;
    std::vector<Seen> seen_;
};

} // namespace

TEST(RoomControl, AnnouncesStateQueuesRequestsAndClosesOnStop) {
    // Only the first and the last text are valid requests. Between them come an "annotate" that is
    // a string, one that is missing, text that is not JSON and a foreign "t", none of which may
    // reach the queue.
    RoomServer room({{R"({"t":"ctl","annotate":true})", R"({"t":"ctl","annotate":"yes"})", R"({"t":"ctl"})",
                      "not json", R"({"t":"other","annotate":true})", R"({"t":"ctl","annotate":false})"}});
    // The base ends in "/" here, yet the target checked below has a single slash before "ws".
    auto control = std::make_unique<zevo::control::AnnotateControl>(
        zevo::control::spawn_annotate_control(room.base() + "/", "ABC234", false));
    ASSERT_TRUE(room.wait([](const auto& s) { return !s.empty() && !s[0].messages.empty(); }));
    auto seen = room.seen();
    EXPECT_EQ(seen[0].target, "/ws?room=ABC234&control=1");
    EXPECT_EQ(seen[0].messages[0], R"({"t":"ctl-state","annotate":false})");

    std::vector<bool> requests;
    // Requests may arrive over several calls, so they are gathered for up to 200 rounds of 10 ms,
    // about 2 s.
    for (int i = 0; i < 200 && requests.size() < 2; ++i) {
        auto more = zevo::control::take_annotate_requests(*control);
        requests.insert(requests.end(), more.begin(), more.end());
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(requests, (std::vector<bool>{true, false}));

    control->set_overlay_on(true);
    ASSERT_TRUE(room.wait([](const auto& s) { return s[0].messages.size() >= 2; }));
    EXPECT_EQ(room.seen()[0].messages[1], R"({"t":"ctl-state","annotate":true})");

    // Destroying the controller must end in a proper close, and the 1500 ms cover both the
    // destructor and the server noticing. The final count of 2 shows that neither the incoming
    // requests nor the stop caused another state message.
    auto stopped = std::chrono::steady_clock::now();
    control.reset();
    ASSERT_TRUE(room.wait([](const auto& s) { return s[0].closed_by_client; }, 2s));
    EXPECT_LT(std::chrono::steady_clock::now() - stopped, 1500ms);
    EXPECT_EQ(room.seen()[0].messages.size(), 2u);
}

TEST(RoomControl, EveryNewConnectionAnnouncesTheStateAgain) {
    // No scripts, but connection 0 is closed right after its first message, which forces the
    // controller to connect again.
    RoomServer room({}, true);
    auto control = zevo::control::spawn_annotate_control(room.base(), "ABC234", false);
    ASSERT_TRUE(room.wait([](const auto& s) { return s.size() >= 2 && !s[1].messages.empty(); }, 8s));
    EXPECT_EQ(room.seen()[1].messages[0], R"({"t":"ctl-state","annotate":false})");
}

TEST(RoomControl, ClearSendsOneMessageAndCloses) {
    RoomServer room({});
    // A room code of blanks must not lead to a connection: the single entry found at the end
    // belongs to XYZ789.
    zevo::control::clear_drawing_pages(room.base(), "   ");
    zevo::control::clear_drawing_pages(room.base(), "XYZ789");
    ASSERT_TRUE(room.wait([](const auto& s) { return !s.empty() && s[0].closed_by_client; }));
    // Waits for the clearing threads before counting, so a late second connection could not be
    // missed.
    zevo::control::wait_for_clear_threads();
    auto seen = room.seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].target, "/ws?room=XYZ789");
    EXPECT_EQ(seen[0].messages, (std::vector<std::string>{R"([{"t":"clear"}])"}));
}

// The controller's clock, moved by the test.
class TestClock {
public:
    zevo::control::ControlClock clock() const {
        // The lambda holds its own reference to the offset, so the controller's thread can go on
        // reading the clock whatever happens to the TestClock. The offset is atomic because the
        // test sets it meanwhile. After set(25s) the clock reads 1 h 25 s.
        return [offset = offset_] { return std::chrono::steady_clock::time_point{} + 1h + offset->load(); };
    }
    void set(std::chrono::milliseconds at) { offset_->store(at); }

private:
    std::shared_ptr<std::atomic<std::chrono::milliseconds>> offset_ =
        std::make_shared<std::atomic<std::chrono::milliseconds>>(0ms);
};

TEST(RoomControl, PingsWithAnEmptyPayloadOnceMoreThan25SecondsHavePassed) {
    RoomServer room({});
    TestClock time;
    auto control = zevo::control::spawn_annotate_control(room.base(), "ABC234", false, time.clock());
    ASSERT_TRUE(room.wait([](const auto& s) { return !s.empty() && !s[0].messages.empty(); }));

    // Exactly 25 s is not yet "more than 25 s"; the loop turns at least
    // every half second, so a second and a half covers several turns.
    time.set(25s);
    std::this_thread::sleep_for(1500ms);
    EXPECT_TRUE(room.seen()[0].pings.empty());

    time.set(25s + 1ms);
    ASSERT_TRUE(room.wait([](const auto& s) { return !s[0].pings.empty(); }));
    EXPECT_EQ(room.seen()[0].pings, (std::vector<std::string>{""}));

    // The next interval counts from that ping.
    time.set(50s);
    std::this_thread::sleep_for(1500ms);
    EXPECT_EQ(room.seen()[0].pings.size(), 1u);
    time.set(50s + 2ms);
    ASSERT_TRUE(room.wait([](const auto& s) { return s[0].pings.size() == 2; }));
    EXPECT_EQ(room.seen()[0].messages.size(), 1u); // pings carry no state message
}

TEST(RoomControl, ARedirectToPlainWsIsNotFollowed) {
    RoomServer target({});
    // Builds the redirect from the port of the target's base(), the part after its last colon.
    RoomServer room({}, false,
                    "ws://127.0.0.1:" + target.base().substr(target.base().rfind(':') + 1) +
                        "/ws?room=ABC234&control=1");
    auto control = zevo::control::spawn_annotate_control(room.base(), "ABC234", false);
    // The controller gives up on the redirect and, after its 2 s delay, asks
    // the room again; the plain address it was sent to never hears from it.
    ASSERT_TRUE(room.wait([](const auto& s) { return s.size() >= 2; }, 8s));
    EXPECT_TRUE(target.seen().empty());
    EXPECT_EQ(room.seen()[0].target, "/ws?room=ABC234&control=1");
}
