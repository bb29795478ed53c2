// The support window.
#include "zevo-app/settings/support.hpp"

#include "zevo-app/app/tests/app_fixture.hpp"
#include "zevo-app/net/http.hpp"
#include "zevo-app/net/support.hpp"
#include "zevo-app/net/tests/https_server.hpp"
#include "zevo-app/settings/diagnostics.hpp"
#include "zevo-app/shell/crash.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-base/json/json.hpp"
#include "zevo-core/config/app_config.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

namespace zevo::support {
namespace support_window_tests {

using namespace std::chrono_literals;
using zevo::testing::HttpReply;
using zevo::testing::HttpRequest;
using zevo::testing::HttpsServer;

// Sends problem reports from a real App to a local HTTPS server and checks what the window shows,
// what the App keeps and what the server received. A test sets the server's answers, calls start()
// and opens the window, which probes the service; the answer decides between the form and the
// offline layout. Probe and report run on their own threads, and the window takes up their results
// as frames are drawn, so tests wait by drawing frames. answer() runs outside the test's thread,
// which is why the state it shares with the test is atomic or under replies_lock.
constexpr std::string_view sent_text = "Sent. Thank you — support will reply to the address above.";

class SupportWindow : public zevo::testing::AppFixture {
protected:
    // The base runs first, because it prepares the directory, environment and config changed here.
    // All of it has to be in place before start() builds the App.
    void SetUp() override {
        AppFixture::SetUp();
        net::set_ca_file(zevo::testing::test_ca_file());
        // Diagnostics files are written to TMPDIR, so they land in the test's own directory.
        env.set("TMPDIR", dir.path().string());
        // The extra slash checks that the App joins paths properly: the server must still see
        // "/api/health", not "//api/health".
        config.server_url = server.base() + "/";
    }
    // The CA file is a process-wide setting and would otherwise carry over into later tests.
    void TearDown() override { net::set_ca_file({}); }

    // The answers the test server gives: to the probe, and to each report
    // in turn (the last one again once they run out).
    HttpReply answer(const HttpRequest& r) {
        // Answered before the counter, so that probes don't use up a reply meant for a report.
        if (r.target == "/api/health")
            return HttpReply{health.load()};
        // Takes the old value as this report's index, in one atomic step, so two requests can't
        // get the same one.
        const std::size_t n = reports_seen++;
        std::lock_guard lock(replies_lock);
        // With two replies, report 0 gets the first, and reports 1, 2 and later get the second.
        // The empty case is handled first, since size() - 1 would wrap around there.
        return replies.empty() ? HttpReply{200, R"({"ok":true})"} : replies[std::min(n, replies.size() - 1)];
    }

