// The General page on an App and the harness: the language menu and the
// mode row, the theme and comfort switches, the recordings folder and the
// start-up switches, the setup section and the Updates card with a fake
// update state; and the pure pieces underneath (the theme's segments, the
// language table, the card's view of an update state, the folder's title).
#include "zevo-app/settings/settings_pages/general.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/tests/app_fixture.hpp"
#include "zevo-app/settings/settings_pages.hpp"
#include "zevo-app/settings/tests/painted_text.hpp"
#include "zevo-app/settings/tests/save_counter.hpp"
#include "zevo-app/shell/autostart.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui5/markers.hpp"
#include "zevo-app/ui5/settings_pieces.hpp"
#include "zevo-app/ui5/tests/support.hpp"
#include "zevo-core/config/app_config.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zevo::settings_pages {
namespace general_page_tests {

using ui::PaintCall;
using ui::PaintKind;
using ui::WidgetRole;

// ---- Pure pieces -----------------------------------------------------------

TEST(GeneralPageTheme, OnlyTheExactTextsPickLightAndSystemAndEveryPickWritesItsText) {
    struct Case {
        std::string_view stored;
        std::uint8_t shown;
    };
    // The stored text is compared exactly: a capital letter, a trailing space or an empty text all
    // fall back to segment 0, the dark theme.
    for (const Case& c : {Case{"light", 1}, Case{"system", 2}, Case{"dark", 0}, Case{"", 0}, Case{"Light", 0},
                          Case{"System", 0}, Case{"light ", 0}})
        EXPECT_EQ(theme_choice(c.stored), c.shown) << '"' << c.stored << '"';
    EXPECT_EQ(theme_text(0), "dark");
    EXPECT_EQ(theme_text(1), "light");
    EXPECT_EQ(theme_text(2), "system");
    // Reading and writing have to agree for all three segments, or a pick would show as another
    // one on the next draw.
    for (std::uint8_t choice = 0; choice < 3; ++choice)
        EXPECT_EQ(theme_choice(theme_text(choice)), choice) << "a written text reads back as its segment";
}

TEST(GeneralPageLanguages, SixteenCodesInCatalogueOrderEachWithItsOwnName) {
    // The position is the language's identity: it is stored in i18n::LANGUAGE and also picks the
    // entry in the table of names. Moving one code without its name would label a language
    // wrongly.
    const std::vector<std::string_view> codes{"en", "es", "fr", "de", "it", "pt", "nl", "pl",
                                              "tr", "cs", "sv", "ru", "uk", "ja", "ko", "zh"};
    // The loop below indexes the table up to the length of this list, so a differing size has to
    // end the test first.
    ASSERT_EQ(i18n::LANGUAGE_CODES.size(), codes.size());
    for (std::size_t i = 0; i < codes.size(); ++i) {
        EXPECT_EQ(i18n::LANGUAGE_CODES[i], codes[i]) << i;
        EXPECT_EQ(i18n::language_index(codes[i]), i) << codes[i];
    }
    // Spot checks that names and codes line up: 5 is "pt", 3 is "de" and 15, the last, is "zh".
    EXPECT_EQ(ui5::LANGUAGE_NAMES[5], "Português (BR)");
    EXPECT_EQ(ui5::LANGUAGE_NAMES[3], "Deutsch");
    EXPECT_EQ(ui5::LANGUAGE_NAMES[15], "中文（简体）");
    // The lookup neither ignores case nor falls back from a region to its language, so "pt-BR"
    // gives index 0 and not the 5 of "pt".
    for (std::string_view outside : {"DE", "", "xx", "pt-BR"})
        EXPECT_EQ(i18n::language_index(outside), 0u) << "English for \"" << outside << '"';
}

TEST(GeneralPageUpdatesView, EachStateShowsItsAnswerAndTheNewestProgressLine) {
    update::UpdateManifest with_notes;
    with_notes.version = "0.4.0";
    with_notes.notes = "Faster start.";
    // The copy differs only in its missing notes, which must leave the headline as it is and the
    // notes text empty.
    update::UpdateManifest bare = with_notes;
    bare.notes.clear();
    using A = UpdatesView::Answer;
    struct Case {
        const char* name;
        update::UpdateStatus status;
        std::vector<std::string> progress;
        UpdatesView view;
    };
    // The status decides the answer and its texts, while the progress line comes from the list
    // alone. Of three lines only the last, "Update refused: x", is shown, and the final case shows
    // a line even though the status has no answer yet.
    const std::vector<Case> cases = {
        {"pending", update::Idle{}, {}, {}},
        {"up to date", update::UpToDate{}, {}, {A::UpToDate, "", "", std::nullopt}},
        {"offer",
         update::Available{with_notes},
         {},
         {A::Offer, "Version 0.4.0 is available.", "Faster start.", {}}},
        {"offer without notes",
         update::Available{bare},
         {},
         {A::Offer, "Version 0.4.0 is available.", "", {}}},
        {"failed",
         update::Failed{"the update server answered 500"},
         {},
         {A::Failed, "Could not check: the update server answered 500", "", {}}},
        {"three progress lines",
         update::Available{bare},
         {"Downloading 0.4.0…", "Downloaded and verified 12 MB. Starting the installer…",
          "Update refused: x"},
         {A::Offer, "Version 0.4.0 is available.", "", "Update refused: x"}},
        {"progress while pending",
         update::Idle{},
         {"Downloading 0.4.0…"},
         {A::None, "", "", "Downloading 0.4.0…"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(updates_view(c.status, c.progress), c.view) << c.name;
}

TEST(GeneralPageFolder, TheTitleIsTheFoldersLastComponentOrVideos) {
    EXPECT_EQ(recordings_folder_title(std::filesystem::path("/home/ana/Videos")), "Videos");
    // The path's own filename() is empty after a trailing slash, so the title has to come from the
    // component before it.
    EXPECT_EQ(recordings_folder_title(std::filesystem::path("/home/ana/Clips/")), "Clips");
    EXPECT_EQ(recordings_folder_title(std::filesystem::path("/home/ana/Vidéos")), "Vidéos");
    EXPECT_EQ(recordings_folder_title(std::nullopt), "Videos");
}

// ---- The page on an App ----------------------------------------------------

// The General page drawn as the settings window draws it (compact, in
// order), then one more text, "Close", to show what the rest of the frame
// speaks.
class GeneralPage : public zevo::testing::AppFixture {
protected:
    // Prepares the settings, the environment and the parts, but no App. A test can therefore still
    // change config or parts before it calls start().
    void SetUp() override {
        AppFixture::SetUp();
        env.set("TMPDIR", dir.path().string());
        // The autostart entry is looked up below this folder, so switching it on in a test writes
        // into the temporary directory and not into the user's own settings.
        env.set("XDG_CONFIG_HOME", dir.file("xdg").string());
        config.ui.tour_done = true;
        config.language = "en";
        parts = fake_parts();
        // Replaces opening on the desktop with a list of the targets, so a test can check what
        // would have been opened and nothing really opens.
        parts.open_with_shell = [this](std::string_view target) -> Result<void> {
            opened.emplace_back(target);
            return {};
        };
    }
    void TearDown() override {
        if (app)
            app->on_exit();
        // The language is shared by the whole process. Without this reset, a test that picked
        // German would leave its texts to the next one.
        i18n::LANGUAGE.store(0);
    }

    // Brings up the App from the present config and parts, then draws two frames so that labels
    // can be found and clicked. Config changes meant for the start have to be made before this
    // call.
    void start() {
        // The language is chosen once at start, as the program's entry does.
        i18n::LANGUAGE.store(i18n::language_index(config.language));
        // The parts are moved into the App, so a second start() needs the new ones that restart()
        // provides.
        app = make_app(std::move(parts));
        // Made after the App, so that the counts concern what the test does and not the App's own
        // start.
        saves = std::make_unique<zevo::testing::SaveCounter>(dir.file("Zevox2"));
        ASSERT_TRUE(saves->works());
        frames(2);
    }
    // The App goes, so the test can start another one on other settings.
    void restart() {
        // The App is shut down before it is destroyed. The new parts do not carry the recorder
        // from SetUp, so targets opened after a restart do not reach `opened`.
        app->on_exit();
        app.reset();
        parts = fake_parts();
    }
    void frame() {
        h.frame([this](ui::Ui& ui) {
            // The area is as tall as the harness window, which lets the long page be painted in
            // full, so the tests can find and click rows without scrolling.
            ui.child_at(ui::Rect::from_min_size({0, 0}, {width, 2600}), ui::Layout::top_down(),
                        [this](ui::Ui& page) {
                            // The marker holds until the end of this block, so the page body is
                            // drawn with it set and it is undone before the next frame.
                            const ui5::MarkerScope<bool> compact(ui5::COMPACT_PANEL, true);
                            settings::page_body(*app, page, settings::SettingsCategory::General);
                            // Translated only after the page has run. A language picked on the
                            // page in this frame therefore already changes this label, which the
                            // language test relies on.
                            ui::label(page, i18n::tr("Close"));
                        });
        });
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }
    // A failed assertion here leaves only this helper, not the test, so the label is printed to
    // show which click went wrong.
    void click(std::string_view label) { ASSERT_TRUE(h.click(label)) << label; }
    // A row of the open language list (a button; the drop-down is a combo box).
    void pick(std::string_view language) {
        // The role matters when the current language is picked again: its name is then on the
        // closed combo box as well as on the list row, and only the row is a button.
        const ui::TreeNode* row = h.find(language, WidgetRole::Button);
        ASSERT_NE(row, nullptr) << language;
        h.click_at(row->rect.center());
    }

    const PaintCall* text(std::string_view start) const {
        return zevo::testing::first_line_text(h.paint(), start);
    }
    // Takes a match anywhere within a painted text, for paths and messages that may be part of a
    // longer one.
    bool painted(std::string_view part) const {
        return zevo::testing::text_containing(h.paint(), part) != nullptr;
    }
    // The row separators drawn between two painted texts.
    std::size_t hairlines_between(std::string_view above, std::string_view below) const {
        // Both texts have to be painted for the count to mean anything. Only their top edges are
        // used: a line counts if it lies strictly between them.
        const PaintCall* top = text(above);
        const PaintCall* bottom = text(below);
        if (top == nullptr || bottom == nullptr)
            return 99;
        std::size_t n = 0;
        // Filters by the separator's theme colour, so lines in other colours are left out. The
        // first point is enough, since a separator is horizontal and has one height.
        for (const PaintCall& line : ui5::testing::calls_in(h.paint(), PaintKind::Line, theme::active()[5]))
            if (!line.points.empty() && line.points[0].y > top->rect.min.y &&
                line.points[0].y < bottom->rect.min.y)
                ++n;
        return n;
    }
    // An empty result means that there is no such switch. Comparing with false thus fails for a
    // missing switch and does not confuse it with one that is off.
    std::optional<bool> switch_on(std::string_view label) const {
        const ui::TreeNode* node = h.find(label, WidgetRole::CheckBox);
        if (node == nullptr || !node->info)
            return std::nullopt;
        return node->info->checked;
    }
    // A missing segment gives false just like an unselected one, so this is only good for checking
    // that a segment is selected.
    bool selected(std::string_view segment) const {
        const ui::TreeNode* node = h.find(segment, WidgetRole::RadioButton);
        return node != nullptr && node->info && node->info->selected;
    }
    update::UpdateState& updates() { return app->update_state(); }
    void open_updates_card() {
        click("Updates");
        frames(2);
        // Drops whatever was counted so far, so that the next take() reports only the saves the
        // test causes afterwards.
        saves->take();
    }

    float width = 760;
    AppParts parts;
    std::vector<std::string> opened;
    ui::testing::Harness h{{900, 2600}};
    // Members are destroyed in reverse order, so the App goes before `opened`, which its callback
    // for opening folders writes to.
    std::unique_ptr<App> app;
    std::unique_ptr<zevo::testing::SaveCounter> saves;
};

TEST_F(GeneralPage, PickingDeutschAppliesAtOnceStoresTheCodeSavesOnceAndCloses) {
    start();
    EXPECT_NE(text("Close"), nullptr);
    click("English");
    ASSERT_NE(h.find("Deutsch"), nullptr) << "the list is open";
    // Empties the counter, so the one save expected below belongs to the pick and not to opening
    // the list.
    saves->take();
    pick("Deutsch");
    EXPECT_NE(text("Schließen"), nullptr) << "the rest of the picking frame is already German";
    // "de" is the fourth code and so has index 3. The running language, the App's settings and the
    // file are checked separately, because each has to be updated.
    EXPECT_EQ(i18n::LANGUAGE.load(), 3u);
    EXPECT_EQ(app->config().language, "de");
    EXPECT_EQ(on_disk().language, "de");
    EXPECT_EQ(saves->take(), 1);
    frames(2);
    // "Español" is neither the old nor the new language, so its name can only be found while the
    // list is open.
    EXPECT_EQ(h.find("Español"), nullptr) << "the list closed";
    EXPECT_NE(h.find("Deutsch", WidgetRole::ComboBox), nullptr) << "the names stay in their own language";

    click("Deutsch");
    pick("Deutsch");
    // The expected count is 1 again and not 2, since each take() starts the count afresh.
    EXPECT_EQ(saves->take(), 1) << "the current language still saves";
    frames(2);
    EXPECT_EQ(h.find("Español"), nullptr) << "and closes";
}

TEST_F(GeneralPage, AStoredCodeOutsideTheTableShowsEnglishAndStaysUntilAPick) {
    // The lookup is case-sensitive, so this code gives index 0 and the page shows English, while
    // the stored text stays different from what is shown.
    config.language = "DE";
    start();
    EXPECT_NE(h.find("English", WidgetRole::ComboBox), nullptr);
    EXPECT_NE(text("Language"), nullptr);
    // Several more frames are drawn to show that showing the fallback does not write it back as
    // "en".
    frames(3);
    EXPECT_EQ(saves->take(), 0);
    EXPECT_EQ(on_disk().language, "DE") << "drawing the page rewrites nothing";
    click("English");
    pick("Français");
    EXPECT_EQ(on_disk().language, "fr");
}

TEST_F(GeneralPage, TheModeRowShowsOnlyWhileSuggested) {
    start();
    EXPECT_EQ(text("Mode"), nullptr);
    EXPECT_EQ(text("Suggested"), nullptr);
    // No separator between the heading, which is painted in capitals, and the language row means
    // that no other row stands in between.
    EXPECT_EQ(hairlines_between("INTERFACE", "Language"), 0u) << "Language is the first row";
    restart();

    // Set between restart() and start(), because the new App is made from the config as it is
    // then.
    config.ui.suggested = true;
    config.ui.mode = "starter";
    start();
    ASSERT_NE(text("Mode"), nullptr);
    EXPECT_NE(text("Suggested"), nullptr) << "the badge";
    EXPECT_EQ(hairlines_between("Mode", "Language"), 1u);
    EXPECT_TRUE(selected("Starter"));

    // Unlike the language and the theme, which save on every pick, the mode is written only when
    // it really changes.
    click("Starter");
    EXPECT_EQ(saves->take(), 0) << "the mode in force changes nothing";
    click("Expert");
    EXPECT_EQ(app->config().ui.mode, "expert");
    EXPECT_EQ(on_disk().ui.mode, "expert");
    EXPECT_EQ(saves->take(), 1);
    EXPECT_FALSE(app->can_undo());
}

TEST_F(GeneralPage, TheThemeWritesEveryPickAndTheComfortSwitchesSaveOnAFlip) {
    config.ui.theme = "Light";
    start();
    EXPECT_TRUE(selected("Dark")) << "a capital letter is not the light theme";
    // The segment is already shown as selected, yet the click matters: it replaces the
    // unrecognised "Light" in the file with "dark".
    click("Dark");
    EXPECT_EQ(on_disk().ui.theme, "dark") << "the shown choice is written out";
    EXPECT_EQ(saves->take(), 1);
    click("System");
    EXPECT_EQ(on_disk().ui.theme, "system");
    EXPECT_EQ(saves->take(), 1);
    // The selection is read from the last drawn frame, so one more is needed after the click.
    frames(1);
    EXPECT_TRUE(selected("System"));

    for (std::string_view label : {"Show advanced controls", "Show help instantly"}) {
        // Both switches must start out off, so that a single click turns them on and the checks of
        // the file below mean something.
        EXPECT_EQ(switch_on(label), false) << label;
        click(label);
        EXPECT_EQ(saves->take(), 1) << label;
    }
    EXPECT_TRUE(on_disk().advanced);
    EXPECT_TRUE(on_disk().explain);
    EXPECT_FALSE(app->can_undo()) << "none of these is an undo step";
}

TEST_F(GeneralPage, OpenHandsTheRecordingsFolderToTheDesktop) {
    start();
    // The lower-case name is that of the fixture's folder. It differs from the capitalised
    // "Videos" that the next test expects when there is no folder.
    EXPECT_NE(text("videos"), nullptr) << "the folder's own name, untranslated";
    EXPECT_TRUE(painted(dir.file("videos").string()));
    click("Open");
    // Comparing the whole list checks the full path and also that the folder was handed over
    // exactly once.
    EXPECT_EQ(opened, std::vector<std::string>{dir.file("videos").string()});
}

TEST_F(GeneralPage, WithoutAFolderTheRowSaysVideosAndOpenDoesNothing) {
    // An empty path stands for no folder. It has to be set before start(), which moves the parts
    // into the App.
    parts.recording_folder = [] { return std::string(); };
    start();
    EXPECT_NE(text("Videos"), nullptr);
    click("Open");
    EXPECT_TRUE(opened.empty());
}

TEST_F(GeneralPage, StartWhenYouSignInWritesAndRemovesTheEntryAndShowsWhatIsOnDisk) {
    start();
    const std::filesystem::path entry = autostart::entry_path();
    // Has to hold before the first click, since the click writes the file. If the path lay outside
    // the temporary directory, the test would change the real sign-in entries.
    ASSERT_TRUE(entry.string().starts_with(dir.file("xdg").string())) << entry;
    EXPECT_EQ(switch_on("Start when you sign in"), false);
    click("Start when you sign in");
    EXPECT_TRUE(std::filesystem::exists(entry));
    frames(1);
    EXPECT_EQ(switch_on("Start when you sign in"), true);
    click("Start when you sign in");
    EXPECT_FALSE(std::filesystem::exists(entry));

    click("Start when you sign in");
    ASSERT_TRUE(std::filesystem::exists(entry));
    // Deletes the file without going through the page. The switch has to follow on the next frame,
    // so it must read the disk and not remember its last click.
    std::filesystem::remove(entry);
    frames(1);
    EXPECT_EQ(switch_on("Start when you sign in"), false) << "removed behind the program's back";
    // Covers the whole test, as nothing has emptied the counter since the start: none of the flips
    // touched the settings.
    EXPECT_EQ(saves->take(), 0) << "the settings file holds none of it";
}

TEST_F(GeneralPage, GoLiveWhenItOpensDecidesTheNextStartOnly) {
    start();
    click("Go live when it opens");
    // The switch stores its choice in camera_running, while the camera itself is left as it is.
    EXPECT_TRUE(on_disk().camera_running);
    EXPECT_EQ(saves->take(), 1);
    EXPECT_FALSE(app->live()) << "nothing goes live now";
}

TEST_F(GeneralPage, TheSetupSectionShowsOnlyWhileTheStepsArePutAway) {
    start();
    EXPECT_EQ(text("SETUP"), nullptr);
    EXPECT_EQ(h.find("Show them again"), nullptr);
    restart();

    config.setup_dismissed = true;
    start();
    ASSERT_NE(text("SETUP"), nullptr);
    click("Show them again");
    EXPECT_FALSE(on_disk().setup_dismissed);
    EXPECT_EQ(saves->take(), 1);
    EXPECT_EQ(app->status(), "Setup steps are back in the welcome tour.");
    // The page was drawn before the flag changed, so the section can only be gone from the next
    // frame on.
    frames(1);
    EXPECT_EQ(text("SETUP"), nullptr);
}

TEST_F(GeneralPage, RunTheSetupGuideOpensTheTourAtItsFirstPageOverTheScenePage) {
    config.setup_dismissed = true;
    start();
    // Starts from another page, so that the change to the Scene page below can be seen.
    app->panels().settings_page = SettingsPage::Help;
    app->panels().settings_open = true;
    click("Run the setup guide");
    EXPECT_EQ(app->panels().tour_step, 0);
    EXPECT_EQ(app->panels().settings_page, SettingsPage::Scene);
    EXPECT_TRUE(app->panels().settings_open);
    EXPECT_EQ(saves->take(), 0);
    // Running the guide is not the same as "Show them again": the steps stay put away and nothing
    // is saved.
    EXPECT_TRUE(on_disk().setup_dismissed);
}

TEST_F(GeneralPage, CheckNowAsksTheServerWithTheStartUpCheckOff) {
    // Not https: the check fails at once, without the network.
    config.server_url = "http://127.0.0.1:1";
    start();
    open_updates_card();
    ASSERT_NE(text("Version 0.3.1"), nullptr);
    EXPECT_FALSE(updates().check.joinable()) << "no check at start";
    click("Check now");
    // Joining a thread that was not started throws, so the test has to stop here if the click
    // began no check.
    ASSERT_TRUE(updates().check.joinable());
    // Waiting for the thread makes the result certain to be in place before the next frame,
    // without any polling or delay.
    updates().check.join();
    frames(1);
    EXPECT_TRUE(painted("Could not check: the update server address must start with https://"));
    EXPECT_EQ(saves->take(), 0);
}

TEST_F(GeneralPage, TheStartUpSwitchSavesAndNeitherStartsNorHidesACheck) {
    start();
    open_updates_card();
    // The answer is put in place directly, so the test needs no server and can tell whether the
    // switch disturbs it.
    updates().status->set(update::UpToDate{});
    frames(1);
    ASSERT_NE(text("Up to date"), nullptr);
    click("Check for a newer version when the app starts");
    EXPECT_TRUE(on_disk().check_updates);
    EXPECT_EQ(saves->take(), 1);
    EXPECT_FALSE(updates().check.joinable()) << "no check started";
    EXPECT_NE(text("Up to date"), nullptr) << "the answer stays";
    click("Check for a newer version when the app starts");
    EXPECT_FALSE(on_disk().check_updates);
}

TEST_F(GeneralPage, DownloadAndInstallStartsOneInstallerAtATime) {
    start();
    open_updates_card();
    // The offer has to look complete, with a version, a 64-digit hash and a size, so that the
    // address is what gets it refused.
    update::UpdateManifest offer;
    offer.version = "0.4.0";
    offer.url = "http://127.0.0.1:1/setup"; // refused before any download
    offer.sha256 = std::string(64, 'a');
    offer.size = 10;
    updates().status->set(update::Available{offer});
    frames(1);
    EXPECT_TRUE(painted("Version 0.4.0 is available."));

    // One already under way: the click is ignored.
    updates().installing->store(true);
    // With the flag already set the click must start no thread and add no progress line, which the
    // next two checks confirm.
    click("Download and install…");
    EXPECT_FALSE(updates().installer.joinable());
    EXPECT_TRUE(updates().progress_lines().empty());

    updates().installing->store(false);
    click("Download and install…");
    ASSERT_TRUE(updates().installer.joinable());
    // Once the thread has ended, its flag and progress lines are final and can be checked without
    // a race.
    updates().installer.join();
    EXPECT_FALSE(updates().installer_running()) << "the thread cleared the flag as it ended";
    frames(1);
    EXPECT_TRUE(painted("Update refused: the installer address is not https"));
    // The download line was replaced by the refusal, as the card shows just the last entry of the
    // progress list.
    EXPECT_FALSE(painted("Downloading 0.4.0…")) << "only the newest line";
    EXPECT_TRUE(painted("Version 0.4.0 is available.")) << "the banner stays for another try";
}

} // namespace general_page_tests
} // namespace zevo::settings_pages
