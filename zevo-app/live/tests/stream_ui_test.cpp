// Starting, stopping and the end of a live stream through the application
// object, against nginx with the RTMP module on loopback.
#include "zevo-app/live/stream_ui.hpp"

#include "zevo-app/app/tests/app_fixture.hpp"

#include "testing/files.hpp"
#include "testing/rtmp_server.hpp"
#include "testing/scoped_env.hpp"
#include "zevo-app/app/app.hpp"
#include "zevo-app/capture/camera.hpp"
#include "zevo-app/compositor/virtual_camera.hpp"
#include "zevo-app/remote/api.hpp"
#include "zevo-app/stream/session.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/log.hpp"
#include "zevo-core/stream_key.hpp"
#include "zevo-platform/virtual_camera.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

namespace zevo {
namespace stream_ui_tests {

namespace rc = remote_command;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Seals the plain key with stream_key::encode, the form a StreamDest carries. A failed seal is
// recorded with EXPECT, since ASSERT cannot be used in a function that returns a value, and the
// destination then gets an empty key.
StreamDest dest(StreamKind kind, bool enabled, std::string url, std::string_view key) {
    auto sealed = stream_key::encode(key);
    EXPECT_TRUE(sealed) << sealed.error();
    return StreamDest{kind, enabled, std::move(url), sealed ? *sealed : std::string()};
}

// An App without camera or microphone.
class StreamUiTest : public testing::AppFixture {
protected:
    // The base SetUp runs first. The settings go into config before a test calls start(), so the
    // App is built with them.
    void SetUp() override {
        AppFixture::SetUp();
        config.profiles = {Profile::make("A")};
        // No sound server in these tests.
        config.streaming.microphone = false;
        config.streaming.desktop = false;
        config.streaming.quality = StreamQuality::Hd720;
    }

    std::unique_ptr<App> start() { return make_app(fake_parts()); }

    // Replaces the whole list in the running App's own config, so one App can go through several
    // lists. The next start has to pick up the change.
    void set_destinations(App& app, std::vector<StreamDest> destinations) {
        app.config_mut().streaming.destinations = std::move(destinations);
    }

    // Returns its own copy of the rows, taken inside with(). No session gives an empty list, the
    // same as a session without destinations, so callers that need a stream must check for rows.
    static std::vector<DestinationStatus> statuses(App& app) {
        return app.stream_slot().with([](std::optional<StreamSession>& session) {
            return session ? session->destinations() : std::vector<DestinationStatus>{};
        });
    }

    // Runs update passes until `done` holds or the limit passes.
    template <typename Done> static bool pass_until(App& app, Clock::duration limit, Done done) {
        // The steady clock keeps the limit unaffected by changes to the system time.
        const auto end = Clock::now() + limit;
        while (Clock::now() < end) {
            app.update(UpdateInputs{});
            // The check follows the update, so a condition that an update pass brings about is
            // seen in that same pass.
            if (done())
                return true;
            std::this_thread::sleep_for(50ms);
        }
        // A last look without another pass catches a condition that came true during the final
        // sleep. A false result also serves as evidence: it means no check within the limit
        // succeeded.
        return done();
    }

