// The first-run tour over a real App: when it opens, how it closes and
// finishes, what its pages change, where its guide button opens the guide,
// and the window's frame.
#include "zevo-app/settings/wizard/page_install.hpp"
#include "zevo-app/settings/wizard/pages.hpp"
#include "zevo-app/settings/wizard/tour_window.hpp"

#include "zevo-app/app/panel_state.hpp"
#include "zevo-app/live/remote_ui.hpp"
#include "zevo-app/net/guide.hpp"
#include "zevo-app/settings/settings_window.hpp"
#include "zevo-app/settings/tests/tour_fixture.hpp"
#include "zevo-app/ui/color.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zevo::wizard {
namespace tour_window_tests {

using backend::BackendState;

using tour_testing::Tour;

// The first case is the one that opens the tour; the other three set one condition apiece, so a
// failure names the condition that stopped counting. No frame is run between building the App and
// reading the step, so the decision has to be made while the App is being set up.
TEST_F(Tour, OpensByItselfOnlyOnAnEmptySetupThatNeverSawIt) {
    struct Case {
        std::string_view name;
        bool tour_done;
        bool library_source;
        bool main_source;
        bool opens;
    };
    const Case cases[] = {
        {"fresh", false, false, false, true},
        {"done before", true, false, false, false},
        {"a source in the library", false, true, false, false},
        {"a main source in the scene", false, false, true, false},
    };
    for (const Case& c : cases) {
        config.ui.tour_done = c.tour_done;
        // The fixture's config outlives the App, so the sources are emptied and the profiles
        // replaced for each case. Without this a source left by one case could keep the tour shut
        // in the next and hide the real reason.
        config.sources.sources.clear();
        if (c.library_source) {
            NamedSource screen;
            screen.id = 1;
            screen.name = "Screen";
            config.sources.sources.push_back(screen);
        }
        config.profiles = {Profile::make("Default")};
        if (c.main_source)
            config.profiles[0].source_id = 7;
        // The App is built after the config is filled in, because a change to the fixture's config
        // afterwards is not what this test is about: it checks what start-up makes of the values
        // it finds.
        app = make_app(parts());
        EXPECT_EQ(step(), c.opens ? std::optional(TourStep::Welcome) : std::nullopt) << c.name;
        app.reset();
    }
}

// The same key is pressed twice, with a confirmation waiting the first time and cleared the
// second. The first press must leave both the step and the saved flag alone. The second must set
// the flag in memory and on disk, since a flag kept only in memory would bring the tour back at
// the next start.
TEST_F(Tour, EscapeClosesOnceNoConfirmationWaitsAndMarksTheTourDone) {
    start();
    ASSERT_EQ(step(), TourStep::Welcome);
    app->request_confirm(ConfirmKind::ReinstallBackend);
    frames(2);
    press(ui::Key::Escape);
    EXPECT_EQ(step(), TourStep::Welcome) << "the confirmation takes it";
    EXPECT_FALSE(on_disk().ui.tour_done);

    // The confirmation is cleared by hand, so that the second Escape meets a tour with nothing
    // waiting, whatever the first press did to the confirmation.
    app->clear_confirm();
    frames(2);
    press(ui::Key::Escape);
    EXPECT_EQ(step(), std::nullopt);
    EXPECT_TRUE(app->config().ui.tour_done);
    EXPECT_TRUE(on_disk().ui.tour_done);
}

TEST_F(Tour, EscapeOverAnotherWindowClosesOnlyTheTour) {
    struct Case {
        const char* window;
        // A pointer to a member lets one loop body set and read the flag of either window, through
        // the expression app->panels().*c.open.
        bool PanelState::*open;
        void (*draw)(App&, ui::Ctx&);
    };
    const Case cases[] = {
        {"Remote Control", &PanelState::remote_window_open, remote_ui::show_remote_window},
        {"Settings", &PanelState::settings_open, settings::show},
    };
    for (const Case& c : cases) {
        start();
        app->panels().*c.open = true;
        // Both windows are drawn in one frame, the other window before the tour, so they compete
        // for the same Escape. The key must end the tour and leave the other window's flag true; a
        // key handled twice would close both.
        const auto both = [this, &c](ui::Ui& ui) {
            c.draw(*app, ui.ctx());
            show(*app, ui.ctx());
        };
        for (int i = 0; i < 3; ++i)
            h.frame(both);
        // The key goes straight to the harness and the frames are run with the lambda above, so
        // the other window is still being drawn when the key arrives.
        h.tap(ui::Key::Escape);
        h.frame(both);
        h.frame(both);
        EXPECT_EQ(step(), std::nullopt) << c.window;
        EXPECT_TRUE(app->panels().*c.open) << c.window;
    }
}

// A failed opening is kept outside the App until someone takes it. The call at the top empties
// that slot, so the later check for no failure speaks of this test's click and not of something
// left from before.
TEST_F(Tour, OpenTheGuideGoesThroughTheAppsOpenerAndAFailureToTheStatusLine) {
    (void)help_doc::take_failure();
    start(TourStep::Ready);
    ASSERT_TRUE(click("Open the guide"));
    ASSERT_EQ(opened.size(), 1u);
    // The start and the end of the address are checked, not the middle, because the path between
    // them depends on the machine. The ending is the place inside the guide where the reader
    // should land.
    EXPECT_TRUE(opened[0].starts_with("file://")) << opened[0];
    EXPECT_TRUE(opened[0].ends_with("#start")) << opened[0];
    EXPECT_EQ(step(), TourStep::Ready) << "the tour stays";
    EXPECT_EQ(help_doc::take_failure(), std::nullopt);

    // From here the opener refuses. The count staying at 1 shows that the second click added no
    // opening, and the failure must now be there to take, which is how the status line gets to
    // hear of it.
    refuse_opening = true;
    ASSERT_TRUE(click("Open the guide"));
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_NE(help_doc::take_failure(), std::nullopt);
}

// The footer depends on the page: Welcome has nothing to go back to, and Ready has nothing left to
// skip. Both ends are checked, with a step forward and back between them.
TEST_F(Tour, BackSkipAndCloseShowWhereTheyBelong) {
    start();
    EXPECT_FALSE(has_widget("Back")) << "Welcome";
    EXPECT_TRUE(has_widget("Skip setup"));
    EXPECT_TRUE(painted("Takes about a minute · 5 short steps"));
    EXPECT_TRUE(painted("First run"));

    ASSERT_TRUE(click("Get started"));
    EXPECT_EQ(step(), TourStep::InstallCamera);
    EXPECT_TRUE(painted("Step 1 of 5 · Install camera"));
    EXPECT_TRUE(has_widget("Back"));
    ASSERT_TRUE(click("Back"));
    EXPECT_EQ(step(), TourStep::Welcome);

    // The step is written directly into the panel state, which saves clicking through the pages.
    // The frames after it are needed because the widget checks read what was last drawn.
    app->panels().tour_step = static_cast<std::uint8_t>(TourStep::Ready);
    frames(2);
    EXPECT_FALSE(has_widget("Skip setup")) << "Ready";
    EXPECT_TRUE(has_widget("Back"));
    EXPECT_TRUE(has_widget("Close"));

    // Skip and the close button both end the tour as done.
    for (const std::string_view how : {"Skip setup", "Close"}) {
        // The pass before ended the tour and set the flag, so the flag is taken back first.
        // Writing the step below then opens the tour again at the camera page, where both ways of
        // closing are on show.
        app->config_mut().ui.tour_done = false;
        app->panels().tour_step = static_cast<std::uint8_t>(TourStep::Camera);
        frames(2);
        ASSERT_TRUE(click(how)) << how;
        EXPECT_EQ(step(), std::nullopt) << how;
        EXPECT_TRUE(on_disk().ui.tour_done) << how;
    }
}

TEST_F(Tour, FinishingGoesLiveOnlyWhenAskedRegisteredAndNotLiveYet) {
    struct Case {
        std::string_view name;
        bool registered;
        bool live_before;
        bool untick_go_live;
        bool by_enter;
        // This counts all starts during the case, including one made by the test itself. In
        // "already live" the 1 comes from go_live() before the tour is finished, so a second start
        // by the tour would make it 2 and fail.
        int camera_starts;
    };
    const Case cases[] = {
        {"registered", true, false, false, false, 1},
        {"finished with Enter", true, false, false, true, 1},
        {"not registered", false, false, false, false, 0},
        {"already live", true, true, false, false, 1},
        {"go live turned off", true, false, true, false, 0},
    };
    for (const Case& c : cases) {
        registered = c.registered;
        camera_starts = 0;
        // The tick of the "Go live now" box is kept in process memory, which outlives the App.
        // Without removing it, the unticked box of one case would still be unticked in the next.
        ui::process_memory().remove(go_live_now_key());
        start(TourStep::Ready);
        if (c.live_before) {
            app->go_live();
            frames(2);
        }
        // The box is offered only while the camera is not live, as there is nothing to ask for
        // otherwise. The case that unticks it therefore has to be one that is not live before.
        EXPECT_EQ(has_widget("Go live now"), !c.live_before) << c.name;
        if (c.untick_go_live)
            ASSERT_TRUE(click("Go live now")) << c.name;
        if (c.by_enter)
            press(ui::Key::Enter);
        else
            ASSERT_TRUE(click("Start using Zevo Studio")) << c.name;
        EXPECT_EQ(step(), std::nullopt) << c.name;
        EXPECT_EQ(camera_starts, c.camera_starts) << c.name;
        // In these cases being live and having started the camera go together, whether the start
        // came from the test or from finishing the tour. An unregistered camera gives 0 starts and
        // stays off, even though the box is left ticked.
        EXPECT_EQ(app->live(), c.camera_starts > 0) << c.name;
        // The closing message is the same in every case, live or not, so it must not depend on
        // whether the camera was started.
        EXPECT_EQ(app->status(), "Set up. Now choose “Zevo.Studio” in Zoom, Meet or Teams.") << c.name;
        EXPECT_TRUE(on_disk().ui.tour_done) << c.name;
        app.reset();
    }
}

// The choice has to survive the page being left and drawn again. It is checked at the stored value
// through go_live_now() and then at the box itself, so a page that drew a fresh ticked box would
// be caught.
TEST_F(Tour, GoLiveNowStartsTickedAndKeepsTheChoiceAcrossBack) {
    start(TourStep::Ready);
    const ui::TreeNode* box = h.find("Go live now", ui::WidgetRole::CheckBox);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->checked, true);
    ASSERT_TRUE(click("Go live now"));
    EXPECT_FALSE(go_live_now());
    ASSERT_TRUE(click("Back"));
    ASSERT_TRUE(click("Next"));
    ASSERT_EQ(step(), TourStep::Ready);
    // The box is looked up again here because the pages have been redrawn since the first lookup,
    // and the old node describes an earlier frame.
    EXPECT_EQ(h.find("Go live now", ui::WidgetRole::CheckBox)->checked, false);
}

