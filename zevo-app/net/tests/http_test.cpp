/*
 * Tests the HTTPS client with real requests to small servers started inside each test, whose
 * handlers are lambdas that choose the reply by the request. Results are checked by the kind of
 * failure, and transport failures also by the sentence friendly_error makes of them. That function
 * has tests of its own that need no server. The accepted authority is a setting outside the agent,
 * so the fixture sets it before each test and clears it afterwards.
 */
#include "zevo-app/net/http.hpp"

#include "https_server.hpp"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using zevo::net::Failure;
using zevo::testing::HttpReply;
using zevo::testing::HttpRequest;
using zevo::testing::HttpsServer;

namespace {

class NetHttp : public ::testing::Test {
protected:
    void SetUp() override { zevo::net::set_ca_file(zevo::testing::test_ca_file()); }
    void TearDown() override { zevo::net::set_ca_file({}); }
    // Replaces the limit given at creation with one in milliseconds, so that a test can run into a
    // timeout after a fraction of a second.
    zevo::net::Agent agent(std::chrono::milliseconds limit = 5s) {
        auto a = zevo::net::agent(5);
        EXPECT_TRUE(a.has_value());
        a->overall_limit = limit;
        return *a;
    }
};

} // namespace

TEST(FriendlyError, MapsTransportTexts) {
    struct Case {
        std::string in, out;
    };
    // The first two rows show that letter case does not matter. The third mentions both a timeout
    // and a certificate, and the timeout must win. The last matches nothing known, so its first
    // line is kept, without the spaces and the "\r" around it.
    const std::vector<Case> cases = {
        {"Unknown Scheme", "this build cannot make HTTPS requests (no TLS backend)"},
        {"DNS LOOKUP FAILED", "could not find the server (check the address, and your connection)"},
        {"timed out reading the certificate", "the server did not answer in time"},
        {"the TLS handshake failed", "the server's security certificate was not accepted"},
        {"Connection reset by peer", "nothing answered at that address"},
        {"", ""},
        {"  first line  \r\nsecond line", "first line"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zevo::net::friendly_error(c.in), c.out) << c.in;
}

TEST(FriendlyError, CutsLongTextsAtAWordOrAtTheLimit) {
    // Exactly 120 characters still fit and come back without an ellipsis.
    std::string exact(120, 'x');
    EXPECT_EQ(zevo::net::friendly_error(exact), exact);

    std::string words;
    while (words.size() < 121)
        words += "word ";
    // The loop stops at 125 bytes and this leaves 24 words and one "w". Byte 120 is a space, so a
    // plain cut there would leave a space before the ellipsis, which the last check refuses.
    words.resize(121);
    auto cut = zevo::net::friendly_error(words);
    EXPECT_TRUE(cut.ends_with("…"));
    EXPECT_LE(cut.size() - std::string("…").size(), 120u);
    EXPECT_NE(cut[cut.size() - std::string("…").size() - 1], ' ');

    // Spaces only in the first 40 bytes: the cut falls at 120 characters.
    std::string early = "a b c " + std::string(194, 'y');
    // The last space is at index 5, so a cut at a word would keep just "a b c" of 200 characters.
    EXPECT_EQ(zevo::net::friendly_error(early), early.substr(0, 120) + "…");

    // Characters, not bytes, are counted.
    std::string wide;
    for (int i = 0; i < 121; ++i)
        wide += "é";
    // Each "é" takes two bytes, so 120 of them are 240 bytes; a limit counted in bytes would keep
    // 60.
    std::string expected;
    for (int i = 0; i < 120; ++i)
        expected += "é";
    EXPECT_EQ(zevo::net::friendly_error(wide), expected + "…");
}

TEST_F(NetHttp, GetAndPostReachTheServer) {
    HttpsServer server([](const HttpRequest& r) {
        return HttpReply{200, r.method + " " + r.target + " " + r.content_type + " " + r.body};
    });
    auto got = zevo::net::get(agent(), server.base() + "/a?b=1");
    ASSERT_TRUE(got) << got.error().text;
    EXPECT_EQ(got->status, 200);
    // The two spaces at the end are the separators before an empty content type and an empty body.
    EXPECT_EQ(got->body, "GET /a?b=1  ");
    auto posted = zevo::net::post(agent(), server.base() + "/p", "application/json", "{\"x\":1}");
    ASSERT_TRUE(posted) << posted.error().text;
    EXPECT_EQ(posted->body, "POST /p application/json {\"x\":1}");
}

// The caller gets the code through the error, not through a reply; send_report relies on this to
// word 404 and 429.
TEST_F(NetHttp, StatusOfFourHundredOrMoreIsAFailureWithItsCode) {
    HttpsServer server([](const HttpRequest&) { return HttpReply{404, "gone"}; });
    auto got = zevo::net::get(agent(), server.base() + "/x");
    ASSERT_FALSE(got);
    EXPECT_EQ(got.error().kind, Failure::Kind::Status);
    EXPECT_EQ(got.error().status, 404);
}

TEST_F(NetHttp, TransportFailuresAreWordedByKind) {
    // The server holds its reply for 3 seconds, ten times the 300 ms the agent allows.
    HttpsServer slow([](const HttpRequest&) { return HttpReply{200, "late", {}, 3s}; });
    auto late = zevo::net::get(agent(300ms), slow.base() + "/");
    ASSERT_FALSE(late);
    EXPECT_EQ(late.error().kind, Failure::Kind::Transport);
    EXPECT_EQ(zevo::net::friendly_error(late.error().text), "the server did not answer in time");

    // A certificate from a CA the client does not trust.
    zevo::net::set_ca_file("/nonexistent-ca.pem");
    HttpsServer ok([](const HttpRequest&) { return HttpReply{200, "x"}; });
    auto untrusted = zevo::net::get(agent(), ok.base() + "/");
    // Put back before the assertion, so the test authority is in place again whichever way the
    // check goes.
    zevo::net::set_ca_file(zevo::testing::test_ca_file());
    ASSERT_FALSE(untrusted);
    EXPECT_EQ(zevo::net::friendly_error(untrusted.error().text),
              "the server's security certificate was not accepted");

    // Nothing is expected to listen on port 1 of the local machine, so the connection is refused
    // at once.
    auto refused = zevo::net::get(agent(), "https://127.0.0.1:1/");
    ASSERT_FALSE(refused);
    EXPECT_EQ(zevo::net::friendly_error(refused.error().text), "nothing answered at that address");

    auto scheme = zevo::net::get(agent(), "gopher://127.0.0.1/");
    ASSERT_FALSE(scheme);
    EXPECT_EQ(zevo::net::friendly_error(scheme.error().text),
              "this build cannot make HTTPS requests (no TLS backend)");

    // The ending ".invalid" is reserved and does not resolve, so the lookup fails with or without
    // a network.
    auto dns = zevo::net::get(agent(), "https://no-such-host.invalid/");
    ASSERT_FALSE(dns);
    EXPECT_EQ(zevo::net::friendly_error(dns.error().text),
              "could not find the server (check the address, and your connection)");
}

TEST_F(NetHttp, RedirectsAreFollowedOnlyToHttps) {
    HttpsServer target([](const HttpRequest&) { return HttpReply{200, "arrived"}; });
    HttpsServer plain([](const HttpRequest&) { return HttpReply{200, "plain"}; }, false);
    // The handler refers to both other servers, so they are declared first and outlive this one.
    HttpsServer hop([&](const HttpRequest& r) {
        return HttpReply{302, "", r.target == "/to-https" ? target.base() + "/" : plain.base() + "/"};
    });
    auto good = zevo::net::get(agent(), hop.base() + "/to-https");
    ASSERT_TRUE(good) << good.error().text;
    EXPECT_EQ(good->body, "arrived");

    auto bad = zevo::net::get(agent(), hop.base() + "/to-http");
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().kind, Failure::Kind::Transport);
    // An empty request list shows that the redirect was refused before anything was sent, not that
    // its answer was thrown away.
    EXPECT_TRUE(plain.requests().empty());
}

TEST_F(NetHttp, BodiesAreCheckedWhileRead) {
    HttpsServer server([](const HttpRequest& r) {
        // One byte over the limit is enough to fail; the reply for "/short" promises 100 bytes and
        // delivers 4.
        if (r.target == "/big")
            return HttpReply{200, std::string(zevo::net::max_text_body + 1, 'a')};
        if (r.target == "/short")
            return HttpReply{200, "half", {}, 0ms, 100};
        return HttpReply{200, "ok \xff end"};
    });
    auto big = zevo::net::get(agent(), server.base() + "/big");
    ASSERT_FALSE(big);
    EXPECT_EQ(big.error().kind, Failure::Kind::Read);
    auto cut = zevo::net::get(agent(), server.base() + "/short");
    ASSERT_FALSE(cut);
    EXPECT_EQ(cut.error().kind, Failure::Kind::Read);
    auto lossy = zevo::net::get(agent(), server.base() + "/");
    ASSERT_TRUE(lossy);
    // The byte FF cannot occur in UTF-8, so it is replaced by the three bytes of U+FFFD and the
    // request still succeeds.
    EXPECT_EQ(lossy->body, "ok \xEF\xBF\xBD end");
}
