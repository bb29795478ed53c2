// The Shortcuts page in the settings window of an App with a stand-in
// hotkey thread, each frame run as the shell runs it: the capture step
// first, then the App's pass, the window, the Set shortcut window, and two
// later steps that look at the keys (the switcher's Ctrl+Shift+P and an
// Escape that would close something). A row's click arms a capture, a
// chord binds it (clash and all), Escape, "Cancel" and a second click end
// it; the banners; "Reset all to defaults"; the Stream Deck rows.
#include "zevo-app/settings/settings_pages/keys.hpp"
#include "zevo-app/settings/shortcuts.hpp"

#include "zevo-app/settings/capture_chord.hpp"
#include "zevo-app/settings/tests/painted_text.hpp"
#include "zevo-app/settings/tests/settings_page_fixture.hpp"
#include "zevo-app/ui/contrast.hpp"
#include "zevo-app/ui/input.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui2/shell.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace zevo::settings_pages {
namespace shortcuts_page_tests {

using ui::Key;
using ui::WidgetRole;

// Clicks rows, taps chords and compares what the App ends up with: its config, status text, saves
// and the binding lists it hands to the hotkey thread. start_page() installs recording callbacks,
// opens the settings on the Shortcuts page and drops the saves made so far, so a test sets up its
// config and failures before calling it. After that, input goes through pass(), whose order
// decides who sees a key first: the capture, then the App and its windows, then two probes that
// count what was left over. The tests compare lists.size() before and after a step, and read
// lists.back() as the keys registered now.
constexpr std::string_view instruction =
    "Press a combination including Ctrl, Alt or Shift — or Esc to cancel.";
// 0x46 is the virtual-key code of F. Freeze ships with this chord, so binding Blank to it has to
// produce a clash.
constexpr Hotkey ctrl_alt_f{.ctrl = true, .alt = true, .vk = 0x46};

class ShortcutsPage : public testing::SettingsPageFixture {
protected:
    // The pointer positions and the expected window edge further down are worked out for this
    // screen size.
    ShortcutsPage() : SettingsPageFixture({1280, 900}) {}

    void start_page() {
        AppParts parts = fake_parts();
        // Each registration is appended rather than replacing the last, so a test can count
        // registrations as well as read the newest.
        parts.hotkey_bindings = [this](std::vector<HotkeyBinding> list) { lists.push_back(std::move(list)); };
        // Reads the member anew at each call, which lets a test clear the failures while the App
        // runs.
        parts.hotkey_failures = [this] { return failures; };
        parts.program_dir = [this] { return dir.file("program"); };
        parts.open_with_shell = [this](std::string_view target) -> Result<void> {
            opened.emplace_back(target);
            return {};
        };
        start(std::move(parts));
        app->panels().settings_page = SettingsPage::Shortcuts;
        app->panels().settings_open = true;
        pass(3);
        // Empties the count after start-up, so a later take() reports only the saves the test
        // itself caused.
        saves->take();
    }

    // One shell frame. The chord has to be taken before update(), because update() receives it
    // through its inputs, and before the probes, so that they see only keys the capture left
    // alone.
    void pass() {
        h.frame([this](ui::Ui& ui) {
            UpdateInputs in;
            in.now = clock;
            in.chord = shortcuts::take_chord(*app, ui.ctx().input());
            app->update(in);
            settings::show(*app, ui.ctx());
            shortcuts::show_rebind_window(*app, ui.ctx());
            // Counts only if nothing earlier in the frame consumed the key, so a captured
            // Ctrl+Shift+P leaves the count as it was.
            if (ui.ctx().input().consume_key(Key::P, {.ctrl = true, .shift = true}))
                ++switcher_opened;
            if (ui.ctx().input().key_pressed(Key::Escape))
                ++escapes_left;
        });
    }
    void pass(int n) {
        for (int i = 0; i < n; ++i)
            pass();
    }
    // Finds a row by the chord on its button, so the label must be the one shown at that moment. A
    // failed ASSERT leaves only this helper; the test goes on with the failure recorded.
    void press(std::string_view label) {
        ASSERT_TRUE(h.click(label)) << label;
        pass(2);
    }
    void tap(Key key, ui::Modifiers modifiers = {}) {
        h.tap(key, modifiers);
        pass(2);
    }
    // The page's end: the banners, the Stream Deck rows and Reset all.
    void to_the_end() {
        // The wheel acts on what lies under the pointer, so the pointer is put over the page
        // before scrolling.
        h.move_to({760, 500});
        h.scroll({0, -30});
        pass(3);
    }
    // Searches the text painted in the last frame for a part of it, so it also finds text that
    // belongs to no widget.
    bool painted(std::string_view part) const { return testing::text_containing(h.paint(), part) != nullptr; }

