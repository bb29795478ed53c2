/*
 * Drives a whole App through its public calls, as panels, remote, hotkeys and the frame loop do,
 * and checks the status line, toast, log, saved settings and the state shared with the render
 * thread. The fixture saves its config before it makes an App, so a test edits config first and
 * starts afterwards. Timers are driven by the times handed to update(), while the render thread,
 * sound and remote port are real and have to be waited for or closed. The fake parts read fixture
 * members at each call, so a test can change their answers while the App runs.
 */
#include "zevo-app/app/app.hpp"

#include "zevo-app/app/editing.hpp"
#include "zevo-app/app/tests/app_fixture.hpp"

#include "testing/child_process.hpp"
#include "testing/files.hpp"
#include "testing/pulse_server.hpp"
#include "testing/scoped_env.hpp"
#include "zevo-app/capture/camera.hpp"
#include "zevo-app/compositor/publisher.hpp"
#include "zevo-app/compositor/render_settings.hpp"
#include "zevo-app/compositor/virtual_camera.hpp"
#include "zevo-app/media/music.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/config/presets.hpp"
#include "zevo-core/config/scene_sets.hpp"
#include "zevo-core/log.hpp"
#include "zevo-platform/virtual_camera.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

namespace zevo {
namespace {

namespace rc = remote_command;
using namespace std::chrono_literals;

// Stands in for waiting: the App measures its delays against the time given here, so t + 2s is a
// pass two seconds later without a sleep. With close set, the pass also carries the window's close
// request.
UpdateInputs pass_at(App::Clock::time_point now, bool close = false) {
    UpdateInputs in;
    in.now = now;
    in.close_requested = close;
    return in;
}

// A pass with what the frame's key capture decided.
UpdateInputs answer(ChordPoll poll) {
    UpdateInputs in;
    in.chord = poll;
    return in;
}

// An answer that ends a capture with a combination. A default ChordPoll leaves the capture waiting
// and Kind::Cancel ends it without a result.
ChordPoll chord(Hotkey hotkey) {
    return ChordPoll{.kind = ChordPoll::Kind::Chord, .chord = hotkey};
}

// An App with a fake microphone and camera whose answers the test sets.
class AppTest : public testing::AppFixture {
protected:
    // Takes the shared fakes and replaces those a test steers. The lambdas hold the fixture and
    // read its members when called, so setting registered or camera_error after start() still
    // counts. The Apps are locals of the test bodies and so are gone before the fixture is.
    AppParts parts() {
        AppParts p = fake_parts();
        p.backend_registered = [this] { return registered; };
        p.start_camera = [this](const std::string& name, std::uint64_t) -> Result<VirtualCamera> {
            // Counted before the error check, so a refused start counts as well.
            ++camera_starts;
            if (camera_error)
                return fail(*camera_error);
            return VirtualCamera(name, nullptr);
        };
        p.mic_muted = [this]() -> Result<bool> { return muted; };
        p.set_mic_muted = [this](bool m) -> Result<void> {
            muted = m;
            return {};
        };
        p.camera_stop_wait = 1500ms;
        return p;
    }

    // Writes config to disk again on each call. A second App in the same test therefore loads the
    // fixture's settings and not those the first one saved, unless the test copies them back into
    // config.
    std::unique_ptr<App> start() { return make_app(parts()); }

