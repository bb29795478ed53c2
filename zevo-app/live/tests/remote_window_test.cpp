// The Remote Control window: the counter's texts, the page over handed-in
// values, and the window over an App whose server runs on loopback.
#include "zevo-app/live/remote_page.hpp"
#include "zevo-app/live/remote_ui.hpp"

#include "testing/child_process.hpp"
#include "zevo-app/app/tests/app_fixture.hpp"
#include "zevo-app/remote/link.hpp"
#include "zevo-app/remote/tests/peers.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui5/tests/support.hpp"
#include "zevo-core/config/app_config.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace zevo::remote_ui {
namespace remote_window_tests {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Tests remote control at three depths: the pairing texts as a function of counters and a clock
// value, the page drawn from plain inputs, and the window acting on a real App. The page only
// reports what was asked for in `RemotePageRequests`; `apply_page_requests` carries such requests
// out on the App, and some tests call it directly without a click. Fixed times around `t0` keep
// the age texts exact. The window tests read settings back from disk as well as from memory.
const Clock::time_point t0 = Clock::time_point{} + 1000h;

// `requests` counts everything and `remote` only what came from other devices. The two can differ,
// and the texts depend on `remote`: 40 requests with 0 remote still means waiting.
remote::ClientStats stats(std::optional<std::string> peer, std::optional<Clock::time_point> seen,
                          std::uint64_t requests, std::uint64_t remote) {
    remote::ClientStats s;
    s.last_peer = std::move(peer);
    s.last_seen = seen;
    s.requests = requests;
    s.remote_requests = remote;
    return s;
}

TEST(RemotePairingTexts, FromStoppedToCountingUp) {
    using Kind = PairingTexts::Kind;
    struct Case {
        std::optional<remote::ClientStats> client;
        Clock::time_point now;
        Kind kind;
        std::string title;
        std::string hint;
    };
    const std::string waiting =
        "No other device has reached this yet. The counter is live — it turns green the "
        "moment a phone gets through.";
    // Ages are cut to whole seconds, so 999 ms is still "just now", and they stay in seconds
    // however long they get: 3700 s is not turned into hours. In the row with 90 requests, 4 of
    // them remote, the text says 4. Without a peer or a time stamp the row falls back to "Another
    // device" and "just now".
    const Case cases[] = {
        {std::nullopt, t0, Kind::Stopped, "",
         "Turn remote control on, then scan the code with a phone on the same Wi-Fi."},
        // This machine's own polling counts no other device.
        {stats("127.0.0.1", t0, 40, 0), t0 + 3s, Kind::Waiting, "", waiting},
        {stats("192.168.1.50", t0, 3, 3), t0, Kind::Connected, "192.168.1.50", "3 request(s), last just now"},
        {stats("192.168.1.50", t0, 3, 3), t0 + 999ms, Kind::Connected, "192.168.1.50",
         "3 request(s), last just now"},
        {stats("192.168.1.50", t0, 3, 3), t0 + 59s, Kind::Connected, "192.168.1.50",
         "3 request(s), last 59s ago"},
        {stats("192.168.1.50", t0, 3, 3), t0 + 125s, Kind::Connected, "192.168.1.50",
         "3 request(s), last 125s ago"},
        {stats("192.168.1.50", t0, 3, 3), t0 + 3700s, Kind::Connected, "192.168.1.50",
         "3 request(s), last 3700s ago"},
        // The phone's count, the latest connection's peer and age.
        {stats("127.0.0.1", t0, 90, 4), t0, Kind::Connected, "127.0.0.1", "4 request(s), last just now"},
        {stats(std::nullopt, std::nullopt, 2, 2), t0, Kind::Connected, "Another device",
         "2 request(s), last just now"},
    };
    for (const Case& c : cases) {
        const PairingTexts texts = pairing_texts(c.client, c.now);
        // The hint labels a failure because the title is empty in the stopped and waiting rows.
        EXPECT_EQ(texts.kind, c.kind) << c.hint;
        EXPECT_EQ(texts.title, c.title) << c.hint;
        EXPECT_EQ(texts.hint, c.hint);
    }
    // A stamp a little after the reading (another thread's clock) is "just now".
    EXPECT_EQ(age_text(t0 + 5ms, t0), "just now");
}

// The page alone, over values a test hands in.
class RemotePage : public ::testing::Test {
protected:
    static constexpr float left_width = 544;