// Each click is checked in the running server, on disk and in the box. Reading the disk after both
// clicks matters: if the second save were missing, the remote would be off now but come back on at
// the next start.
TEST_F(Tour, ThePhoneRemoteOnAndOffAgainLeavesItOffWithTwoSaves) {
    start(TourStep::Ready);
    const std::string label = "Also turn on the phone remote";
    ASSERT_TRUE(click(label));
    EXPECT_TRUE(app->remote_server());
    EXPECT_TRUE(on_disk().remote_enabled) << "the first save";
    EXPECT_EQ(h.find(label, ui::WidgetRole::CheckBox)->checked, true) << "the box follows the server";

    ASSERT_TRUE(click(label));
    EXPECT_FALSE(app->remote_server());
    EXPECT_FALSE(app->config().remote_enabled);
    EXPECT_FALSE(on_disk().remote_enabled) << "the second save";
    EXPECT_EQ(h.find(label, ui::WidgetRole::CheckBox)->checked, false);
}

// Opening the tour by hand is not a first run. It starts at Welcome although it was closed on the
// camera page, and it leaves the done flag set, so leaving it midway cannot make it open by itself
// later.
TEST_F(Tour, QuickStartAfterwardsReopensAtWelcomeAndKeepsItDone) {
    start(TourStep::Camera);
    press(ui::Key::Escape);
    ASSERT_EQ(step(), std::nullopt);
    ASSERT_TRUE(on_disk().ui.tour_done);

    open_tour(*app);
    frames(2);
    EXPECT_EQ(step(), TourStep::Welcome);
    ASSERT_TRUE(click("Get started"));
    ASSERT_TRUE(click("Skip for now"));
    EXPECT_EQ(step(), TourStep::Camera);
    EXPECT_TRUE(app->config().ui.tour_done);
    // A second close saves nothing more.
    std::filesystem::remove(dir.file("Zevox2/config.json"));
    // With the config file deleted just before, any save would create it again. A file that is
    // still absent after Escape shows that closing an already finished tour writes nothing.
    press(ui::Key::Escape);
    EXPECT_EQ(step(), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(dir.file("Zevox2/config.json")));
}

