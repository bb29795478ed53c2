/*
 * Exercises the global hotkey thread against a live X server: a second X connection fakes key
 * presses, and the tests poll the thread for the actions those presses set off. The order matters:
 * spawn or rebind, pause, type, then collect, because both the pause and the collecting poll the
 * same thread. Fixture tests are skipped when no display can be opened. The HotkeyCapture tests
 * need no display; they check which key and modifier combinations become a chord, and that such a
 * chord maps to a keysym.
 */
#include "zevo-app/shell/hotkeys.hpp"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>
// Xlib's macros (None, Bool, Status...) would break the test framework's
// headers: it comes first.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

using namespace zevo;
using namespace std::chrono_literals;

namespace {

// The flags are ctrl, alt and shift in that order. Letters and digits are passed as upper-case
// characters because their virtual-key codes equal their ASCII values: 'F' is 0x46.
constexpr Hotkey ctrl_alt(std::uint32_t vk) {
    return Hotkey{true, true, false, vk};
}

// A second X client that types with XTest, as a user would in another program.
class Keyboard {
public:
    // XOpenDisplay gives null when no server can be reached. The other methods use the pointer
    // unchecked, so display() has to be tested before any key is sent.
    Keyboard() : display_(XOpenDisplay(nullptr)) {}
    ~Keyboard() {
        if (display_ != nullptr)
            XCloseDisplay(display_);
    }
    Display* display() const { return display_; }

    void key(KeySym sym, bool down) {
        // XTest takes a keycode, so the symbol first goes through the server's current keyboard
        // mapping. The last argument is the delay, here none.
        XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, sym), down ? True : False, 0);
        XFlush(display_);
    }
    // Modifiers go down before the key and come up after it, so every press happens with the whole
    // chord held. With Ctrl, Alt, f and 3 presses the server sees Ctrl down, Alt down, f down
    // three times, f up, Ctrl up, Alt up.
    void chord(std::initializer_list<KeySym> modifiers, KeySym sym, int presses = 1) {
        for (KeySym m : modifiers)
            key(m, true);
        for (int i = 0; i < presses; ++i)
            key(sym, true); // further presses without a release are what auto-repeat sends
        key(sym, false);
        for (KeySym m : modifiers)
            key(m, false);
        // Returns once the server has processed all the requests, so the key events exist before
        // the caller starts polling. False keeps events already queued for this client.
        XSync(display_, False);
    }

private:
    Display* display_;
};

// Polls until `count` actions arrived or a second passed.
std::vector<HotkeyAction> wait_for(hotkeys::HotkeyThread& thread, std::size_t count) {
    std::vector<HotkeyAction> all;
    for (int i = 0; i < 100 && all.size() < count; ++i) {
        for (auto& a : thread.poll())
            all.push_back(a);
        std::this_thread::sleep_for(10ms);
    }
    std::this_thread::sleep_for(100ms); // and a little longer, to see extra ones
    // The result may hold more than `count` actions. That is intended: the callers compare the
    // exact size, so an action fired once too often fails the test.
    for (auto& a : thread.poll())
        all.push_back(a);
    return all;
}

// Has no early exit: it polls for a full second, 100 rounds of 10 ms, and throws away the actions
// it gets. Call it before typing, or the actions under test are lost.
void wait_for_failures(hotkeys::HotkeyThread& thread) {
    for (int i = 0; i < 100; ++i) {
        thread.poll();
        std::this_thread::sleep_for(10ms);
    }
}

class HotkeyThreadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, so no key is sent through a null
        // display.
        if (keyboard_.display() == nullptr)
            GTEST_SKIP() << "no display";
    }
    Keyboard keyboard_;
};

} // namespace

TEST_F(HotkeyThreadTest, ChordPressedElsewhereFiresItsActionOnce) {
    auto thread = hotkeys::HotkeyThread::spawn({
        {1, hotkey_action::Freeze{}, ctrl_alt('F')},
        {200, hotkey_action::Scene{0}, ctrl_alt('2')},
    });
    ASSERT_TRUE(thread.running());
    wait_for_failures(thread);
    EXPECT_TRUE(thread.failures().empty());

    keyboard_.chord({XK_Control_L, XK_Alt_L}, XK_f, 3); // held: repeats fire nothing more
    keyboard_.chord({XK_Control_L, XK_Alt_L}, XK_2);
    // Ctrl+F lacks the Alt of the bound chord. If it matched anyway, a third action would turn up
    // during the extra wait.
    keyboard_.chord({XK_Control_L}, XK_f); // not bound
    const auto actions = wait_for(thread, 2);
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions[0], HotkeyAction(hotkey_action::Freeze{}));
    EXPECT_EQ(actions[1], HotkeyAction(hotkey_action::Scene{0}));
}

