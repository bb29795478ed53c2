// The live toolbar on an application object: its timer texts, the tiles of
// each mode and their fade-in, the looks of on and running tiles, the
// category tiles, the Name card's hover card, and what each tile tells the
// accessibility tree and the event its click records.
#include "zevo-app/live/live_toolbar.hpp"

#include "zevo-app/compositor/publisher.hpp"
#include "zevo-app/compositor/publisher_shared.hpp"
#include "zevo-app/live/tests/live_toolbar_fixture.hpp"
#include "zevo-app/stream/session.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-core/config/app_config.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zevo::live_toolbar {
namespace live_toolbar_tests {

using namespace std::chrono_literals;
using std::chrono::seconds;

// Drives the toolbar through a running App and checks what comes out of it. A test sets `config`
// where it needs to, calls `start()`, moves `clock` on and runs `frame()`; then it reads the
// harness's tree, paint calls or recorded events, which describe frames already run. State reaches
// the tiles through the App's own calls or through the atomics in the publisher's shared block,
// which tests set directly when they need an exact value. Tiles are looked up by their described
// label, which can differ from the text painted in them.
TEST(LiveToolbarTimers, RecordStreamAndCountdownTexts) {
    // 75 * 60 + 3 is 4503 seconds. The recording text has no hours field, so its minutes run on
    // past 59.
    EXPECT_EQ(record_timer(seconds{75 * 60 + 3}), "75:03");
    // Minutes are padded to two digits here, while the stream text below leaves them unpadded.
    EXPECT_EQ(record_timer(seconds{5}), "00:05");
    EXPECT_EQ(stream_timer(seconds{5 * 60 + 7}), "5:07");
    // 3599 seconds is the last value without an hours field. From 3600 on the hour leads and the
    // minutes are padded, so 3727 seconds gives "1:02:07".
    EXPECT_EQ(stream_timer(seconds{59 * 60 + 59}), "59:59");
    EXPECT_EQ(stream_timer(seconds{3600 + 2 * 60 + 7}), "1:02:07");
    // A negative elapsed time is held at zero instead of printing a minus sign.
    EXPECT_EQ(stream_timer(seconds{-3}), "0:00");
    // The publisher rounds the time left up to whole seconds.
    EXPECT_EQ(countdown_timer(1), "00:01") << "0.2 s left";
    // 3903 seconds is 65 minutes and 3 seconds. The minutes wrap at 60, which leaves 05:03; the
    // recording text would show 65:03.
    EXPECT_EQ(countdown_timer(3903), "05:03") << "no hours field";
    EXPECT_EQ(countdown_timer(0), "00:00") << "past the end";
}

// Adds lookups over the last frame to the rail fixture. They see nothing newer than that frame, so
// a test that changes state must call `frame()` before asking again.
class LiveToolbar : public testing::RailFixture {
protected:
    // Finds a tile by its described label, not its painted text; null when there is none. The
    // tests look nodes up again after a new frame instead of keeping the pointer.
    const ui::TreeNode* node(std::string_view label) { return h.find(label); }
    // The painted text calls whose text is `text`.
    std::vector<ui::PaintCall> texts(std::string_view text) {
        // The whole text has to match, so "Remote" does not find a text that reads "Remote
        // Control". An empty result is how the tests show that a text was not painted.
        std::vector<ui::PaintCall> out;
        for (const ui::PaintCall& c : h.paint().calls())
            if (c.kind == ui::PaintKind::Text && c.text == text)
                out.push_back(c);
        return out;
    }
    // Whether the corner dot of the tile described as `label` is painted.
    bool dot_shown(std::string_view label) {
        const ui::TreeNode* n = node(label);
        if (n == nullptr)
            return false;
        // A circle counts when its centre lies inside the tile's rectangle, whatever its size or
        // colour. A missing tile gives false, the same answer as a dot in its dark phase.
        return std::ranges::any_of(h.paint().calls(), [&](const ui::PaintCall& c) {
            return c.kind == ui::PaintKind::Circle && n->rect.contains(c.center);
        });
    }
    // The outline colour the tile described as `label` was framed with.
    std::optional<theme::Color32> outline(std::string_view label) {
        const ui::TreeNode* n = node(label);
        if (n == nullptr)
            return std::nullopt;
        // The frame is recognised by a rectangle equal to the tile's own with a stroke wider than
        // zero, so plain fills are passed over. The first match wins; a tile without a frame gives
        // no colour.
        for (const ui::PaintCall& c : h.paint().calls())
            if (c.kind == ui::PaintKind::Rect && c.rect == n->rect && c.stroke.width > 0)
                return c.stroke.color;
        return std::nullopt;
    }
};

TEST_F(LiveToolbar, TheCountdownTileShowsWhatIsLeftRoundedUpAndZeroPastTheEnd) {
    start(true);
    // One second is well beyond the 175 ms at which the fade test finds the expert tiles half
    // opaque.
    clock += 1s;
    Publisher& publisher = app->publisher();
    PublisherShared& shared = *publisher.shared();
    // Sets the flag directly instead of calling `start_countdown()`, so that the test alone
    // decides when the countdown ends.
    shared.countdown_running.store(true);
    const std::uint64_t now = publisher.now_ms();
    // 900 ms left is less than one second and rounds up to 1, hence "00:01".
    shared.countdown_end_ms.store(now + 900);
    frame();
    // The toolbar reads the render thread's clock; a frame held up past the
    // end by a loaded machine shows no part of a second to round.
    if (publisher.now_ms() < now + 900)
        EXPECT_FALSE(texts("00:01").empty()) << "a part of a second left shows as a whole one";
    // The times are unsigned: subtracting 5000 from a smaller `now` would wrap round to a huge end
    // time, far in the future. Zero is used in that case.
    shared.countdown_end_ms.store(now > 5000 ? now - 5000 : 0);
    frame();
    EXPECT_FALSE(texts("00:00").empty()) << "still marked as running";
    shared.countdown_running.store(false);
}

// The time left changes between the press and the release: still one tile,
// still a click.
TEST_F(LiveToolbar, ATileWhoseTimeTicksWhilePressedIsStillClicked) {
    start(true);
    clock += 1s;
    app->start_countdown();
    Publisher& publisher = app->publisher();
    PublisherShared& shared = *publisher.shared();
    // 5500 ms rounds up to 6 seconds and the 2500 ms set later to 3, so the painted text changes
    // while the button is held. A tile identified by its painted text would become another widget
    // and lose the click.
    shared.countdown_end_ms.store(publisher.now_ms() + 5500);
    frame();
    // The pointer gets a frame of its own over the tile before the press, so that hovering,
    // pressing and releasing are seen one after the other.
    h.move_to(node("Countdown")->rect.center());
    frame();
    h.press();
    frame();
    shared.countdown_end_ms.store(publisher.now_ms() + 2500);
    // No frame runs between the new end time and the release, so the frame that sees the release
    // is also the first to show the changed text.
    h.release();
    frame();
    EXPECT_FALSE(shared.countdown_running.load()) << "the click stopped the countdown";
}

TEST_F(LiveToolbar, StarterShowsTheReducedSetAndExpertEveryTile) {
    start(false);
    frame();
    // Compares the order as well as the set. `tiles()` collects buttons and check boxes only, so
    // the headings "Live" and "Tools" have to be looked up by their Label role.
    EXPECT_EQ(tiles(), (std::vector<std::string>{"Capture", "Files & Pages", "Text & Data", "Freeze", "Blank",
                                                 "Record"}));
    EXPECT_EQ(h.find("Live", ui::WidgetRole::Label) != nullptr, true);
    EXPECT_EQ(h.find("Tools", ui::WidgetRole::Label), nullptr);

    // Switches the same App while it runs, so the next frame must build the expert rail without a
    // restart.
    app->set_ui_mode(true);
    clock += 1s;
    frame();
    // The extra tiles are not simply appended: Extras, Draw and Frame come before Freeze, while
    // Stream and the rest follow Record.
    EXPECT_EQ(tiles(),
              (std::vector<std::string>{"Capture", "Files & Pages", "Text & Data", "Extras", "Draw", "Frame",
                                        "Freeze", "Blank", "Record", "Stream", "Mute", "Name card",
                                        "Countdown", "Pop-out switcher", "Remote Control"}));
    EXPECT_NE(h.find("Tools", ui::WidgetRole::Label), nullptr);
}

TEST_F(LiveToolbar, ExpertTilesFadeInTogetherAndCompactTilesAreLower) {
    start(false);
    app->set_ui_mode(true);
    // Stops the clock midway through the fade, where the added tiles should have half the opacity
    // of the others.
    clock += 175ms;
    frame();
    // Gives -1 for a text that was not painted, which keeps a missing tile apart from one that is
    // fully transparent at 0.
    const auto alpha = [&](std::string_view text) {
        const std::vector<ui::PaintCall> found = texts(text);
        return found.empty() ? -1 : int(found.front().fill.a);
    };
    // Capture is in both modes and does not fade, so its opacity is the measure for the others. It
    // must be above zero, or invisible tiles would pass as half of nothing.
    const int full = alpha("Capture");
    ASSERT_GT(full, 0);
    // These are painted texts, shorter than some described labels: "Switcher" belongs to "Pop-out
    // switcher". The tolerance of 2 absorbs rounding; with a full alpha of 255 the target is
    // 127.5, and 126 to 129 pass.
    for (const char* faded : {"Extras", "Draw", "Frame", "Stream", "Mute", "Name card", "Countdown",
                              "Switcher", "Remote", "Tools"})
        EXPECT_NEAR(alpha(faded), full * 0.5, 2) << faded;
    for (const char* plain : {"Files", "Text", "Freeze", "Blank", "Record", "Live"})
        EXPECT_EQ(alpha(plain), full) << plain;

    EXPECT_FLOAT_EQ(node("Freeze")->rect.height(), 44.0f);
    frame(true);
    EXPECT_FLOAT_EQ(node("Freeze")->rect.height(), 38.0f);
}

TEST_F(LiveToolbar, OnTilesShowTheAlertLookAndOnlyRunningOnesBlink) {
    config.recording = {false, false, false};
    start(true);
    app->publisher().shared()->frozen.store(true);
    app->toggle_recording();
    // Stops here if the recording did not start, with the App's status as the reason; the checks
    // on the Record tile would mean nothing without it.
    ASSERT_TRUE(app->recording_elapsed()) << app->status();
    frame();
    const theme::Color32 danger = theme::active().danger;
    EXPECT_EQ(outline("Freeze"), danger);
    EXPECT_EQ(outline("Record"), danger);
    EXPECT_EQ(outline("Blank"), std::nullopt) << "idle";
    // The tile is still found as "Record" although its painted text is now the elapsed time.
    EXPECT_TRUE(node("Record")->checked.value_or(false));
    EXPECT_TRUE(texts("Record").empty()) << "the time stands in the tile";

    std::vector<bool> frozen_dot, record_dot;
    // Samples the dots at four moments 0.4 s apart on the harness's time. The test asks for at
    // least one lit and one dark sample of the recording dot, not for a certain phase.
    for (int i = 0; i < 4; ++i) {
        h.advance(0.4);
        frame();
        frozen_dot.push_back(dot_shown("Freeze"));
        record_dot.push_back(dot_shown("Record"));
    }
    EXPECT_EQ(std::ranges::count(frozen_dot, true), 4) << "frozen does not blink";
    EXPECT_GT(std::ranges::count(record_dot, true), 0);
    EXPECT_GT(std::ranges::count(record_dot, false), 0) << "recording blinks";
    app->toggle_recording();
}

TEST_F(LiveToolbar, ACategoryClickOpensASecondClosesAndAnotherSwitches) {
    start(true);
    clock += 1s;
    frame();
    // Lists the buttons described as selected. Check boxes are left out by role, and a button
    // without a selected state counts as not selected.
    const auto selected = [&] {
        std::vector<std::string> out;
        for (const ui::TreeNode& n : h.tree())
            if (n.info && n.info->role == ui::WidgetRole::Button && n.selected.value_or(false))
                out.push_back(n.info->label);
        return out;
    };
    EXPECT_TRUE(selected().empty());
    ASSERT_TRUE(h.click("Text & Data"));
    EXPECT_EQ(app->panels().palette_category, 2);
    // The click changes the App's state, but the tree still describes an earlier moment; another
    // frame is needed before the tile reads as selected.
    frame();
    EXPECT_EQ(selected(), std::vector<std::string>{"Text & Data"});
    ASSERT_TRUE(h.click("Frame"));
    EXPECT_EQ(app->panels().palette_category, 5);
    ASSERT_TRUE(h.click("Frame"));
    // The categories in use here run from 0 for Capture to 5 for Frame; 6 is the value left when
    // none is open.
    EXPECT_EQ(app->panels().palette_category, 6);
    frame();
    EXPECT_TRUE(selected().empty());
}

TEST_F(LiveToolbar, HoverCardsNameTheReboundNameCardKeyAndNoneForAnOpenCategory) {
    // Set before `start()`. The card must show this binding as Ctrl+Shift+K, so its text has to be
    // built from the configured key.
    config.hotkeys.lower_third = Hotkey{true, false, true, 'K'};
    start(true);
    clock += 1s;
    frame();
    h.move_to(node("Name card")->rect.center());
    frames(2);
    EXPECT_FALSE(texts("Plays this scene's name card \u2014 Ctrl+Shift+K").empty());

    h.move_to(node("Capture")->rect.center());
    frames(2);
    EXPECT_FALSE(texts("A live picture from somewhere").empty());
    // The pointer stays on Capture and only the open category changes, so the card can vanish for
    // no other reason.
    app->panels().palette_category = 0;
    frames(2);
    EXPECT_TRUE(texts("A live picture from somewhere").empty()) << "the open category shows its palette";
}

// Each tile's description off and on, and the click's event, which carries
// the description of the frame it was clicked in.
TEST_F(LiveToolbar, EachTileDescribesItsRoleLabelAndStateAndItsClick) {
    // No sound server in the tests: the recording takes the picture only.
    config.recording = {false, false, false};
    start(true);
    clock += 1s;
    PublisherShared& shared = *app->publisher().shared();
    // A stream on air without a server: a session with no threads, which
    // takes no frames, on air from now.
    const auto put_stream_on_air = [&] {
        auto on_air = std::make_shared<StreamShared>();
        on_air->started = std::chrono::steady_clock::now();
        app->stream_slot().put(StreamSession(ChannelSender<StreamFrame>{}, {}, std::move(on_air)));
    };
    // One row per tile. The loop first checks and clicks the tile while it is off, then uses
    // `turn_on` to bring it on by other means and checks the description again; a null `turn_on`
    // skips that second half.
    struct Case {
        const char* label;
        ui::WidgetRole role;
        bool checks;    // a check box's checked, else a button's selected
        bool has_state; // Name card and Remote Control carry none
        std::function<void()> turn_on;
        std::function<bool()> clicked; // what the click did
    };
    // Order matters: a row's tile must still be off when its turn comes. Stream stands last
    // because the resets in the loop do not take its session away again.
    const std::vector<Case> cases = {
        {"Freeze", ui::WidgetRole::CheckBox, true, true, [&] { shared.frozen.store(true); },
         [&] { return shared.frozen.load(); }},
        {"Blank", ui::WidgetRole::CheckBox, true, true, [&] { app->toggle_blank(); },
         [&] { return shared.blanked.load(); }},
        {"Mute", ui::WidgetRole::CheckBox, true, true, [&] { app->toggle_mic_mute(); },
         [&] { return app->mic_muted(); }},
        {"Countdown", ui::WidgetRole::CheckBox, true, true, [&] { app->start_countdown(); },
         [&] { return shared.countdown_running.load(); }},
        {"Record", ui::WidgetRole::CheckBox, true, true, [&] { app->toggle_recording(); },
         [&] { return app->recording_elapsed().has_value(); }},
        {"Name card", ui::WidgetRole::Button, false, false, nullptr,
         [&] {
             // No name card is chosen in this scene, so this status text is the proof that the
             // click was handled.
             return app->status() ==
                    "This scene has no name card chosen — pick or make one in Settings › Name cards.";
         }},
        {"Capture", ui::WidgetRole::Button, false, true, [&] { app->panels().palette_category = 0; },
         [&] { return app->panels().palette_category == 0; }},
        {"Pop-out switcher", ui::WidgetRole::Button, false, true,
         [&] { app->config_mut().switcher_open = true; },
         [&] { return app->config().switcher_open && on_disk().switcher_open; }},
        {"Remote Control", ui::WidgetRole::Button, false, false, nullptr,
         [&] { return app->panels().remote_window_open; }},
        {"Stream", ui::WidgetRole::CheckBox, true, true, put_stream_on_air,
         [&] { return app->stream_window_open(); }},
    };
    for (const Case& c : cases) {
        frame();
        // Points into the tree of the frame just run, so everything read through it is read before
        // the click runs more frames.
        const ui::TreeNode* off = node(c.label);
        ASSERT_NE(off, nullptr) << c.label;
        ASSERT_TRUE(off->info);
        EXPECT_EQ(off->info->role, c.role) << c.label;
        const std::optional<bool> state = c.checks ? off->checked : off->selected;
        // An empty value and false are different answers: empty means the tile reports no state at
        // all, false means it reports being off.
        EXPECT_EQ(state, c.has_state ? std::optional<bool>(false) : std::nullopt) << c.label;
        if (!c.has_state)
            EXPECT_EQ(off->checked, std::nullopt) << c.label << ": neither selected nor checked";

        // Remembers the length of the event list; the entry at this index is then the first one
        // the click added.
        const std::size_t before = h.events().size();
        ASSERT_TRUE(h.click(c.label)) << c.label;
        EXPECT_TRUE(c.clicked()) << c.label << ": " << app->status();
        ASSERT_GT(h.events().size(), before) << c.label;
        const ui::A11yEvent& e = h.events()[before];
        EXPECT_EQ(e.kind, ui::WidgetEvent::Click) << c.label;
        EXPECT_EQ(e.info.label, c.label);
        EXPECT_EQ(e.info.role, c.role) << c.label;
        // The event still says off although the click has just turned the tile on, because it
        // describes the tile as it was drawn when clicked.
        EXPECT_EQ(c.checks ? e.info.checked : e.info.selected,
                  c.has_state ? std::optional<bool>(false) : std::nullopt)
            << c.label << ": the state of the frame it was clicked in";

        if (c.turn_on) {
            // Clears what the click or an earlier row left on, so that `turn_on` starts from off.
            // The toggles are guarded by the current state, since toggling something already off
            // would switch it on.
            app->panels().palette_category = 6;
            shared.frozen.store(false);
            if (shared.blanked.load())
                app->toggle_blank();
            if (app->mic_muted())
                app->toggle_mic_mute();
            if (shared.countdown_running.load())
                app->stop_countdown();
            if (app->recording_elapsed())
                app->toggle_recording();
            app->config_mut().switcher_open = false;
            c.turn_on();
            frame();
            const ui::TreeNode* on = node(c.label);
            ASSERT_NE(on, nullptr) << c.label << " on";
            EXPECT_EQ((c.checks ? on->checked : on->selected), std::optional<bool>(true)) << c.label;
        }
    }
    if (app->recording_elapsed())
        app->toggle_recording();
    // Empties the slot again, so the hand-made session does not stay in the App after the test.
    app->stream_slot().take();
}

TEST_F(LiveToolbar, TheCountdownSaysCountdownWhateverItsTileShowsAndTheSwitcherMinimisesTheMainWindow) {
    start(true);
    clock += 1s;
    app->start_countdown();
    frame();
    const ui::TreeNode* countdown = node("Countdown");
    ASSERT_NE(countdown, nullptr);
    // The word is gone from the paint while the lookup by that label still works, so the
    // accessible name does not change with the time.
    EXPECT_TRUE(texts("Countdown").empty()) << "the tile shows the time left";
    EXPECT_EQ(countdown->checked, std::optional<bool>(true));
    app->stop_countdown();

    frame();
    // The click is done step by step, which makes the release frame the last one run before the
    // window requests are read.
    h.move_to(node("Pop-out switcher")->rect.center());
    frame();
    h.press();
    frame();
    h.release();
    frame();
    EXPECT_EQ(h.window_requests().minimized, std::optional<bool>(true));
    // The same click also has to save the open switcher to disk, not just set it in memory.
    EXPECT_TRUE(on_disk().switcher_open);
}

} // namespace live_toolbar_tests
} // namespace zevo::live_toolbar