// Registration is looked at before the build state: the first case has a state of Current yet must
// read as not installed. With the camera registered, the state decides between asking for a
// reinstall and simply going on.
TEST_F(Tour, TheInstallPageTellsTheBackendsSituation) {
    struct Case {
        bool registered;
        BackendState state;
        std::string_view sentence;
        std::string_view badge;
        // An index into the theme's colour table, compared with the colour the badge's text is
        // painted in. It keeps the three situations apart by colour as well as by wording.
        std::size_t badge_role;
        std::vector<std::string_view> footer;
    };
    const Case cases[] = {
        {false,
         BackendState::Current,
         "Not installed yet · about 10 seconds",
         "Not installed",
         10,
         {"Install camera", "Check again", "Skip for now"}},
        {true,
         BackendState::Stale,
         "Installed from a different build · reinstall to update it",
         "Needs reinstall",
         29,
         {"Reinstall", "Keep the old one for now"}},
        {true, BackendState::Current, "Installed and ready", "Installed", 26, {"Next"}},
    };
    for (const Case& c : cases) {
        registered = c.registered;
        state = c.state;
        start(TourStep::InstallCamera);
        EXPECT_TRUE(painted(c.sentence)) << c.sentence;
        const ui::PaintCall* badge = ui5::testing::text_call(h.paint(), c.badge);
        ASSERT_TRUE(badge) << c.badge;
        EXPECT_EQ(badge->fill, theme::DARK[c.badge_role]) << c.badge;
        for (const std::string_view label : c.footer)
            EXPECT_TRUE(has_widget(label)) << c.sentence << ": " << label;
        // "Next" is tied to the length of the footer list: the lists hold 3, 2 and 1 labels, and
        // the list of one is the installed case. The other two must not offer it, so that the user
        // picks one of the named choices instead.
        EXPECT_EQ(has_widget("Next"), c.footer.size() == 1) << c.sentence;
        EXPECT_TRUE(painted("Zevo.Studio")) << "the camera's name on the card";
        // Enter never leaves the page.
        press(ui::Key::Enter);
        EXPECT_EQ(step(), TourStep::InstallCamera) << c.sentence;
        app.reset();
    }
}

