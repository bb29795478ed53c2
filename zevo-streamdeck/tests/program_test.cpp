// The zevo-streamdeck program as the Stream Deck application runs it: a
// fake application (WebSocket server) starts it with its arguments; the
// studio's real remote server answers its polls.
#include "peers.hpp"

#include "testing/child_process.hpp"
#include "testing/files.hpp"
#include "testing/scoped_env.hpp"
#include "zevo-app/remote/server.hpp"
#include "zevo-base/json/json.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace zevo::plugin {
namespace {

using namespace std::chrono_literals;
using testing::FakeDeck;

// One run of the program with its own APPDATA; killed if it outlives the test.
class Program {
public:
    Program(const std::vector<std::string>& args, const std::filesystem::path& appdata,
            const std::filesystem::path& output) {
        std::vector<std::string> env_text;
        // Copies the environment without any inherited APPDATA, so that the entry added below is
        // the only one and the program cannot pick up the user's real directory.
        for (char** e = environ; *e != nullptr; ++e)
            if (!std::string_view(*e).starts_with("APPDATA="))
                env_text.emplace_back(*e);
        env_text.push_back("APPDATA=" + appdata.string());
        std::vector<std::string> argv{ZEVO_STREAMDECK_PROGRAM};
        argv.insert(argv.end(), args.begin(), args.end());
        pid_ = zevo::testing::spawn_program(argv, env_text, output);
    }
    ~Program() {
        // Once exit_code_ is set the child has been reaped and its pid may belong to another
        // process, so it must not be signalled. Otherwise the waitpid after the kill keeps a
        // zombie from staying behind.
        if (pid_ > 0 && !exit_code_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    // The exit code once it ended within `wait`.
    std::optional<int> wait_exit(std::chrono::milliseconds wait = 5s) {
        // Polls every 20 ms, because waitpid has no timeout of its own. An empty result means the
        // program is still running; a later call can continue the wait.
        const auto deadline = std::chrono::steady_clock::now() + wait;
        while (!exit_code_ && pid_ > 0 && std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            // With WNOHANG the result is 0 while the child runs. Death by a signal is reported the
            // way shells do it, for example 128 + 9 = 137 for SIGKILL, so it cannot pass for the
            // expected exit code 0.
            if (::waitpid(pid_, &status, WNOHANG) == pid_)
                exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            else
                std::this_thread::sleep_for(20ms);
        }
        return exit_code_;
    }

private:
    pid_t pid_ = -1;
    std::optional<int> exit_code_;
};

json::JsonValue parse(const std::string& text) {
    auto v = json::value_from_str(text);
    EXPECT_TRUE(v) << text;
    // Invalid text fails the test but yields a default value, so the caller can go on without a
    // check.
    return v ? *v : json::JsonValue();
}

// The settings are pasted in as raw JSON and must be a complete value. Context and action are not
// escaped, so they must not contain quotes or backslashes.
std::string appear(std::string_view context, std::string_view action, std::string_view settings = "{}") {
    return R"({"event":"willAppear","context":")" + std::string(context) +
           R"(","action":"com.meridune.zevo.)" + std::string(action) +
           R"(","device":"D","payload":{"settings":)" + std::string(settings) +
           R"(,"coordinates":{"column":0,"row":0}}})";
}

std::string key_event(std::string_view event, std::string_view context, std::string_view action) {
    return R"({"event":")" + std::string(event) + R"(","context":")" + std::string(context) +
           R"(","action":"com.meridune.zevo.)" + std::string(action) + R"(","payload":{"settings":{}}})";
}

// Pasted between quotes without escaping; surrounding spaces are kept and reach the plugin.
std::string global_link(std::string_view link) {
    return R"({"event":"didReceiveGlobalSettings","payload":{"settings":{"remoteLink":")" +
           std::string(link) + R"("}}})";
}

