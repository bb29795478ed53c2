/*
 * Tests the support client: how addresses and report bodies are built, how answers to a report are
 * judged, and how the health probe behaves. The network tests run against a local HttpsServer
 * whose handler picks its reply by the path, so one server can play several good and bad ones.
 * Probes run in the background and are polled through the state object, while reports are mostly
 * sent directly from the test.
 */
#include "zevo-app/net/support.hpp"

#include "zevo-app/net/http.hpp"
#include "zevo-base/json/json.hpp"

#include "https_server.hpp"

#include <gtest/gtest.h>

#include <thread>

using namespace std::chrono_literals;
namespace support = zevo::support;
using zevo::testing::HttpReply;
using zevo::testing::HttpRequest;
using zevo::testing::HttpsServer;

namespace {

class Support : public ::testing::Test {
protected:
    // Sets the test CA before each test of this fixture and takes it back afterwards with an empty
    // path, so the setting does not carry over into other tests.
    void SetUp() override { zevo::net::set_ca_file(zevo::testing::test_ca_file()); }
    void TearDown() override { zevo::net::set_ca_file({}); }
};

// Polls for up to 500 rounds of 10 ms, about 5 s. If no answer comes it returns Unknown, so the
// caller's check fails instead of hanging.
support::ProbeStatus wait_for_probe(const support::SupportState& s) {
    for (int i = 0; i < 500 && s.probe_result() == support::ProbeStatus::Unknown; ++i)
        std::this_thread::sleep_for(10ms);
    return s.probe_result();
}

} // namespace

TEST(SupportAddress, OneSlashBeforeThePath) {
    EXPECT_EQ(support::health_url("https://s.example.test//"), "https://s.example.test/api/health");
    EXPECT_EQ(support::report_url("https://s.example.test/"), "https://s.example.test/api/support");
}

TEST(SupportBody, TrimmedFieldsAndEmptyDiagnosticsWhenOff) {
    auto s = support::SupportState::make();
    s.email = "  me@example.test \n";
    s.message = "\tIt froze ";
    auto with = zevo::json::to_compact(support::report_body(s, "cpu: 8"));
    // Compares the exact text, so the order of the keys and the app version are part of what is
    // checked.
    EXPECT_EQ(
        *with,
        R"({"app_version":"0.3.1","diagnostics":"cpu: 8","email":"me@example.test","message":"It froze"})");
    // The same diagnostics text is passed again, but with the switch off the key stays and its
    // value becomes empty.
    s.include_diagnostics = false;
    auto without = zevo::json::to_compact(support::report_body(s, "cpu: 8"));
    EXPECT_EQ(*without,
              R"({"app_version":"0.3.1","diagnostics":"","email":"me@example.test","message":"It froze"})");
}

TEST_F(Support, ReportAnswers) {
    // The first part of the path names the case; a path that matches none of them, such as
    // "/none", gets the 404.
    HttpsServer server([](const HttpRequest& r) {
        if (r.target == "/ok/api/support")
            return HttpReply{200, R"({"ok":true})"};
        if (r.target == "/text/api/support")
            return HttpReply{200, R"({"ok":"true"})"};
        if (r.target == "/one/api/support")
            return HttpReply{200, R"({"ok":1})"};
        if (r.target == "/empty-object/api/support")
            return HttpReply{200, "{}"};
        if (r.target == "/empty/api/support")
            return HttpReply{200, ""};
        if (r.target == "/busy/api/support")
            return HttpReply{429};
        if (r.target == "/broken/api/support")
            return HttpReply{500};
        return HttpReply{404};
    });
    auto body = support::report_body(support::SupportState::make(), "");
    auto send = [&](const std::string& base) {
        return support::send_report(support::report_url(server.base() + base), body);
    };
    EXPECT_TRUE(send("/ok/"));
    // All four come with status 200, but only a JSON true under "ok" counts as accepted: the text
    // "true", the number 1, an object without the key and an empty body do not.
    for (const char* base : {"/text", "/one", "/empty-object", "/empty"})
        EXPECT_EQ(send(base).error(), "the server did not accept the report") << base;
    EXPECT_EQ(send("/busy").error(), "too many reports in a row; try again in a while");
    EXPECT_EQ(send("/broken").error(), "the server answered 500");
    EXPECT_EQ(send("/none").error(), "this server cannot take reports yet; use the file instead");

    // The first request on record is the one sent through "/ok/".
    auto posted = server.requests().front();
    EXPECT_EQ(posted.method, "POST");
    EXPECT_EQ(posted.content_type, "application/json");
    EXPECT_EQ(posted.body, *zevo::json::to_compact(body));
}

TEST_F(Support, PlainHttpRefusesTheReportButTheProbeStillAsks) {
    HttpsServer plain([](const HttpRequest&) { return HttpReply{200, R"({"ok":true})"}; }, false);
    EXPECT_EQ(
        support::send_report(support::report_url(plain.base()), zevo::json::JsonValue::object()).error(),
        "the server address must start with https://");
    // The empty list shows that the address was refused before anything was sent, not after an
    // answer.
    EXPECT_TRUE(plain.requests().empty());

    auto s = support::SupportState::make();
    support::spawn_probe(s, plain.base());
    EXPECT_EQ(wait_for_probe(s), support::ProbeStatus::Reachable);
    ASSERT_EQ(plain.requests().size(), 1u);
    EXPECT_EQ(plain.requests()[0].target, "/api/health");
}

TEST_F(Support, AProbeStoppedByALaterOneNeverOverwritesItsAnswer) {
    HttpsServer server([](const HttpRequest& r) {
        // The 3000 ms delay keeps the first probe waiting long after the second one has its
        // answer.
        if (r.target == "/slow/api/health")
            return HttpReply{200, {}, {}, 3000ms};
        return HttpReply{200, R"({"ok":true})"};
    });
    auto s = support::SupportState::make();
    support::spawn_probe(s, server.base() + "/slow");
    std::this_thread::sleep_for(100ms); // let the slow one's request get under way
    support::spawn_probe(s, server.base());
    EXPECT_EQ(wait_for_probe(s), support::ProbeStatus::Reachable);
    // Replaces the probe thread with an empty one and reads the result again, to see that the
    // answer of the later probe still stands.
    s.probe_thread = {};
    EXPECT_EQ(s.probe_result(), support::ProbeStatus::Reachable);
}

TEST_F(Support, ProbeAndReportThreads) {
    HttpsServer server([](const HttpRequest& r) {
        if (r.target == "/down/api/health")
            return HttpReply{503};
        return HttpReply{200, R"({"ok":true})"};
    });
    auto down = support::SupportState::make();
    support::spawn_probe(down, server.base() + "/down");
    EXPECT_EQ(wait_for_probe(down), support::ProbeStatus::Unreachable);
    auto nobody = support::SupportState::make();
    // Relies on nothing listening on port 1, so this probe fails to connect, while the one above
    // gets an answer with an error status. Both must count as Unreachable.
    support::spawn_probe(nobody, "https://127.0.0.1:1");
    EXPECT_EQ(wait_for_probe(nobody), support::ProbeStatus::Unreachable);

    auto s = support::SupportState::make();
    // Runs the thread function directly, handing it the state's send_result as the place for its
    // outcome. The join comes before the read, so the outcome is there without polling.
    std::thread t(support::report_thread, support::report_url(server.base()), zevo::json::JsonValue::object(),
                  s.send_result);
    t.join();
    auto outcome = s.send_result->get();
    // The outer value says that an outcome was delivered, the inner one that the report was
    // accepted.
    ASSERT_TRUE(outcome.has_value());
    EXPECT_TRUE(outcome->has_value());
}
