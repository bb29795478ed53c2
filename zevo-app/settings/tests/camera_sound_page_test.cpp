// The Camera & sound page on an App and the harness, with fake camera
// backend seams and the settings file's writes counted: the backend
// section's states and buttons, the camera name and its note, the
// recording's sound rows and hints, and the background removal and web
// page controls reaching the engine.
#include "zevo-app/settings/tests/settings_page_fixture.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/backend_cache.hpp"
#include "zevo-app/compositor/publisher.hpp"
#include "zevo-app/settings/tests/painted_text.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-core/config/app_config.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace zevo::settings {
namespace camera_sound_page_tests {

// Compared for equality with the App's status, so a rewording there, down to the one-character
// ellipsis, has to be repeated here.
constexpr std::string_view uninstalling = "Uninstalling the camera…";
constexpr std::string_view uninstalled = "Uninstalled. Other apps no longer see the camera.";
constexpr std::string_view new_name_note = "Stop and Go Live again to publish under the new name.";
constexpr std::string_view no_sound = "Recordings will have no sound at all.";
constexpr std::string_view recording_note = "A recording is running. Changes here apply to the next one.";
constexpr std::string_view separate = "Keep microphone and desktop audio as separate tracks";

// Accepts every frame and drops it. A test puts one into the publisher's shared `recorder` so that
// the page sees a recording under way, with nothing encoded or written.
class StandInRecording final : public VideoRecording {
public:
    Result<void> write_video(const OutputFrame&) override { return {}; }
};

class CameraSoundPage : public testing::SettingsPageFixture {
protected:
    // The seams capture `this` and read the members at each call, so a test can change
    // `registered` or `state` after start() and the App gets the new answer the next time it asks.
    // The parts are only handed over in start().
    void SetUp() override {
        SettingsPageFixture::SetUp();
        parts = fake_parts();
        parts.backend_registered = [this] { return registered; };
        parts.backend_state = [this] { return state; };
        // The argument is noted before the outcome is decided, so a start that fails still appears
        // in `started`. Success means only that the child began: it changes nothing about the
        // registration, and the test plays that part by setting `registered` and `state`.
        parts.run_elevated = [this](std::string_view argument) -> Result<void> {
            started.emplace_back(argument);
            if (!child_starts)
                return fail("Could not start the camera installer (code 2).");
            return {};
        };
    }

    // Builds the App from `parts` and opens the page. A test sets its `config` first, and the
    // state loop calls this once per case, with stop() in between.
    void start() {
        SettingsPageFixture::start(parts);
        open(SettingsPage::Setup);
        // Past the window's fade-in, so colours are painted at full strength.
        clock += std::chrono::seconds(1);
        // The fixture's clock and the harness's time are moved separately, each by a second.
        h.advance(1);
        frames(2);
        h.advance(1.0 / 60);
    }
    // on_exit() needs a living App, so it comes before the reset. With the App gone, start() can
    // build the next one in the same test.
    void stop() {
        app->on_exit();
        app.reset();
    }