// Plays the Stream Deck application for one program run at a time. Tests hold the Program locally,
// so it is ended before the fixture's deck and directory go away.
class ProgramTest : public ::testing::Test {
protected:
    std::unique_ptr<Program> start(std::vector<std::string> args) {
        return std::make_unique<Program>(args, dir_.path(), dir_.file("output.txt"));
    }
    std::unique_ptr<Program> start_for_deck() {
        return start({"-port", std::to_string(deck_.port()), "-pluginUUID", "UUID-1", "-registerEvent",
                      "registerPlugin", "-info", R"({"application":{"version":"6.0"}})"});
    }
    // Waits for the start-up messages.
    void expect_start_up() {
        // The messages are compared as whole strings, so the order of their keys counts. Call this
        // before other deck_ reads, as it expects to find these three first in the inbox.
        EXPECT_EQ(deck_.next(), R"({"event":"registerPlugin","uuid":"UUID-1"})");
        EXPECT_EQ(deck_.next(), R"({"context":"UUID-1","event":"getGlobalSettings"})");
        EXPECT_EQ(deck_.next(), R"({"event":"logMessage","payload":{"message":"zevo: started"}})");
    }
    // The title the plugin sets on `context` next that contains `part`.
    bool title_arrives(std::string_view context, const std::string& title) {
        const auto deadline = std::chrono::steady_clock::now() + 8s;
        while (std::chrono::steady_clock::now() < deadline) {
            // Every message read here is used up, including titles of other contexts. Tests
            // therefore have to wait for titles in an order that does not skip one they need
            // later.
            auto m = deck_.next(1s);
            if (!m)
                continue;
            const auto v = parse(*m);
            // The whole title has to be equal, not just a part of it.
            if (v["event"] == json::JsonValue("setTitle") && v["context"] == json::JsonValue(context) &&
                v["payload"]["title"] == json::JsonValue(title))
                return true;
        }
        return false;
    }
    // The reason the property inspector shows next, once it is not `except`.
    std::string inspector_reason(const std::string& except) {
        const auto deadline = std::chrono::steady_clock::now() + 8s;
        while (std::chrono::steady_clock::now() < deadline) {
            // Asked anew in each round, because the reason changes only after the poller has tried
            // the new link. Until then the answer still carries the old reason, which the caller
            // passes as `except`.
            deck_.send(R"({"event":"sendToPlugin","context":"pi","action":"com.meridune.zevo.status",)"
                       R"("payload":{"event":"getStatus"}})");
            auto seen = deck_.until("sendToPropertyInspector", 2s);
            if (!seen)
                continue;
            // until() puts the matching message last; those before it are dropped.
            const auto v = parse(seen->back());
            const std::string reason = *v["payload"]["reason"].as_string();
            if (reason != except)
                return reason;
            std::this_thread::sleep_for(200ms);
        }
        return "<timed out>";
    }

    zevo::testing::TempDir dir_;
    FakeDeck deck_;
};

TEST_F(ProgramTest, MissingOrWrongArgumentsEndQuietly) {
    const std::string port = std::to_string(deck_.port());
    // In order: no arguments, no -registerEvent, a flag in the wrong case, a flag without its
    // value, a port that is not a number, and a port without a listener. Each must end with exit
    // code 0 and print nothing.
    const std::vector<std::vector<std::string>> runs = {
        {},
        {"-port", port, "-pluginUUID", "U"},
        {"-Port", port, "-pluginUUID", "U", "-registerEvent", "r"},
        {"-pluginUUID", "U", "-registerEvent", "r", "-port"},
        {"-port", "abc", "-pluginUUID", "U", "-registerEvent", "r"},
        {"-port", std::to_string(testing::unused_port()), "-pluginUUID", "U", "-registerEvent", "r"},
    };
    for (const auto& args : runs) {
        auto program = start(args);
        EXPECT_EQ(program->wait_exit(), 0);
        EXPECT_EQ(zevo::testing::read_file(dir_.file("output.txt")), "");
    }
    // Most runs name the deck's real port, so a program that registered despite its bad arguments
    // would have left a message here.
    EXPECT_FALSE(deck_.next(200ms)); // nobody registered
}

TEST_F(ProgramTest, FirstPortWinsAndPairsComeInAnyOrder) {
    // The deck listens on the first -port value; had the second one, 1, been used, the start-up
    // messages below would not arrive.
    auto program = start({"-info", "{}", "-registerEvent", "registerPlugin", "-port",
                          std::to_string(deck_.port()), "-port", "1", "-pluginUUID", "UUID-1"});
    expect_start_up();
    deck_.ping("are you there");
    EXPECT_EQ(deck_.pong(), "are you there");
    // Neither a binary message nor text that is not JSON may bring the program down; a crash would
    // show as an exit code of 128 or more.
    deck_.send_binary("ignored");
    deck_.send("not json");
    deck_.close();
    EXPECT_EQ(program->wait_exit(), 0);
}