    // Judges one snapshot of the rows. An empty list counts as false; otherwise a stream that had
    // already ended would pass as having every destination in the wanted state.
    static bool all_in_state(App& app, std::size_t state_index) {
        const auto rows = statuses(app);
        for (const auto& row : rows)
            if (row.state.index() != state_index)
                return false;
        return !rows.empty();
    }
};

// These are positions in the destination state variant, compared with index(). Reordering its
// alternatives means changing both numbers.
constexpr std::size_t live_state = 1;
constexpr std::size_t retrying_state = 2;

// One App goes through all the cases, so each failed start must leave it able to try again. The
// secret is used as a key throughout, to be searched for in the log at the end.
TEST_F(StreamUiTest, StartFailuresShowTheirReasonAndStartNothing) {
    auto app = start();
    const std::string secret = "sekrit-key-123";
    struct Case {
        const char* what;
        std::vector<StreamDest> destinations;
        std::string error;
    };
    // Each error is the full text shown to the user. The third case bypasses dest() and puts text
    // that was never sealed into the key field; it must read the same as a blank key. In the last
    // case the disabled YouTube entry is skipped despite its empty fields, and LinkedIn's address
    // is reported before Custom RTMP's empty key because it comes earlier in the list.
    const std::vector<Case> cases = {
        {"no destination enabled",
         {dest(StreamKind::Youtube, false, "rtmp://127.0.0.1/live", secret),
          dest(StreamKind::Custom, false, "rtmp://127.0.0.1/live", secret)},
         "Turn on at least one destination."},
        {"a key of only spaces",
         {dest(StreamKind::Youtube, true, "rtmp://127.0.0.1/live", "   ")},
         "YouTube has no stream key yet."},
        {"a key that cannot be opened",
         {StreamDest{StreamKind::Custom, true, "rtmp://127.0.0.1/live", "bm90IHNlYWxlZA=="}},
         "Custom RTMP has no stream key yet."},
        {"an address that is not RTMP",
         {dest(StreamKind::Custom, true, "http://127.0.0.1/live", secret)},
         "Custom RTMP: The address must start with rtmp:// or rtmps://"},
        {"the first bad destination in list order",
         {dest(StreamKind::Youtube, false, "", ""), dest(StreamKind::Linkedin, true, "rtmp://host", secret),
          dest(StreamKind::Custom, true, "rtmp://127.0.0.1/live", "")},
         "LinkedIn Live: The address needs an application name after the server, such as rtmp://host/live"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set_destinations(*app, c.destinations);
        // The previous case left the window open and an error set. Without this reset the checks
        // below could pass on those leftovers.
        app->set_stream_window_open(false);
        app->set_stream_error(std::nullopt);
        stream_ui::toggle_streaming(*app);
        EXPECT_FALSE(stream_ui::is_streaming(*app));
        EXPECT_FALSE(stream_ui::streaming_elapsed(*app));
        EXPECT_EQ(app->stream_error(), c.error);
        EXPECT_TRUE(app->stream_window_open());
        EXPECT_FALSE(app->toast_text()) << *app->toast_text();
        // Reading the log does not use it up, so lines from earlier cases are still there. The
        // search proves something for each case because no two cases share an error text.
        EXPECT_NE(new_log().find("stream: could not start: " + c.error + "\n"), std::string::npos)
            << new_log();
    }
    // The remote's command goes the same way.
    set_destinations(*app, {dest(StreamKind::Youtube, false, "", secret)});
    app->set_stream_window_open(false);
    // The error is not cleared first: it still holds the LinkedIn text from the last case, so the
    // expected message can only come from this command.
    app->run_remote_command(rc::Stream{});
    EXPECT_EQ(app->stream_error(), "Turn on at least one destination.");
    EXPECT_TRUE(app->stream_window_open());

    // Stopping with nothing running says nothing.
    const std::string before = new_log();
    stream_ui::stop_streaming(*app);
    EXPECT_EQ(new_log(), before);
    EXPECT_FALSE(app->toast_text());
    // The log still holds every failed start above, so one search covers them all.
    EXPECT_EQ(new_log().find(secret), std::string::npos);
    app->on_exit();
}

TEST_F(StreamUiTest, StreamsToEnabledDestinationsUntilToggledOff) {
    testing::RtmpServer server;
    ASSERT_TRUE(server.start()) << "nginx did not start";
    auto app = start();
    // Addresses and keys are used trimmed; the disabled destination is left out.
    set_destinations(*app, {dest(StreamKind::Youtube, true, "  " + server.url() + " ", "  alpha-key\t"),
                            dest(StreamKind::Linkedin, false, server.url(), "unused-key"),
                            dest(StreamKind::Custom, true, server.url(), "beta-key")});
    // An error set beforehand shows that a successful start clears it.
    app->set_stream_error("an earlier failure");

    stream_ui::toggle_streaming(*app);
    ASSERT_TRUE(stream_ui::is_streaming(*app)) << app->stream_error().value_or("");
    EXPECT_FALSE(app->stream_error());
    EXPECT_EQ(app->toast_text(), "Streaming started.");
    EXPECT_NE(new_log().find("stream: started\n"), std::string::npos);
    const auto rows = statuses(*app);
    // Three destinations are configured and one is disabled, so two rows remain, in list order.
    // This has to be an ASSERT because the next lines index into them.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "YouTube");
    EXPECT_EQ(rows[1].name, "Custom RTMP");

    // Update passes leave a healthy stream alone.
    ASSERT_TRUE(pass_until(*app, 30s, [&] { return all_in_state(*app, live_state); }))
        << display_text(statuses(*app).at(0).state) << " / " << display_text(statuses(*app).at(1).state);
    // An empty optional compares less than any duration, so a missing stream would just run out
    // the limit. Waiting for a full second makes stream_secs at least 1 in the snapshot below.
    ASSERT_TRUE(pass_until(*app, 5s, [&] { return stream_ui::streaming_elapsed(*app) >= 1s; }));
    EXPECT_TRUE(stream_ui::is_streaming(*app));
    const RemoteSnapshot on_air = app->remote_snapshot();
    EXPECT_TRUE(on_air.streaming);
    EXPECT_GE(on_air.stream_secs, 1u);
    // The upper bound leaves room for the waits above, at most 30 s and 5 s.
    EXPECT_LE(on_air.stream_secs, 60u);
    ASSERT_EQ(on_air.stream_destinations.size(), 2u);
    for (const RemoteStreamDestination& d : on_air.stream_destinations) {
        EXPECT_EQ(d.state, "live") << d.name;
        EXPECT_FALSE(d.error) << d.name;
    }
    EXPECT_EQ(on_air.stream_destinations.at(1).name, "Custom RTMP");
    EXPECT_FALSE(app->stream_window_open());

    // The remote's command stops it.
    app->run_remote_command(rc::Stream{});
    EXPECT_FALSE(stream_ui::is_streaming(*app));
    EXPECT_FALSE(stream_ui::streaming_elapsed(*app));
    EXPECT_EQ(app->toast_text(), "Streaming stopped.");
    EXPECT_NE(new_log().find("stream: stopped\n"), std::string::npos);
    const RemoteSnapshot off_air = app->remote_snapshot();
    EXPECT_FALSE(off_air.streaming);
    EXPECT_EQ(off_air.stream_secs, 0u);
    EXPECT_TRUE(off_air.stream_destinations.empty());

    // The server recorded under the trimmed keys.
    EXPECT_TRUE(std::filesystem::exists(server.recording("alpha-key")));
    EXPECT_TRUE(std::filesystem::exists(server.recording("beta-key")));
    // No recording under this key shows that the disabled destination never published.
    EXPECT_FALSE(std::filesystem::exists(server.recording("unused-key")));
    for (const char* key : {"alpha-key", "beta-key"})
        EXPECT_EQ(new_log().find(key), std::string::npos) << new_log();
    app->on_exit();
}

TEST_F(StreamUiTest, AStreamEveryDestinationRefusesStopsByItself) {
    testing::RtmpServer server;
    ASSERT_TRUE(server.start()) << "nginx did not start";
    // Another publisher holds the key, so the server refuses ours.
    auto holder =
        stream::start({{"Holder", server.url("solo"), "taken-key"}}, StreamQuality::Hd720, false, false);
    // stream::start is called directly here and takes the key in plain text, unlike the sealed
    // keys in the App's config.
    ASSERT_TRUE(holder) << holder.error();
    const std::vector<std::uint8_t> frame(stream::frame_bytes, 128);
    const auto limit = Clock::now() + 30s;
    while (Clock::now() < limit &&
           !std::holds_alternative<destination::Live>(holder->destinations().at(0).state)) {
        // Feeds about 30 frames a second while the holder connects.
        holder->push_frame(frame);
        std::this_thread::sleep_for(33ms);
    }
    // If the holder were not live, the server could accept the App's stream and the test would
    // prove nothing. The holder has to keep running until the checks are done.
    ASSERT_TRUE(std::holds_alternative<destination::Live>(holder->destinations().at(0).state));

    auto app = start();
    set_destinations(*app, {dest(StreamKind::Custom, true, server.url("solo"), "taken-key")});
    stream_ui::toggle_streaming(*app);
    // A start succeeds before the server has answered; the refusal arrives later and ends the
    // stream during the update passes.
    ASSERT_TRUE(stream_ui::is_streaming(*app));
    ASSERT_TRUE(pass_until(*app, 30s, [&] { return !stream_ui::is_streaming(*app); }));

    ASSERT_TRUE(app->stream_error());
    // Only the beginning of the reason is fixed here; the rest may vary.
    EXPECT_TRUE(app->stream_error()->starts_with("Custom RTMP: the stream key is already in use"))
        << *app->stream_error();
    EXPECT_TRUE(app->stream_window_open());
    EXPECT_EQ(app->toast_text(), "Streaming stopped.");
    EXPECT_NE(new_log().find("stream: stopped\n"), std::string::npos);
    EXPECT_EQ(app->stream_error()->find("taken-key"), std::string::npos);
    EXPECT_EQ(new_log().find("taken-key"), std::string::npos) << new_log();
    EXPECT_EQ(app->status().find("taken-key"), std::string::npos);
    holder->stop();
    app->on_exit();
}

TEST_F(StreamUiTest, AServerThatGoesAwayLeavesTheStreamRetrying) {
    testing::RtmpServer server;
    ASSERT_TRUE(server.start()) << "nginx did not start";
    auto app = start();
    set_destinations(*app, {dest(StreamKind::Custom, true, server.url(), "gamma-key")});
    stream_ui::toggle_streaming(*app);
    ASSERT_TRUE(pass_until(*app, 30s, [&] { return all_in_state(*app, live_state); }));

    server.kill();
    // Losing the server after going live must lead to retrying, not to a refusal, which would end
    // the stream as in the test above.
    ASSERT_TRUE(pass_until(*app, 20s, [&] { return all_in_state(*app, retrying_state); }));
    // A destination that is trying again has not ended; the remote shows it
    // failing, with the reason.
    EXPECT_FALSE(pass_until(*app, 1s, [&] { return !stream_ui::is_streaming(*app); }));
    EXPECT_FALSE(app->stream_error());
    EXPECT_FALSE(app->stream_window_open());
    const RemoteSnapshot failing = app->remote_snapshot();
    ASSERT_EQ(failing.stream_destinations.size(), 1u);
    // This refers into the snapshot, so failing must outlive row.
    const RemoteStreamDestination& row = failing.stream_destinations.front();
    EXPECT_EQ(row.state, "retrying");
    ASSERT_TRUE(row.error);
    // The remote gets the bare reason, while the display text puts "Reconnecting: " in front of
    // it.
    EXPECT_EQ(display_text(statuses(*app).at(0).state), "Reconnecting: " + *row.error);
    // The expected text stops at the opening quote of the error because the reason varies. It also
    // pins the order of the fields: name, state, error.
    EXPECT_NE(remote::state_json(failing).find(
                  R"("streamDestinations":[{"name":"Custom RTMP","state":"retrying","error":")"),
              std::string::npos)
        << remote::state_json(failing);

    // A retrying stream still counts as streaming, so the toggle stops it instead of starting
    // another.
    stream_ui::toggle_streaming(*app);
    EXPECT_FALSE(stream_ui::is_streaming(*app));
    EXPECT_EQ(new_log().find("gamma-key"), std::string::npos) << new_log();
    app->on_exit();
}

TEST(StreamEndReason, StatusTextThenRefusalsThenEveryState) {
    using namespace destination;
    struct Case {
        std::optional<std::string> status_text;
        std::vector<DestinationStatus> destinations;
        std::string reason;
    };
    // A status text wins even when a destination was refused. Without one, only the refusals are
    // listed, joined by two spaces, so the stopped LinkedIn Live is left out. With no refusal
    // either, every destination is listed with its state.
    const std::vector<Case> cases = {
        {"the encoder could not start", {{Refused{"no"}, "YouTube"}}, "the encoder could not start"},
        {std::nullopt,
         {{Refused{"bad key"}, "YouTube"}, {Stopped{}, "LinkedIn Live"}, {Refused{"busy"}, "Custom RTMP"}},
         "YouTube: bad key  Custom RTMP: busy"},
        {std::nullopt,
         {{Stopped{}, "YouTube"}, {Stopped{}, "Custom RTMP"}},
         "YouTube: Stopped  Custom RTMP: Stopped"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stream_ui::end_reason(c.status_text, c.destinations), c.reason);
}

} // namespace stream_ui_tests
} // namespace zevo