// Four cases cover the error file: absent, nothing but blanks, text with blanks round it, and text
// while the camera is registered. The third must be shown trimmed, and the fourth must stay hidden
// because a registered camera makes an old error pointless.
TEST_F(Tour, TheLastInstallsErrorShowsOnlyWhenItSaysSomethingAndNothingIsRegistered) {
    const std::string title = "The last install did not finish.";
    struct Case {
        std::optional<std::string> file;
        bool registered;
        std::optional<std::string> shown;
    };
    const Case cases[] = {
        {std::nullopt, false, std::nullopt},
        {" \n\t \r\n", false, std::nullopt},
        {"\n  Registering the camera library failed with status exit code: 5 \n", false,
         "Registering the camera library failed with status exit code: 5"},
        {"Registering the camera library failed with status exit code: 5", true, std::nullopt},
    };
    for (const Case& c : cases) {
        // The file sits in the fixture's folder and stays there between cases, so it is removed
        // first. Otherwise the case without a file would read the text of another one.
        std::filesystem::remove(dir.file("zevo-install-error.txt"));
        if (c.file)
            std::ofstream(dir.file("zevo-install-error.txt")) << *c.file;
        registered = c.registered;
        start(TourStep::InstallCamera);
        EXPECT_EQ(painted_containing(title), c.shown.has_value()) << c.file.value_or("no file");
        if (c.shown)
            EXPECT_TRUE(painted(title + " " + *c.shown)) << *c.shown;
        app.reset();
    }
}

