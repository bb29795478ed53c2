// RTMPS: a TLS tunnel (stunnel) in front of the loopback RTMP server, with a
// test CA made here; the client must verify the chain and the host name.
#include "testing/rtmp_server.hpp"
#include "zevo-app/stream/rtmp.hpp"
#include "zevo-app/stream/session.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <thread>

namespace zevo {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Makes a throwaway authority and a certificate for localhost signed by it, then runs stunnel,
// which ends TLS on port_ and passes the plain bytes on to target_port. The files live in the
// directory passed in, so that has to outlast the tunnel.
class Tunnel {
public:
    Tunnel(const fs::path& dir, int target_port) : dir_(dir), port_(testing::free_port()) {
        auto p = [&](const char* name) { return (dir_ / name).string(); };
        // The temporary stream closes at the end of the statement, so the file is complete before
        // openssl reads it. The signing command takes the host name from here.
        std::ofstream(dir_ / "san.cnf") << "subjectAltName=DNS:localhost\n";
        // The order counts: the third command signs the request from the second with the key from
        // the first. run_capture() returns once the program has exited, so the files of one step
        // are there for the next.
        for (const auto& argv : std::vector<std::vector<std::string>>{
                 {"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", p("ca.key"), "-out",
                  p("ca.pem"), "-days", "1", "-subj", "/CN=Zevo Test CA"},
                 {"openssl", "req", "-newkey", "rsa:2048", "-nodes", "-keyout", p("server.key"), "-out",
                  p("server.csr"), "-subj", "/CN=localhost"},
                 {"openssl", "x509", "-req", "-in", p("server.csr"), "-CA", p("ca.pem"), "-CAkey",
                  p("ca.key"), "-CAcreateserial", "-out", p("server.pem"), "-days", "1", "-extfile",
                  p("san.cnf")}})
            testing::run_capture(argv);
        std::ofstream(dir_ / "stunnel.conf")
            << "foreground = yes\npid =\n"
            << "output = " << p("stunnel.log") << "\n"
            << "[rtmps]\naccept = 127.0.0.1:" << port_ << "\n"
            << "connect = 127.0.0.1:" << target_port << "\n"
            << "cert = " << p("server.pem") << "\nkey = " << p("server.key") << "\n";
        pid_ = testing::spawn_child({"stunnel4", p("stunnel.conf")});
        // Lets a test connect only once stunnel is listening, which can take it a moment.
        testing::wait_until_ready(
            pid_, [this] { return testing::tcp_port_open(port_); }, 5s);
    }
    ~Tunnel() { testing::end_child(pid_, 0ms); }
    int port() const { return port_; }
    fs::path ca() const { return dir_ / "ca.pem"; }

private:
    fs::path dir_;
    int port_;
    int pid_ = -1;
};

class Rtmps : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.start());
        // OpenSSL's default verify paths honour SSL_CERT_FILE: trust only the test CA.
        ::setenv("SSL_CERT_FILE", tunnel.ca().c_str(), 1);
    }
    // The environment belongs to the whole process, so the variable must not leak into later
    // tests.
    void TearDown() override { ::unsetenv("SSL_CERT_FILE"); }

    testing::RtmpServer server;
    // Declared after server because it needs the server's directory and port, both set by that
    // constructor. Members are destroyed in reverse, so the tunnel ends before its directory is
    // deleted. It may start before nginx does, as its own port is the one waited for.
    Tunnel tunnel{server.dir(), server.port()};
};

TEST_F(Rtmps, PublishesThroughAVerifiedTlsSession) {
    auto url = "rtmps://localhost:" + std::to_string(tunnel.port()) + "/live";
    auto conn = rtmp::connect(url, "tls-key");
    ASSERT_TRUE(conn) << conn.error().text;
    EXPECT_GT(conn->stream_id, 0u);
    rtmp::close(*conn, "tls-key");

    auto session = stream::start({{"Custom RTMP", url, "tls-stream"}}, StreamQuality::Hd720, false, false);
    ASSERT_TRUE(session);
    std::vector<std::uint8_t> frame(stream::frame_bytes, 100);
    const auto start = std::chrono::steady_clock::now();
    // Frame n is due at start + n * 33333 us, about 30 a second: frame 30 comes close to the first
    // full second. Measuring from the start keeps delays from adding up. The loop leaves early
    // once more than 20000 bytes are out and gives up after 20 seconds.
    for (int n = 0; std::chrono::steady_clock::now() - start < 20s; ++n) {
        session->push_frame(frame);
        if (session->shared()->bytes_sent.load() > 20'000u)
            break;
        std::this_thread::sleep_until(start + n * 33333us);
    }
    EXPECT_GT(session->shared()->bytes_sent.load(), 20'000u);
    EXPECT_EQ(session->destinations().at(0).state, DestinationState{destination::Live{}});
    session->stop();
}

TEST_F(Rtmps, RefusesAWrongHostNameOrAnUnknownAuthority) {
    // The certificate names localhost only.
    auto by_address = rtmp::connect("rtmps://127.0.0.1:" + std::to_string(tunnel.port()) + "/live", "k");
    ASSERT_FALSE(by_address);
    EXPECT_EQ(by_address.error().kind, ConnectError::Kind::Failed);
    EXPECT_TRUE(by_address.error().text.starts_with("secure connection failed: ")) << by_address.error().text;

    ::setenv("SSL_CERT_FILE", "/nonexistent/ca.pem", 1);
    // The name matches the certificate this time, so the only thing left to object to is the
    // authority, which is no longer found.
    auto untrusted = rtmp::connect("rtmps://localhost:" + std::to_string(tunnel.port()) + "/live", "k");
    ASSERT_FALSE(untrusted);
    EXPECT_TRUE(untrusted.error().text.starts_with("secure connection failed: ")) << untrusted.error().text;
}

} // namespace
} // namespace zevo