    bool registered = false;
    bool muted = false;
    int camera_starts = 0;
    std::optional<std::string> camera_error;
};

// With the backend unregistered, the first status points to the installation steps. Step 0 is the
// tour's first step, so it has to be told apart from a tour that is not open.
TEST_F(AppTest, FirstRunNamesTheInstallStateAndOpensTheTour) {
    registered = false;
    config.profiles = {Profile::make("Default")};
    auto app = start();
    EXPECT_EQ(app->status(), "Not installed yet — the steps beside the preview walk you through it.");
    EXPECT_EQ(app->tour_step(), 0);
    EXPECT_FALSE(app->live());
}

TEST_F(AppTest, GoLiveAtStartWhenItWasLiveIsLoggedAndTold) {
    registered = true;
    // The saved flag is what makes the App go live while it is being made; the test itself never
    // calls go_live().
    config.camera_running = true;
    auto app = start();
    EXPECT_TRUE(app->live());
    EXPECT_EQ(camera_starts, 1);
    EXPECT_EQ(app->status(), "\"Zevo.Studio\" is live again, as set in Settings › General. Pick it in "
                             "Zoom/Meet/Teams; leave this app running.");
    EXPECT_NE(new_log().find("published as \"Zevo.Studio\" at start (Go live when it opens)"),
              std::string::npos)
        << new_log();
    // No pass has run yet, so the status is turned into a toast by hand, as the first update()
    // would do.
    app->status_to_toast(app->now());
    EXPECT_EQ(app->toast_text(), app->status()) << "shown at start";

    camera_error = "the camera is busy";
    // The first App is still alive here, and start() saves camera_running as true again. The
    // failed start is told and logged, yet the App comes up and is merely not live.
    auto second = start();
    EXPECT_FALSE(second->live());
    EXPECT_EQ(second->status(), "Could not restart the camera: the camera is busy");
    EXPECT_NE(new_log().find("failed to go live at start: the camera is busy"), std::string::npos);
}

TEST_F(AppTest, SwitchingScenesPublishesAndSaves) {
    auto app = start();
    app->switch_scene(1);
    EXPECT_EQ(app->config().active_profile, 1u);
    EXPECT_EQ(app->status(), "Switched to \"B\".");
    EXPECT_EQ(on_disk().active_profile, 1u);
    EXPECT_EQ(app->publisher().scene_runtime()->profile.name, "B");

    // Neither call may move the scene: 1 is in use already and 3 is one past the last of the three
    // scenes, 0 to 2. Both requests are logged all the same.
    app->switch_scene(1);
    app->switch_scene(3);
    EXPECT_EQ(app->config().active_profile, 1u);
    const std::string log = new_log();
    EXPECT_NE(log.find("switch 1 -> 1"), std::string::npos);
    EXPECT_NE(log.find("switch 1 -> 3"), std::string::npos);

    // A scene switch is no toast; the next status is.
    app->update({});
    EXPECT_FALSE(app->toast_text());
    app->toggle_blank();
    app->update({});
    EXPECT_EQ(app->toast_text(), "Blanked.");
}

TEST_F(AppTest, UndoAndRedoRestoreWholeSettings) {
    auto app = start();
    app->undo();
    EXPECT_EQ(app->status(), "Nothing to undo.");

    app->switch_scene(2);
    // The step has to be pushed before the change, because it keeps the settings as they stand:
    // three scenes, the third active. undo() brings those back and keeps the one-scene state for
    // redo().
    app->push_undo("delete-scene");
    app->config_mut().profiles.resize(1);
    app->publish_scene();
    app->undo();
    EXPECT_EQ(app->status(), "Undone.");
    EXPECT_EQ(app->config().profiles.size(), 3u);
    app->redo();
    EXPECT_EQ(app->status(), "Redone.");
    // The restored settings hold one scene: the current one is clamped.
    EXPECT_EQ(app->config().profiles.size(), 1u);
    EXPECT_EQ(app->config().active_profile, 0u);
    EXPECT_EQ(on_disk().profiles.size(), 1u);
    app->redo();
    EXPECT_EQ(app->status(), "Nothing to redo.");
}

// One of the settings that reach the render thread inside the scene
// snapshot: how a test changes it, and how the snapshot shows the change.
struct RenderSettingCase {
    const char* name;
    // Has to move the setting away from its default. The edit test first asserts that a fresh App
    // does not show the change, so a row that sets the default value fails there.
    std::function<void(AppConfig&)> change;
    // Looks at the render thread's copy, where two settings have other names: flip_output arrives
    // as mirror, and stable_background_removal as stable_background.
    std::function<bool(const RenderSettings&)> changed;
};

// The comparison with 0.35f is exact, so the value has to come through the hand-over and through
// config.json unaltered. A new row also needs a line in the edit test, where the settings are put
// back by hand for the restored snapshot.
const RenderSettingCase render_setting_cases[] = {
    {"flip_output", [](AppConfig& c) { c.flip_output = true; },
     [](const RenderSettings& r) { return r.mirror; }},
    {"background_threshold", [](AppConfig& c) { c.background_threshold = 0.35f; },
     [](const RenderSettings& r) { return r.background_threshold == 0.35f; }},
    {"background_edge_trim", [](AppConfig& c) { c.background_edge_trim = 4; },
     [](const RenderSettings& r) { return r.background_edge_trim == 4; }},
    {"web_view_cache", [](AppConfig& c) { c.web_view_cache = 7; },
     [](const RenderSettings& r) { return r.web_view_cache == 7; }},
    {"stable_background_removal", [](AppConfig& c) { c.stable_background_removal = false; },
     [](const RenderSettings& r) { return !r.stable_background; }},
};

// The render settings the render thread draws its next tick with, once it
// has drawn two more.
RenderSettings settings_in_force(App& app) {
    const Publisher& publisher = app.publisher();
    // One more frame would not be enough, since a tick already under way may have begun with the
    // earlier settings. From 10 frames the loop waits for 12, and the second of those began after
    // this call.
    const std::uint64_t from = publisher.frames();
    const auto until = std::chrono::steady_clock::now() + 5s;
    // Gives up after 5 s, so that a render thread that has stopped fails the check below instead
    // of hanging the test.
    while (publisher.frames() < from + 2 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(5ms);
    EXPECT_GE(publisher.frames(), from + 2) << "the render thread stopped ticking";
    return publisher.scene_runtime()->settings;
}

TEST_F(AppTest, TheFirstSceneIsDrawnWithTheSettingsOfTheDocument) {
    // The changes are made before the App exists and nothing is published afterwards, so they can
    // reach the render thread only with the very first scene.
    for (const auto& c : render_setting_cases)
        c.change(config);
    auto app = start();
    const RenderSettings first = settings_in_force(*app);
    for (const auto& c : render_setting_cases)
        EXPECT_TRUE(c.changed(first)) << c.name;
    // Comparing the whole object also covers render settings that have no row in the table.
    EXPECT_EQ(first, RenderSettings::from(app->config()));
}

TEST_F(AppTest, EachRenderSettingReachesTheNextTickByEditUndoAndPresetLoad) {
    for (const auto& c : render_setting_cases) {
        // A new App for each row, loaded from the unchanged config, so no row sees the change of
        // another.
        auto app = start();
        ASSERT_FALSE(c.changed(settings_in_force(*app))) << c.name;

        app->push_undo("settings");
        c.change(app->config_mut());
        // Editing the config alone does not reach the render thread; publish_scene() hands over a
        // new snapshot, and the check of the file below shows that it saves too.
        app->publish_scene();
        EXPECT_TRUE(c.changed(settings_in_force(*app))) << c.name << " after the edit";
        EXPECT_TRUE(c.changed(RenderSettings::from(on_disk()))) << c.name << " was saved";

        app->undo();
        EXPECT_FALSE(c.changed(settings_in_force(*app))) << c.name << " after the undo";
        app->redo();
        EXPECT_TRUE(c.changed(settings_in_force(*app))) << c.name << " after the redo";
        // Back to the default, so that the change shown after the preset load can only come from
        // the edit that follows.
        app->undo();

        // Loading a preset replaces the scenes and libraries; the hand-over
        // that follows carries the settings as they stand then.
        c.change(app->config_mut());
        const Preset preset = presets::config_to_preset(app->config(), "Setup");
        presets::merge_into_config(preset, app->config_mut(), false, false, false);
        app->publish_scene();
        EXPECT_TRUE(c.changed(settings_in_force(*app))) << c.name << " after the preset load";

        AppConfig restored = app->config();
        // Each value here has to make its row's changed() false: 0.6 against 0.35, 2 against 4, 3
        // against 7 and the two flags turned round. restore_snapshot() is given no separate
        // publish, so it has to hand the scene over itself.
        restored.flip_output = false;
        restored.background_threshold = 0.6f;
        restored.background_edge_trim = 2;
        restored.web_view_cache = 3;
        restored.stable_background_removal = true;
        app->restore_snapshot(restored);
        EXPECT_FALSE(c.changed(settings_in_force(*app))) << c.name << " after a restored snapshot";
    }
}

TEST_F(AppTest, FailedSaveIsKeptUntilAGoodOne) {
    auto app = start();
    const auto folder = dir.file("Zevox2");
    // A folder in place of config.json makes the rename fail, also as root.
    std::filesystem::remove(folder / "config.json");
    // The inner folder x keeps config.json from being an empty folder.
    std::filesystem::create_directories(folder / "config.json" / "x");
    app->save_config();
    ASSERT_TRUE(app->save_error());
    EXPECT_TRUE(app->status().starts_with("Could not save settings: "));
    std::filesystem::remove_all(folder / "config.json");
    // Puts another text on the status line, so that the last check can show that a good save
    // clears the error without a message of its own.
    app->toggle_blank();
    app->save_config();
    EXPECT_FALSE(app->save_error());
    EXPECT_EQ(app->status(), "Blanked.");
}

TEST_F(AppTest, ASettingsFolderThatTakesNoFilesIsToldOnceAtStart) {
    auto app = start();
    app->check_settings_folder();
    EXPECT_FALSE(app->save_error()) << "the test's folder takes files";

    // A file where the settings folder's parent should be: no folder can be
    // made there, also as root.
    std::ofstream(dir.file("not-a-folder")) << "x";
    // The App is already running, so this works because the settings folder is looked up from
    // APPDATA again when it is checked and saved to.
    env.set("APPDATA", dir.file("not-a-folder").string());
    ::testing::internal::CaptureStderr();
    // Check and save fail for the same reason one after the other, which is where a second message
    // would appear.
    app->check_settings_folder();
    app->save_config();
    const std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(app->status().starts_with("Could not save settings: ")) << app->status();
    ASSERT_TRUE(app->save_error());
    // The first and the last occurrence are the same, so there is no second one. Both would also
    // be equal if the text were absent, which is why the next check is needed.
    EXPECT_EQ(told.find("Could not save settings: "), told.rfind("Could not save settings: ")) << told;
    EXPECT_NE(told.find("Could not save settings: "), std::string::npos) << told;
}

TEST_F(AppTest, ChangeCheckSavesOncePerChange) {
    auto app = start();
    // Taken after the App was made, so a pass at t + 2s is at least two seconds into its life.
    auto t = App::Clock::now();
    app->update(pass_at(t + 2s)); // first hash: saves once
    const auto file = dir.file("Zevox2/config.json");
    // With the file gone, any later write shows as the file coming back.
    std::filesystem::remove(file);
    app->update(pass_at(t + 4s));
    EXPECT_FALSE(std::filesystem::exists(file)) << "unchanged settings were written";

    app->config_mut().profiles[0].name = "Renamed";
    // Only one second after the check at t + 4s, so the rename is not looked at yet; the pass at t
    // + 6s completes the two seconds and saves it.
    app->update(pass_at(t + 5s));
    EXPECT_FALSE(std::filesystem::exists(file)) << "checked before 2 s had passed";
    app->update(pass_at(t + 6s));
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(on_disk().profiles[0].name, "Renamed");
}

TEST_F(AppTest, ChangeCheckRetriesAFailedSave) {
    auto app = start();
    auto t = App::Clock::now();
    app->update(pass_at(t + 2s));
    const auto file = dir.file("Zevox2/config.json");
    std::filesystem::remove(file);
    std::filesystem::create_directories(file / "x");
    app->config_mut().profiles[0].name = "Renamed";
    // This check finds the rename, but the save fails. Nothing changes before the pass at t + 6s,
    // so that one saves only if the failed attempt did not mark the new settings as saved.
    app->update(pass_at(t + 4s));
    ASSERT_TRUE(app->save_error());

    std::filesystem::remove_all(file);
    app->update(pass_at(t + 6s));
    EXPECT_FALSE(app->save_error());
    ASSERT_TRUE(std::filesystem::exists(file)) << "the change was dropped after one failed save";
    EXPECT_EQ(on_disk().profiles[0].name, "Renamed");
}

TEST_F(AppTest, CloseGuardWhileLive) {
    registered = true;
    auto app = start();
    auto t = App::Clock::now();
    // wants_close() gives the verdict of the latest pass and can return to false, as the passes
    // below show.
    app->update(pass_at(t, true));
    EXPECT_TRUE(app->wants_close()) << "nothing live: closes at once";

    app->go_live();
    ASSERT_TRUE(app->live());
    // While live, the first close at t only opens the confirmation. The one at t + 2s falls within
    // its 5 s and passes; the one at t + 8s comes too late and asks again. Once the quit is
    // confirmed, the time no longer matters.
    app->update(pass_at(t, true));
    EXPECT_FALSE(app->wants_close());
    EXPECT_EQ(app->pending_confirm(), (PendingConfirm{ConfirmKind::Quit, 0}));
    app->update(pass_at(t + 2s, true));
    EXPECT_TRUE(app->wants_close()) << "a second close within 5 s passes";
    app->update(pass_at(t + 8s, true));
    EXPECT_FALSE(app->wants_close()) << "after 5 s the dialog comes back";
    app->set_quit_confirmed();
    app->update(pass_at(t + 9s, true));
    EXPECT_TRUE(app->wants_close());
}

TEST_F(AppTest, BlankAndCountdownKeepTheMicrophone) {
    config.profiles[0].mute_with_blank = true;
    config.profiles[0].countdown.duration_secs = 300;
    auto app = start();
    // A reference into the publisher, used for the rest of the test, so each flag is read as the
    // render thread sees it.
    auto& shared = *app->publisher().shared();
    app->toggle_blank();
    // Blanking also mutes because the scene has mute_with_blank set; the same flag being on when
    // the screen ends is not enough to unmute, which takes unmute_on_stop as well.
    EXPECT_TRUE(shared.blanked.load());
    EXPECT_TRUE(muted);
    app->toggle_blank();
    EXPECT_FALSE(shared.blanked.load());
    EXPECT_FALSE(muted) << "blank's unmute_on_stop is on";
    EXPECT_EQ(app->status(), "Live.");

    // The 90 seconds count for this run only: the scene's own 300 stay in the settings. A
    // countdown covers the picture, hence blanked is set with it.
    app->run_remote_command(rc::CountdownFor{90});
    EXPECT_TRUE(shared.countdown_running.load());
    EXPECT_TRUE(shared.blanked.load());
    EXPECT_EQ(app->remote_snapshot().countdown, 90u);
    EXPECT_EQ(app->config().profiles[0].countdown.duration_secs, 300u);
    // The plain command toggles, and as a countdown is running it stops it and uncovers the
    // picture.
    app->run_remote_command(rc::Countdown{});
    EXPECT_FALSE(shared.countdown_running.load());
    EXPECT_FALSE(shared.blanked.load());
    EXPECT_EQ(app->status(), "Countdown stopped — back to live.");

    app->toggle_mic_mute();
    EXPECT_EQ(app->status(), "Microphone muted.");
    EXPECT_TRUE(app->mic_muted());
}

TEST_F(AppTest, RemoteSceneNavigation) {
    auto app = start();
    struct Case {
        RemoteCommand command;
        std::uint64_t from;
        std::uint64_t to;
    };
    // Indexes start at 0 and there are three scenes: Next wraps from 2 to 0 and Prev from 0 to 2.
    // Scene 3 does not exist, so the active one stays. SetScene names the set already in use, so
    // only the scene changes.
    const Case cases[] = {
        {rc::Next{}, 2, 0},   {rc::Prev{}, 0, 2},   {rc::Scene{1}, 0, 1},
        {rc::Scene{3}, 0, 0}, {rc::Scene{0}, 0, 0}, {rc::SetScene{"My scenes", 2}, 0, 2},
    };
    for (const Case& c : cases) {
        // Puts each case at its own starting scene, so the rows do not depend on their order.
        app->switch_scene(c.from);
        app->run_remote_command(c.command);
        EXPECT_EQ(app->config().active_profile, c.to)
            << "command " << c.command.index() << " from " << c.from;
    }
    app->switch_scene(0);
    app->run_remote_command(rc::Scene{2});
    // The remote's switch has its own wording, but like any scene switch it stays in the status
    // line and raises no toast.
    EXPECT_EQ(app->status(), "Switched to “C” from the remote.");
    app->update({});
    EXPECT_FALSE(app->toast_text());
}

TEST_F(AppTest, TheRemotesSetCommandsSwitchAsTheSetsMenuDoes) {
    Preset work;
    work.name = "Work";
    work.scenes = {Profile::make("Desk"), Profile::make("Board")};
    config.scene_sets.active = "My scenes";
    // The set in use has its scenes in config.profiles; the others wait in parked, and order gives
    // the sequence that the next and previous commands follow.
    config.scene_sets.parked = {work};
    config.scene_sets.order = {"My scenes", "Work"};
    auto app = start();
    const auto set_in_use = [&] { return SceneSets::active_name(app->config()); };

    // Selection, source and thumbnails all refer to the set being left, so they would point at the
    // wrong things in the new one. They are filled here to show that the switch empties them.
    app->editing().selected = CanvasItem{CanvasKind::Box, 0};
    app->editing().selected_source = 3;
    app->panels().scene_thumbnails = {5, 6, 7};
    app->run_remote_command(rc::Set{"Work"});
    EXPECT_EQ(set_in_use(), "Work");
    EXPECT_TRUE(app->editing().selected.is_none());
    EXPECT_FALSE(app->editing().selected_source);
    EXPECT_TRUE(app->panels().scene_thumbnails.empty());
    EXPECT_EQ(app->toast_text(), "Scene set: Work");
    EXPECT_EQ(on_disk().scene_sets.active, "Work");

    // A set that is gone: the status says so and no step is left to undo.
    app->run_remote_command(rc::Set{"Gone"});
    EXPECT_EQ(app->status(), "There is no set called “Gone”.");
    EXPECT_EQ(set_in_use(), "Work");
    // The refused switch to “Gone” pushed no step, so the first undo takes back the switch to Work
    // and the second finds nothing.
    app->undo();
    EXPECT_EQ(set_in_use(), "My scenes") << "one step, the switch's";
    app->undo();
    EXPECT_EQ(app->status(), "Nothing to undo.");

    app->run_remote_command(rc::NextSet{});
    EXPECT_EQ(set_in_use(), "Work");
    app->run_remote_command(rc::PrevSet{});
    EXPECT_EQ(set_in_use(), "My scenes");
    // The set is changed first and the index applied to the new set: scene 1 of Work is “Board”.
    app->run_remote_command(rc::SetScene{"Work", 1});
    EXPECT_EQ(set_in_use(), "Work");
    EXPECT_EQ(app->config().active_profile_ref().name, "Board");
}

TEST_F(AppTest, RemoteFlagsLayersAndStill) {
    Layer layer;
    layer.id = 1;
    layer.name = "Logo";
    layer.enabled = true;
    config.profiles[0].layers.push_back(layer);
    auto app = start();
    auto& shared = *app->publisher().shared();

    // Freeze is a toggle, so commands sent twice by accident or on purpose leave the picture
    // moving.
    app->run_remote_command(rc::Freeze{});
    app->run_remote_command(rc::Freeze{});
    EXPECT_FALSE(shared.frozen.load()) << "two freezes cancel out";

    app->run_remote_command(rc::Flip{});
    EXPECT_TRUE(app->publisher().scene_runtime()->settings.mirror);
    EXPECT_TRUE(on_disk().flip_output);

    // Layer names are matched without regard to case or surrounding spaces, so "  LOGO " finds
    // "Logo". A given flag sets the layer; std::nullopt in the next command turns it over, here
    // from off to on.
    app->run_remote_command(rc::Layer{"  LOGO ", false});
    EXPECT_FALSE(app->config().profiles[0].layers[0].enabled);
    app->run_remote_command(rc::Layer{"logo", std::nullopt});
    EXPECT_TRUE(app->config().profiles[0].layers[0].enabled);
    app->run_remote_command(rc::Layer{" Nope", true});
    // The message quotes the name as it was sent, leading space included.
    EXPECT_EQ(app->status(), "No layer called “ Nope” in this scene.");

    app->run_remote_command(rc::Preview{});
    EXPECT_TRUE(app->config().ui.preview_open);
    const RemoteSnapshot snap = app->remote_snapshot();
    EXPECT_TRUE(snap.preview);
    EXPECT_TRUE(snap.flip);
    ASSERT_EQ(snap.scenes.size(), 3u);
    EXPECT_TRUE(snap.scenes[0].active);
    ASSERT_EQ(snap.layers.size(), 1u);
    EXPECT_EQ(snap.layers[0].name, "Logo");

    app->run_remote_command(rc::LowerThird{});
    EXPECT_EQ(app->status(),
              "This scene has no name card chosen — pick or make one in Settings › Name cards.");

    // An empty picture is published on purpose, to take the path where a picture exists but has no
    // pixels.
    app->publisher().preview()->publish(RgbaImage{});
    app->run_remote_command(rc::Snapshot{});
    // An empty picture and no picture are the same to the user.
    EXPECT_EQ(app->status(), "Nothing to save yet — the picture is empty.");
    // 2 x 2 pixels at 4 bytes each make the 16 bytes.
    app->publisher().preview()->publish(RgbaImage{2, 2, std::vector<std::uint8_t>(16, 200)});
    app->run_remote_command(rc::Snapshot{});
    ASSERT_TRUE(app->toast_text());
    EXPECT_TRUE(app->toast_text()->starts_with("Still saved to "));
    // The toast ends with the full path, so cutting off the fixed beginning gives the file to look
    // at.
    const auto first = app->toast_text()->substr(std::string_view("Still saved to ").size());
    EXPECT_EQ(std::filesystem::path(first).parent_path(), dir.file("Pictures/Zevo Studio"));
    app->run_remote_command(rc::Snapshot{});
    const auto second = app->toast_text()->substr(std::string_view("Still saved to ").size());
    EXPECT_NE(first, second) << "a second still within the same second overwrote the first";
    EXPECT_GT(std::filesystem::file_size(first), 0u);
    EXPECT_GT(std::filesystem::file_size(second), 0u);
}

TEST_F(AppTest, RemoteLiveAndStopLive) {
    registered = true;
    auto app = start();
    app->run_remote_command(rc::Live{});
    EXPECT_TRUE(app->live());
    EXPECT_TRUE(app->config().camera_running);
    // Live is not a toggle: sent while live it neither stops the camera nor starts a second one,
    // so the count stays at 1.
    app->run_remote_command(rc::Live{});
    EXPECT_EQ(camera_starts, 1);
    app->run_remote_command(rc::StopLive{});
    EXPECT_FALSE(app->live());
    // The flag that the render thread reads has to fall together with the App's own state.
    EXPECT_FALSE(app->publisher().shared()->live.load());
    EXPECT_EQ(app->status(), "Camera stopped.");
    EXPECT_TRUE(app->config().camera_running) << "stopping leaves the start-up setting alone";
    EXPECT_NE(new_log().find("stopped by remote"), std::string::npos);
}

// The machine's answers reach the App through its parts: the crash file of
// the camera library is offered and, once dismissed, marked as seen; the
// remote's Show raises the window once per command.
TEST_F(AppTest, CameraLibraryCrashAndShowGoThroughTheParts) {
    const auto crash = dir.file("zevo-crash-100.txt");
    std::ofstream(crash) << "boom";
    int raised = 0;
    AppParts p = parts();
    // The two lambdas refer to locals declared before the App, which therefore outlive it.
    p.unseen_dll_crash = [&]() -> std::optional<std::string> { return crash.string(); };
    p.activate_window = [&] { ++raised; };
    EXPECT_TRUE(config.save());
    auto app = App::make(std::move(p));
    EXPECT_EQ(app->pending_dll_crash(), crash.string());
    // Dismissing renames the file with .seen added, so the report is kept but its old name is free
    // and is not offered again.
    app->dismiss_dll_crash();
    EXPECT_FALSE(app->pending_dll_crash());
    EXPECT_FALSE(std::filesystem::exists(crash));
    EXPECT_TRUE(std::filesystem::exists(dir.file("zevo-crash-100.txt.seen")));

    app->run_remote_command(rc::Show{});
    app->run_remote_command(rc::Show{});
    EXPECT_EQ(raised, 2);

    // Without those parts there is nothing to offer and Show is harmless.
    auto plain = start();
    EXPECT_FALSE(plain->pending_dll_crash());
    plain->run_remote_command(rc::Show{});
}

TEST_F(AppTest, HotkeyActions) {
    auto app = start();
    app->run_hotkey_action(hotkey_action::Freeze{});
    EXPECT_EQ(app->status(), "Video frozen.");
    app->run_hotkey_action(hotkey_action::Freeze{});
    EXPECT_EQ(app->status(), "Video resumed.");
    EXPECT_FALSE(app->publisher().shared()->frozen.load());
    // Out of range with three scenes, so it is ignored. Hotkey scenes count from 0, as the next
    // call shows.
    app->run_hotkey_action(hotkey_action::Scene{9});
    EXPECT_EQ(app->config().active_profile, 0u);
    app->run_hotkey_action(hotkey_action::Scene{2});
    EXPECT_EQ(app->config().active_profile, 2u);
    app->run_hotkey_action(hotkey_action::Blank{});
    EXPECT_EQ(app->status(), "Blanked.");
}

TEST_F(AppTest, RebindCapturesAChordWithAModifier) {
    // Records each list of bindings that the App hands over. A list replaces the one before it, so
    // the latest entry is what is registered.
    std::vector<std::vector<HotkeyBinding>> lists;
    AppParts p = parts();
    p.hotkey_bindings = [&](std::vector<HotkeyBinding> list) { lists.push_back(std::move(list)); };
    auto app = make_app(std::move(p));
    ASSERT_EQ(lists.size(), 1u) << "the start registers the settings' bindings";
    EXPECT_EQ(lists[0], app->config().hotkey_bindings());

    app->begin_rebind({RebindKind::Freeze, 0});
    EXPECT_EQ(app->status(), "Press a combination including Ctrl, Alt or Shift — or Esc to cancel.");
    ASSERT_EQ(lists.size(), 2u);
    // While the capture waits, no binding is registered, so a combination already in use can be
    // pressed without running its action.
    EXPECT_TRUE(lists[1].empty());
    app->update(answer({}));
    EXPECT_TRUE(app->rebind_target()) << "without an answer the capture keeps waiting";

    // Key 0x70 has no name of its own in the status, which shows its hex code, while 0x39 in a
    // later test is shown as 9.
    const Hotkey shift_f1{.shift = true, .vk = 0x70};
    app->update(answer(chord(shift_f1)));
    EXPECT_FALSE(app->rebind_target());
    EXPECT_EQ(app->config().hotkeys.freeze, shift_f1);
    EXPECT_EQ(on_disk().hotkeys.freeze, shift_f1);
    EXPECT_EQ(app->status(), "Bound to Shift+VK_70.");
    ASSERT_EQ(lists.size(), 3u);
    // Ending the capture registers the full list again, now with the new binding in it.
    EXPECT_EQ(lists[2], app->config().hotkey_bindings());

    // The chord goes into the slot of the target, also when another
    // action already has it.
    app->begin_rebind({RebindKind::Scene, 1});
    app->update(answer(chord(shift_f1)));
    EXPECT_EQ(app->config().profiles[1].hotkey, shift_f1);
    EXPECT_EQ(app->config().hotkeys.freeze, shift_f1);
}

TEST_F(AppTest, RebindCancelsOnItsAnswerAndIgnoresAnswersWhileIdle) {
    std::vector<std::vector<HotkeyBinding>> lists;
    AppParts p = parts();
    p.hotkey_bindings = [&](std::vector<HotkeyBinding> list) { lists.push_back(std::move(list)); };
    auto app = make_app(std::move(p));
    const Hotkeys before = app->config().hotkeys;

    app->begin_rebind({RebindKind::Scene, 1});
    app->update(answer({.kind = ChordPoll::Kind::Cancel, .key = ui::Key::Escape}));
    EXPECT_FALSE(app->rebind_target());
    EXPECT_EQ(app->status(), "Rebinding cancelled.");
    EXPECT_EQ(app->config().hotkeys, before);
    EXPECT_FALSE(app->config().profiles[1].hotkey);
    // A cancel has to register the old bindings again, since begin_rebind() took them all off.
    EXPECT_EQ(lists.back(), app->config().hotkey_bindings());

    // No capture is open now, so the chord that follows must change neither settings nor status,
    // nor cause another registration.
    const std::size_t sent = lists.size();
    app->update(answer(chord({.ctrl = true, .vk = 0x4B})));
    EXPECT_EQ(app->config().hotkeys, before);
    EXPECT_EQ(app->status(), "Rebinding cancelled.");
    EXPECT_EQ(lists.size(), sent);
}

TEST_F(AppTest, ACaptureForASceneDeletedMeanwhileStoresNothingAndStillEnds) {
    auto app = start();
    app->begin_rebind({RebindKind::Scene, 2});
    // The capture still aims at index 2, which is now one past the end of the two remaining
    // scenes, so the App has to check the index again when the chord arrives.
    app->config_mut().profiles.pop_back();
    const AppConfig before = app->config();
    app->update(answer(chord({.ctrl = true, .alt = true, .vk = 0x39})));
    EXPECT_FALSE(app->rebind_target());
    EXPECT_EQ(app->status(), "Bound to Ctrl+Alt+9.");
    EXPECT_EQ(app->config().hotkeys, before.hotkeys);
    for (const Profile& scene : app->config().profiles)
        EXPECT_FALSE(scene.hotkey) << scene.name;
}

TEST_F(AppTest, AnnotationOverlayRemovesAnnotationLayers) {
    Layer layer;
    layer.id = 1;
    layer.name = "Annotations";
    // Put into scene 1 while scene 0 is active, to show that the clean-up is not limited to the
    // scene on air.
    config.profiles[1].layers.push_back(layer);
    auto app = start();
    app->set_annotation_overlay(true);
    EXPECT_TRUE(app->config().annotate_on);
    EXPECT_TRUE(app->config().profiles[1].layers.empty());
    // Turning the overlay on also fills in a room name when the settings have none.
    EXPECT_FALSE(app->config().sketchpad_room.empty());
    EXPECT_TRUE(on_disk().annotate_on);
    const auto& shared = *app->publisher().shared();
    {
        // The inner block gives the lock back before the next App call, which has to change the
        // field that this lock guards.
        std::lock_guard lock(shared.annotation_overlay_lock);
        EXPECT_TRUE(shared.annotation_overlay);
    }
    app->set_annotation_overlay(false);
    std::lock_guard lock(shared.annotation_overlay_lock);
    EXPECT_FALSE(shared.annotation_overlay);
}

TEST_F(AppTest, RemoteServerStartsAndReportsABusyPort) {
    // Port 0 lets the system choose a free one, so tests running side by side do not collide;
    // remote_port() then tells which it was.
    config.remote_port = 0;
    auto app = start();
    app->start_remote();
    ASSERT_TRUE(app->remote_port());
    EXPECT_EQ(app->status(), "Remote ready on port " + std::to_string(*app->remote_port()) + ".");
    EXPECT_FALSE(app->config().annotate_token.empty());

    config = app->config();
    // The first App still listens on this port, so the second is sure to find it taken. The status
    // names the port that was asked for.
    config.remote_port = *app->remote_port();
    auto second = start();
    second->start_remote();
    EXPECT_FALSE(second->remote_port());
    EXPECT_TRUE(second->status().starts_with("Could not start the remote on port " +
                                             std::to_string(config.remote_port) + ": "));
}

// Settings that choose German. A fixed status text stays English in
// status() and the toast translates it when drawn; a text with a value is
// written in German, the value filled in.
class AppInGermanTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // Set after the base SetUp() and before any start(), so the App finds the language in its
        // saved settings.
        config.language = "de";
    }
    void TearDown() override {
        // The language belongs to the whole process, not to an App, so without this reset the
        // tests that follow would get German texts.
        i18n::LANGUAGE.store(0);
        AppTest::TearDown();
    }

