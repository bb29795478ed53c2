// The poller thread against real peers: the studio's remote server and a
// scripted HTTP server, both on loopback.
#include "peers.hpp"

#include "testing/files.hpp"
#include "testing/scoped_env.hpp"
#include "zevo-app/remote/server.hpp"
#include "zevo-streamdeck/poller.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

namespace zevo::plugin {
namespace {

using namespace std::chrono_literals;
using testing::FakeStudio;
using testing::StudioReply;
using testing::StudioRequest;

// Runs the real poller_thread against a temporary APPDATA. Requests go in through one channel and
// events come out through another, so the tests see only what the thread reports.
class Poller : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the thread starts, so the poller looks for remote.json in the temporary
        // directory from its first lookup.
        env_.set("APPDATA", dir_.path().string());
        auto [to_poller, requests] = make_channel<PollerRequest>();
        auto [to_test, events] = make_channel<PollerEvent>();
        to_poller_.emplace(std::move(to_poller));
        events_.emplace(std::move(events));
        thread_ = std::thread(poller_thread, std::move(requests), std::move(to_test));
    }
    void TearDown() override {
        to_poller_.reset(); // closes the channel: the thread returns
        thread_.join();
    }

    void request(PollerRequest r) { to_poller_->try_send(std::move(r)); }
    // Returns nullopt when nothing arrived in time, because `e` is then left empty.
    std::optional<PollerEvent> event(std::chrono::milliseconds wait = 6s) {
        std::optional<PollerEvent> e;
        events_->receive_for(wait, e);
        return e;
    }
    // The text of the next event, which must be a link error.
    // Results of polls started before the last request may come first.
    std::string link_error() {
        // Skips at most ten other events. Each has its own wait, so a steady stream of states ends
        // in the fallback text instead of looping forever.
        for (int i = 0; i < 10; ++i) {
            auto e = event();
            if (!e)
                return "<no event>";
            if (auto* error = std::get_if<poller_event::LinkError>(&*e))
                return error->text;
        }
        return "<not a link error>";
    }
    std::optional<poller_event::State> state_event() {
        for (int i = 0; i < 10; ++i) {
            auto e = event();
            if (!e)
                return std::nullopt;
            if (std::holds_alternative<poller_event::State>(*e))
                return std::get<poller_event::State>(std::move(*e));
        }
        return std::nullopt;
    }
    // Three outcomes: true or false is the command's result, nullopt means that no answer came.
    std::optional<bool> command_done() {
        // Polls may come first; the command's answer is the first CommandDone.
        for (int i = 0; i < 20; ++i) {
            auto e = event();
            if (!e)
                return std::nullopt;
            if (auto* d = std::get_if<poller_event::CommandDone>(&*e))
                return d->ok;
        }
        return std::nullopt;
    }
    // One poll: visible just long enough for the poll it starts at once.
    std::optional<PollerEvent> poll_once() {
        request(poller_request::Visible{true});
        auto e = event();
        request(poller_request::Visible{false});
        // Gives a poll that was still under way time to report. Its event is then drained, so the
        // next call does not mistake it for its own result.
        std::this_thread::sleep_for(100ms);
        std::optional<PollerEvent> extra;
        while (events_->try_receive(extra) == Received::Item)
            extra.reset();
        return e;
    }
    void write_remote_json(std::string_view text) {
        std::filesystem::create_directories(dir_.path() / "Zevox2");
        std::ofstream(dir_.path() / "Zevox2" / "remote.json", std::ios::binary) << text;
    }
    // The token goes into the link as it is, so it must not contain characters that need URL
    // encoding.
    void link_to(std::uint16_t port, std::string_view token) {
        request(
            poller_request::Link{"http://127.0.0.1:" + std::to_string(port) + "/?t=" + std::string(token)});
    }

    zevo::testing::TempDir dir_;
    zevo::testing::ScopedEnv env_;
    std::optional<ChannelSender<PollerRequest>> to_poller_;
    std::optional<ChannelReceiver<PollerEvent>> events_;
    std::thread thread_;
};