// An install runs outside this process, so the page learns the result by watching for the
// registration. The test plays both sides: it clicks, lets frames pass with nothing registered,
// then flips the flag and expects the page to change without another click.
TEST_F(Tour, InstallCameraShowsTheOutcomeOnThePageByItself) {
    start(TourStep::InstallCamera);
    ASSERT_TRUE(click("Install camera"));
    EXPECT_EQ(elevated, std::vector<std::string>{"--install"});
    EXPECT_EQ(app->status(), "Installing the camera…");
    // Several frames without a registration must not be taken for success or failure: the page
    // still says that nothing is installed and still offers the install.
    frames(3);
    EXPECT_TRUE(has_widget("Install camera")) << "not registered yet";
    EXPECT_TRUE(painted("Not installed"));

    // The install process registers the camera; the page sees it at once.
    registered = true;
    frames(2);
    // The App's own answer is checked along with the page, because the status line, the badge and
    // the footer should all follow from the same discovery. The step stays where it is, so the
    // user can read the result.
    EXPECT_TRUE(app->backend_installed());
    EXPECT_TRUE(painted("Installed and ready"));
    EXPECT_TRUE(painted("Installed"));
    EXPECT_TRUE(has_widget("Next"));
    EXPECT_FALSE(has_widget("Check again"));
    EXPECT_EQ(app->status(), "Installed. Press Go Live to publish it.");
    EXPECT_FALSE(app->install_running());
    EXPECT_EQ(step(), TourStep::InstallCamera) << "the user moves on";
}

TEST_F(Tour, AFailedInstallIsToldOnThePageAndARefusedStartAtOnce) {
    start(TourStep::InstallCamera);
    ASSERT_TRUE(click("Install camera"));
    // The stream is a temporary, so it is closed at the end of this statement and the whole text
    // is on disk before the next frame looks for it. The file appearing is what ends the watched
    // install as failed.
    std::ofstream(dir.file("zevo-install-error.txt")) << "could not write the registration";
    frames(2);
    EXPECT_EQ(app->status(), "Install failed: could not write the registration");
    EXPECT_FALSE(app->install_running());
    EXPECT_TRUE(painted("The last install did not finish. could not write the registration"));
    EXPECT_TRUE(has_widget("Install camera"));

    // This is the other kind of failure: the installer never starts, so there is nothing to watch.
    // The message given by the starter becomes the status as it stands, without the "Install
    // failed:" in front, and no install may be left running.
    elevate_error = "Could not start the camera installer (code 2).";
    ASSERT_TRUE(click("Install camera"));
    EXPECT_EQ(app->status(), "Could not start the camera installer (code 2).");
    EXPECT_FALSE(app->install_running());
}

// The counterpart of the watched install: here no install was started, so a registration made
// elsewhere goes unnoticed until "Check again" asks for it.
TEST_F(Tour, CheckAgainAndReinstallDoTheirWorkOnThePage) {
    start(TourStep::InstallCamera);
    // Registered behind the page's back, as by another copy of the app.
    registered = true;
    frames(2);
    EXPECT_TRUE(has_widget("Install camera")) << "nothing is being watched";
    ASSERT_TRUE(click("Check again"));
    EXPECT_TRUE(app->backend_installed());
    frames(1);
    EXPECT_TRUE(has_widget("Next"));
    EXPECT_TRUE(painted("Installed and ready"));
    app.reset();

    // The second half starts over with an older build registered. "Reinstall" does not act at once
    // but puts up a confirmation of its own kind and leaves the step alone; keeping the old build
    // is a valid way on to the camera page.
    registered = true;
    state = BackendState::Stale;
    start(TourStep::InstallCamera);
    ASSERT_TRUE(click("Reinstall"));
    ASSERT_TRUE(app->pending_confirm());
    EXPECT_EQ(app->pending_confirm()->kind, ConfirmKind::ReinstallBackend);
    EXPECT_EQ(step(), TourStep::InstallCamera);
    ASSERT_TRUE(click("Keep the old one for now"));
    EXPECT_EQ(step(), TourStep::Camera);
}