    std::vector<std::vector<HotkeyBinding>> lists;
    std::vector<hotkeys::Failure> failures;
    std::vector<std::string> opened;
    int switcher_opened = 0;
    int escapes_left = 0;
};

// Arming has to unregister the global keys, or pressing a chord already in use would fire its
// action instead of reaching the capture.
TEST_F(ShortcutsPage, ACaptureClickArmsTheRowAndTheSetShortcutWindowNamesIt) {
    start_page();
    const std::size_t before = lists.size();
    press("Ctrl+Alt+B");
    ASSERT_TRUE(app->rebind_target());
    EXPECT_EQ(app->rebind_target()->kind, RebindKind::Blank);
    EXPECT_EQ(app->status(), instruction);
    ASSERT_EQ(lists.size(), before + 1);
    EXPECT_TRUE(lists.back().empty()) << "no global key is registered while capturing";
    // The armed row's button trades its chord for this prompt; asking for the Button role keeps
    // plain text from matching.
    EXPECT_NE(h.find("Press a key…", WidgetRole::Button), nullptr);
    EXPECT_TRUE(painted("Set shortcut"));
    EXPECT_TRUE(painted("“Blank”"));
    EXPECT_TRUE(painted("Press the new key combination now — it needs Ctrl, Alt or Shift in it."));
    EXPECT_TRUE(painted("or press Escape"));
    EXPECT_EQ(saves->take(), 0) << "arming saves nothing";
}

// A clash is reported, not refused: the new chord is stored although Freeze already has it.
TEST_F(ShortcutsPage, AChordTakenByAnotherActionIsStoredAndShowsTheClash) {
    start_page();
    to_the_end();
    EXPECT_FALSE(painted("both use")) << "no banner without a clash";
    EXPECT_FALSE(painted("already in use"));
    h.move_to({760, 500});
    // Back to the top, so that Blank's row is in view for the click.
    h.scroll({0, 30});
    pass(3);
    press("Ctrl+Alt+B");
    // Keys that make no chord leave the capture running.
    for (const auto& [key, mods] : std::vector<std::pair<Key, ui::Modifiers>>{
             {Key::F, {}}, {Key::Tab, {}}, {Key::Enter, {}}, {Key::Tab, {.ctrl = true}}}) {
        // Plain F, Tab and Enter carry no modifier. Ctrl+Tab does, and is still no chord, so a
        // modifier alone isn't enough.
        tap(key, mods);
        EXPECT_TRUE(app->rebind_target());
        EXPECT_TRUE(app->panels().settings_open) << "Tab and Enter reach no button either";
    }
    // Blank still has its shipped chord; 0x42 is B.
    EXPECT_EQ(app->config().hotkeys.blank, (Hotkey{.ctrl = true, .alt = true, .vk = 0x42}));
    EXPECT_EQ(saves->take(), 0);

    tap(Key::F, {.ctrl = true, .alt = true});
    EXPECT_FALSE(app->rebind_target());
    EXPECT_EQ(app->config().hotkeys.blank, ctrl_alt_f);
    EXPECT_EQ(app->status(), "Bound to Ctrl+Alt+F.");
    EXPECT_EQ(saves->take(), 1);
    // The list registered last has to be the one built from the changed config, not the empty list
    // of the capture.
    EXPECT_EQ(lists.back(), app->config().hotkey_bindings());
    EXPECT_FALSE(painted("Set shortcut")) << "the window goes with the capture";
    to_the_end();
    EXPECT_TRUE(painted("Freeze and Blank both use Ctrl+Alt+F"));
}

TEST_F(ShortcutsPage, EscapeCancelAndASecondClickEachEndTheCaptureAndRegisterAgain) {
    start_page();
    // Run after each way of ending a capture. It compares the whole Hotkeys value with the shipped
    // one, so a change to any other action would show as well.
    const auto cancelled = [&](const char* how) {
        SCOPED_TRACE(how);
        EXPECT_FALSE(app->rebind_target());
        EXPECT_EQ(app->status(), "Rebinding cancelled.");
        EXPECT_EQ(lists.back(), app->config().hotkey_bindings());
        EXPECT_TRUE(app->panels().settings_open) << "the capture's Escape leaves the settings open";
        EXPECT_EQ(escapes_left, 0) << "and reaches no later step";
        EXPECT_EQ(app->config().hotkeys, Hotkeys{});
    };
    press("Ctrl+Alt+F");
    tap(Key::Escape);
    cancelled("Escape");
    press("Ctrl+Alt+F");
    // Ctrl is held, which would otherwise satisfy the modifier rule, yet Escape still cancels
    // instead of being bound.
    tap(Key::Escape, {.ctrl = true});
    cancelled("Ctrl+Escape");
    press("Ctrl+Alt+F");
    press("Cancel");
    cancelled("Cancel");
    press("Ctrl+Alt+F");
    // The armed row now reads "Press a key…", so this is the second click on the same button.
    press("Press a key…");
    cancelled("a second click");
    EXPECT_EQ(saves->take(), 0);
    // With no capture running, Escape is the settings window's.
    tap(Key::Escape);
    EXPECT_FALSE(app->panels().settings_open);
}

TEST_F(ShortcutsPage, ACapturedCtrlShiftPOpensNoSwitcher) {
    start_page();
    press("Ctrl+Alt+M");
    tap(Key::P, {.ctrl = true, .shift = true});
    // 0x50 is P: the capture got the chord that the switcher's step looks for later in the same
    // frame.
    EXPECT_EQ(app->config().hotkeys.mute, (Hotkey{.ctrl = true, .shift = true, .vk = 0x50}));
    EXPECT_EQ(switcher_opened, 0);
    tap(Key::P, {.ctrl = true, .shift = true});
    EXPECT_EQ(switcher_opened, 1) << "once the capture is over the key is the switcher's";
}

TEST_F(ShortcutsPage, AChordAnotherProgramHoldsShowsABannerTitledWithTheAction) {
    // Set before the page starts, so the failure is there from the first pass.
    failures = {{hotkey_action::Mute{}, "Ctrl+Alt+M is already in use by another app"}};
    start_page();
    to_the_end();
    const ui::PaintCall* banner =
        testing::text_containing(h.paint(), "Ctrl+Alt+M is already in use by another app");
    ASSERT_NE(banner, nullptr);
    // The action's name must be in the same painted text as the message, not merely somewhere on
    // the page.
    EXPECT_NE(banner->text.find("Mute microphone"), std::string::npos) << banner->text;
    failures.clear();
    pass(2);
    EXPECT_FALSE(painted("already in use")) << "a later pass without failures clears it";
}

TEST_F(ShortcutsPage, ResetAllRestoresTheShippedKeysWithOneSaveAndOneRegistration) {
    config.hotkeys.freeze = Hotkey{.ctrl = true, .alt = true, .vk = 0x47};
    config.hotkeys.positional_profiles = false;
    config.profiles[0].hotkey = Hotkey{.ctrl = true, .alt = true, .vk = 0x51};
    // Gives the third scene Blank's shipped chord. The banner counts scenes from one, so index 2
    // reads "scene 3".
    config.profiles[2].hotkey = Hotkey{.ctrl = true, .alt = true, .vk = 0x42};
    start_page();
    to_the_end();
    EXPECT_TRUE(painted("Blank and Switch to scene 3 both use Ctrl+Alt+B"));
    const std::size_t before = lists.size();
    press("Reset all to defaults");
    EXPECT_EQ(app->config().hotkeys, Hotkeys{});
    for (const Profile& scene : app->config().profiles)
        EXPECT_FALSE(scene.hotkey) << scene.name;
    EXPECT_EQ(saves->take(), 1);
    // Several bindings change in one reset, yet the hotkey thread gets one new list, not one per
    // binding.
    EXPECT_EQ(lists.size(), before + 1);
    EXPECT_EQ(lists.back(), app->config().hotkey_bindings());
    // Reads the saved file back, so the reset is known to have reached the disk and not just the
    // App's copy.
    EXPECT_EQ(on_disk().hotkeys, Hotkeys{});
    EXPECT_EQ(app->undo_count(), 0u) << "no undo step";
    EXPECT_FALSE(painted("both use"));
}

TEST_F(ShortcutsPage, TheStreamDeckRowsHandTheBundlesOverOrOpenTheProfilePage) {
    config.server_url = "https://x//";
    start_page();
    to_the_end();
    const std::string page = "https://x/streamdeck";
    // No bundle folder beside the program: every row opens the profile page.
    press("Install plugin…");
    press("Install icons…");
    press("Get a profile…");
    EXPECT_EQ(opened, (std::vector<std::string>{page, page, page}));
    EXPECT_NE(app->toast_text(), "Opening in Stream Deck…");

    // The folder appears while the page is already open, so the rows must look for it at a later
    // point than start-up.
    std::filesystem::create_directories(dir.file("program/streamdeck"));
    for (const char* bundle : {"com.meridune.zevo.streamDeckPlugin", "com.meridune.zevo.streamDeckIconPack"})
        std::ofstream(dir.file("program/streamdeck") / bundle) << "bundle";
    opened.clear();
    press("Install plugin…");
    press("Install icons…");
    press("Get a profile…");
    const std::filesystem::path folder = dir.file("program") / "streamdeck";
    // The two install rows now hand over their files by full path, while the profile row still
    // opens the web page.
    EXPECT_EQ(opened,
              (std::vector<std::string>{(folder / "com.meridune.zevo.streamDeckPlugin").string(),
                                        (folder / "com.meridune.zevo.streamDeckIconPack").string(), page}));
    EXPECT_EQ(app->toast_text(), "Opening in Stream Deck…");
}

TEST_F(ShortcutsPage, TheSetShortcutWindowFollowsACaptureStartedElsewhereAndReadsInBothThemes) {
    start_page();
    // With the settings closed, the window can only come from the capture itself.
    app->panels().settings_open = false;
    app->begin_rebind(RebindTarget{RebindKind::LowerThird, 0});
    for (const std::uint8_t light : {0, 1}) {
        SCOPED_TRACE(light ? "light" : "dark");
        theme::IS_LIGHT = light;
        pass(20); // past the fade-in, which the paint log's colours carry
        EXPECT_TRUE(painted("“Name card”"));
        const ui::PaintCall* hint = testing::first_line_text(h.paint(), "or press Escape");
        ASSERT_NE(hint, nullptr);
        // Measures the hint's colour against the window's own fill, once for each theme.
        EXPECT_GE(contrast::contrast_ratio(hint->fill, ui2_widgets::rename_style().fill),
                  contrast::minimum_ratio);
        // 340 wide, its middle 40 points above the screen's.
        const ui::PaintCall* title = testing::first_line_text(h.paint(), "Set shortcut");
        ASSERT_NE(title, nullptr);
        // Half the screen, less half the window, plus a 20 point inset: 640 - 170 + 20 = 490.
        EXPECT_NEAR(title->rect.min.x, 640 - 170 + 20, 1);
    }
    // The theme flag is global, so it's put back to dark for the steps and tests that follow.
    theme::IS_LIGHT = 0;
    // A scene removed while its capture runs: the window names nothing, and
    // a chord still ends the capture, saves and registers the keys again.
    app->begin_rebind(RebindTarget{RebindKind::Scene, 7});
    pass(2);
    EXPECT_TRUE(painted("“”"));
    const std::size_t before = lists.size();
    tap(Key::K, {.ctrl = true, .alt = true});
    EXPECT_FALSE(app->rebind_target());
    EXPECT_EQ(app->status(), "Bound to Ctrl+Alt+K.");
    EXPECT_EQ(saves->take(), 1);
    EXPECT_EQ(lists.size(), before + 1);
    // The chord was meant for a scene that doesn't exist, so it must not land on another one.
    for (const Profile& scene : app->config().profiles)
        EXPECT_FALSE(scene.hotkey) << scene.name;
    EXPECT_FALSE(painted("Set shortcut"));
}

} // namespace shortcuts_page_tests
} // namespace zevo::settings_pages
