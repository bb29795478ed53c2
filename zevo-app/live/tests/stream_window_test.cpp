// The Live streaming window on an application object: its figures and
// lines, and the window drawn headless over a real App, streaming to nginx
// with the RTMP module on loopback.
#include "zevo-app/live/stream_window.hpp"

#include "testing/rtmp_server.hpp"
#include "testing/stalled_peer.hpp"
#include "zevo-app/app/app.hpp"
#include "zevo-app/app/tests/app_fixture.hpp"
#include "zevo-app/live/stream_ui.hpp"
#include "zevo-app/stream/session.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/stream_key.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <set>
#include <thread>

namespace zevo::stream_ui {
namespace stream_window_tests {

using namespace std::chrono_literals;
namespace rc = remote_command;

TEST(StreamViewFigures, KbpsDividesByAtLeastASecondAndWraps) {
    struct Case {
        const char* what;
        std::uint64_t bytes;
        std::uint64_t seconds;
        std::uint64_t kbps;
    };
    const Case cases[] = {
        {"nothing sent yet", 0, 0, 0},
        {"0 seconds divide by 1", 1000, 0, 8},
        {"one second", 125000, 1, 1000},
        {"the average over ten seconds", 1250000, 10, 1000},
        {"whole kbit/s, rounded down", 999, 1, 7},
        {"the multiplication wraps at 64 bits", (std::uint64_t{1} << 61) + 125, 1, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kbps_of(c.bytes, c.seconds), c.kbps) << c.what;
}

TEST(StreamViewFigures, OnAirTimeIsMinutesThenHours) {
    const std::pair<std::uint64_t, std::string> cases[] = {
        {0, "0:00"},     {59, "0:59"},      {60, "1:00"},      {75, "1:15"},
        {3599, "59:59"}, {3600, "1:00:00"}, {3725, "1:02:05"}, {36000, "10:00:00"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(on_air_text(seconds), text) << seconds;
}

TEST(StreamViewFigures, StatisticsAndUploadLines) {
    EXPECT_EQ(statistics_text(6100, 0), "6100 kbit/s");
    EXPECT_EQ(statistics_text(0, 12), "0 kbit/s  ·  frames dropped, the encoder could not keep up: 12");
    EXPECT_EQ(upload_estimate(StreamQuality::Hd720), "About 3.6 Mbit/s of upload for each destination.");
    EXPECT_EQ(upload_estimate(StreamQuality::Hd1080), "About 6.1 Mbit/s of upload for each destination.");
}

TEST(StreamViewFigures, EachStateHasItsLineAndColour) {
    using namespace destination;
    const std::pair<DestinationState, StatusLine> cases[] = {
        {Connecting{}, {"Connecting…", 9}},
        {Live{}, {"Live", 26}},
        {Retrying{"timed out"}, {"Reconnecting: timed out", 29}},
        {Refused{"bad key"}, {"Refused: bad key", 23}},
        {Stopped{}, {"Stopped", 10}},
    };
    for (const auto& [state, line] : cases)
        EXPECT_EQ(status_line(state), line) << line.text;
}

TEST(StreamViewFigures, TheKthStatusGoesToTheKthEnabledDestination) {
    const std::vector<StreamDest> destinations = {
        {StreamKind::Youtube, true, "", ""},
        {StreamKind::Linkedin, false, "", ""},
        {StreamKind::Custom, true, "", ""},
    };
    StreamView two;
    two.statuses = {{destination::Live{}, "YouTube"}, {destination::Refused{"busy"}, "Custom RTMP"}};
    StreamView one;
    one.statuses = {two.statuses[0]};

    struct Case {
        const char* what;
        std::optional<StreamView> view;
        std::size_t index;
        std::optional<std::string> name;
    };
    const Case cases[] = {
        {"the first enabled takes the first", two, 0, "YouTube"},
        {"a disabled card shows none", two, 1, std::nullopt},
        {"the third card takes the second", two, 2, "Custom RTMP"},
        {"past the statuses there is none", one, 2, std::nullopt},
        {"without a stream there is none", std::nullopt, 0, std::nullopt},
        {"past the list there is none", two, 3, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto status = card_status(destinations, c.index, c.view);
        EXPECT_EQ(status ? std::optional(status->name) : std::nullopt, c.name) << c.what;
    }
}

StreamDest sealed(StreamKind kind, bool enabled, std::string url, std::string_view key) {
    auto sealed_key = stream_key::encode(key);
    EXPECT_TRUE(sealed_key) << sealed_key.error();
    return StreamDest{kind, enabled, std::move(url), sealed_key ? *sealed_key : std::string()};
}

class StreamWindow : public zevo::testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        config.profiles = {Profile::make("A")};
        // No sound server in these tests.
        config.streaming.microphone = false;
        config.streaming.desktop = false;
        config.streaming.quality = StreamQuality::Hd720;
        config.streaming.destinations = {
            sealed(StreamKind::Youtube, false, std::string(config::youtube_ingest_url), "yt-key-1"),
            sealed(StreamKind::Linkedin, false, "", ""),
            sealed(StreamKind::Custom, false, "", "custom-key-2"),
        };
    }
    void TearDown() override {
        if (app)
            app->on_exit();
    }

    void start() { app = make_app(fake_parts()); }
    void frame() {
        h.frame([this](ui::Ui& ui) { show_stream_window(*app, ui.ctx()); });
    }
    // A few frames: the window fades in, and the layout of the first
    // frame meets glyphs baked for the next.
    void frames(int n = 3) {
        for (int i = 0; i < n; ++i)
            frame();
    }
    // Opens the window and lets it fade in.
    void open() {
        app->set_stream_window_open(true);
        frames();
        h.advance(0.5);
        frame();
        h.advance(1.0 / 60);
        frame();
    }
    bool shows(std::string_view label) { return h.find(label) != nullptr; }
    bool shows_starting(std::string_view start) {
        for (const ui::TreeNode& n : h.tree())
            if (n.info && n.info->label.starts_with(start))
                return true;
        return false;
    }
    bool shows_containing(std::string_view part) {
        for (const ui::TreeNode& n : h.tree())
            if (n.info && n.info->label.find(part) != std::string::npos)
                return true;
        return false;
    }
    // The places a label shows at (a widget and its painted text count
    // once).
    std::size_t labelled(std::string_view label) {
        std::set<float> rows;
        for (const ui::TreeNode& n : h.tree())
            if (n.info && n.info->label == label)
                rows.insert(n.rect.min.y);
        return rows.size();
    }
    const ui::TreeNode* node_at_path_end(std::string_view end) {
        for (const ui::TreeNode& n : h.tree())
            if (n.path && n.path->ends_with(end))
                return &n;
        return nullptr;
    }
    // The fill a button was painted with.
    std::optional<ui::Color32> button_fill(std::string_view label) {
        const ui::TreeNode* n = h.find(label, ui::WidgetRole::Button);
        if (n == nullptr)
            return std::nullopt;
        for (const ui::PaintCall& c : h.paint().calls())
            if (c.kind == ui::PaintKind::Rect && c.rect == n->rect)
                return c.fill;
        return std::nullopt;
    }
    // The footer's "Close" (the header's close button has the same label).
    void click_footer_close() {
        const ui::Id header_close = ui::Id::root("stream").with("stream-close");
        for (const ui::TreeNode& n : h.tree())
            if (n.info && n.info->label == "Close" && n.info->role == ui::WidgetRole::Button &&
                n.id != header_close) {
                h.click_at(n.rect.center());
                h.move_away();
                frames(2);
                return;
            }
        ADD_FAILURE() << "no Close in the footer";
    }
    std::string labels() {
        std::string all;
        for (const ui::TreeNode& n : h.tree())
            if (n.info)
                all += "[" + n.info->label + "] ";
        return all;
    }
    void click(std::string_view label) {
        ASSERT_TRUE(h.click(label)) << label;
        h.move_away();
        frames(2);
    }
    // Update passes and frames until `done` holds (the stream runs on
    // threads of its own).
    template <class Done> bool frames_until(Done done) {
        for (int i = 0; i < 600; ++i) {
            app->update(UpdateInputs{});
            frame();
            if (done())
                return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    ui::testing::Harness h{{1280, 1000}};
    std::unique_ptr<App> app;
};

TEST_F(StreamWindow, NotStreamingShowsTheSettingsAndAStartThatNeedsADestination) {
    start();
    open();
    EXPECT_TRUE(shows("Go live to your audience"));
    for (const char* label :
         {"Picture", "720p, 30 fps", "1080p, 30 fps", "Sound", "Your microphone",
          "Everything this computer plays", "Show stream keys",
          "About 3.6 Mbit/s of upload for each destination.", "Streams the picture as the app shows it."})
        EXPECT_TRUE(shows(label)) << label;
    // No destination is on: no address field yet, and Start does nothing.
    EXPECT_FALSE(shows("Server address"));
    EXPECT_EQ(button_fill("Start streaming"), ui5::palette(3));
    click("Start streaming");
    EXPECT_FALSE(is_streaming(*app));
    EXPECT_FALSE(app->stream_error());

    // Turning one on saves it and shows its fields and note; Start is
    // primary now.
    click("Custom RTMP");
    EXPECT_TRUE(on_disk().streaming.destinations[2].enabled);
    EXPECT_TRUE(shows("Server address"));
    EXPECT_TRUE(shows("Any RTMP or RTMPS server: Twitch, Facebook, Restream, your own."));
    EXPECT_EQ(button_fill("Start streaming"), ui5::palette(18));

    // The quality is saved; "Show stream keys" is not a setting.
    click("1080p, 30 fps");
    EXPECT_EQ(on_disk().streaming.quality, StreamQuality::Hd1080);
    EXPECT_TRUE(shows("About 6.1 Mbit/s of upload for each destination."));
    const std::string before = zevo::testing::read_file(dir.file("Zevox2/config.json"));
    click("Show stream keys");
    EXPECT_TRUE(app->panels().show_stream_keys);
    EXPECT_EQ(zevo::testing::read_file(dir.file("Zevox2/config.json")), before);
}

TEST_F(StreamWindow, KeysAreSealedTrimmedAndAddressesStoredAsTyped) {
    start();
    open();
    click("Custom RTMP");
    const ui::TreeNode* url = node_at_path_end("stream-dest/2/stream-url");
    ASSERT_NE(url, nullptr);
    h.click_at(url->rect.center());
    h.type("  rtmp://host/live ");
    frames(2);
    const ui::TreeNode* key = node_at_path_end("stream-dest/2/stream-key");
    ASSERT_NE(key, nullptr);
    h.click_at(key->rect.center());
    h.tap(ui::Key::End);
    h.type(" x ");
    frames(2);

    const AppConfig saved = on_disk();
    EXPECT_EQ(saved.streaming.destinations[2].url, "  rtmp://host/live ");
    EXPECT_EQ(stream_key::decode(saved.streaming.destinations[2].key_enc), "custom-key-2 x");
    EXPECT_EQ(app->panels().stream_key_edits[2], "custom-key-2 x ");
    const std::string file = zevo::testing::read_file(dir.file("Zevox2/config.json"));
    EXPECT_EQ(file.find("custom-key-2"), std::string::npos);
    // The masked field tells nothing of the key.
    key = node_at_path_end("stream-dest/2/stream-key");
    ASSERT_NE(key, nullptr);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(key->value));
    EXPECT_EQ(new_log().find("custom-key-2"), std::string::npos);
}

TEST_F(StreamWindow, EveryOpeningReloadsTheKeysMasked) {
    start();
    struct Opener {
        const char* what;
        std::function<void(App&)> open;
    };
    const Opener openers[] = {
        {"the Stream tool", [](App& a) { a.set_stream_window_open(true); }},
        // Nothing is enabled, so the start fails and opens the window.
        {"a failed start", [](App& a) { toggle_streaming(a); }},
        {"the remote's command", [](App& a) { a.run_remote_command(rc::Stream{}); }},
    };
    for (const Opener& o : openers) {
        SCOPED_TRACE(o.what);
        open();
        app->panels().show_stream_keys = true;
        app->panels().stream_key_edits = {"typed", "but", "not sealed"};
        frames(1);
        app->set_stream_window_open(false);
        frames(1);

        o.open(*app);
        frames();
        EXPECT_TRUE(app->stream_window_open());
        EXPECT_FALSE(app->panels().show_stream_keys);
        EXPECT_EQ(app->panels().stream_key_edits, (std::vector<std::string>{"yt-key-1", "", "custom-key-2"}));
        app->set_stream_window_open(false);
    }
    // Opening an open window again (a start that fails while it shows)
    // keeps what the user is doing.
    open();
    app->panels().show_stream_keys = true;
    toggle_streaming(*app);
    EXPECT_TRUE(app->panels().show_stream_keys);
}

TEST_F(StreamWindow, AStreamThatEndsByItselfReopensWithTheReasonAndTheKeysMasked) {
    zevo::testing::RtmpServer server;
    ASSERT_TRUE(server.start()) << "nginx did not start";
    // Another publisher holds the key, so the server refuses ours.
    auto holder =
        stream::start({{"Holder", server.url("solo"), "taken-key"}}, StreamQuality::Hd720, false, false);
    ASSERT_TRUE(holder) << holder.error();
    const std::vector<std::uint8_t> picture(stream::frame_bytes, 128);
    for (int i = 0; i < 900 && !std::holds_alternative<destination::Live>(holder->destinations().at(0).state);
         ++i) {
        holder->push_frame(picture);
        std::this_thread::sleep_for(33ms);
    }
    ASSERT_TRUE(std::holds_alternative<destination::Live>(holder->destinations().at(0).state));

    config.streaming.destinations = {sealed(StreamKind::Custom, true, server.url("solo"), "taken-key")};
    start();
    open();
    app->panels().show_stream_keys = true;
    app->panels().stream_key_edits = {"stale"};
    click_footer_close();
    toggle_streaming(*app);
    ASSERT_TRUE(is_streaming(*app));
    ASSERT_TRUE(frames_until([&] { return !is_streaming(*app); }));

    frames();
    EXPECT_TRUE(app->stream_window_open());
    EXPECT_TRUE(shows_starting("Custom RTMP: the stream key is already in use")) << labels();
    EXPECT_FALSE(app->panels().show_stream_keys);
    EXPECT_EQ(app->panels().stream_key_edits, std::vector<std::string>{"taken-key"});
    holder->stop();
}

TEST_F(StreamWindow, ARemoteStartWithNothingEnabledSaysSoAtTheBottom) {
    start();
    app->run_remote_command(rc::Stream{});
    frames();
    EXPECT_TRUE(app->stream_window_open());
    EXPECT_TRUE(shows("Turn on at least one destination."));
    EXPECT_NE(new_log().find("stream: could not start: Turn on at least one destination.\n"),
              std::string::npos);

    // Closing clears the message; stopping with nothing running says
    // nothing.
    const std::string log_before = new_log();
    click_footer_close();
    EXPECT_FALSE(app->stream_window_open());
    EXPECT_FALSE(app->stream_error());
    stop_streaming(*app);
    EXPECT_EQ(new_log(), log_before);
    EXPECT_FALSE(app->toast_text());
}

TEST_F(StreamWindow, EscapeClosesUnlessAConfirmationOrAFieldTakesIt) {
    config.streaming.destinations[2].enabled = true;
    start();
    open();
    app->request_confirm(ConfirmKind::Quit);
    h.tap(ui::Key::Escape);
    frames(2);
    EXPECT_TRUE(app->stream_window_open());
    app->clear_confirm();

    // The first press ends the address's edit and puts its text back; the
    // next one closes the window.
    const ui::TreeNode* url = node_at_path_end("stream-dest/2/stream-url");
    ASSERT_NE(url, nullptr);
    h.click_at(url->rect.center());
    h.type("rtmp://typed");
    frames(2);
    h.tap(ui::Key::Escape);
    frames(2);
    EXPECT_TRUE(app->stream_window_open());
    EXPECT_EQ(app->config().streaming.destinations[2].url, "");
    h.tap(ui::Key::Escape);
    frames(2);
    EXPECT_FALSE(app->stream_window_open());
}

TEST_F(StreamWindow, StreamingHidesTheSettingsAndOffersADangerStop) {
    zevo::testing::RtmpServer server;
    ASSERT_TRUE(server.start()) << "nginx did not start";
    config.streaming.destinations = {
        sealed(StreamKind::Youtube, true, server.url(), "alpha-key"),
        sealed(StreamKind::Linkedin, false, server.url(), "unused-key"),
        sealed(StreamKind::Custom, true, server.url(), "beta-key"),
    };
    start();
    open();
    click("Start streaming");
    ASSERT_TRUE(is_streaming(*app)) << app->stream_error().value_or("");
    ASSERT_TRUE(frames_until([&] {
        const auto view = stream_view(*app);
        return view && view->elapsed >= 1 && labelled("Live") == 2;
    })) << labels();

    // Both enabled cards say they are live; the disabled one says nothing.
    EXPECT_TRUE(shows_starting("On air for 0:0"));
    EXPECT_TRUE(shows_containing(" kbit/s"));
    EXPECT_TRUE(shows("Closing this window does not stop the stream."));
    for (const char* hidden :
         {"Picture", "Sound", "Show stream keys", "Server address", "Stream key", "Go live to your audience"})
        EXPECT_FALSE(shows(hidden)) << hidden;
    for (const char* name : {"YouTube", "LinkedIn Live", "Custom RTMP"}) {
        const ui::TreeNode* toggle = h.find(name);
        ASSERT_NE(toggle, nullptr) << name;
        EXPECT_FALSE(toggle->enabled) << name;
    }
    EXPECT_EQ(button_fill("Stop streaming"), ui5::palette(19));
    EXPECT_FALSE(shows("Start streaming"));

    // A disabled switch changes nothing.
    h.click("LinkedIn Live");
    frames(2);
    EXPECT_FALSE(app->config().streaming.destinations[1].enabled);

    // Closing leaves the stream on air; the footer's Stop ends it.
    click_footer_close();
    EXPECT_FALSE(app->stream_window_open());
    EXPECT_TRUE(is_streaming(*app));
    open();
    click("Stop streaming");
    EXPECT_FALSE(is_streaming(*app));
    EXPECT_EQ(app->toast_text(), "Streaming stopped.");
    EXPECT_TRUE(shows("Go live to your audience"));
    for (const char* key : {"alpha-key", "beta-key"})
        EXPECT_EQ(new_log().find(key), std::string::npos) << key;
}

// A sender stuck where a stop cannot reach it (a name lookup that hangs):
// Stop ends the stream at once and the window goes on drawing while the
// thread still runs; once it ends, it is joined in the background and the
// exit waits for nothing.
TEST_F(StreamWindow, StopDoesNotWaitForASenderThatCannotBeStopped) {
    start();
    std::promise<void> release;
    auto released = release.get_future().share();
    auto ended = std::make_shared<std::atomic<bool>>(false);
    std::vector<std::jthread> threads;
    threads.emplace_back([released, ended](std::stop_token) {
        // Bounded only so that a stop that waits fails instead of hanging.
        released.wait_for(20s);
        ended->store(true);
    });
    auto on_air = std::make_shared<StreamShared>();
    on_air->started = std::chrono::steady_clock::now();
    app->stream_slot().put(
        StreamSession(ChannelSender<StreamFrame>{}, std::move(threads), std::move(on_air)));
    open();
    ASSERT_TRUE(shows("Stop streaming")) << labels();

    click("Stop streaming");
    EXPECT_FALSE(is_streaming(*app));
    EXPECT_EQ(app->toast_text(), "Streaming stopped.");
    for (int i = 0; i < 5; ++i) {
        app->update(UpdateInputs{});
        frame();
    }
    EXPECT_FALSE(ended->load()) << "the pass waited for the stuck sender";
    EXPECT_TRUE(shows("Go live to your audience"));

    release.set_value();
    app->on_exit();
    app.reset();
    EXPECT_TRUE(ended->load());
    EXPECT_EQ(new_log().find("gave up on thread stream"), std::string::npos) << new_log();
}

// A destination that takes the connection and never reads: the passes that
// stop the stream, and the passes after it, keep the rate of the passes
// before.
TEST_F(StreamWindow, StoppingAStreamToAPeerThatNeverReadsKeepsThePassRate) {
    zevo::testing::StalledPeer peer;
    ASSERT_TRUE(peer.listening());
    config.streaming.destinations = {sealed(StreamKind::Custom, true, peer.url(), "stalled-key")};
    start();
    open();
    click("Start streaming");
    ASSERT_TRUE(is_streaming(*app)) << app->stream_error().value_or("");
    ASSERT_TRUE(peer.accept_within(10s));
    // The sender now waits for an answer that never comes.
    const auto timed_pass = [&](auto&& body) {
        const auto from = std::chrono::steady_clock::now();
        body();
        app->update(UpdateInputs{});
        frame();
        return std::chrono::steady_clock::now() - from;
    };
    std::chrono::steady_clock::duration slowest{};
    for (int i = 0; i < 5; ++i)
        slowest = std::max(slowest, timed_pass([] {}));
    // Generous for a sanitized build on a crowded machine; a stop that
    // joined the sender would take its whole wait for the answer.
    const auto bound = std::max<std::chrono::steady_clock::duration>(4 * slowest, 1s);
    // The click is three frames: move, press, and the release that stops.
    const auto click_took = timed_pass([&] { EXPECT_TRUE(h.click("Stop streaming")) << labels(); });
    EXPECT_LT(click_took, 4 * bound);
    EXPECT_FALSE(is_streaming(*app));
    EXPECT_EQ(app->toast_text(), "Streaming stopped.");
    for (int i = 0; i < 5; ++i)
        EXPECT_LT(timed_pass([] {}), bound);
    app->on_exit();
    app.reset();
    EXPECT_EQ(new_log().find("gave up on thread stream"), std::string::npos) << new_log();
}

} // namespace stream_window_tests
} // namespace zevo::stream_ui