TEST_F(ProgramTest, KeysFollowTheStudioAndSendItsCommands) {
    zevo::testing::ScopedEnv env; // the server writes remote.json into the program's APPDATA
    env.set("APPDATA", dir_.path().string());
    auto started = remote::start_server(0, nullptr, "");
    ASSERT_TRUE(started) << started.error();
    std::unique_ptr<remote::RemoteServer> server = std::move(*started);
    RemoteSnapshot snapshot;
    snapshot.scenes = {{"Main stage", std::nullopt, true}, {"Close-up", std::nullopt, false}};
    server->publish_state(snapshot);

    auto program = start_for_deck();
    expect_start_up();
    // Settings without a remoteLink, so the program finds the studio through remote.json.
    deck_.send(R"({"event":"didReceiveGlobalSettings","payload":{"settings":{}}})");
    // The key's setting counts scenes from one: 2 stands for the second scene, "Close-up", which
    // has index 1 in the snapshot.
    deck_.send(appear("k-scene", "scene", R"({"scene":2})"));
    deck_.send(appear("k-live", "live"));
    deck_.send(appear("k-next", "nextscene"));
    EXPECT_TRUE(title_arrives("k-scene", "Close-up"));

    deck_.send(key_event("keyDown", "k-next", "nextscene"));
    // showOk has to be seen before the commands are taken: it follows the server's answer, so by
    // then the command is in the queue.
    ASSERT_TRUE(deck_.until(R"({"context":"k-next","event":"showOk"})"));
    auto commands = server->take_commands();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<remote_command::Next>(commands[0]));

    // A long press of the live key goes live.
    deck_.send(key_event("keyDown", "k-live", "live"));
    // Holding for 900 ms makes this a long press. The command is expected only once, although both
    // keyDown and keyUp are sent.
    std::this_thread::sleep_for(900ms);
    deck_.send(key_event("keyUp", "k-live", "live"));
    ASSERT_TRUE(deck_.until(R"({"context":"k-live","event":"showOk"})"));
    commands = server->take_commands();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<remote_command::Live>(commands[0]));

    // Publishing again replaces the state the server hands out; the next poll brings it to the
    // key, with 3 seconds shown as 00:03.
    snapshot.live = true;
    snapshot.live_secs = 3;
    server->publish_state(snapshot);
    EXPECT_TRUE(title_arrives("k-live", "LIVE\n00:03"));

    // While live a short press asks for a hold and posts nothing.
    deck_.send(key_event("keyDown", "k-live", "live"));
    // Sent right after keyDown, so the press is short. The alert is awaited first, so that the
    // empty queue is checked after the press was handled.
    deck_.send(key_event("keyUp", "k-live", "live"));
    ASSERT_TRUE(deck_.until(R"({"context":"k-live","event":"showAlert"})"));
    EXPECT_TRUE(server->take_commands().empty());

    deck_.close();
    EXPECT_EQ(program->wait_exit(), 0);
}

TEST_F(ProgramTest, TheFiveLinkErrorsReachTheInspector) {
    zevo::testing::ScopedEnv env;
    env.set("APPDATA", dir_.path().string());
    auto started = remote::start_server(0, nullptr, "");
    ASSERT_TRUE(started) << started.error();
    std::unique_ptr<remote::RemoteServer> server = std::move(*started);
    const std::string at = "http://127.0.0.1:" + std::to_string(server->port());
    // Answers each request with status 200 and a page, which is reachable and not refused but is
    // no state.
    testing::FakeStudio html([](const testing::StudioRequest&) {
        return testing::StudioReply{200, "text/html", "<html></html>", ""};
    });

    // The studio is off: no remote.json.
    std::filesystem::remove(dir_.path() / "Zevox2" / "remote.json");
    auto program = start_for_deck();
    expect_start_up();
    deck_.send(appear("k-status", "status"));
    EXPECT_TRUE(title_arrives("k-status", "No link"));
    deck_.send(R"({"event":"propertyInspectorDidAppear","context":"pi"})");
    // An empty `except` skips answers without a reason, so this waits for the first real error.
    EXPECT_EQ(inspector_reason(""), "Turn on Remote Control in Zevo Studio");

    // From here on each step passes the reason of the step before as `except`, so an answer given
    // before the new link took effect is not taken for the result.
    deck_.send(global_link("  zevo://not-a-link "));
    EXPECT_EQ(inspector_reason("Turn on Remote Control in Zevo Studio"),
              "The remote link is not a Zevo link");
    // The real server with a wrong code: it answers, but refuses.
    deck_.send(global_link(at + "/?t=wrong"));
    EXPECT_EQ(inspector_reason("The remote link is not a Zevo link"), "Zevo refused the link's code");
    deck_.send(global_link("http://127.0.0.1:" + std::to_string(testing::unused_port()) + "/?t=x"));
    EXPECT_EQ(inspector_reason("Zevo refused the link's code"), "Zevo Studio is not reachable");
    deck_.send(global_link("http://127.0.0.1:" + std::to_string(html.port()) + "/?t=x"));
    EXPECT_EQ(inspector_reason("Zevo Studio is not reachable"), "Zevo answered, but not with its state");
    // The right code clears the error, and an empty reason stands for a working link.
    deck_.send(global_link(at + "/?t=" + server->token()));
    EXPECT_EQ(inspector_reason("Zevo answered, but not with its state"), "");

    // A press while the link is broken is refused at once.
    deck_.send(global_link("zevo://again"));
    // Waits until the broken link has taken effect; a key pressed earlier could still be handled
    // with the working one.
    EXPECT_EQ(inspector_reason(""), "The remote link is not a Zevo link");
    deck_.send(key_event("keyDown", "k-status", "status"));
    ASSERT_TRUE(deck_.until(R"({"context":"k-status","event":"showAlert"})"));
    // The server is still running, so an empty queue shows that the press was not posted to it.
    EXPECT_TRUE(server->take_commands().empty());

    deck_.close();
    EXPECT_EQ(program->wait_exit(15s), 0); // ends after the close (slow under sanitizers and load)
}

} // namespace
} // namespace zevo::plugin
