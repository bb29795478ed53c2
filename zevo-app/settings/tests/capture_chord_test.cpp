// The key capture: the decision over a frame's ordered key events, and the
// whole round on an application object with a stand-in hotkey thread: a
// shortcut row arms it, a chord binds it, Escape or a second click cancels
// it, and the press that ends it reaches nobody after the capture.
#include "zevo-app/settings/capture_chord.hpp"

#include "zevo-app/app/tests/app_fixture.hpp"
#include "zevo-app/ui/input.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui2/hotkey_row.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-core/config/app_config.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zevo::shortcuts {
namespace capture_chord_tests {

using ui::InputEvent;
using ui::Key;
using ui::Modifiers;
using Kind = ChordPoll::Kind;

constexpr Modifiers none{};
constexpr Modifiers ctrl{.ctrl = true};
constexpr Modifiers ctrl_alt{.ctrl = true, .alt = true};
constexpr Modifiers shift{.shift = true};

// A new event starts out not consumed, so capture_chord() considers it unless a test marks it as
// taken.
InputEvent down(Key key, Modifiers modifiers, bool repeat = false) {
    return InputEvent::key_event(key, modifiers, true, repeat);
}
InputEvent up(Key key, Modifiers modifiers) {
    return InputEvent::key_event(key, modifiers, false);
}

// Escape is looked for in the whole frame and wins even over a chord pressed before it, whatever
// modifiers are held. Without one, the first press that makes a chord decides. An expected value
// of {} means no decision, and the capture goes on waiting.
TEST(CaptureChord, DecidesFromTheFramesKeyEventsInOrder) {
    struct Case {
        const char* name;
        std::vector<InputEvent> events;
        ChordPoll expected;
    };
    const auto chord = [](Hotkey hotkey, Key key, Modifiers modifiers) {
        return ChordPoll{.kind = Kind::Chord, .chord = hotkey, .key = key, .modifiers = modifiers};
    };
    // The `vk` values are Windows virtual-key codes: letters have their ASCII code, so F is 0x46
    // and K is 0x4B, and F1 is 0x70.
    const std::vector<Case> cases = {
        {"no events", {}, {}},
        {"Escape with Ctrl cancels",
         {down(Key::Escape, ctrl)},
         {.kind = Kind::Cancel, .key = Key::Escape, .modifiers = ctrl}},
        {"Escape after a chord still cancels",
         {down(Key::F, ctrl_alt), down(Key::Escape, none)},
         {.kind = Kind::Cancel, .key = Key::Escape, .modifiers = none}},
        {"F alone", {down(Key::F, none)}, {}},
        {"Tab with Ctrl", {down(Key::Tab, ctrl)}, {}},
        {"Enter with Shift", {down(Key::Enter, shift)}, {}},
        {"F13 with Ctrl and Alt", {down(Key::F13, ctrl_alt)}, {}},
        {"a chord going up is no press", {up(Key::F, ctrl_alt)}, {}},
        {"Ctrl+Alt+F",
         {down(Key::F, ctrl_alt)},
         chord(Hotkey{.ctrl = true, .alt = true, .vk = 0x46}, Key::F, ctrl_alt)},
        {"Shift+F1", {down(Key::F1, shift)}, chord(Hotkey{.shift = true, .vk = 0x70}, Key::F1, shift)},
        {"two chords: the first pressed",
         {down(Key::G, ctrl), down(Key::F, ctrl_alt)},
         chord(Hotkey{.ctrl = true, .vk = 0x47}, Key::G, ctrl)},
        {"a repeat counts and keys that make none are passed over",
         {down(Key::F, none), down(Key::Tab, ctrl), down(Key::K, ctrl_alt, true), down(Key::L, ctrl_alt)},
         chord(Hotkey{.ctrl = true, .alt = true, .vk = 0x4B}, Key::K, ctrl_alt)},
        {"each press keeps its own modifiers",
         {down(Key::A, shift), down(Key::B, ctrl)},
         chord(Hotkey{.shift = true, .vk = 0x41}, Key::A, shift)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(capture_chord(c.events), c.expected);
    }
}

// The Escape would cancel and F would be the first chord if they still counted. Both are marked as
// consumed, so the answer is B, 0x42.
TEST(CaptureChord, PressesAlreadyTakenCountForNothing) {
    std::vector<InputEvent> events = {down(Key::Escape, none), down(Key::F, ctrl_alt),
                                      down(Key::B, ctrl_alt)};
    events[0].consumed = true;
    events[1].consumed = true;
    const ChordPoll poll = capture_chord(events);
    EXPECT_EQ(poll.kind, Kind::Chord);
    EXPECT_EQ(poll.chord, (Hotkey{.ctrl = true, .alt = true, .vk = 0x42}));
}

// The round on an App: each frame the capture takes its answer first, the
// App's pass stores it, then the Freeze row draws and its page arms or
// cancels on a click, and two later steps look at the keys: a window that
// closes on Escape and the switcher's Ctrl+Shift+P.
class CaptureRound : public testing::AppFixture {
protected:
    // The binding goes into `config` before the App is made from it, so the row starts out as
    // Ctrl+Alt+G. Each list of global hotkeys the App hands over is kept in `lists`, in order,
    // which lets a test see when they were withdrawn and registered again.
    void SetUp() override {
        AppFixture::SetUp();
        config.hotkeys.freeze = Hotkey{.ctrl = true, .alt = true, .vk = 0x47}; // Ctrl+Alt+G
        AppParts parts = fake_parts();
        parts.hotkey_bindings = [this](std::vector<HotkeyBinding> list) { lists.push_back(std::move(list)); };
        app = make_app(std::move(parts));
    }

    void frame() {
        h.frame([this](ui::Ui& ui) {
            UpdateInputs in;
            // Has to come before the steps below, because it takes the ending press out of the
            // frame's input. Asked later, the same Escape would also close the window.
            in.chord = take_chord(*app, ui.ctx().input());
            app->update(in);
            // Read after update() and before the row is drawn. A chord that ended the capture this
            // frame already shows as the new binding, while a click made on the row this frame
            // changes the label only in the next.
            const bool armed = app->rebind_target().has_value();
            const auto row = ui2_widgets::hotkey_capture(
                ui, "Freeze", "F in this window",
                ui2_widgets::hotkey_row::Capture{ui2_widgets::key_names(app->config().hotkeys.freeze), armed},
                ui2_widgets::hotkey_row::None{});
            if (row.key_clicked) {
                if (armed)
                    app->cancel_rebind();
                else
                    app->begin_rebind({RebindKind::Freeze, 0});
            }
            // These two play the later readers of the keys: one only looks at the press, the other
            // takes it. Neither may see a press that the capture used.
            if (ui.ctx().input().key_pressed(Key::Escape))
                window_open = false;
            if (ui.ctx().input().consume_key(Key::P, {.ctrl = true, .shift = true}))
                ++switcher_opened;
        });
    }

    // Whether the last frame drew the row's capture button reading `text`.
    bool button_reads(const std::string& text) { return h.find(text, ui::WidgetRole::Button) != nullptr; }

    // The button is found by the binding's text, so this works only while Freeze is still
    // Ctrl+Alt+G. Once a test has bound another chord, it cannot arm the row this way again.
    void arm() {
        frame();
        frame();
        ASSERT_TRUE(h.click("Ctrl+Alt+G"));
        ASSERT_TRUE(app->rebind_target());
    }

    ui::testing::Harness h{{700, 200}};
    std::unique_ptr<App> app;
    std::vector<std::vector<HotkeyBinding>> lists;
    bool window_open = true;
    int switcher_opened = 0;
};

TEST_F(CaptureRound, AClickArmsTheRowFromTheNextFrameAndASecondClickCancels) {
    frame();
    frame();
    ASSERT_EQ(lists.size(), 1u) << "the list of the start";
    ASSERT_TRUE(h.click("Ctrl+Alt+G"));
    EXPECT_TRUE(app->rebind_target());
    EXPECT_EQ(app->status(), "Press a combination including Ctrl, Alt or Shift — or Esc to cancel.");
    // The lists come in a fixed order: one at the start, an empty one on arming, and the full one
    // again on cancelling. The empty one matters because a registered global hotkey could
    // otherwise take the very chord being captured.
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_TRUE(lists[1].empty()) << "no global hotkey stays registered while capturing";
    EXPECT_TRUE(button_reads("Ctrl+Alt+G")) << "the click's frame drew the row before it was armed";
    frame();
    EXPECT_TRUE(button_reads("Press a key…"));

    // The row is armed now, so the same button cancels instead of arming again.
    ASSERT_TRUE(h.click("Press a key…"));
    EXPECT_FALSE(app->rebind_target());
    EXPECT_EQ(app->status(), "Rebinding cancelled.");
    ASSERT_EQ(lists.size(), 3u);
    EXPECT_EQ(lists[2], app->config().hotkey_bindings());
    frame();
    EXPECT_TRUE(button_reads("Ctrl+Alt+G"));
}

TEST_F(CaptureRound, CtrlAltFStoresTheChordSavesAndRegistersIt) {
    arm();
    frame();
    // The press waits in the input until the next frame, where the capture takes it before
    // anything else is done.
    h.tap(Key::F, ctrl_alt);
    frame();
    const Hotkey freeze{.ctrl = true, .alt = true, .vk = 0x46};
    EXPECT_EQ(app->config().hotkeys.freeze, freeze);
    // Checked on disk as well as in memory, as no separate save is asked for.
    EXPECT_EQ(on_disk().hotkeys.freeze, freeze);
    EXPECT_FALSE(app->rebind_target());
    EXPECT_EQ(app->status(), "Bound to Ctrl+Alt+F.");
    ASSERT_FALSE(lists.empty());
    // The last list holds the new chord along with the other hotkeys, which were withdrawn while
    // the row was armed.
    EXPECT_EQ(lists.back(), app->config().hotkey_bindings());
    frame();
    EXPECT_TRUE(button_reads("Ctrl+Alt+F"));
}

TEST_F(CaptureRound, TheEscapeThatCancelsLeavesAWindowThatClosesOnEscapeOpen) {
    arm();
    frame();
    // Ctrl is held on purpose: Escape cancels with modifiers down too, and is not taken for a
    // chord.
    h.tap(Key::Escape, ctrl);
    frame();
    EXPECT_FALSE(app->rebind_target());
    EXPECT_EQ(app->status(), "Rebinding cancelled.");
    EXPECT_TRUE(window_open);
    // With no capture running, the next Escape is the window's.
    h.tap(Key::Escape);
    frame();
    EXPECT_FALSE(window_open);
}

TEST_F(CaptureRound, TheChordThatEndsTheCaptureReachesNoLaterStep) {
    frame();
    // A first round without a capture shows that this key does reach the switcher, so the
    // unchanged count further down means that the press was withheld.
    h.tap(Key::P, {.ctrl = true, .shift = true});
    frame();
    ASSERT_EQ(switcher_opened, 1) << "without a capture the switcher has its key";
    arm();
    frame();
    // The same press while armed becomes the binding, and the count stays at 1 from the round
    // before.
    h.tap(Key::P, {.ctrl = true, .shift = true});
    frame();
    EXPECT_EQ(app->status(), "Bound to Ctrl+Shift+P.");
    EXPECT_EQ(switcher_opened, 1);
}

} // namespace capture_chord_tests
} // namespace zevo::shortcuts