    // The text the toast draws after the next pass, if any.
    static std::optional<std::string> toast_shown(App& app) {
        // The pass comes first because it is what turns a new status into a toast.
        app.update({});
        const std::optional<std::string> toast = app.toast_text();
        if (!toast)
            return std::nullopt;
        // Translates a stored English text. One already written in German with its value filled in
        // comes out as it went in, which lets this helper serve both kinds.
        return std::string(i18n::tr_stored(*toast));
    }
};

TEST_F(AppInGermanTest, TheStartUpToastIsGerman) {
    const struct {
        bool registered;
        std::string_view status, shown;
    } cases[] = {
        {false, "Not installed yet — the steps beside the preview walk you through it.",
         "Noch nicht installiert – die Schritte neben der Vorschau führen Sie durch die Installation."},
        {true, "Virtual camera is installed. Press Go Live to publish it.",
         "Die virtuelle Kamera ist installiert. Klicken Sie auf „Live gehen“, um sie zu veröffentlichen."},
    };
    for (const auto& c : cases) {
        registered = c.registered;
        auto app = start();
        EXPECT_EQ(i18n::LANGUAGE.load(), i18n::language_index("de"));
        EXPECT_EQ(app->status(), c.status) << "the English text stays what status() reads";
        EXPECT_EQ(toast_shown(*app), c.shown);
    }
}

TEST_F(AppInGermanTest, StatusTextsWithAValueAreWrittenInGerman) {
    config.remote_port = 0;
    registered = true;
    config.camera_running = true;
    auto app = start();
    EXPECT_EQ(app->status(),
              "„Zevo.Studio“ ist wieder live, wie unter Einstellungen › Allgemein festgelegt. Wählen Sie "
              "sie in Zoom/Meet/Teams aus und lassen Sie diese App geöffnet.");
    app->start_remote();
    ASSERT_TRUE(app->remote_port());
    const std::string ready = "Fernsteuerung bereit auf Port " + std::to_string(*app->remote_port()) + ".";
    EXPECT_EQ(app->status(), ready);
    // The same text before and after drawing: it was composed in German, so drawing has nothing
    // left to translate.
    EXPECT_EQ(toast_shown(*app), ready);

    app->undo();
    EXPECT_EQ(app->status(), "Nothing to undo.");
    EXPECT_EQ(toast_shown(*app), "Nichts rückgängig zu machen.");

    // A scene switch, in German too, stays in the status line.
    app->switch_scene(1);
    EXPECT_EQ(app->status(), "Zu „B“ gewechselt.");
    EXPECT_EQ(toast_shown(*app), "Nichts rückgängig zu machen.") << "the toast before the switch stays";
}

TEST_F(AppTest, ShutdownOrderAndFinishedRecording) {
    registered = true;
    // All sound is off, so this recording needs no sound server.
    config.recording = {false, false, false};
    auto app = start();
    app->go_live();
    app->toggle_recording();
    EXPECT_EQ(app->status(), "Recording with no sound. The file lands in your Videos folder.");
    EXPECT_TRUE(app->recording_elapsed());
    // Leaves the recorder time to take in some frames, so the finished file has content.
    std::this_thread::sleep_for(300ms);
    // Exits with the recording still running and the camera live, so the exit itself has to finish
    // the file and take the camera down.
    app->on_exit();
    EXPECT_FALSE(app->recording_elapsed());
    const std::string log = new_log();
    const auto down = log.find("shutting down");
    const auto removed = log.find("virtual camera removed");
    const auto released = log.find("camera released");
    // The positions are checked first because npos is the largest value: a missing last line would
    // otherwise pass as coming after the others.
    ASSERT_NE(down, std::string::npos);
    ASSERT_NE(removed, std::string::npos);
    ASSERT_NE(released, std::string::npos);
    EXPECT_LT(down, removed);
    EXPECT_LT(removed, released);
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir.file("videos")))
        files.push_back(entry.path());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_GT(std::filesystem::file_size(files[0]), 0u);
}