    // Counts rather than finds, because the banner and the section can show the same label at
    // once. Nodes without widget info are skipped before their role is read.
    int buttons(std::string_view label) const {
        int n = 0;
        for (const ui::TreeNode& node : h.tree())
            if (node.info && node.info->role == ui::WidgetRole::Button && node.info->label == label)
                ++n;
        return n;
    }
    bool shows(std::string_view text) const { return h.find(text) != nullptr; }
    // The section's own button of that label, below the banner's.
    void click_lowest(std::string_view label) {
        // y grows downwards, so the greatest top edge is the lowest button; on a tie the first one
        // found stays. The node belongs to the harness's tree, so its centre is read before
        // further frames are run. A failed ASSERT leaves only this helper, and the calling test
        // goes on.
        const ui::TreeNode* lowest = nullptr;
        for (const ui::TreeNode& n : h.tree())
            if (n.info && n.info->role == ui::WidgetRole::Button && n.info->label == label &&
                (lowest == nullptr || n.rect.min.y > lowest->rect.min.y))
                lowest = &n;
        ASSERT_NE(lowest, nullptr) << label;
        h.click_at(lowest->rect.center());
        frames(2);
    }
    // Whether a settings row titled `title` shows `hint` under it (the two
    // are one painted text).
    bool row_hint(std::string_view title, std::string_view hint) const {
        // The whole painted text has to equal title, line break and hint, so extra words after the
        // hint fail the check as well. A title that is not painted gives false.
        const ui::PaintCall* row = testing::first_line_text(h.paint(), title);
        return row != nullptr && row->text == std::string(title) + "\n" + std::string(hint);
    }
    // The colour of the painted text `text` in semibold 13, if painted so.
    std::optional<ui::Color32> semibold_colour(std::string_view text) const {
        // The first matching call decides. Text painted in another family or size gives nullopt,
        // which equals no colour, so a comparison with a theme colour fails instead of passing by
        // accident.
        for (const ui::PaintCall& call : h.paint().of_kind(ui::PaintKind::Text))
            if (call.text == text && call.font_family == "inter-semibold" && call.font_size == 13)
                return call.fill;
        return std::nullopt;
    }
    // Types `text` into the focused field, a frame after each character.
    void type_each(std::string_view text) {
        // The frame between characters makes each one an edit of its own, which the count of one
        // write per keystroke depends on. The text is split by byte, so it has to be ASCII: a
        // longer UTF-8 character would arrive in pieces.
        for (const char c : text) {
            h.type(std::string(1, c));
            frames(1);
        }
    }
    // The settings held by the scene runtime, as opposed to app->config(). Checking both shows
    // that a control's change was passed on and not just stored. Needs a started App.
    const RenderSettings& engine() const { return app->publisher().scene_runtime()->settings; }