TEST_F(Poller, NoStudioAndForeignLinks) {
    request(poller_request::Visible{true});
    EXPECT_EQ(link_error(), error_remote_off);
    request(poller_request::Link{"ftp://elsewhere/?t=x"});
    EXPECT_EQ(link_error(), error_foreign_link);
    // A blank link counts as none, so the poller falls back to remote.json, which does not exist
    // yet.
    request(poller_request::Link{"   "}); // no link after all
    EXPECT_EQ(link_error(), error_remote_off);
    // Now the file exists but names a port without a listener, which turns the error from "remote
    // off" into "unreachable".
    write_remote_json(R"({"port":)" + std::to_string(testing::unused_port()) + R"(,"token":"x"})");
    request(poller_request::Link{std::nullopt});
    EXPECT_EQ(link_error(), error_unreachable);
    // An https link passes the link check, unlike the ftp one above, and fails only when the
    // connection is tried.
    request(poller_request::Link{"https://127.0.0.1:1/?t=x"});
    EXPECT_EQ(link_error(), error_unreachable);
    // A command sent while the studio cannot be reached is still answered, with false.
    request(poller_request::Command{"show"});
    EXPECT_EQ(command_done(), false);
}

TEST_F(Poller, RealRemoteServerStateAndCommands) {
    // Port 0 lets the system choose. The server writes its remote.json below the APPDATA set by
    // the fixture, which is how the poller finds it without a link.
    auto started = remote::start_server(0, nullptr, "");
    ASSERT_TRUE(started) << started.error();
    std::unique_ptr<remote::RemoteServer> server = std::move(*started);
    RemoteSnapshot snapshot;
    snapshot.scenes = {{"Main stage", std::nullopt, true}, {"Close-up", std::nullopt, false}};
    snapshot.live = true;
    snapshot.live_secs = 42;
    server->publish_state(snapshot);

    request(poller_request::Visible{true});
    auto got = state_event();
    ASSERT_TRUE(got);
    // The label tells where the endpoint came from: "this machine" for remote.json, "link" for a
    // pasted link as checked further down.
    EXPECT_EQ(got->endpoint, (Endpoint{"http://127.0.0.1:" + std::to_string(server->port()), server->token(),
                                       "this machine"}));
    EXPECT_EQ(got->state["scenes"][1]["name"], json::JsonValue("Close-up"));
    EXPECT_EQ(got->state["liveSecs"], json::JsonValue(42));

    // Scene indexes count from zero here: i=1 arrives as index 1, the second scene.
    request(poller_request::Command{"scene&i=1"});
    EXPECT_EQ(command_done(), true);
    request(poller_request::Command{"layer&name=Lower%20third"});
    EXPECT_EQ(command_done(), true);
    request(poller_request::Command{"nosuchthing"});
    EXPECT_EQ(command_done(), false); // the server answers 400
    // Three commands were posted but only two are queued, as the server rejected the unknown one.
    // The %20 in the layer's name has been decoded to a space.
    const auto commands = server->take_commands();
    ASSERT_EQ(commands.size(), 2u);
    ASSERT_TRUE(std::holds_alternative<remote_command::Scene>(commands[0]));
    EXPECT_EQ(std::get<remote_command::Scene>(commands[0]).index, 1u);
    ASSERT_TRUE(std::holds_alternative<remote_command::Layer>(commands[1]));
    EXPECT_EQ(std::get<remote_command::Layer>(commands[1]).name, "Lower third");

    // The pasted link to the same server, first with a wrong code.
    link_to(server->port(), "wrong");
    // States from polls made before the link changed may still be waiting; link_error() skips
    // them.
    EXPECT_EQ(link_error(), error_refused);
    link_to(server->port(), server->token());
    got = state_event();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->endpoint.label, "link");

    // Stopped: the file goes with it, the link finds nobody.
    server.reset();
    EXPECT_EQ(link_error(), error_unreachable);
    // Without the link the poller goes back to remote.json. As that is gone, the error changes
    // from "unreachable" to "remote off".
    request(poller_request::Link{std::nullopt});
    EXPECT_EQ(link_error(), error_remote_off);
}