    // The stopped state, on which `running` builds. The install callback captures the fixture, so
    // the inputs must not be used after the test object is gone.
    RemotePageInputs inputs() {
        RemotePageInputs in;
        in.left_width = left_width;
        in.theme = &theme::DARK;
        in.now = t0;
        in.install_plugin = [this] { ++installs; };
        return in;
    }
    // With an empty list `link` stays unset, which is the case of a running server without a
    // network address. The client starts with no requests, so the page shows the waiting text
    // until a test replaces it.
    RemotePageInputs running(std::vector<std::string> links) {
        RemotePageInputs in = inputs();
        in.running = true;
        in.links = std::move(links);
        if (!in.links.empty())
            in.link = in.links.front();
        in.client = stats("127.0.0.1", t0, 0, 0);
        return in;
    }
    // `requests` is overwritten on every frame, so after several frames only the last one's
    // requests remain. The callback holds `in` by reference and runs again during a later
    // `h.click`, which is how the flags change without another draw. Inputs must therefore outlive
    // the clicks that follow.
    void draw(const RemotePageInputs& in, int frames = 2) {
        for (int i = 0; i < frames; ++i)
            h.frame([&](ui::Ui& ui) {
                left = ui.cursor().x;
                requests = page_columns(ui, in);
            });
    }
    bool painted(std::string_view text) const { return ui5::testing::text_call(h.paint(), text) != nullptr; }
    // For texts whose later part varies or runs on from the label within the same paint call.
    // `painted` needs the whole text.
    bool painted_starting(std::string_view start) const {
        for (const ui::PaintCall& c : h.paint().calls())
            if (c.kind == ui::PaintKind::Text && c.text.starts_with(start))
                return true;
        return false;
    }
    // Opens "More options" and draws the page again.
    void open_more(const RemotePageInputs& in) {
        // An expectation, not an assertion: the helper goes on to draw, and a missing button shows
        // up again in the caller's checks.
        EXPECT_TRUE(h.click("More options"));
        draw(in);
    }