    AppParts parts;
    // What the seams report about the machine. Nothing ties the two together, so a test that
    // changes one sets the other to match.
    bool registered = false;
    backend::BackendState state = backend::BackendState::NotInstalled;
    bool child_starts = true;
    // The argument of each attempt to start the child, in order. It is not emptied within a test,
    // so later expectations list the earlier attempts too.
    std::vector<std::string> started;
};

TEST_F(CameraSoundPage, TheBackendSectionShowsEachStateWithItsBadgeAndInstallButton) {
    // `third` is the label expected on the section's install button, and `warning` picks which
    // colour the badge is checked for.
    struct Case {
        bool registered;
        backend::BackendState state;
        std::string_view hint;
        std::string_view badge;
        bool warning;
        std::string_view third;
    };
    const theme::Theme& look = theme::active();
    for (const Case& c : {
             Case{false, backend::BackendState::NotInstalled, "Not installed", "Not installed", true,
                  "Install"},
             Case{true, backend::BackendState::Current, "Installed and up to date", "Up to date", false,
                  "Reinstall"},
             Case{true, backend::BackendState::Stale, "A different build from this app", "Needs reinstall",
                  true, "Reinstall"},
         }) {
        SCOPED_TRACE(c.hint);
        registered = c.registered;
        state = c.state;
        start();
        EXPECT_TRUE(row_hint("Camera backend", c.hint));
        // The warning badges are looked up by their font as well as their text. The up-to-date
        // badge is accepted in any font, as long as one painted text with its words has the
        // success colour.
        if (c.warning) {
            EXPECT_EQ(semibold_colour(c.badge), look.warning);
        } else {
            const ui::TreeNode* badge = h.find(c.badge);
            ASSERT_NE(badge, nullptr);
            bool green = false;
            for (const ui::PaintCall& call : h.paint().of_kind(ui::PaintKind::Text))
                green |= call.text == c.badge && call.fill == look.success;
            EXPECT_TRUE(green);
        }
        // The banner above the section offers the same action when there is
        // one to take; the section's button stands in every state.
        const int banner = c.state == backend::BackendState::Current ? 0 : 1;
        EXPECT_EQ(buttons(c.third), 1 + banner);
        EXPECT_EQ(buttons(c.third == "Install" ? "Reinstall" : "Install"), 0);
        EXPECT_EQ(buttons("Uninstall"), 1);
        EXPECT_EQ(buttons("Refresh"), 1);
        // The App has to be gone before the next case changes what the seams answer and builds
        // another.
        stop();
    }
}

TEST_F(CameraSoundPage, UninstallAndRefreshWithNothingRegistered) {
    // `registered` is false from the outset, so the uninstall has its goal as soon as it is
    // checked: the status goes straight to the final text, with no "Uninstalling" in between.
    start();
    click("Uninstall");
    EXPECT_EQ(started, std::vector<std::string>{"--uninstall"}) << "the child starts all the same";
    EXPECT_EQ(app->status(), uninstalled) << "nothing is registered, so the uninstall is done";

    click("Refresh");
    EXPECT_EQ(app->status(), "Still not installed.");
    // The registration changes behind the App's back here, with no install being followed, and the
    // press on Refresh is what brings the status up to date.
    registered = true;
    state = backend::BackendState::Current;
    click("Refresh");
    EXPECT_EQ(app->status(), "Installed. Press Go Live to publish it.");
    EXPECT_TRUE(row_hint("Camera backend", "Installed and up to date")) << "the page follows at once";
    EXPECT_EQ(buttons("Reinstall"), 1);

    // The registration is already there, so this install counts as finished at the first look and
    // nothing is left running.
    click("Reinstall");
    EXPECT_EQ(started, (std::vector<std::string>{"--uninstall", "--install"}));
    EXPECT_EQ(app->status(), "Installed. Press Go Live to publish it.") << "already registered";
    EXPECT_FALSE(app->install_running());
}

TEST_F(CameraSoundPage, InstallAndUninstallAreFollowedUntilTheRegistrationShowsThem) {
    start();
    // The banner has an Install button too while nothing is registered, so the label alone would
    // not say which one is pressed.
    click_lowest("Install");
    EXPECT_EQ(started, std::vector<std::string>{"--install"});
    EXPECT_EQ(app->status(), "Installing the camera…");
    EXPECT_TRUE(row_hint("Camera backend", "Not installed"));
    // This is the child's work being done: from here the seams report a finished install. One
    // frame is enough for the status to follow, and the hint is checked after a second.
    registered = true;
    state = backend::BackendState::Current;
    frames(1);
    EXPECT_EQ(app->status(), "Installed. Press Go Live to publish it.");
    frames(1);
    EXPECT_TRUE(row_hint("Camera backend", "Installed and up to date")) << "no Refresh needed";

    click("Uninstall");
    EXPECT_EQ(app->status(), uninstalling);
    EXPECT_TRUE(app->backend_installed()) << "still registered";
    // The same in reverse. Until the registration is gone the App goes on reporting the camera as
    // installed, even though the child was started without trouble.
    registered = false;
    state = backend::BackendState::NotInstalled;
    frames(2);
    EXPECT_EQ(app->status(), uninstalled);
    EXPECT_FALSE(app->backend_installed());
    EXPECT_TRUE(row_hint("Camera backend", "Not installed"));

    // An uninstall that never shows ends after the wait with what is true.
    registered = true;
    state = backend::BackendState::Current;
    click("Refresh");
    click("Uninstall");
    // The uninstall is given the same limit as an install. One second short of `install_wait` it
    // is still being followed; two seconds more put the clock one second past the limit, and the
    // next frame gives up. The registration never changed, so the camera still counts as
    // installed.
    clock += backend::install_wait - std::chrono::seconds(1);
    frames(1);
    EXPECT_EQ(app->status(), uninstalling);
    clock += std::chrono::seconds(2);
    frames(1);
    EXPECT_EQ(app->status(), "The camera is still installed: the uninstall did not finish.");
    EXPECT_FALSE(app->install_running());
    EXPECT_TRUE(app->backend_installed());
}

TEST_F(CameraSoundPage, UninstallWhileLiveTakesTheCameraDownEvenWhenTheChildFails) {
    registered = true;
    state = backend::BackendState::Current;
    // run_elevated now returns its error, which has to reach the status word for word.
    child_starts = false;
    start();
    app->go_live();
    ASSERT_TRUE(app->live());
    frames(2);
    click("Uninstall");
    // The attempt is recorded although it failed. Going off air does not wait for the child's
    // success, while the registration is untouched because no child ran to remove it.
    EXPECT_EQ(started, std::vector<std::string>{"--uninstall"});
    EXPECT_FALSE(app->live());
    EXPECT_FALSE(app->publisher().shared()->live.load()) << "the time on air stops";
    EXPECT_EQ(app->status(), "Could not start the camera installer (code 2).");
    EXPECT_TRUE(app->backend_installed());
    EXPECT_FALSE(app->install_running());
}

TEST_F(CameraSoundPage, TheCameraNameSavesEveryKeystrokeAndTheNoteFollowsTheLiveName) {
    // Set before start(), so the App goes live under "Cam" and later edits have a published name
    // to differ from.
    config.device_name = "Cam";
    start();
    app->go_live();
    ASSERT_EQ(app->live_camera_name(), "Cam");
    frames(2);
    EXPECT_FALSE(shows(new_name_note));
    const ui::TreeNode* field = name_field();
    ASSERT_NE(field, nullptr);
    h.click_at(field->rect.center());
    // Puts the caret after "Cam", so what is typed next is appended wherever the click landed.
    h.tap(ui::Key::End);
    frames(2);
    // take() returns the writes counted since the last call and starts again from zero. This one
    // drops whatever came before the typing.
    saves->take();

    type_each(" 2");
    EXPECT_EQ(saves->take(), 2) << "one write per keystroke";
    EXPECT_EQ(on_disk().device_name, "Cam 2") << "taken as typed";
    frames(1);
    EXPECT_TRUE(shows(new_name_note));
    EXPECT_EQ(semibold_colour(new_name_note), theme::active().warning);
    EXPECT_EQ(app->live_camera_name(), "Cam") << "the live camera keeps its name";

    // The name goes from "Cam 2" to "Cam " and then to "Cam". The comparison with the live name
    // does not trim, so the note stays for the first step and leaves at the second. Each step is a
    // write, hence two.
    h.tap(ui::Key::Backspace);
    frames(1);
    EXPECT_TRUE(shows(new_name_note)) << "\"Cam \" is not \"Cam\"";
    h.tap(ui::Key::Backspace);
    frames(2);
    EXPECT_FALSE(shows(new_name_note));
    EXPECT_EQ(saves->take(), 2);

    // The name is the same as before, yet Enter writes once more.
    h.tap(ui::Key::Enter);
    frames(2);
    EXPECT_EQ(saves->take(), 1) << "Enter saves too";

    app->stop_live();
    // The field is looked up again because frames have been drawn since the earlier node was
    // found.
    h.click_at(name_field()->rect.center());
    h.tap(ui::Key::End);
    type_each("x");
    frames(1);
    EXPECT_EQ(on_disk().device_name, "Camx");
    EXPECT_FALSE(shows(new_name_note)) << "never while not live";
}

TEST_F(CameraSoundPage, TheSeparateTracksRowShowsWhileBothSoundsAreOnAndKeepsItsValue) {
    // Set to true beforehand, so that a hidden row which reset its value would show up on disk.
    config.recording.separate_tracks = true;
    start();
    scroll_down(10);
    EXPECT_TRUE(shows(separate));
    EXPECT_FALSE(shows(no_sound));
    EXPECT_FALSE(shows(recording_note));

    // Both sounds start out on, so turning off one is enough to hide the row. The no-sound hint
    // needs both off and comes with the next click.
    click("Record my microphone");
    EXPECT_FALSE(app->config().recording.microphone);
    EXPECT_EQ(saves->take(), 1);
    EXPECT_FALSE(shows(separate));
    EXPECT_TRUE(on_disk().recording.separate_tracks) << "hidden, its value stays";

    click("Record desktop audio");
    EXPECT_TRUE(shows(no_sound));
    EXPECT_FALSE(shows(separate));

    {
        // `recorder` is shared state and is changed under its lock. The block ends before frames
        // are drawn, so drawing code that takes the same lock is not held up by this test.
        const auto& shared = app->publisher().shared();
        std::lock_guard lock(shared->recorder_lock);
        shared->recorder = std::make_unique<StandInRecording>();
    }
    frames(2);
    EXPECT_TRUE(shows(recording_note));
    // Drops the write of the desktop audio click above, so the count of two belongs to the clicks
    // made while recording.
    saves->take();
    click("Record my microphone");
    click("Record desktop audio");
    EXPECT_EQ(saves->take(), 2) << "saved at once while recording";
    EXPECT_TRUE(shows(separate));
    EXPECT_FALSE(shows(no_sound));
    // Microphone and desktop audio are on again, and the separate tracks value has come through
    // both hidden spells unchanged.
    EXPECT_EQ(on_disk().recording, (RecordingSettings{true, true, true}));
    {
        const auto& shared = app->publisher().shared();
        std::lock_guard lock(shared->recorder_lock);
        shared->recorder.reset();
    }
    frames(2);
    EXPECT_FALSE(shows(recording_note));
}

TEST_F(CameraSoundPage, TheBackgroundRemovalControlsReachTheEngineWithOneSaveEach) {
    start();
    scroll_down(10);
    click("Background removal");
    scroll_down(10);
    // The card's summary joins the tracking switch and the threshold to two decimals. These are
    // the values before any control is touched.
    EXPECT_TRUE(shows("Tracking on · 0.60"));

    click("Track who is cut out, frame to frame");
    EXPECT_FALSE(app->config().stable_background_removal);
    EXPECT_FALSE(engine().stable_background);
    EXPECT_EQ(saves->take(), 1);

    // The loop has no break, so the last slider in the tree is the one used.
    const ui::TreeNode* slider = nullptr;
    for (const ui::TreeNode& n : h.tree())
        if (n.info && n.info->role == ui::WidgetRole::Slider)
            slider = &n;
    ASSERT_NE(slider, nullptr);
    // One pixel inside the left edge keeps the click on the slider and brings the threshold from
    // 0.60 to 0.30. The whole click costs a single write.
    h.click_at({slider->rect.min.x + 1, slider->rect.center().y});
    frames(1);
    EXPECT_NEAR(app->config().background_threshold, 0.30f, 1e-5f);
    EXPECT_NEAR(engine().background_threshold, 0.30f, 1e-5f);
    EXPECT_EQ(saves->take(), 1);
    EXPECT_TRUE(shows("Tracking off · 0.30"));

    click("More");
    EXPECT_EQ(app->config().background_edge_trim, 3u);
    EXPECT_EQ(engine().background_edge_trim, 3u);
    EXPECT_EQ(saves->take(), 1);
    // Three presses starting from 3 go at least one past the floor, so the result shows that the
    // value is held at 1 and does not reach 0.
    for (int i = 0; i < 3; ++i)
        click("Less");
    EXPECT_EQ(engine().background_edge_trim, 1u) << "the stepper stops at 1";
    EXPECT_EQ(on_disk().background_edge_trim, 1u);
}

TEST_F(CameraSoundPage, TheWebPagesCardSetsTheWarmScenesAndCountsThePagesElsewhere) {
    // Pages only in the scenes off air: no browser starts in the test.
    for (const char* url : {"https://a.example", "https://b.example"}) {
        WebLayer web;
        web.url = url;
        Layer layer;
        layer.kind = web;
        config.profiles[1].layers.push_back(layer);
    }
    // The same two pages again in a third scene. Four layers name two distinct pages, so the hint
    // says 2 and not 4.
    config.profiles[2].layers = config.profiles[1].layers;
    start();
    scroll_down(10);
    click("Background web pages");
    scroll_down(10);
    EXPECT_TRUE(shows("0 headless browser(s) running right now. 2 more web page(s) exist across your other "
                      "scenes and will start when first shown."));
    click("More");
    EXPECT_EQ(app->config().web_view_cache, 4u);
    EXPECT_EQ(engine().web_view_cache, 4u);
    EXPECT_EQ(saves->take(), 1);
    EXPECT_EQ(on_disk().web_view_cache, 4u);
}

} // namespace camera_sound_page_tests
} // namespace zevo::settings