    void start() {
        app = make_app(fake_parts());
        frame();
    }
    void frame() {
        h.frame([this](ui::Ui& ui) { show(*app, ui.ctx()); });
    }
    // Frames until `done` holds (the probe and the report run on threads of
    // their own against the local server).
    template <class Done> bool frames_until(Done done) {
        // Draws up to 500 frames with a 10 ms pause after each, so a condition that never holds
        // fails after roughly five seconds instead of hanging. The condition is tested after the
        // frame, which is what takes up a thread's result.
        for (int i = 0; i < 500; ++i) {
            frame();
            if (done())
                return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }
    bool probe_is(ProbeStatus status) {
        return frames_until([&] { return app->support().probe_result() == status; });
    }
    // Whether `label` shows within a few frames: the layout follows last
    // frame's answer, and a window that appears fades in.
    bool shows(std::string_view label) {
        for (int i = 0; i < 30; ++i) {
            frame();
            // The first two frames don't count, as they may still show the previous layout. There
            // is no pause here, so use frames_until() to wait for a thread and this only for
            // drawing.
            if (i >= 2 && h.find(label) != nullptr)
                return true;
        }
        return false;
    }
    // The node of the window's widget with that id.
    const ui::TreeNode* node(std::string_view salt) {
        // Builds the id the way the window does, from its root and the widget's salt. Nodes
        // without info are passed over.
        const ui::Id id = ui::Id::root("support").with(salt);
        for (const ui::TreeNode& n : h.tree())
            if (n.id == id && n.info)
                return &n;
        return nullptr;
    }
    // False for a missing widget as well as a disabled one, so check node() first before relying
    // on a false result.
    bool enabled(std::string_view end) {
        const ui::TreeNode* n = node(end);
        return n != nullptr && n->enabled;
    }
    bool click_at(const ui::TreeNode* n) {
        if (n == nullptr)
            return false;
        // Uses the position from the last drawn frame; if the layout is about to move, draw it
        // until it settles first.
        h.click_at(n->rect.center());
        return true;
    }
    // The footer's "Close" button (the header's close button has the same
    // label).
    bool click_footer_close() {
        for (const ui::TreeNode& n : h.tree())
            if (n.info && n.info->label == "Close" && n.info->role == ui::WidgetRole::Button &&
                n.id != ui::Id::root("support").with("support-close"))
                return click_at(&n);
        // Reached when only the header's button is there, or none; the test then fails on the
        // missing click.
        return false;
    }
    // Writes straight into the state instead of typing, so spaces and line breaks arrive exactly
    // as given.
    void fill(std::string email, std::string message) {
        app->support().email = std::move(email);
        app->support().message = std::move(message);
    }

    std::atomic<int> health{200};
    std::atomic<std::size_t> reports_seen{0};
    std::mutex replies_lock;
    std::vector<HttpReply> replies;
    // Declared after the state its handler uses and before the App. Members are destroyed in
    // reverse order, so the App goes first, then the server, then that state.
    HttpsServer server{[this](const HttpRequest& r) { return answer(r); }};
    ui::testing::Harness h{{1280, 800}};
    std::unique_ptr<App> app;
};

} // namespace support_window_tests
} // namespace zevo::support

using namespace zevo;
using namespace zevo::support::support_window_tests;
namespace support = zevo::support;

// The address needs only an "@" somewhere, so "@" alone passes, and the message needs at least one
// character that isn't white space.
TEST(SupportForm, TheSendRule) {
    struct Case {
        const char* email;
        const char* message;
        bool sends;
    };
    for (const Case& c : {Case{"a@b.c", "Hi", true}, Case{"@", "It froze", true},
                          Case{"a@b.c", "  \n\t ", false}, Case{"ab.c", "Hi", false}, Case{"", "", false}}) {
        auto s = support::SupportState::make();
        s.email = c.email;
        s.message = c.message;
        EXPECT_EQ(support::can_send(s), c.sends) << c.email << " / " << c.message;
    }
}

// The dash stays as it is in the link, while each space becomes %20.
TEST(SupportForm, TheMailLinkEncodesSpacesOnly) {
    EXPECT_EQ(support::mail_link(),
              "mailto:support@zevo.studio?subject=Zevo%20Studio%200.3.1%20—%20problem%20report");
}

TEST(SupportForm, TheReportBodyInKeyOrderWithTrimmedFields) {
    auto s = support::SupportState::make();
    s.email = " a@b.c\n";
    s.message = "\tHi  ";
    s.include_diagnostics = false;
    // The diagnostics text is passed in but the box is off, so the field is sent empty rather than
    // left out.
    EXPECT_EQ(*json::to_compact(support::report_body(s, "cpu threads: 8")),
              R"({"app_version":"0.3.1","diagnostics":"","email":"a@b.c","message":"Hi"})");
}

TEST_F(SupportWindow, TheProbeDecidesTheLayoutAndTheTypedTextStays) {
    // Set before the window opens, because opening it starts the probe.
    health = 503;
    start();
    support::open_report_window(*app);
    fill("me@example.test", "The preview froze");
    ASSERT_TRUE(probe_is(support::ProbeStatus::Unreachable));
    EXPECT_TRUE(shows("You seem to be offline"));
    EXPECT_NE(h.find("Save diagnostics file…"), nullptr);
    EXPECT_NE(h.find("Open an email to support"), nullptr);
    EXPECT_EQ(h.find("Send to support"), nullptr);

    health = 200;
    ASSERT_TRUE(h.click("Try again"));
    // The form at once, while the new probe runs.
    EXPECT_TRUE(shows("Tell us what went wrong"));
    ASSERT_TRUE(probe_is(support::ProbeStatus::Reachable));
    EXPECT_TRUE(shows("Tell us what went wrong"));
    EXPECT_EQ(app->support().message, "The preview froze");
    const ui::TreeNode* field = node("support-message");
    ASSERT_NE(field, nullptr);
    // Reads the value from the drawn field, which shows that the new layout took over the kept
    // text and didn't start empty.
    EXPECT_EQ(field->info->value, "The preview froze");
}

TEST_F(SupportWindow, ASendShowsSendingWithTheFieldsDisabledThenThanksAndEmptiesTheMessage) {
    // The 400 ms delay keeps the report under way long enough for the frames that look at the
    // "Sending…" state.
    replies = {HttpReply{200, R"({"ok":true})", {}, 400ms}};
    start();
    support::open_report_window(*app);
    ASSERT_TRUE(probe_is(support::ProbeStatus::Reachable));
    fill(" me@example.test ", "  It froze \n");
    ASSERT_TRUE(shows("Send to support"));
    ASSERT_TRUE(h.click("Send to support"));
    EXPECT_TRUE(app->support().sending);
    EXPECT_TRUE(shows("Sending…"));
    // Both fields must exist here, or the two checks for disabled fields would pass on missing
    // ones.
    ASSERT_NE(node("support-message"), nullptr);
    ASSERT_NE(node("support-email"), nullptr);
    EXPECT_FALSE(enabled("support-message"));
    EXPECT_FALSE(enabled("support-email"));

    ASSERT_TRUE(frames_until([&] { return !app->support().sending; }));
    EXPECT_TRUE(shows(sent_text));
    EXPECT_TRUE(app->support().window_last_ok);
    EXPECT_EQ(app->support().message, "");
    // The address stays as typed, spaces and all, for the next report; trimming applies only to
    // the body that is sent.
    EXPECT_EQ(app->support().email, " me@example.test ");
    EXPECT_EQ(app->toast_text(), "Your report was sent to support.");
    EXPECT_TRUE(enabled("support-message"));
    EXPECT_TRUE(enabled("support-email"));

    std::vector<HttpRequest> posted;
    // The server also logged the probe, so the reports are picked out by their path.
    for (const auto& r : server.requests())
        if (r.target == "/api/support")
            posted.push_back(r);
    ASSERT_EQ(posted.size(), 1u);
    auto body = json::value_from_str(posted[0].body);
    ASSERT_TRUE(body);
    EXPECT_EQ((*body)["email"], json::JsonValue("me@example.test"));
    EXPECT_EQ((*body)["message"], json::JsonValue("It froze"));
    const std::string* diagnostics = (*body)["diagnostics"].as_string();
    ASSERT_NE(diagnostics, nullptr);
    EXPECT_TRUE(diagnostics->starts_with("Zevo Studio diagnostics\n"));
}

// Covers a refusal by status code, one inside a 200 answer whose "ok" is false, and a server
// error. A 200 alone therefore doesn't count as sent.
TEST_F(SupportWindow, RefusalsKeepTheMessageAndSayWhy) {
    struct Case {
        HttpReply reply;
        const char* status;
    };
    const std::vector<Case> cases = {
        {HttpReply{429}, "Could not send: too many reports in a row; try again in a while"},
        {HttpReply{200, R"({"ok":false})"}, "Could not send: the server did not accept the report"},
        {HttpReply{500}, "Could not send: the server answered 500"},
    };
    start();
    support::open_report_window(*app);
    ASSERT_TRUE(probe_is(support::ProbeStatus::Reachable));
    for (const Case& c : cases) {
        {
            // The inner block frees the lock before the click; held any longer, it would block the
            // server's answer to this very report.
            std::lock_guard lock(replies_lock);
            replies = {c.reply};
            reports_seen = 0;
        }
        fill("me@example.test", "It froze");
        ASSERT_TRUE(shows("Send to support"));
        ASSERT_TRUE(h.click("Send to support"));
        ASSERT_TRUE(frames_until([&] { return !app->support().sending; })) << c.status;
        EXPECT_TRUE(shows(c.status)) << c.status;
        EXPECT_FALSE(app->support().window_last_ok);
        EXPECT_EQ(app->support().message, "It froze");
        // Only a successful send raises a toast; a refusal is told in the window.
        EXPECT_EQ(app->toast_text(), std::nullopt);
    }
}

TEST_F(SupportWindow, ASendThatCannotGoSendsNothing) {
    start();
    support::open_report_window(*app);
    ASSERT_TRUE(probe_is(support::ProbeStatus::Reachable));
    // Without an "@" the send rule fails, so the click must neither start a report nor reach the
    // server.
    fill("no-at-sign", "It froze");
    ASSERT_TRUE(shows("Send to support"));
    ASSERT_TRUE(h.click("Send to support"));
    frame();
    EXPECT_FALSE(app->support().sending);
    EXPECT_EQ(reports_seen.load(), 0u);
}

TEST_F(SupportWindow, AResultOfAnEarlierOpeningIsDroppedAndALaterSendGetsItsOwn) {
    // The first answer is held back 300 ms, so the window can be closed and opened again before it
    // arrives. The second one is a refusal, which makes the two easy to tell apart.
    replies = {HttpReply{200, R"({"ok":true})", {}, 300ms}, HttpReply{429}};
    start();
    support::open_report_window(*app);
    ASSERT_TRUE(probe_is(support::ProbeStatus::Reachable));
    fill("me@example.test", "First");
    ASSERT_TRUE(shows("Send to support"));
    ASSERT_TRUE(h.click("Send to support"));
    // The test keeps its own hold on the first send's result, to see it arrive after the window
    // has stopped following it.
    const auto first_cell = app->support().send_result;
    ASSERT_TRUE(shows("Sending…")); // "Close" moves over for the wider label
    ASSERT_TRUE(click_footer_close());
    EXPECT_FALSE(app->support().window_open);

    support::open_report_window(*app);
    EXPECT_FALSE(app->support().sending);
    // The first report still reaches the server; its answer goes nowhere.
    ASSERT_TRUE(frames_until([&] { return first_cell->get().has_value(); }));
    // A few more frames after the answer is in, so a window that wrongly took it up would show it
    // by now.
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_FALSE(app->support().window_notice.has_value());
    EXPECT_EQ(h.find(sent_text), nullptr);
    EXPECT_EQ(app->toast_text(), std::nullopt);
    // The first report did succeed, but its result was dropped, so the message isn't emptied.
    EXPECT_EQ(app->support().message, "First");

    ASSERT_TRUE(shows("Send to support"));
    ASSERT_TRUE(h.click("Send to support"));
    ASSERT_TRUE(frames_until([&] { return !app->support().sending; }));
    EXPECT_EQ(app->support().window_notice,
              "Could not send: too many reports in a row; try again in a while");
    // Closing the window doesn't call back a report already under way: the server counted both.
    EXPECT_EQ(reports_seen.load(), 2u);
}

TEST_F(SupportWindow, AReportThreadThatCannotStartSaysSoAndKeepsTheMessage) {
    start();
    support::open_report_window(*app);
    ASSERT_TRUE(probe_is(support::ProbeStatus::Reachable));
    // Swapped in after the probe has answered, so the refusal meets the report's thread. The
    // failure's text is what the window shows after "Could not send: ".
    app->support().start_thread = [](std::string,
                                     std::function<void(std::stop_token)>) -> Result<std::jthread> {
        return fail("no more threads");
    };
    fill("me@example.test", "It froze");
    ASSERT_TRUE(shows("Send to support"));
    ASSERT_TRUE(h.click("Send to support"));
    EXPECT_FALSE(app->support().sending);
    EXPECT_TRUE(shows("Could not send: no more threads"));
    EXPECT_EQ(app->support().message, "It froze");
    EXPECT_TRUE(shows("Send to support"));
}

TEST_F(SupportWindow, TheOfflineWaysRound) {
    health = 503;
    start();
    support::open_report_window(*app);
    ASSERT_TRUE(probe_is(support::ProbeStatus::Unreachable));
    ASSERT_TRUE(shows("Open an email to support"));
    ASSERT_TRUE(h.click("Open an email to support"));
    ASSERT_TRUE(h.click("Save diagnostics file…"));
    frame();
    ASSERT_TRUE(app->status().starts_with("Diagnostics saved: ")) << app->status();
    const std::filesystem::path saved = app->status().substr(std::string_view("Diagnostics saved: ").size());
    EXPECT_EQ(saved.parent_path(), dir.path());
    EXPECT_TRUE(saved.filename().string().starts_with("zevo-diagnostics-"));
    EXPECT_TRUE(zevo::testing::read_file(saved).starts_with("Zevo Studio diagnostics\n"));
    // Two openings in order: the mail link, then the folder holding the saved file, not the file
    // itself.
    EXPECT_EQ(h.opened_urls(), (std::vector<std::string>{support::mail_link(), dir.path().string()}));
}

TEST_F(SupportWindow, ASaveThatFailsSaysWhy) {
    // The directory was never made, so the file can't be created there.
    env.set("TMPDIR", dir.file("missing").string());
    start();
    support::save_diagnostics_and_tell(*app, h.ctx());
    EXPECT_TRUE(app->status().starts_with("Could not save diagnostics: ")) << app->status();
    // A failed save must not open a folder either.
    EXPECT_TRUE(h.opened_urls().empty());
}

TEST_F(SupportWindow, EscapeAndTheCloseButtonCloseAndKeepTheFields) {
    start();
    support::open_report_window(*app);
    fill("me@example.test", "Half a sentence");
    ASSERT_TRUE(shows("Report a problem"));

    // With a confirmation up, the first Escape belongs to the dialog, and the support window has
    // to stay open.
    app->request_confirm(ConfirmKind::ReinstallBackend);
    h.tap(ui::Key::Escape);
    frame();
    EXPECT_TRUE(app->support().window_open) << "a confirmation dialog takes the press";
    app->clear_confirm();

    frame();
    h.tap(ui::Key::Escape);
    frame();
    EXPECT_FALSE(app->support().window_open);
    EXPECT_EQ(app->support().message, "Half a sentence");

    support::open_report_window(*app);
    ASSERT_TRUE(shows("Report a problem"));
    // Goes by id, since the header's and the footer's buttons share the label "Close".
    ASSERT_TRUE(click_at(node("support-close")));
    EXPECT_FALSE(app->support().window_open);
    support::open_report_window(*app);
    // Each opening checks the service again; the footer follows its answer.
    ASSERT_TRUE(probe_is(support::ProbeStatus::Reachable));
    ASSERT_TRUE(shows("Report a problem"));
    ASSERT_TRUE(click_footer_close());
    EXPECT_FALSE(app->support().window_open);
    support::open_report_window(*app);
    EXPECT_EQ(app->support().email, "me@example.test");
    // The text has now survived Escape, the header's button and the footer's button.
    EXPECT_EQ(app->support().message, "Half a sentence");
}

TEST_F(SupportWindow, ACrashOfTheLastRunOpensTheWindowWithTheCrashMessage) {
    const auto logs = dir.file("Zevox2/logs");
    // The report has to exist before start(), because the App looks for one as it starts.
    std::filesystem::create_directories(logs);
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // App reads it. Its name carries the current time in seconds.
    std::ofstream(logs / ("crash-" + std::to_string(now) + ".txt")) << "panicked at render.cpp\n";
    start();
    EXPECT_TRUE(app->support().window_open);
    EXPECT_EQ(
        app->support().message,
        "Zevo Studio closed unexpectedly last time. The details are attached below; press Send to share "
        "them with us, or close this.");
    EXPECT_EQ(app->support().crash_report, "panicked at render.cpp\n");
    EXPECT_TRUE(shows("Report a problem"));
    // The crash text goes at the end of the diagnostics, under its own heading, so it's sent along
    // with them.
    EXPECT_TRUE(support::diagnostics_text(*app).ends_with("\nlast crash report:\npanicked at render.cpp\n"));
    // Offered once only.
    EXPECT_FALSE(crash::find_unoffered_report().has_value());
}