    // Wide enough for the 544-point column, the 20-point gap and the 196-point code card, 760 in
    // all, so nothing is cut for lack of window.
    ui::testing::Harness h{{1000, 900}};
    RemotePageRequests requests;
    float left = 0;
    int installs = 0;
};

const std::string link_a = "http://192.168.1.20:9000/?t=abcdefghijkmnpqrstuvwxyz23";
const std::string link_b = "http://10.0.0.7:9000/?t=abcdefghijkmnpqrstuvwxyz23";
const std::string link_c = "http://172.16.4.9:9000/?t=abcdefghijkmnpqrstuvwxyz23";

TEST_F(RemotePage, StoppedShowsOnlyTheSwitchTheHintAndThePlaceholder) {
    draw(inputs());
    ASSERT_TRUE(h.find("Allow remote control"));
    EXPECT_FALSE(painted_starting("Link"));
    EXPECT_FALSE(h.find("Copy link"));
    EXPECT_TRUE(painted("Turn remote control on, then scan the code with a phone on the same Wi-Fi."));
    EXPECT_TRUE(painted("The code appears once remote control is on"));
    // `port` is an optional, so this also fails on a requested port of any value.
    EXPECT_FALSE(requests.toggled || requests.copy || requests.recheck || requests.port);
}

TEST_F(RemotePage, RunningWithoutAnAddressSaysSoBesideAnEmptyArea) {
    draw(running({}));
    const std::string hint = "No network address found — this machine does not appear to be on a network";
    ASSERT_TRUE(painted("Link\n" + hint) || painted_starting("Link"));
    EXPECT_FALSE(h.find("Copy link"));
    EXPECT_TRUE(painted("The code appears once remote control is on"));
    // The label block keeps all but the 40-point area and its 16-point gap:
    // the card's width less its margins, 40 and 16.
    const ui::PaintCall* label = nullptr;
    for (const ui::PaintCall& c : h.paint().calls())
        if (c.kind == ui::PaintKind::Text && c.text.starts_with("Link"))
            label = &c;
    ASSERT_TRUE(label);
    // 544 - 16 - 40 - 16 = 472 points from the column's left edge is the furthest the label may
    // reach. The next check wants it past 392, so a label squeezed into a narrow strip fails too.
    EXPECT_LE(label->rect.max.x, left + left_width - 16 - 40 - 16 + 0.5f);
    EXPECT_GT(label->rect.max.x, left + left_width - 16 - 40 - 16 - 80);
}

TEST_F(RemotePage, OtherAddressesListTheLinksAfterTheFirst) {
    RemotePageInputs one = running({link_a});
    draw(one);
    open_more(one);
    EXPECT_TRUE(painted_starting("Port"));
    EXPECT_TRUE(h.find("Recheck network"));
    EXPECT_FALSE(painted_starting("Other addresses"));
    EXPECT_TRUE(painted("Scan with your phone camera"));

    const RemotePageInputs three = running({link_a, link_b, link_c});
    // "More options" is not clicked again: the harness keeps it open from the draw with one link,
    // and only the links change.
    draw(three);
    EXPECT_TRUE(painted_starting("Other addresses"));
    EXPECT_TRUE(painted(link_b));
    EXPECT_TRUE(painted(link_c));
    // The first link is in the field only, on one line within its box
    // (the control area of 340 less 80, less 44), not in the list.
    std::vector<ui::PaintCall> firsts;
    for (const ui::PaintCall& c : h.paint().calls())
        if (c.kind == ui::PaintKind::Text && c.text == link_a)
            firsts.push_back(c);
    ASSERT_EQ(firsts.size(), 1u);
    EXPECT_EQ(firsts[0].font_size, 13);
    // 340 - 80 - 44 = 216 points. The whole link is still the text of the paint call, so the font
    // size, width and height are what show that it is fitted to one line.
    EXPECT_LE(firsts[0].rect.width(), 340 - 80 - 44 + 0.5f);
    EXPECT_LE(firsts[0].rect.height(), 20);
}

TEST_F(RemotePage, TheControlsRaiseTheirRequests) {
    const RemotePageInputs in = running({link_a});
    draw(in);
    ASSERT_TRUE(h.click("Copy link"));
    EXPECT_TRUE(requests.copy);
    EXPECT_FALSE(requests.toggled);
    // One frame is enough, because `page_columns` returns a new set of requests each time.
    draw(in, 1);
    EXPECT_FALSE(requests.copy); // every frame starts without requests

    ASSERT_TRUE(h.click("Allow remote control"));
    EXPECT_TRUE(requests.toggled);
    // The inputs say the server is running, so the switch asks for the opposite. `running` is the
    // state wanted, not the present one.
    EXPECT_FALSE(requests.running);

    open_more(in);
    ASSERT_TRUE(h.click("Recheck network"));
    EXPECT_TRUE(requests.recheck);
    draw(in);
    ASSERT_TRUE(h.click("More"));
    // The stepper asks for the complete new port, not for a step up or down. The inputs are const,
    // so nothing has moved yet.
    EXPECT_EQ(requests.port, std::optional<std::uint16_t>(9001));

    ASSERT_TRUE(h.click("Install plugin…"));
    // Installing goes through the callback in the inputs and not through `requests`, hence the
    // separate counter.
    EXPECT_EQ(installs, 1);
}

TEST_F(RemotePage, AnotherMachineShowsTheConnectedRow) {
    RemotePageInputs in = running({link_a});
    in.client = stats("192.168.1.50", t0 - 59s, 12, 3);
    draw(in);
    EXPECT_TRUE(painted_starting("192.168.1.50"));
    EXPECT_TRUE(painted("Connected"));
    EXPECT_FALSE(painted_starting("No other device"));
}

TEST_F(RemotePage, ANarrowColumnKeepsTheCodeInPlaceAndCutsTheRest) {
    RemotePageInputs in = running({link_a});
    in.left_width = 150;
    draw(in);
    const float edge = left + 150;
    // The code's card starts 20 points after the column and keeps 196.
    const auto cards = ui5::testing::calls_in(h.paint(), ui::PaintKind::Rect, theme::DARK.divider);
    // The card is picked by divider colour, radius 12 and a place right of the edge, since the
    // left column may draw cards of the same look.
    const auto code_card = std::ranges::find_if(cards, [&](const ui::PaintCall& c) {
        return c.radius == ui::CornerRadius(12) && c.rect.min.x > edge;
    });
    ASSERT_NE(code_card, cards.end());
    EXPECT_EQ(code_card->rect.min.x, edge + 20);
    EXPECT_EQ(code_card->rect.width(), 196);
    // Looks at whatever reaches from the column into the gap. Its rectangle may be too wide, but
    // its clip must end at the column's edge, or it would show between the column and the code.
    for (const ui::PaintCall& c : h.paint().calls())
        if (c.rect.max.x > edge + 0.5f && c.rect.min.x < edge + 20 - 0.5f)
            EXPECT_LE(c.clip.max.x, edge + 0.5f) << c.text;
    EXPECT_TRUE(h.find("Copy link"));
}

// The window over an App whose server listens on loopback.
class RemoteWindow : public zevo::testing::AppFixture {
protected:
    // Port 0 lets the system choose a free port, so the tests do not depend on a fixed one. It is
    // set after the base SetUp, so nothing done there can replace it.
    void SetUp() override {
        AppFixture::SetUp();
        config.remote_port = 0;
    }
    // The config has to be filled in before `make_app`. The server is started by an explicit call
    // before the window opens, so the first frame already sees it running.
    void start(bool running, AppParts parts) {
        config.remote_enabled = running;
        app = make_app(std::move(parts));
        if (running)
            app->start_remote();
        app->panels().remote_window_open = true;
        frames(3);
    }
    void start(bool running) { start(running, fake_parts()); }
    // Needs a live `app`. After `app.reset()` no frame may run until `start` has made a new one.
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            h.frame([this](ui::Ui& ui) { show_remote_window(*app, ui.ctx()); });
    }
    // Two more frames run after the click, so its effect on the App and the window is there when
    // the caller looks. The result says whether the click succeeded.
    bool click(std::string_view label) {
        const bool clicked = h.click(label);
        frames(2);
        return clicked;
    }

