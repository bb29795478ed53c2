/*
 * Runs the real server on a loopback port and checks it from outside with curl and bare sockets:
 * its answers, token rules, lock-out, command queue, and its bounds on slow or numerous clients.
 * The fixture starts a fresh server for each test, and a test needing other limits calls start
 * again. Tests feed the server through publish_state, the shared preview and its setters, and read
 * back through HTTP, take_commands and last_client. Many connect from different 127.x.y.z
 * addresses, because lock-out and connection bounds are kept per address.
 */
#include "zevo-app/remote/server.hpp"

#include "testing/files.hpp"
#include "testing/scoped_env.hpp"
#include "zevo-app/remote/link.hpp"
#include "zevo-app/remote/tests/peers.hpp"

#include "testing/threads.hpp"

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <random>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zevo::remote {
namespace {

using remote::testing::curl;
using remote::testing::raw_exchange;
using namespace std::chrono_literals;

// It has 26 characters like a token from new_token, but contains an o, which new_token does not
// produce.
constexpr std::string_view drawing = "drawingtokendrawingtoken22";

// A loopback connection that takes at most a few kilobytes at a time.
int connect_narrow(std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The size must be set before connect, because the window offered to the server is settled
    // while the connection is made. With so little room here, a large answer backs up on the
    // server's side.
    const int bytes = 4096;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Keeps one running server together with the folder, environment and preview it uses. Port and
// token are copied out at start, so a test can still use them after the server has stopped.
class RemoteServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // This must come before start, because the server writes remote.json below APPDATA as it
        // starts.
        env.set("APPDATA", dir.path().string());
        start({});
    }
    void start(ServerLimits limits) {
        // The old server goes first, so that two never run side by side in one test and write to
        // the same remote.json.
        server.reset();
        // Port 0 lets the system pick a free port, so test programs can run in parallel; the real
        // number is known once the server listens.
        auto s = start_server(0, preview, std::string(drawing), limits);
        ASSERT_TRUE(s) << s.error();
        server = std::move(*s);
        port = server->port();
        token = server->token();
    }
    std::string t() const { return "t=" + token; }

    // Members are destroyed from the last to the first: the server stops, and removes its
    // remote.json, while the preview, the APPDATA setting and the folder still exist.
    zevo::testing::TempDir dir;
    zevo::testing::ScopedEnv env;
    std::shared_ptr<Latest<RgbaImage>> preview = std::make_shared<Latest<RgbaImage>>();
    std::unique_ptr<RemoteServer> server;
    std::uint16_t port = 0;
    std::string token;
};

// One header line without its line end, as the exact comparison of the head needs it.
const char* const csp = "Content-Security-Policy: default-src 'self'; script-src 'self' 'unsafe-inline'; "
                        "style-src 'self' 'unsafe-inline'; img-src 'self' data:; connect-src 'self'; "
                        "frame-src https:; frame-ancestors 'none'; form-action 'self'";

TEST_F(RemoteServerTest, EmptyStateWithTheHeadLines) {
    const auto a = curl(port, "/api/state?" + t());
    ASSERT_EQ(a.status, 200) << a.head;
    // The body is compared as a whole, so a field that is added, renamed or moved makes this test
    // fail and has to be entered here too.
    const std::string body =
        R"({"scenes":[],"live":false,"fps":0,"frozen":false,"blanked":false,"muted":false,"counting":false,)"
        R"("countdown":0,"recording":false,"record":0,"liveSecs":0,"scene":0,"annotate":false,"flip":false,)"
        R"("streaming":false,"streamSecs":0,"sets":[],"preview":false,"layers":[],"streamDestinations":[]})";
    EXPECT_EQ(a.body, body);
    // The whole head is compared, including the order of its lines. The length is computed from
    // the expected body, so body and head are checked against each other.
    EXPECT_EQ(a.head, "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                          std::to_string(body.size()) +
                          "\r\nCache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\n"
                          "Referrer-Policy: no-referrer\r\n" +
                          csp + "\r\nConnection: close\r\n\r\n");

    RemoteSnapshot s;
    s.live = true;
    // The frame rate goes out as a whole number: 29.97 is rounded to 30, not cut to 29.
    s.fps = 29.97f;
    s.scenes = {{"One", "F1", true}};
    server->publish_state(s);
    const auto b = curl(port, "/api/state?" + t());
    EXPECT_NE(b.body.find(R"("scenes":[{"name":"One","active":true,"key":"F1"}],"live":true,"fps":30,)"),
              std::string::npos)
        << b.body;
}

TEST_F(RemoteServerTest, WrongTokensAreLockedOut) {
    // The three ways to be wrong are no token, an empty one and a different one; all of them count
    // towards the lock-out.
    const std::string wrong[] = {"/api/state", "/api/state?t=", "/api/state?t=nope"};
    for (int i = 0; i < 10; ++i) {
        const auto a = curl(port, wrong[i % 3]);
        ASSERT_EQ(a.status, 403) << i;
        EXPECT_EQ(a.body, R"({"error":"bad token"})");
    }
    // All ten wrong tries, the tenth included, got 403. The eleventh request is refused with 429
    // although its token is right, since a locked address is turned away whatever it sends.
    const auto locked = curl(port, "/api/state?" + t());
    EXPECT_EQ(locked.status, 429);
    EXPECT_EQ(locked.body, R"({"error":"too many wrong tokens; wait a minute"})");
    // The phone page needs no token and is never locked.
    for (const auto& [target, method] : {std::pair{"/", "GET"}, std::pair{"/?t=x", "POST"}}) {
        const auto page = curl(port, target, {"-X", method});
        EXPECT_EQ(page.status, 200);
        EXPECT_NE(page.head.find("Content-Type: text/html; charset=utf-8\r\n"), std::string::npos);
        EXPECT_NE(page.body.find("<title>Camera Remote</title>"), std::string::npos);
    }
}

TEST_F(RemoteServerTest, AFloodFromOtherAddressesLeavesTheGuesserLockedOut) {
    const std::string wrong = "GET /api/state?t=nope HTTP/1.1\r\n\r\n";
    const std::string right = "GET /api/state?" + t() + " HTTP/1.1\r\n\r\n";
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(raw_exchange(port, wrong, true, 5s, "127.0.0.2").starts_with("HTTP/1.1 403 ")) << i;
    // One wrong token from each of 1,030 other addresses.
    for (int i = 0; i < 1030; ++i) {
        const std::string from = "127.0.1" + std::to_string(i / 250) + "." + std::to_string(1 + i % 250);
        ASSERT_TRUE(raw_exchange(port, wrong, true, 5s, from).starts_with("HTTP/1.1 403 ")) << from;
    }
    // If the flood had pushed the guesser's entry out of the server's records, the right token
    // would get 200 here.
    EXPECT_TRUE(raw_exchange(port, right, true, 5s, "127.0.0.2").starts_with("HTTP/1.1 429 "));
    EXPECT_TRUE(raw_exchange(port, right, true, 5s, "127.0.0.3").starts_with("HTTP/1.1 200 OK\r\n"));
}

TEST_F(RemoteServerTest, AFullLockOutTableLocksOutOnlyTheGuessers) {
    const std::string wrong = "GET /api/state?t=nope HTTP/1.1\r\n\r\n";
    const std::string right = "GET /api/state?" + t() + " HTTP/1.1\r\n\r\n";
    auto guesser = [](int i) {
        return "127.1." + std::to_string(i / 250) + "." + std::to_string(1 + i % 250);
    };
    // 1,024 addresses send ten wrong tokens each, eight at a time.
    std::atomic<int> refused = 0;
    {
        std::vector<std::jthread> threads;
        for (int c = 0; c < 8; ++c)
            threads.emplace_back([&, c] {
                // Thread c takes the addresses c, c + 8, c + 16 and so on, 128 in all. An address
                // thus belongs to one thread, and its ten tries arrive one after the other.
                for (int i = c; i < 1024; i += 8)
                    for (int k = 0; k < 10; ++k)
                        refused +=
                            raw_exchange(port, wrong, true, 5s, guesser(i)).starts_with("HTTP/1.1 403 ");
            });
    }
    // The threads were joined at the end of the block above, so the sum is final. 1,024 times 10
    // refusals with 403 show that no address was locked before its tenth try.
    ASSERT_EQ(refused.load(), 10'240);
    // The right token from a new address and from this machine is answered
    // at once; a guesser stays locked out.
    for (const std::string from : {"127.0.0.3", "127.0.0.1", "127.2.0.1"}) {
        // The time is taken because a right token must not be held back while the records are
        // full, for instance by waiting for an entry to expire.
        const auto t0 = std::chrono::steady_clock::now();
        EXPECT_TRUE(raw_exchange(port, right, true, 5s, from).starts_with("HTTP/1.1 200 OK\r\n")) << from;
        EXPECT_LT(std::chrono::steady_clock::now() - t0, 1s) << from;
    }
    // The first and the last guesser are both tried, so neither an early nor a late entry may have
    // been dropped or left out.
    EXPECT_TRUE(raw_exchange(port, right, true, 5s, guesser(0)).starts_with("HTTP/1.1 429 "));
    EXPECT_TRUE(raw_exchange(port, right, true, 5s, guesser(1023)).starts_with("HTTP/1.1 429 "));
}

TEST_F(RemoteServerTest, RightTokenClearsTheCount) {
    // Nine wrong tokens stay one short of the lock. If the right one did not reset the count, the
    // first wrong token of the second round would be the tenth and the next would get 429 in place
    // of 403.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 9; ++i)
            ASSERT_EQ(curl(port, "/api/state?t=bad").status, 403);
        ASSERT_EQ(curl(port, "/api/state?" + t()).status, 200) << round;
    }
}

TEST_F(RemoteServerTest, DrawingTokenOpensOnlyTheDrawingRoutes) {
    const std::string d = "?t=" + std::string(drawing);
    EXPECT_EQ(curl(port, "/annotate" + d).status, 200);
    // 503 here and 404 on the next line mean that the token was accepted: there is no picture and
    // no sketchpad address yet. A refused token gives 403.
    EXPECT_EQ(curl(port, "/frame.jpg" + d).status, 503);
    EXPECT_EQ(curl(port, "/sketchpad" + d).status, 404);
    EXPECT_EQ(curl(port, "/api/state" + d).status, 403);
    EXPECT_EQ(curl(port, "/api/do" + d + "&a=next", {"-X", "POST"}).status, 403);
    // The drawing token's right covers the method too: fetching the picture is allowed, posting to
    // the same path is not.
    EXPECT_EQ(curl(port, "/frame.jpg" + d, {"-X", "POST"}).status, 403);
    // With the session token the same request passes the token check and fails on the route
    // instead.
    const auto post_frame = curl(port, "/frame.jpg?" + t(), {"-X", "POST"});
    EXPECT_EQ(post_frame.status, 404);
    EXPECT_EQ(post_frame.body, "not found");
    EXPECT_EQ(curl(port, "/api/state?" + t(), {"-X", "POST"}).status, 404);
    EXPECT_EQ(curl(port, "/nowhere?" + t()).status, 404);
    // The token is checked before the path, so a caller without one cannot learn which paths
    // exist.
    EXPECT_EQ(curl(port, "/nowhere").status, 403);
}

TEST_F(RemoteServerTest, EveryActionIsQueued) {
    // The order matters: entry i must be the command with variant index i, as the loop below
    // compares the two. A new command goes in at the place it has in the variant.
    const std::vector<std::string> queries = {"a=scene&i=7",
                                              "a=freeze",
                                              "a=blank",
                                              "a=mute",
                                              "a=countdown",
                                              "a=lowerthird",
                                              "a=record",
                                              "a=next",
                                              "a=prev",
                                              "a=live",
                                              "a=stoplive",
                                              "a=lowerthird_hide",
                                              "a=countdown_for&secs=%2B30",
                                              "a=annotate",
                                              "a=flip",
                                              "a=stream",
                                              "a=set&name=+Main",
                                              "a=setscene&name=Talk&i=2",
                                              "a=nextset",
                                              "a=prevset",
                                              "a=layer&name=Logo&on=yes",
                                              "a=preview",
                                              "a=snapshot",
                                              "a=show"};
    for (const std::string& q : queries) {
        // The body has no influence; the action and its values are read from the query.
        const auto a = curl(port, "/api/do?" + q + "&" + t(), {"-X", "POST", "-d", "ignored"});
        ASSERT_EQ(a.status, 200) << q;
        EXPECT_EQ(a.body, R"({"ok":true})");
    }
    const auto commands = server->take_commands();
    ASSERT_EQ(commands.size(), queries.size());
    // The commands must also come out in the order in which they were sent.
    for (std::size_t i = 0; i < commands.size(); ++i)
        EXPECT_EQ(commands[i].index(), i);
    EXPECT_EQ(std::get<remote_command::Scene>(commands[0]).index, 7u);
    // %2B decodes to a plus sign, and "+30" is read as the number 30.
    EXPECT_EQ(std::get<remote_command::CountdownFor>(commands[12]).seconds, 30u);
    // A bare plus in a query stands for a blank, and the name is not trimmed.
    EXPECT_EQ(std::get<remote_command::Set>(commands[16]).name, " Main");
    // The value yes is not understood as on or off. The command is still accepted, with the choice
    // left empty.
    EXPECT_EQ(std::get<remote_command::Layer>(commands[20]).on, std::nullopt);
    // Taking the commands empties the queue, so a command is handed out once.
    EXPECT_TRUE(server->take_commands().empty());

    // In turn: names of actions are case sensitive, scene needs its index, 36001 seconds is one
    // more than ten hours, "++" decodes to a name of blanks, and the last query names no action.
    for (const char* bad : {"a=Next", "a=scene", "a=countdown_for&secs=36001", "a=set&name=++", "b=next"}) {
        const auto a = curl(port, std::string("/api/do?") + bad + "&" + t(), {"-X", "POST"});
        EXPECT_EQ(a.status, 400) << bad;
        EXPECT_EQ(a.body, R"({"error":"unknown action"})");
    }
    EXPECT_TRUE(server->take_commands().empty());
}

TEST_F(RemoteServerTest, QueueHoldsSixtyFour) {
    // The 65th request still gets ok although the queue keeps 64, so a client cannot tell from the
    // answer that a command was dropped.
    for (int i = 0; i < 65; ++i) {
        const std::string request = "POST /api/do?a=next&" + t() + " HTTP/1.1\r\n\r\n";
        ASSERT_NE(raw_exchange(port, request, true).find(R"({"ok":true})"), std::string::npos) << i;
    }
    EXPECT_EQ(server->take_commands().size(), 64u);
    // After the queue has been taken there is room again.
    EXPECT_EQ(curl(port, "/api/do?a=prev&" + t(), {"-X", "POST"}).status, 200);
    EXPECT_EQ(server->take_commands().size(), 1u);
}

TEST_F(RemoteServerTest, LivePicture) {
    // The extra n parameter makes each address different and has no effect on the answer.
    const auto none = curl(port, "/frame.jpg?" + t() + "&n=1");
    EXPECT_EQ(none.status, 503);
    EXPECT_EQ(none.body, "no frame yet");
    EXPECT_NE(none.head.find("Content-Type: text/plain\r\n"), std::string::npos);

    preview->publish(std::make_shared<const RgbaImage>(RgbaImage::make(1920, 1080)));
    const auto a = curl(port, "/frame.jpg?" + t() + "&n=2");
    ASSERT_EQ(a.status, 200);
    EXPECT_NE(a.head.find("Content-Type: image/jpeg\r\n"), std::string::npos);
    tjhandle h = tjInitDecompress();
    int w = 0, hgt = 0, sub = 0, cs = 0;
    // Reading the header is enough to prove that the picture goes out in full size and not scaled
    // down.
    ASSERT_EQ(tjDecompressHeader3(h, reinterpret_cast<const unsigned char*>(a.body.data()), a.body.size(), &w,
                                  &hgt, &sub, &cs),
              0);
    tjDestroy(h);
    EXPECT_EQ(w, 1920);
    EXPECT_EQ(hgt, 1080);
    EXPECT_EQ(cs, TJCS_YCbCr);
}

TEST_F(RemoteServerTest, SketchpadRedirect) {
    const auto none = curl(port, "/sketchpad?" + t());
    EXPECT_EQ(none.status, 404);
    EXPECT_EQ(none.body, "no room yet");
    server->set_sketchpad_url("  https://pad.example/r/ABC234  ");
    // The address is sent as it was set. One blank belongs to the header and two to the address,
    // which makes three after the colon.
    EXPECT_EQ(raw_exchange(port, "GET /sketchpad?" + t() + " HTTP/1.1\r\n\r\n", true),
              "HTTP/1.1 302 Found\r\nLocation:   https://pad.example/r/ABC234  \r\nContent-Length: 0\r\n"
              "Connection: close\r\n\r\n");
    // The last address would add a cookie line of its own to the answer if it were copied into the
    // header. All four must give 502 and no redirect.
    for (const char* bad :
         {"http://pad.example/r/A", "https://", "https:///r/A", "https://x\r\nSet-Cookie: a"}) {
        server->set_sketchpad_url(bad);
        const auto a = curl(port, "/sketchpad?" + t());
        EXPECT_EQ(a.status, 502) << bad;
        EXPECT_EQ(a.body, "the sketchpad address is not https");
    }
}

TEST_F(RemoteServerTest, AnnotatePage) {
    // The name already contains &amp;, which must be escaped once more so that the page shows it
    // literally.
    server->set_instance_name("Desk & <Cam> \"2\" &amp;");
    server->set_annotate_url("https://pad.example/r/ABC?clear=1&annotate=1");
    const auto a = curl(port, "/annotate?t=" + std::string(drawing));
    ASSERT_EQ(a.status, 200);
    EXPECT_NE(a.head.find("Content-Type: text/html\r\n"), std::string::npos);
    EXPECT_NE(a.body.find("Annotate Desk &amp; &lt;Cam&gt; &quot;2&quot; &amp;amp;"), std::string::npos);
    // The page carries the token it was asked for with, since its script needs one to fetch the
    // picture.
    EXPECT_NE(a.body.find("data-token=\"" + std::string(drawing) + "\""), std::string::npos);
    EXPECT_NE(a.body.find("src=\"https://pad.example/r/ABC?clear=1&amp;annotate=1\""), std::string::npos);
}

TEST_F(RemoteServerTest, ConnectionsThatSayNothingOrTooMuch) {
    EXPECT_EQ(raw_exchange(port, "", true), "");
    // The server notes the client once it has taken the connection.
    for (int i = 0; i < 200 && !server->last_client().last_seen; ++i)
        std::this_thread::sleep_for(10ms);
    // A connection is noted with its time and peer as soon as it is taken; the count of requests
    // stays 0 because no request line came.
    auto stats = server->last_client();
    EXPECT_TRUE(stats.last_seen.has_value());
    EXPECT_EQ(stats.last_peer, "127.0.0.1");
    EXPECT_EQ(stats.requests, 0u);

    // A large body: answered, and the rest drained without a reset.
    const std::string request =
        "POST /api/do?a=next&" + t() + " HTTP/1.1\r\nContent-Length: 10000\r\n\r\n" + std::string(10000, 'x');
    // Closing a socket that still has unread data makes TCP send a reset, and a reset can discard
    // the answer before the client has read it. That is why the server has to read the body it
    // does not use.
    EXPECT_NE(raw_exchange(port, request, true).find(R"({"ok":true})"), std::string::npos);
    // Invalid UTF-8 in the request line, an endless header line.
    EXPECT_EQ(raw_exchange(port, "GET /\xff HTTP/1.1\r\n\r\n", true), "");
    EXPECT_EQ(raw_exchange(port, "GET / HTTP/1.1\r\nX: " + std::string(20000, 'a') + "\r\n\r\n", true), "");
    std::string many = "GET / HTTP/1.1\r\n";
    for (int i = 0; i < 200; ++i)
        many += "X: 1\r\n";
    // Many short header lines are bounded as well as one long line, again by closing without an
    // answer.
    EXPECT_EQ(raw_exchange(port, many + "\r\n", true), "");
    stats = server->last_client();
    // The three are the POST, the endless header line and the many headers. A request therefore
    // counts once its request line is valid, even if its headers are refused later.
    EXPECT_EQ(stats.requests, 3u); // the invalid request line is not counted
    // Clients on loopback are counted as requests but not as remote ones.
    EXPECT_EQ(stats.remote_requests, 0u);
}

TEST_F(RemoteServerTest, SlowAndManyClientsAreBounded) {
    ServerLimits limits;
    // Generous bounds: under a loaded parallel test run the server may accept
    // a connection well after the client made it.
    limits.read_time = 1500ms;
    limits.max_connections = 2;
    start(limits);
    // Stops in the middle of the headers: closed unanswered at the bound.
    const auto t0 = std::chrono::steady_clock::now();
    // The blank line that ends the headers is missing and the sending side stays open, so nothing
    // but the server's own time limit can end this exchange.
    EXPECT_EQ(raw_exchange(port, "GET /api/state?" + t() + " HTTP/1.1\r\nHost: x\r\n", false), "");
    const auto took = std::chrono::steady_clock::now() - t0;
    EXPECT_GE(took, 1400ms);
    EXPECT_LT(took, 6s);
    // A client trickling a byte at a time does not extend the bound.
    const int trickle = remote::testing::connect_loopback(port);
    ASSERT_GE(trickle, 0);
    const int idle = remote::testing::connect_loopback(port);
    ASSERT_GE(idle, 0);
    // Gives the server time to take both connections, so that the next one finds no place.
    std::this_thread::sleep_for(300ms);
    // Both places are taken: a third connection is not served meanwhile.
    EXPECT_EQ(raw_exchange(port, "GET /api/state?" + t() + " HTTP/1.1\r\n\r\n", true, 300ms), "");
    // Eighteen steps of 100 ms take 1.8 seconds, more than the read time of 1500 ms. The result of
    // send is ignored because the server may have closed the connection by then.
    for (int i = 0; i < 18; ++i) {
        (void)::send(trickle, "G", 1, MSG_NOSIGNAL);
        std::this_thread::sleep_for(100ms);
    }
    ::close(trickle);
    ::close(idle);
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(curl(port, "/api/state?" + t()).status, 200);
}

// A picture of noise: its JPEG is larger than the buffers on the way.
std::shared_ptr<const RgbaImage> noise_picture() {
    // Noise hardly compresses. The fixed seed gives the same pixels on each run, so the size of
    // the JPEG does not vary between runs.
    RgbaImage noise = RgbaImage::make(1920, 1080);
    std::mt19937 random(7);
    for (auto& byte : noise.pixels)
        byte = static_cast<std::uint8_t>(random());
    return std::make_shared<const RgbaImage>(std::move(noise));
}

// What each of `fds` has been sent within `wait` (until the server closes it).
std::vector<std::string> answers_of(const std::vector<int>& fds, std::chrono::milliseconds wait) {
    // Entry i collects what arrives on fds[i]. An empty text means that nothing came, whether the
    // connection is still open or was closed in silence; callers have to know which of the two
    // they expect.
    std::vector<std::string> got(fds.size());
    std::vector<bool> open(fds.size(), true);
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (std::find(open.begin(), open.end(), true) != open.end()) {
        std::vector<pollfd> waits;
        // The poll list holds just the open sockets, so which leads from a place in that list back
        // to the index in fds.
        std::vector<std::size_t> which;
        for (std::size_t i = 0; i < fds.size(); ++i)
            if (open[i]) {
                waits.push_back({fds[i], POLLIN, 0});
                which.push_back(i);
            }
        // Rounded up, so that a last fraction of a millisecond does not become 0 and end the wait
        // early.
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        // One socket that stays open and silent keeps the loop going until the deadline, so
        // callers that hold connections pay the full wait.
        if (left <= 0 || ::poll(waits.data(), waits.size(), static_cast<int>(left)) <= 0)
            break;
        for (std::size_t k = 0; k < waits.size(); ++k) {
            if (waits[k].revents == 0)
                continue;
            std::array<char, 4096> buffer{};
            // Both an orderly close (0) and an error such as a reset end the reading of this
            // socket; what came before is kept.
            const ssize_t n = ::recv(waits[k].fd, buffer.data(), buffer.size(), MSG_DONTWAIT);
            if (n > 0)
                got[which[k]].append(buffer.data(), static_cast<std::size_t>(n));
            else
                open[which[k]] = false;
        }
    }
    return got;
}

bool told_to_retry(const std::string& answer) {
    // Start, retry line and complete body are all required, so an answer that was cut off does not
    // count as being told.
    return answer.starts_with("HTTP/1.1 503 Service Unavailable\r\n") &&
           answer.find("\r\nRetry-After: 1\r\n") != std::string::npos &&
           answer.ends_with(R"({"error":"too many connections; try again in a second"})");
}

TEST_F(RemoteServerTest, SlowClientsOfOneAddressLeaveTheOthersServed) {
    ServerLimits limits;
    // Well above the 3 seconds waited below, so a connection without an answer is one that is
    // still held and not one that timed out.
    limits.head_time = 20s; // the slow clients are held for the whole test
    start(limits);
    // 40 connections from one address, each stopping in its headers.
    const std::string half = "GET /api/state?" + t() + " HTTP/1.1\r\nHost: x\r\n";
    std::vector<int> slow;
    for (int i = 0; i < 40; ++i) {
        const int fd = remote::testing::connect_loopback(port, "127.0.0.2");
        ASSERT_GE(fd, 0);
        (void)::send(fd, half.data(), half.size(), MSG_NOSIGNAL);
        slow.push_back(fd);
    }
    // Past the address's eighth the connections are told to try again.
    const auto first = answers_of(slow, 3s);
    // Of the 40 connections 8 are held and 40 - 8 = 32 are refused. The held ones have received
    // nothing, which the next line counts as empty texts.
    EXPECT_EQ(std::count_if(first.begin(), first.end(), told_to_retry), 32);
    EXPECT_EQ(std::count(first.begin(), first.end(), ""), 8);

    // Meanwhile every request from another address is answered.
    const std::string request = "GET /api/state?" + t() + " HTTP/1.1\r\n\r\n";
    int answered = 0;
    for (int i = 0; i < 50; ++i)
        answered += raw_exchange(port, request, true).starts_with("HTTP/1.1 200 OK\r\n");
    EXPECT_EQ(answered, 50);
    // The eight are still held, and their address gets no ninth place.
    std::vector<int> held;
    for (std::size_t i = 0; i < slow.size(); ++i)
        if (first[i].empty())
            held.push_back(slow[i]);
    const auto later = answers_of(held, 200ms);
    EXPECT_EQ(std::count(later.begin(), later.end(), ""), 8);
    // This request is complete and its token right, yet it is refused: the bound looks at the
    // address and not at what is sent.
    EXPECT_TRUE(told_to_retry(raw_exchange(port, request, true, 5s, "127.0.0.2")));
    for (const int fd : slow)
        ::close(fd);
}

TEST_F(RemoteServerTest, SlowClientsFromManyAddressesLeaveAPlaceForEachOther) {
    ServerLimits limits;
    limits.head_time = 20s;
    start(limits);
    const std::string half = "GET /api/state?" + t() + " HTTP/1.1\r\nHost: x\r\n";
    const std::string request = "GET /api/state?" + t() + " HTTP/1.1\r\n\r\n";
    // More addresses than there are places, so that each holds at most one
    // or two: 200 slow connections from 25 addresses, then 320 from 40.
    for (const int addresses : {25, 40}) {
        SCOPED_TRACE(addresses);
        std::vector<int> slow;
        for (int i = 0; i < addresses * 8; ++i) {
            const std::string from =
                "127.0." + std::to_string(addresses) + "." + std::to_string(1 + i % addresses);
            const int fd = remote::testing::connect_loopback(port, from);
            ASSERT_GE(fd, 0);
            (void)::send(fd, half.data(), half.size(), MSG_NOSIGNAL);
            slow.push_back(fd);
        }
        // The slow clients must hold the places before the valid ones arrive, or the test would
        // prove nothing.
        std::this_thread::sleep_for(200ms); // all taken
        // A valid client from an address of its own is served within about a
        // second, each time.
        for (int k = 0; k < 4; ++k) {
            const auto t0 = std::chrono::steady_clock::now();
            const std::string a = raw_exchange(port, request, true, 5s, "127.0.9." + std::to_string(1 + k));
            EXPECT_TRUE(a.starts_with("HTTP/1.1 200 OK\r\n")) << k << ": " << a.substr(0, 40);
            // The slow connections may stay for 20 seconds, so an answer within 2.5 seconds means
            // that one of them had to give up its place and did not merely time out.
            EXPECT_LT(std::chrono::steady_clock::now() - t0, 2500ms) << k;
        }
        // A slow connection that lost its place or found no room was told
        // to try again, never closed without a word.
        for (const std::string& a : answers_of(slow, 300ms))
            EXPECT_TRUE(a.empty() || told_to_retry(a)) << a.substr(0, 40);
        for (const int fd : slow)
            ::close(fd);
        // Lets the server notice the closed connections, so that the second round starts with free
        // places.
        std::this_thread::sleep_for(300ms);
    }
}

TEST_F(RemoteServerTest, AnAddressIsBoundOnlyByConnectionsAwaitingTheirRequest) {
    // Eight clients of one address fetch a large picture slowly: answered,
    // they count no more towards their address's bound.
    preview->publish(noise_picture());
    const std::string picture = "GET /frame.jpg?" + t() + " HTTP/1.1\r\n\r\n";
    std::vector<int> fetching;
    for (int i = 0; i < 8; ++i) {
        const int fd = connect_narrow(port);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::send(fd, picture.data(), picture.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(picture.size()));
        fetching.push_back(fd);
    }
    std::this_thread::sleep_for(300ms);
    // As a ninth connection of its address this would be told to try again if the eight being
    // answered still counted.
    EXPECT_EQ(curl(port, "/api/state?" + t()).status, 200);

    // Many requests in parallel from one address: each gets an answer, and
    // nearly all of them the state.
    std::atomic<int> ok = 0, retry = 0, other = 0;
    {
        std::vector<std::jthread> threads;
        // Twelve threads with ten requests each make 120. More than eight may be open at once from
        // this address, so a few refusals are allowed.
        for (int c = 0; c < 12; ++c)
            threads.emplace_back([&] {
                for (int n = 0; n < 10; ++n) {
                    const std::string a = raw_exchange(port, "GET /api/state?" + t() + " HTTP/1.1\r\n\r\n",
                                                       true, 5s, "127.0.0.7");
                    (a.starts_with("HTTP/1.1 200 OK\r\n") ? ok : told_to_retry(a) ? retry : other) += 1;
                }
            });
    }
    // Neither a reset nor an empty answer is acceptable: a client gets the state or is told to try
    // again.
    EXPECT_EQ(other.load(), 0);
    EXPECT_GE(ok.load(), 60) << retry.load() << " told to try again";
    for (const int fd : fetching)
        ::close(fd);
}

TEST_F(RemoteServerTest, TheHeadHasItsOwnBoundAndTheBodyTheReadTime) {
    ServerLimits limits;
    // The two limits lie far apart, so the time an exchange took shows which of them ended it.
    limits.head_time = 500ms;
    limits.read_time = 2500ms;
    start(limits);
    struct Case {
        std::string sent;
        std::string answer_part; // empty: closed unanswered
        // The range fits one limit alone: 450 to 2400 ms contains the head's 500 but not the
        // body's 2500, and 2400 to 6000 ms the reverse.
        std::chrono::milliseconds at_least, below;
    };
    const Case cases[] = {
        // Stops in the headers: dropped at the head's bound.
        {"GET /api/state?" + t() + " HTTP/1.1\r\nHost: x\r\n", "", 450ms, 2400ms},
        // Nothing at all.
        {"", "", 450ms, 2400ms},
        // The head is complete, the body stops: answered at the read time.
        {"POST /api/do?a=next&" + t() + " HTTP/1.1\r\nContent-Length: 100\r\n\r\nab", R"({"ok":true})",
         2400ms, 6000ms},
    };
    for (const Case& c : cases) {
        const auto t0 = std::chrono::steady_clock::now();
        // The sending side stays open, so the server does not see an early end of the request. The
        // wait of 8 seconds exceeds the largest upper bound.
        const std::string got = raw_exchange(port, c.sent, false, 8s);
        const auto took = std::chrono::steady_clock::now() - t0;
        if (c.answer_part.empty())
            EXPECT_EQ(got, "") << c.sent;
        else
            EXPECT_NE(got.find(c.answer_part), std::string::npos) << c.sent;
        EXPECT_GE(took, c.at_least) << c.sent;
        EXPECT_LT(took, c.below) << c.sent;
    }
}

TEST_F(RemoteServerTest, AConnectionPastTheWholeLimitWaitsForAPlace) {
    ServerLimits limits;
    limits.max_connections = 2;
    limits.head_time = 20s;
    start(limits);
    // Three different addresses, so that the bound for a single address plays no part and the
    // limit on the whole is what is tested.
    const int first = remote::testing::connect_loopback(port, "127.0.0.2");
    const int second = remote::testing::connect_loopback(port, "127.0.0.3");
    // This connect succeeds although both places are taken: the system completes it in the
    // listening socket's queue before the server accepts it.
    const int waiting = remote::testing::connect_loopback(port);
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    ASSERT_GE(waiting, 0);
    const std::string request = "GET /api/state?" + t() + " HTTP/1.1\r\n\r\n";
    ASSERT_EQ(::send(waiting, request.data(), request.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(request.size()));
    pollfd p{waiting, POLLIN, 0};
    // A result of 0 is a timeout. Past the whole limit a connection is left waiting in silence,
    // unlike one past its address's bound, which is told to try again.
    EXPECT_EQ(::poll(&p, 1, 300), 0); // not taken while both places are held
    ::close(first);
    // Once a place is free the waiting request is answered.
    std::string answer;
    std::array<char, 4096> buffer{};
    // The loop normally ends when the server closes after its answer; the 5 seconds are there for
    // the case that nothing comes.
    while (::poll(&p, 1, 5000) > 0) {
        const ssize_t n = ::recv(waiting, buffer.data(), buffer.size(), 0);
        if (n <= 0)
            break;
        answer.append(buffer.data(), static_cast<std::size_t>(n));
    }
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 200 OK\r\n")) << answer;
    ::close(second);
    ::close(waiting);
}

TEST_F(RemoteServerTest, ALargeAnswerWaitsForASlowReaderWhileOthersAreServed) {
    preview->publish(noise_picture());
    const int slow = connect_narrow(port);
    ASSERT_GE(slow, 0);
    const std::string request = "GET /frame.jpg?" + t() + " HTTP/1.1\r\n\r\n";
    ASSERT_EQ(::send(slow, request.data(), request.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(request.size()));
    // Time for the server to encode the picture and fill the buffers on the way, so that the next
    // request meets a stalled answer.
    std::this_thread::sleep_for(300ms);
    // The answer waits for room; other requests go on meanwhile.
    EXPECT_EQ(curl(port, "/api/state?" + t()).status, 200);

    std::string all;
    std::array<char, 4096> buffer{};
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (std::chrono::steady_clock::now() < deadline) {
        const ssize_t n = ::recv(slow, buffer.data(), buffer.size(), 0);
        if (n <= 0)
            break;
        all.append(buffer.data(), static_cast<std::size_t>(n));
    }
    ::close(slow);
    const std::size_t end = all.find("\r\n\r\n");
    ASSERT_NE(end, std::string::npos);
    const std::string head = all.substr(0, end + 4);
    const std::string body = all.substr(end + 4);
    // With more than a million bytes against a receive buffer of a few kilobytes, the server must
    // have kept much of the answer back while it served curl.
    EXPECT_GT(body.size(), 1'000'000u);
    // The announced length must match what arrived, which shows that the rest was sent in full
    // after the pause.
    EXPECT_NE(head.find("\r\nContent-Length: " + std::to_string(body.size()) + "\r\n"), std::string::npos)
        << head;
    tjhandle h = tjInitDecompress();
    int w = 0, hgt = 0, sub = 0, cs = 0;
    EXPECT_EQ(tjDecompressHeader3(h, reinterpret_cast<const unsigned char*>(body.data()), body.size(), &w,
                                  &hgt, &sub, &cs),
              0);
    tjDestroy(h);
    EXPECT_EQ(w, 1920);
    EXPECT_EQ(hgt, 1080);
}

TEST_F(RemoteServerTest, DestroyingItWithConnectionsOpenReturnsAtOnceAndLeavesNoThread) {
    // The fixture's own server has to be gone before the threads are counted, or its thread would
    // be part of the starting number.
    server.reset();
    std::this_thread::sleep_for(100ms); // the fixture's server thread is let go
    const std::size_t before = zevo::testing::settled_thread_count();
    start({}); // seconds for a request
    EXPECT_EQ(zevo::testing::thread_count(), before + 1);
    preview->publish(noise_picture());

    // The three connections stop at different stages: one sends nothing, one stops inside its
    // headers, and one does not read its large answer.
    const int idle = remote::testing::connect_loopback(port);
    const int half = remote::testing::connect_loopback(port);
    const int not_reading = connect_narrow(port);
    ASSERT_GE(idle, 0);
    ASSERT_GE(half, 0);
    ASSERT_GE(not_reading, 0);
    const std::string half_sent = "GET /api/state?" + t() + " HTTP/1.1\r\nHost: x\r\n";
    ASSERT_EQ(::send(half, half_sent.data(), half_sent.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(half_sent.size()));
    const std::string picture = "GET /frame.jpg?" + t() + " HTTP/1.1\r\n\r\n";
    ASSERT_EQ(::send(not_reading, picture.data(), picture.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(picture.size()));
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(zevo::testing::thread_count(), before + 1); // connections are served by the one thread

    const auto t0 = std::chrono::steady_clock::now();
    server.reset();
    // Stopping must not wait for the time limits of the open connections.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 1s);
    EXPECT_TRUE(zevo::testing::thread_count_returns_to(before))
        << zevo::testing::thread_count() << " threads, " << before << " before";
    // Every connection was closed: reading ends (the unread answer may
    // come first, and a reset in its place).
    for (const int fd : {idle, half, not_reading}) {
        std::array<char, 65536> buffer{};
        ssize_t n = 0;
        const auto deadline = std::chrono::steady_clock::now() + 2s;
        // Reads away what had already been sent, and tries again while the socket is open but
        // empty, for at most 2 seconds.
        do {
            n = ::recv(fd, buffer.data(), buffer.size(), MSG_DONTWAIT);
            if (n < 0 && errno == EAGAIN)
                std::this_thread::sleep_for(5ms);
        } while ((n > 0 || (n < 0 && errno == EAGAIN)) && std::chrono::steady_clock::now() < deadline);
        EXPECT_LE(n, 0) << fd;
        // EAGAIN would mean that the connection is open with nothing to read. A plain end or a
        // reset both count as closed.
        EXPECT_FALSE(n < 0 && errno == EAGAIN) << "still open: " << fd;
        ::close(fd);
    }
}

TEST_F(RemoteServerTest, RemoteJsonFollowsTheServer) {
    const auto path = remote_json_path();
    EXPECT_EQ(zevo::testing::read_file(path), remote_json_text(port, token));
    // Removes the folder as well, so the server has to create it again before it can write the
    // file.
    std::filesystem::remove_all(path.parent_path());
    server->publish_state({});
    EXPECT_FALSE(std::filesystem::exists(path)); // tested at most every 2 seconds
    // Just over the 2 seconds, so the next publish_state looks for the file again and writes it
    // anew. Without a call to publish_state the file would stay missing.
    std::this_thread::sleep_for(2100ms);
    server->publish_state({});
    EXPECT_EQ(zevo::testing::read_file(path), remote_json_text(port, token));
    server->stop();
    EXPECT_FALSE(std::filesystem::exists(path));
    // With nothing listening the connection is refused, and curl reports that with an exit code
    // other than 0.
    EXPECT_NE(curl(port, "/").curl_exit, 0); // the port is closed again

    // Another server's file stays at stop.
    start({});
    // Replaces the file this server wrote with one that holds a different token, as another
    // running server would. At stop the tokens are compared, and a file with a different one is
    // left alone.
    write_remote_json(1234, "someoneelsestokenxxxxxxxxx");
    server.reset();
    EXPECT_EQ(zevo::testing::read_file(path), remote_json_text(1234, "someoneelsestokenxxxxxxxxx"));
}

TEST_F(RemoteServerTest, LanLinksCarryPortAndToken) {
    const auto addresses = server->lan_addresses();
    const auto links = server->lan_address_list();
    // Both lists may be empty on a machine without a network; the loop then checks nothing and the
    // test passes.
    ASSERT_EQ(links.size(), addresses.size());
    for (std::size_t i = 0; i < links.size(); ++i)
        EXPECT_EQ(links[i], phone_link(addresses[i], port, token));
    server->refresh_lan_addresses();
    // Holds as long as the machine's adapters do not change while the test runs.
    EXPECT_EQ(server->lan_addresses(), addresses);
}

// Works without the fixture, as it needs no running server besides its own. The first one must
// stay alive during the second start, because it is what keeps the port busy.
TEST(RemoteServerStart, BusyPortIsAnError) {
    zevo::testing::TempDir dir;
    zevo::testing::ScopedEnv env;
    env.set("APPDATA", dir.path().string());
    auto first = start_server(0, nullptr, "");
    ASSERT_TRUE(first) << first.error();
    auto second = start_server((*first)->port(), nullptr, "");
    ASSERT_FALSE(second);
    // The failure comes back as a value with a readable text; the test checks the fixed part,
    // which ends before the port number.
    EXPECT_NE(second.error().find("could not listen on 0.0.0.0:"), std::string::npos) << second.error();
}

} // namespace
} // namespace zevo::remote