TEST_F(HotkeyThreadTest, RebindRegistersOnlyTheLatestList) {
    auto thread = hotkeys::HotkeyThread::spawn({{1, hotkey_action::Freeze{}, ctrl_alt('F')}});
    // Two rebinds in a row with no pause between them. All three chords are typed afterwards, and
    // F from the spawn and B from the first rebind must stay silent.
    thread.rebind({{2, hotkey_action::Blank{}, ctrl_alt('B')}});
    thread.rebind({{3, hotkey_action::Mute{}, ctrl_alt('M')}});
    wait_for_failures(thread);
    keyboard_.chord({XK_Control_L, XK_Alt_L}, XK_f);
    keyboard_.chord({XK_Control_L, XK_Alt_L}, XK_b);
    keyboard_.chord({XK_Control_L, XK_Alt_L}, XK_m);
    const auto actions = wait_for(thread, 1);
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0], HotkeyAction(hotkey_action::Mute{}));
}

TEST_F(HotkeyThreadTest, ChordHeldByAnotherClientFailsAlone) {
    // The fixture's own connection plays the other app. X lets just one client hold a passive grab
    // on a key and modifier combination, and the sync makes sure this one is in place before the
    // thread tries.
    Display* other = keyboard_.display();
    const KeyCode f = XKeysymToKeycode(other, XK_f);
    XGrabKey(other, f, ControlMask | Mod1Mask, DefaultRootWindow(other), False, GrabModeAsync, GrabModeAsync);
    XSync(other, False);

    auto thread = hotkeys::HotkeyThread::spawn({
        {1, hotkey_action::Freeze{}, ctrl_alt('F')},
        {2, hotkey_action::Blank{}, ctrl_alt('B')},
    });
    wait_for_failures(thread);
    ASSERT_EQ(thread.failures().size(), 1u);
    EXPECT_EQ(thread.failures()[0].action, HotkeyAction(hotkey_action::Freeze{}));
    EXPECT_EQ(thread.failures()[0].message, "Ctrl+Alt+F is already in use by another app");

    XUngrabKey(other, f, ControlMask | Mod1Mask, DefaultRootWindow(other));
    XSync(other, False);
    // The refused F must not have taken B down with it: B comes from the same list and still
    // fires.
    keyboard_.chord({XK_Control_L, XK_Alt_L}, XK_b);
    const auto actions = wait_for(thread, 1);
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0], HotkeyAction(hotkey_action::Blank{}));
}

TEST_F(HotkeyThreadTest, StoppingTwiceIsHarmless) {
    auto thread = hotkeys::HotkeyThread::spawn({{1, hotkey_action::Freeze{}, ctrl_alt('F')}});
    thread.stop();
    thread.stop();
    // Rebinding after a stop has to return as well. The test has no expectations; it passes if
    // none of these calls crashes or hangs.
    thread.rebind({{2, hotkey_action::Blank{}, ctrl_alt('B')}});
}

TEST(HotkeyCapture, KeysMakeChordsOnlyWithAModifier) {
    using ui::Key;
    // An empty `vk` marks a combination that must be refused: F with no modifier, or Escape, Tab,
    // Enter, F13, Comma and Backspace even with Ctrl. Shift alone is enough of a modifier, as Num7
    // shows.
    const struct {
        Key key;
        bool ctrl, alt, shift;
        std::optional<std::uint32_t> vk;
    } cases[] = {
        {Key::F, true, true, false, 0x46},         {Key::Num7, false, false, true, 0x37},
        {Key::F1, false, true, false, 0x70},       {Key::F12, false, true, false, 0x7B},
        {Key::PageDown, true, false, false, 0x22}, {Key::Down, true, false, false, 0x28},
        {Key::Space, false, true, false, 0x20},    {Key::F, false, false, false, {}},
        {Key::Escape, true, false, false, {}},     {Key::Tab, true, false, false, {}},
        {Key::Enter, true, false, false, {}},      {Key::F13, true, false, false, {}},
        {Key::Comma, true, false, false, {}},      {Key::Backspace, true, false, false, {}},
    };
    for (const auto& c : cases) {
        // Mind the order: Modifiers takes ctrl, shift, alt, while Hotkey takes ctrl, alt, shift.
        const auto chord = hotkeys::vk_from_key(c.key, ui::Modifiers{c.ctrl, c.shift, c.alt});
        if (!c.vk) {
            EXPECT_FALSE(chord.has_value()) << static_cast<int>(c.key);
            continue;
        }
        ASSERT_TRUE(chord.has_value()) << static_cast<int>(c.key);
        EXPECT_EQ(*chord, (Hotkey{c.ctrl, c.alt, c.shift, *c.vk})) << static_cast<int>(c.key);
    }
}

TEST(HotkeyCapture, EveryCapturedChordCanBeGrabbed) {
    // Whatever the capture turns into a chord, the grab can find a key for.
    int chords = 0;
    // Walks the enumeration from 1 up to Count, holding only Ctrl, and passes over the keys that
    // make no chord.
    for (int k = 1; k < static_cast<int>(ui::Key::Count); ++k) {
        const auto chord = hotkeys::vk_from_key(static_cast<ui::Key>(k), ui::Modifiers{true});
        if (!chord)
            continue;
        ++chords;
        EXPECT_TRUE(hotkeys::keysym_for_vk(chord->vk).has_value()) << chord->vk;
    }
    // Pins the total at 59, so a key gained or lost by the capture is noticed even when every
    // remaining chord still has a keysym.
    EXPECT_EQ(chords, 26 + 10 + 12 + 11);
}