    // Declared before `app`, so the App is destroyed first and the harness outlives it.
    ui::testing::Harness h{{1280, 900}};
    std::unique_ptr<App> app;
};

TEST_F(RemoteWindow, TurningItOffStopsTheServerAndForgetsItsFile) {
    start(true);
    ASSERT_TRUE(app->remote_server());
    // Checked first, so that the file's absence after the click shows it was removed and not that
    // it never existed.
    ASSERT_TRUE(std::filesystem::exists(remote::remote_json_path()));
    ASSERT_TRUE(click("Allow remote control"));
    EXPECT_FALSE(app->remote_server());
    EXPECT_EQ(app->status(), "Remote turned off.");
    EXPECT_FALSE(app->config().remote_enabled);
    EXPECT_FALSE(on_disk().remote_enabled);
    EXPECT_FALSE(std::filesystem::exists(remote::remote_json_path()));
    EXPECT_TRUE(app->panels().remote_window_open);

    ASSERT_TRUE(click("Allow remote control"));
    EXPECT_TRUE(app->remote_server());
    EXPECT_TRUE(on_disk().remote_enabled);
}

TEST_F(RemoteWindow, ThePortSavedAlreadyChangesNothing) {
    start(true);
    const std::uint16_t port = app->config().remote_port;
    const remote::RemoteServer* server = app->remote_server();
    // With the file deleted, any save would bring it back, so its absence afterwards shows that
    // nothing was written.
    std::filesystem::remove(dir.file("Zevox2/config.json"));
    RemotePageRequests same;
    same.port = port;
    apply_page_requests(*app, h.ctx(), same, std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(dir.file("Zevox2/config.json")));
    EXPECT_EQ(app->remote_server(), server);
}

TEST_F(RemoteWindow, ANewPortRestartsARunningServerThere) {
    start(true);
    const std::string old_token = app->remote_server()->token();
    const auto port = static_cast<std::uint16_t>(zevo::testing::free_port());
    RemotePageRequests moved;
    moved.port = port;
    apply_page_requests(*app, h.ctx(), moved, std::nullopt);
    ASSERT_TRUE(app->remote_server());
    EXPECT_EQ(app->remote_port(), port);
    EXPECT_EQ(on_disk().remote_port, port);
    // A restart makes a new token, so a link scanned before the port change carries one the server
    // no longer uses.
    EXPECT_NE(app->remote_server()->token(), old_token);
    // A real connection shows that the server listens on the new port and not only that the App
    // reports it. Only the start of the status line is checked, because the request carries no
    // token and the status code is not the point here.
    const std::string answer = remote::testing::raw_exchange(port, "GET / HTTP/1.0\r\n\r\n", true);
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 ")) << answer;

    // While off, a port is only saved.
    app->stop_remote();
    moved.port = static_cast<std::uint16_t>(zevo::testing::free_port());
    apply_page_requests(*app, h.ctx(), moved, std::nullopt);
    EXPECT_FALSE(app->remote_server());
    EXPECT_EQ(on_disk().remote_port, *moved.port);
}