// The name lives in two places while it is being typed: the config in memory follows each change,
// so the card can show it, while the file waits until the field loses the focus. This avoids a
// save per keystroke.
TEST_F(Tour, TheCameraNameIsKeptAsTypedAndSavedWhenTheFieldLetsGo) {
    start(TourStep::InstallCamera);
    const ui::TreeNode* field = name_field();
    ASSERT_TRUE(field);
    h.click_at(field->rect.center());
    frames(1);
    // The click puts the cursor wherever it lands in the text, so End moves it behind the last
    // letter. That makes the result certain: "Zevo.Studio" and " 2" give "Zevo.Studio 2".
    h.key(ui::Key::End, {});
    h.type(" 2");
    frames(2);
    EXPECT_EQ(app->config().device_name, "Zevo.Studio 2");
    EXPECT_TRUE(painted("Zevo.Studio 2")) << "the card shows it at once";
    EXPECT_EQ(on_disk().device_name, "Zevo.Studio") << "saved only when the field lets go";
    press(ui::Key::Tab);
    EXPECT_EQ(on_disk().device_name, "Zevo.Studio 2");
    EXPECT_EQ(step(), TourStep::InstallCamera);
}

TEST_F(Tour, EscapeInTheNameFieldPutsTheNameBackSavesItAndClosesTheTour) {
    config.ui.tour_done = true; // so closing saves nothing of its own
    config.device_name = "Desk";
    start(TourStep::InstallCamera);
    const ui::TreeNode* field = name_field();
    ASSERT_TRUE(field);
    h.click_at(field->rect.center());
    frames(1);
    h.type("top");
    frames(2);
    // It is enough that the name has changed, because the text goes in where the click put the
    // cursor. The exact result would depend on letter widths.
    ASSERT_NE(app->config().device_name, "Desk");
    std::filesystem::remove(dir.file("Zevox2/config.json"));
    // One key press has to do three things: restore the name from before the edit, save it and
    // close the tour. The file was deleted above and closing saves nothing here, so a new file can
    // only come from the field.
    press(ui::Key::Escape);
    EXPECT_EQ(app->config().device_name, "Desk");
    EXPECT_EQ(step(), std::nullopt);
    ASSERT_TRUE(std::filesystem::exists(dir.file("Zevox2/config.json"))) << "the field's save";
    EXPECT_EQ(on_disk().device_name, "Desk");
}

TEST_F(Tour, TheCameraPagePicksACameraForTheSettingsAndTheWorker) {
    two_cameras = true;
    start(TourStep::Camera);
    // The closed drop-down is found as a ComboBox labelled with the chosen camera, while the
    // entries of its open list are Buttons. Asking for the role tells the two apart when both
    // carry the same label.
    ASSERT_TRUE(h.find("Front camera", ui::WidgetRole::ComboBox));
    ASSERT_TRUE(click("Front camera"));
    ASSERT_TRUE(click("Desk camera"));
    // The second of the two cameras has index 1, and both the live config and the file must hold
    // it, as the pick is saved at once.
    EXPECT_EQ(app->config().source_camera_index, 1u);
    EXPECT_EQ(on_disk().source_camera_index, 1u);
    EXPECT_TRUE(h.find("Desk camera", ui::WidgetRole::ComboBox)) << "the list closed on the pick";

    // Picking the camera already chosen saves nothing.
    std::filesystem::remove(dir.file("Zevox2/config.json"));
    ASSERT_TRUE(click("Desk camera"));
    const ui::TreeNode* row = h.find("Desk camera", ui::WidgetRole::Button);
    ASSERT_TRUE(row) << "the list is open";
    // The entry is clicked by its position, since the label "Desk camera" now belongs to both the
    // drop-down and the entry, and a click by label could hit the wrong one.
    h.click_at(row->rect.center());
    frames(2);
    EXPECT_FALSE(h.find("Desk camera", ui::WidgetRole::Button)) << "and closed again";
    EXPECT_FALSE(std::filesystem::exists(dir.file("Zevox2/config.json")));
    app.reset();

    // With two cameras the valid indices are 0 and 1, so a saved 7 points at no camera. The
    // drop-down must then ask for a choice instead of reading past the list or showing some other
    // camera's name.
    config.source_camera_index = 7;
    start(TourStep::Camera);
    EXPECT_TRUE(h.find("Choose…", ui::WidgetRole::ComboBox));
}

// Enter acts as the way forward on these pages, in contrast to the install page, where it must not
// leave. Two presses go through the starting scene to the page after it.
TEST_F(Tour, EnterMovesOnFromTheCameraPage) {
    start(TourStep::Camera);
    press(ui::Key::Enter);
    EXPECT_EQ(step(), TourStep::StartingScene);
    EXPECT_TRUE(painted("Step 3 of 5 · Starting scene"));
    press(ui::Key::Enter);
    EXPECT_EQ(step(), TourStep::StarterOrExpert);
}