// Break music and the recording against a sound server of the test's own.
class AppSoundTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_TRUE(pulse.start()) << "pulseaudio did not start";
        ASSERT_TRUE(testing::make_tone(dir.file("music.wav"), 660, 20.0));
    }
    // Music runs on threads of its own, which may need a moment to end. The sound server is a
    // member and is destroyed after this, so the wait lets them finish while it still answers.
    void TearDown() override { wait_music_threads(0); }

    static void wait_music_threads(int count) {
        // Looks up to 300 times, 10 ms apart, so about 3 s at most. It returns without a verdict
        // when time runs out, and the callers check the count themselves.
        for (int i = 0; i < 300 && music::running_threads() != count; ++i)
            std::this_thread::sleep_for(10ms);
    }

    testing::PulseServer pulse;
};

TEST_F(AppSoundTest, BreakScreensPlayTheirMusicAndStopItWhenTheyEnd) {
    MusicSettings tune;
    tune.enabled = true;
    tune.path = dir.file("music.wav").string();
    // Without fades, the music starts and stops with its screen, and the thread counts below
    // settle quickly.
    tune.fade_in_ms = 0;
    tune.fade_out_ms = 0;
    config.profiles[0].blank.music = tune;
    config.profiles[0].countdown.music = tune;
    // Only the countdown gets a file that does not exist; the blank screen keeps the good one.
    config.profiles[0].countdown.music.path = dir.file("gone.mp3").string();
    auto app = start();

    app->toggle_blank();
    EXPECT_EQ(app->status(), "Blanked.");
    wait_music_threads(1);
    EXPECT_EQ(music::running_threads(), 1);
    app->toggle_blank();
    EXPECT_EQ(app->status(), "Live.");
    wait_music_threads(0);
    EXPECT_EQ(music::running_threads(), 0) << "the music ends with its screen";

    // Music that cannot be opened is told; the countdown itself runs.
    app->start_countdown();
    // The music's error takes the place of the countdown's own status text, but must not keep the
    // countdown from running.
    EXPECT_TRUE(app->status().starts_with("Music: open " + dir.file("gone.mp3").string() + ": "))
        << app->status();
    EXPECT_TRUE(app->publisher().shared()->countdown_running.load());
    app->stop_countdown();
    // The thread that could not open the file ends just after it said so.
    wait_music_threads(0);
    EXPECT_EQ(music::running_threads(), 0);
}