TEST_F(RemoteWindow, TheLinkGoesWholeToTheClipboardAndNowhereElse) {
    start(true);
    const std::string token = app->remote_server()->token();
    // Longer than the field shows.
    const std::string link = remote::phone_link("192.168.100.200", 65000, token) + std::string(200, 'x');
    RemotePageRequests copy;
    copy.copy = true;
    apply_page_requests(*app, h.ctx(), copy, link);
    // The check is on the whole text: a link shortened to what the field displays would fail the
    // next line.
    ASSERT_EQ(h.copied_texts().size(), 1u);
    EXPECT_EQ(h.copied_texts().back(), link);
    EXPECT_EQ(app->toast_text(), "Link copied");

    // Without a link nothing is copied.
    apply_page_requests(*app, h.ctx(), copy, std::nullopt);
    EXPECT_EQ(h.copied_texts().size(), 1u);

    // More frames and a switch-off give the log, the status and the toast something to say before
    // they are searched for the token.
    frames(5);
    ASSERT_TRUE(click("Allow remote control"));
    EXPECT_EQ(new_log().find(token), std::string::npos);
    EXPECT_EQ(app->status().find(token), std::string::npos);
    EXPECT_EQ(app->toast_text().value_or("").find(token), std::string::npos);
}

TEST_F(RemoteWindow, EscapeClosesUnlessSomethingAboveTakesIt) {
    struct Case {
        bool confirm_pending;
        bool editing_port;
        bool stays_open;
    };
    // The first case is the plain one. In the other two something else has a claim on the key, the
    // waiting confirmation or the port field being edited, and the window must stay open.
    for (const Case c : {Case{false, false, false}, Case{true, false, true}, Case{false, true, true}}) {
        start(true);
        if (c.confirm_pending)
            app->request_confirm(ConfirmKind::Quit);
        if (c.editing_port) {
            ASSERT_TRUE(click("More options"));
            // The port stepper's field is the window's one text field.
            const auto& tree = h.tree();
            // Nodes without widget info exist in the tree, so `info` is tested before its role is
            // read.
            const auto field = std::ranges::find_if(tree, [](const ui::TreeNode& n) {
                return n.info && n.info->role == ui::WidgetRole::TextField;
            });
            ASSERT_NE(field, tree.end()) << "no port field";
            h.click_at(field->rect.center());
            frames(2);
        }
        h.tap(ui::Key::Escape);
        frames(2);
        EXPECT_EQ(app->panels().remote_window_open, c.stays_open) << c.confirm_pending << c.editing_port;
        // Closing never stops the server.
        EXPECT_TRUE(app->remote_server());
        // The old App goes before the next `start`. Otherwise `make_app` would build the new one
        // while the old one and its server were still alive.
        app.reset();
    }
}

TEST_F(RemoteWindow, DoneClosesAndLeavesTheServerRunning) {
    start(true);
    ASSERT_TRUE(click("Done"));
    EXPECT_FALSE(app->panels().remote_window_open);
    EXPECT_TRUE(app->remote_server());
}

TEST_F(RemoteWindow, InstallPluginHandsTheBundleOverOrOpensThePage) {
    for (const bool bundled : {true, false}) {
        // Each case has its own folder, so the bundle written for the first cannot be found in the
        // second.
        const std::filesystem::path program = dir.file(bundled ? "with" : "without");
        std::filesystem::create_directories(program);
        const std::filesystem::path bundle = program / "streamdeck" / std::string(plugin_bundle);
        if (bundled) {
            std::filesystem::create_directories(bundle.parent_path());
            // The temporary stream closes at the end of the statement, so the file is complete
            // before the App looks for it.
            std::ofstream(bundle) << "bundle";
        }
        std::vector<std::string> opened;
        AppParts parts = fake_parts();
        parts.program_dir = [program] { return std::optional(program); };
        parts.open_with_shell = [&opened](std::string_view target) -> Result<void> {
            opened.emplace_back(target);
            return {};
        };
        config.server_url = "https://example.test/";
        start(false, std::move(parts));
        ASSERT_TRUE(click("Install plugin…")) << bundled;
        ASSERT_EQ(opened.size(), 1u) << bundled;
        if (bundled) {
            EXPECT_EQ(opened[0], bundle.string());
            EXPECT_EQ(app->toast_text(), "Opening in Stream Deck…");
        } else {
            // The server address ends in a slash, and the page opened must have just one before
            // its last part.
            EXPECT_EQ(opened[0], "https://example.test/streamdeck");
            EXPECT_FALSE(app->toast_text());
        }
        // `opened` ends with this pass of the loop while `app` belongs to the fixture, so the App
        // holding a callback to it has to go first.
        app.reset();
    }
}

} // namespace remote_window_tests
} // namespace zevo::remote_ui