TEST_F(Tour, TheFrameHasItsShadowColumnAndFadingTint) {
    for (const bool light : {false, true}) {
        // The light look is held in an optional so that it is put in place for the light pass
        // alone. It lives until the end of the loop body and so covers both steps drawn there.
        std::optional<ui5::testing::InstalledLook> look;
        if (light)
            look.emplace(h.ctx(), theme::LIGHT);
        const theme::Theme& t = light ? theme::LIGHT : theme::DARK;
        for (const TourStep at : {TourStep::Welcome, TourStep::Camera}) {
            start(at);
            // Welcome has a wider picture column than the numbered steps. The tint must match it
            // exactly: from the window's corner, 440 or 400 wide and 320 down, fading to fully
            // transparent.
            const float column = at == TourStep::Welcome ? 440 : 400;
            const ui::Rect window = window_rect({{0, 0}, {1280, 900}});
            const std::vector<ui::PaintCall> fades = h.paint().of_kind(ui::PaintKind::Fade);
            ASSERT_EQ(fades.size(), 1u);
            EXPECT_EQ(fades[0].rect, (ui::Rect{window.min, {window.min.x + column, window.min.y + 320}}));
            EXPECT_EQ(fades[0].fill, ui::scaled(t[18], 26.0f / 255.0f));
            EXPECT_EQ(fades[0].fill_end.a, 0);
            const std::vector<ui::PaintCall> shadows = h.paint().of_kind(ui::PaintKind::Shadow);
            ASSERT_FALSE(shadows.empty());
            // The first shadow painted has to be the window's own. Its strength depends on the
            // theme, with an alpha of 55 on light and 150 on dark, while the offset and blur are
            // shared.
            EXPECT_EQ(shadows[0].rect, window);
            EXPECT_EQ(shadows[0].shadow.color,
                      (ui::Color32{0, 0, 0, static_cast<std::uint8_t>(light ? 55 : 150)}));
            EXPECT_EQ(shadows[0].shadow.offset, (ui::Vec2{0, 20}));
            EXPECT_EQ(shadows[0].shadow.blur, 48);
            // The progress marks show on the numbered steps only.
            const bool pill =
                !ui5::testing::calls_in(h.paint(), ui::PaintKind::Rect, t[12]).empty() &&
                std::ranges::any_of(
                    ui5::testing::calls_in(h.paint(), ui::PaintKind::Rect, t[12]),
                    [](const ui::PaintCall& c) { return c.rect.width() == 24 && c.rect.height() == 8; });
            // The mark of the current step is recognised by its size of 24 by 8 in the expected
            // colour, as other rectangles may share that colour. Welcome is not a numbered step
            // and must have none.
            EXPECT_EQ(pill, at != TourStep::Welcome);
            app.reset();
        }
    }
}

// The camera page alone, over handed-in values.
TEST(TourCameraPage, NoCameraShowsTheNoticeAndStillTheWorkersError) {
    ui::testing::Harness h{{700, 600}};
    const std::vector<std::string> none;
    CameraPageInputs in;
    in.cameras = none;
    in.worker_error = "Camera stopped delivering frames; retrying…";
    // The page is drawn twice, and neither frame may report a camera as picked, since nothing was
    // clicked and there is nothing to pick.
    for (int i = 0; i < 2; ++i)
        h.frame([&](ui::Ui& ui) { EXPECT_EQ(camera_page(ui, in), std::nullopt); });
    // Both texts are searched for in everything painted, because an empty camera list must not
    // push out the worker's error: the notice and the error appear together.
    bool no_camera = false;
    bool worker = false;
    for (const ui::PaintCall& c : h.paint().calls())
        if (c.kind == ui::PaintKind::Text) {
            no_camera = no_camera || c.text == "No camera found. You can still carry on and show a screen, a "
                                               "window or an image instead.";
            worker = worker || c.text == "Camera stopped delivering frames; retrying…";
        }
    EXPECT_TRUE(no_camera);
    EXPECT_TRUE(worker);
    // A node of the tree may have no widget information, so that is tested before its role is
    // read.
    for (const ui::TreeNode& n : h.tree())
        EXPECT_FALSE(n.info && n.info->role == ui::WidgetRole::ComboBox) << "no drop-down";
}

} // namespace tour_window_tests
} // namespace zevo::wizard