TEST_F(AppSoundTest, RecordsTheComposedPictureWithBothSoundsOnSeparateTracks) {
    config.recording = {true, true, true};
    auto app = start();
    const int desktop = pulse.play(dir.file("music.wav"));
    // Taken before the recording starts, so that wall is the longest the file can have run.
    const auto started = std::chrono::steady_clock::now();
    app->toggle_recording();
    EXPECT_EQ(app->status(),
              "Recording with your microphone and desktop audio. The file lands in your Videos folder.");
    std::this_thread::sleep_for(1500ms);
    app->toggle_recording();
    // On a busy machine the stop itself can take a while, and the file runs
    // until it is done: it holds at least the time slept and at most the
    // time from the start to the end of the stop.
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    pulse.stop_playing(desktop);
    const std::string saved = "Recording saved: ";
    ASSERT_TRUE(app->status().starts_with(saved)) << app->status();
    const std::filesystem::path file = app->status().substr(saved.size());
    EXPECT_EQ(file.parent_path(), dir.file("videos"));
    EXPECT_NE(new_log().find("stopped, saved to " + file.string() + " (audio: present)"), std::string::npos);

    const std::string streams =
        testing::run_capture({"ffprobe", "-v", "error", "-show_entries",
                              "stream=codec_type,codec_name,width,height", "-of", "csv=p=0", file.string()});
    // One line per stream: the picture with its size, then two audio tracks, one for each sound
    // instead of a single mix.
    EXPECT_EQ(streams, "h264,video,1920,1080\naac,audio\naac,audio\n") << streams;
    const double seconds = std::stod(testing::run_capture(
        {"ffprobe", "-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", file.string()}));
    EXPECT_GE(seconds, 1.0);
    // The half second is slack for the container's own rounding of the length; the lower limit of
    // 1 s likewise leaves room below the 1.5 s slept.
    EXPECT_LE(seconds, wall + 0.5);
}

TEST_F(AppTest, ARecordingThatStoppedItselfIsToldOnce) {
    auto app = start();
    auto& shared = *app->publisher().shared();
    {
        // Leaves the notice as a recording that ends by itself would. The block frees the lock
        // before update() runs, since the pass takes the notice under the same lock on this
        // thread.
        std::lock_guard lock(shared.record_notice_lock);
        shared.record_notice = "No space left on device";
    }
    const auto now = App::Clock::now();
    // A single pass moves the notice to the status line and from there to the toast.
    app->update(pass_at(now));
    EXPECT_EQ(app->status(), "Recording stopped: No space left on device");
    EXPECT_EQ(app->toast_text(), "Recording stopped: No space left on device");
    std::lock_guard lock(shared.record_notice_lock);
    EXPECT_FALSE(shared.record_notice.has_value()) << "the notice is taken, so it is told once";
}

TEST(CountNoun, PicksTheWordByCount) {
    EXPECT_EQ(ui::count_noun(1, "scene", "scenes"), "1 scene");
    // Zero takes the plural; only 1 uses the singular word.
    EXPECT_EQ(ui::count_noun(0, "scene", "scenes"), "0 scenes");
}

} // namespace
} // namespace zevo