TEST_F(Poller, AnswersThatAreNotTheState) {
    struct Case {
        int status;
        std::string body;
        std::string_view error; // empty: a state
    };
    // The body matters only with status 200. It must be exactly one JSON value, so "{} {}" fails,
    // while "[]" passes although it is not an object. 401 and 403 mean refused; the other statuses
    // count as unreachable.
    const Case cases[] = {
        {200, "<html>hello</html>", error_not_state},
        {200, "\xFF\xFE", error_not_state},
        {200, "", error_not_state},
        {200, "{} {}", error_not_state},
        {200, "[]", ""},
        {401, "{}", error_refused},
        {403, "{}", error_refused},
        {404, "{}", error_unreachable},
        {500, "{}", error_unreachable},
    };
    // Atomic because the test thread writes it while the studio's thread reads it in the callback.
    std::atomic<std::size_t> current{0};
    FakeStudio studio([&](const StudioRequest& r) {
        // The token in the link selects this branch, so the same server can serve both the table
        // and the redirect.
        if (r.target.starts_with("/api/state?t=redirect"))
            return StudioReply{302, "text/plain", "", "/elsewhere"};
        if (r.target == "/elsewhere")
            return StudioReply{200, "application/json", R"({"moved":true})", ""};
        const Case& c = cases[current.load()];
        return StudioReply{c.status, "text/html", c.body, ""};
    });
    link_to(studio.port(), "tok");
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Changed only between polls: poll_once() has hidden the keys and drained late events
        // before it returns.
        current = i;
        const auto e = poll_once();
        ASSERT_TRUE(e) << i;
        if (cases[i].error.empty()) {
            EXPECT_TRUE(std::holds_alternative<poller_event::State>(*e)) << i;
        } else {
            const auto* error = std::get_if<poller_event::LinkError>(&*e);
            ASSERT_TRUE(error) << i;
            EXPECT_EQ(error->text, cases[i].error) << i;
        }
    }
    link_to(studio.port(), "redirect");
    auto e = poll_once();
    ASSERT_TRUE(e && std::holds_alternative<poller_event::State>(*e));
    // Only /elsewhere answers with "moved", so this value proves that the redirect was followed.
    EXPECT_EQ(std::get<poller_event::State>(*e).state["moved"], json::JsonValue(true));
}

TEST_F(Poller, CommandsArePostedWithTheTokenEncoded) {
    FakeStudio studio([](const StudioRequest&) {
        return StudioReply{200, "application/json", R"({"ok":true})", ""};
    });
    write_remote_json(R"({"port":)" + std::to_string(studio.port()) + R"(,"token":"a&b#c d"})");
    // Not visible: no polls, but the command still goes out.
    request(poller_request::Command{"setscene&name=Show%20A&i=2"});
    EXPECT_EQ(command_done(), true);
    // Longer than the 400 ms poll interval, so a poll started by mistake would show up as a second
    // request.
    std::this_thread::sleep_for(600ms);
    const auto seen = studio.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    // The token is encoded: "a&b#c d" becomes "a%26b%23c%20d". The command is appended as it
    // stands, otherwise its %20 would turn into %2520.
    EXPECT_EQ(seen[0].target, "/api/do?t=a%26b%23c%20d&a=setscene&name=Show%20A&i=2");
}

TEST_F(Poller, PollsEvery400MillisecondsOnlyWhileVisible) {
    FakeStudio studio([](const StudioRequest&) { return StudioReply{200, "application/json", "{}", ""}; });
    write_remote_json(R"({"port":)" + std::to_string(studio.port()) + R"(,"token":"t"})");
    request(poller_request::Visible{true});
    ASSERT_TRUE(state_event());
    // Polls at about 0, 400 and 800 ms fall into this second, which gives the lower bound of 3.
    // The upper bound of 5 leaves room for timing.
    std::this_thread::sleep_for(1000ms);
    request(poller_request::Visible{false});
    // Lets a poll that had already started reach the server before the count is taken.
    std::this_thread::sleep_for(200ms);
    const std::size_t polls = studio.requests().size();
    EXPECT_GE(polls, 3u); // at once, then about every 400 ms
    EXPECT_LE(polls, 5u);
    // Spans two poll intervals, so polling that went on while hidden would raise the count.
    std::this_thread::sleep_for(900ms);
    EXPECT_EQ(studio.requests().size(), polls);
    EXPECT_EQ(studio.requests()[0].target, "/api/state?t=t");
}

} // namespace
} // namespace zevo::plugin
