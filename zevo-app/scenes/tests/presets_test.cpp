// Loading a preset into an application object (replacing and adding, the
// two options, refusals, what a load clears), exporting the scene that is on,
// and the presets folder's listing that reads only what changed.
#include "zevo-app/scenes/presets_ui.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/editing.hpp"
#include "zevo-app/app/tests/app_fixture.hpp"
#include "zevo-app/scenes/tests/scene_app_fixture.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/config/file.hpp"
#include "zevo-core/config/preset.hpp"
#include "zevo-core/config/presets.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zevo::presets_ui {
namespace presets_tests {

using namespace std::chrono_literals;

// Three scenes over two library sources (one shown by two of them, one in a
// box), a source nobody uses, and the name card of the first scene.
Preset talk_preset() {
    // Ids come from the preset's own library as entries are added, so scenes refer to sources and
    // cards by the returned id and not by position. The third source's id is dropped on purpose:
    // no scene names it, so a load has to leave it behind, and three library entries become two.
    Preset p;
    p.name = "Talk";
    p.saved_at = 1000;
    const std::uint64_t camera = p.sources.find_or_add(CameraSource{}, "Camera");
    const std::uint64_t screen = p.sources.find_or_add(ScreenTarget{}, "Screen");
    p.sources.find_or_add(WebSource{.url = "https://unused.example"}, "Unused");
    const std::uint64_t card = p.lower_thirds.add(LowerThird{}, "Host");
    Profile intro = Profile::make("Intro");
    intro.source_id = camera;
    intro.lower_third_id = card;
    Profile demo = Profile::make("Demo");
    demo.dual = SplitScreen::from_arrangement(0);
    demo.dual->slots[0].source_id = camera;
    demo.dual->slots[1].source_id = screen;
    Profile outro = Profile::make("Outro");
    outro.source_id = camera;
    p.scenes = {intro, demo, outro};
    // Zero-based, so this is Outro. A replacing load takes it over, while an adding load leaves
    // the active scene alone; both tests rely on it not being 0.
    p.active_scene = 2;
    p.device_name = "Their camera";
    // This is the one key set here, so it is what tells the preset's keys from default ones in the
    // options test.
    p.hotkeys.freeze = Hotkey{false, true, true, 'Q'};
    return p;
}

// Puts five known scenes in place of the base fixture's and answers file dialogs from a member.
// The settings are changed in SetUp, before start() builds the application from them. Tests that
// need other state change it through config_mut() after start().
class PresetsTest : public testing::SceneAppFixture {
protected:
    void SetUp() override {
        SceneAppFixture::SetUp();
        config.profiles.clear();
        for (const char* name : {"One", "Two", "Three", "Four", "Five"})
            config.profiles.push_back(Profile::make(name));
        // One source of our own that the preset lacks. It makes adding and replacing tell apart by
        // count: adding ends with 1 + 2 = 3 sources, replacing with 2.
        config.profiles[0].source_id = config.sources.find_or_add(WindowTarget{"Notes", "notes"}, "Notes");
        config.device_name = "Our camera";
    }

    void adjust(AppParts& parts) override {
        // The lambda reads the answer when a dialog is asked for, so a test can change it between
        // exports without starting again. The requests are kept so that a test can also show that
        // no dialog was opened.
        parts.file_dialog = [this](const platform::FileDialogRequest& request) -> platform::FileDialogAnswer {
            dialogs.push_back(request);
            return answer;
        };
    }
    // Hides the base start() rather than overriding it, so tests here have to call it on this
    // class to begin with no backups. The removal comes after the base start because that is when
    // the backup is made.
    void start() {
        SceneAppFixture::start();
        // The start's own backup is not the load's.
        std::filesystem::remove_all(backups());
    }

    // The default name is reused, so a second call without a name overwrites the first preset.
    // EXPECT is used because an ASSERT cannot stand in a function that returns a value.
    std::filesystem::path write(const Preset& preset, const std::string& file = "talk.json") {
        const std::filesystem::path path = dir.file(file);
        EXPECT_TRUE(preset.write_file(path));
        return path;
    }
    std::filesystem::path backups() const { return dir.path() / "Zevox2" / "backups"; }
    // Also works when the folder is gone, as it is right after start(): the refusal test counts 0
    // then.
    std::size_t backup_count() const { return config::list_json_files(backups()).size(); }

    std::vector<platform::FileDialogRequest> dialogs;
    // An answer that holds no path stands for a cancelled dialog, which is what a test gets unless
    // it sets one.
    platform::FileDialogAnswer answer = std::optional<std::string>{};
};

// Loading

TEST_F(PresetsTest, LoadReplacesTheWholeSetupAndCountsEveryUsedSourceAsNew) {
    start();
    const std::filesystem::path path = write(talk_preset());
    // Drops the lists handed over by the start, so that the count of one further down belongs to
    // the load.
    bindings.clear();

    // The last argument chooses the mode: false replaces the scenes, true adds to them.
    EXPECT_TRUE(load_preset(*app, path, false));

    EXPECT_EQ(names(), (std::vector<std::string>{"Intro", "Demo", "Outro"}));
    const AppConfig& c = app->config();
    // Only what the scenes use comes over; their references follow.
    ASSERT_EQ(c.sources.sources.size(), 2u);
    // Compared with the ids in the loaded library and not with those of the preset, since what
    // matters is that each reference finds its entry. The camera was added first and the screen
    // second, so they are at 0 and 1.
    EXPECT_EQ(c.profiles[0].source_id, c.sources.sources[0].id);
    EXPECT_EQ(c.profiles[1].dual->slots[1].source_id, c.sources.sources[1].id);
    ASSERT_EQ(c.lower_thirds.cards.size(), 1u);
    EXPECT_EQ(c.profiles[0].lower_third_id, c.lower_thirds.cards[0].id);
    // Replacing takes the preset's active scene, Outro at index 2, in place of ours at 0.
    EXPECT_EQ(c.active_profile, 2u);
    EXPECT_EQ(app->status(),
              "Loaded “Talk”: 3 scenes, 2 new sources, 1 new name card. A backup of your previous setup was "
              "taken.");

    // Saved, the keys rebound, the backup holds the five scenes, no undo step.
    EXPECT_EQ(on_disk().profiles.size(), 3u);
    ASSERT_EQ(bindings.size(), 1u);
    const std::vector<std::filesystem::path> taken = config::list_backups();
    ASSERT_EQ(taken.size(), 1u);
    // Parsed as full settings, so the backup is shown to be readable and not merely present.
    const auto backup = AppConfig::from_json_str(testing::read_file(taken[0]));
    ASSERT_TRUE(backup);
    EXPECT_EQ(backup->profiles.size(), 5u);
    // The way back from a load is the backup, not undo, so there must be no step here even though
    // all scenes were replaced.
    app->undo();
    EXPECT_EQ(app->status(), "Nothing to undo.");
}

TEST_F(PresetsTest, AddingTheSamePresetTwiceNumbersTheScenesAndFindsTheSources) {
    start();
    const std::filesystem::path path = write(talk_preset());

    EXPECT_TRUE(load_preset(*app, path, true));
    EXPECT_EQ(app->status(),
              "Loaded “Talk”: 3 scenes, 2 new sources, 1 new name card. A backup of your previous setup was "
              "taken.");
    // The sources and the card are now found by what they are and reused. Nothing new is counted,
    // and a part of the message whose count is 0 is left out.
    EXPECT_TRUE(load_preset(*app, path, true));
    EXPECT_EQ(app->status(), "Loaded “Talk”: 3 scenes. A backup of your previous setup was taken.");

    // The load adds behind the existing scenes in the preset's order. Taken names get a number in
    // brackets, starting at 2.
    EXPECT_EQ(names(), (std::vector<std::string>{"One", "Two", "Three", "Four", "Five", "Intro", "Demo",
                                                 "Outro", "Intro (2)", "Demo (2)", "Outro (2)"}));
    const AppConfig& c = app->config();
    EXPECT_EQ(c.sources.sources.size(), 3u);
    // Index 5 is the first Intro (five of ours come before it) and index 8 the second, after three
    // more. Both must point to the same camera entry.
    EXPECT_EQ(c.profiles[8].source_id, c.profiles[5].source_id);
    EXPECT_EQ(c.lower_thirds.cards.size(), 1u);
    // Adding keeps the scene that was on.
    EXPECT_EQ(c.active_profile, 0u);
}

TEST_F(PresetsTest, ALoneSceneCountsInTheSingular) {
    start();
    Preset one;
    one.name = "Solo";
    const std::uint64_t camera = one.sources.find_or_add(CameraSource{}, "Camera");
    one.scenes = {Profile::make("Solo")};
    one.scenes[0].source_id = camera;
    // One scene with one source tests both singular forms at once. The preset has no card, so the
    // message has no card part.
    ASSERT_TRUE(load_preset(*app, write(one), false));
    EXPECT_EQ(app->status(),
              "Loaded “Solo”: 1 scene, 1 new source. A backup of your previous setup was taken.");
}

TEST_F(PresetsTest, AFailedBackupOnlyDropsTheLastSentence) {
    // The start has to come first: it removes the backups folder, which leaves the path free for
    // the plain file created below.
    start();
    const std::filesystem::path path = write(talk_preset());
    // A file where the backups folder should be.
    std::ofstream(backups()) << "in the way";

    // A backup that cannot be made does not stop the load, so the result is still true and the
    // scenes arrive.
    EXPECT_TRUE(load_preset(*app, path, true));
    // The full stop goes with the dropped sentence, so this is compared whole and not by its
    // start.
    EXPECT_EQ(app->status(), "Loaded “Talk”: 3 scenes, 2 new sources, 1 new name card");
    // Five of ours and three added.
    EXPECT_EQ(app->config().profiles.size(), 8u);
}

TEST_F(PresetsTest, AFileThatIsNoPresetChangesNothingAndTakesNoBackup) {
    start();
    // Three ways to be refused after opening: well-formed with an empty scene list, well-formed
    // but a bare list, and not JSON. A fourth case below names a file that is not written, so it
    // fails on opening.
    std::ofstream(dir.file("empty-preset.json")) << R"({"name": "Empty", "saved_at": 5, "scenes": []})";
    std::ofstream(dir.file("empty-list.json")) << "[]";
    std::ofstream(dir.file("garbage.json")) << "not json";
    // Only the start of the message is compared, because the rest can carry wording from the
    // parser or the system.
    const struct {
        std::string file;
        std::string status_start;
    } cases[] = {
        {"empty-preset.json", "Could not read that preset: no scenes found in that file"},
        {"empty-list.json", "Could not read that preset: no scenes found in that file"},
        {"garbage.json", "Could not read that preset: not a scene file: "},
        {"absent.json", "Could not read that preset: "},
    };
    // Left over from an imagined earlier load. A successful load would reset both this and the
    // thumbnails, so finding them unchanged shows that the refusal comes before any clearing.
    app->panels().missing_files = {"/old/file.png"};
    app->panels().scene_thumbnails = {1, 2, 3, 4, 5};
    // A copy, not a reference: the application's settings would otherwise be compared with
    // themselves.
    const AppConfig before = app->config();
    const std::string saved = testing::read_file(dir.file("Zevox2/config.json"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Both modes must refuse alike, which makes eight attempts on the same application. Since
        // none may change anything, nothing but the bindings needs resetting between them.
        for (const bool add : {false, true}) {
            bindings.clear();
            EXPECT_FALSE(load_preset(*app, dir.file(c.file), add));
            EXPECT_TRUE(app->status().starts_with(c.status_start)) << app->status();
            EXPECT_EQ(app->config(), before);
            EXPECT_EQ(testing::read_file(dir.file("Zevox2/config.json")), saved);
            // The file has to be read and accepted before a backup is taken, or each refused file
            // would leave one behind.
            EXPECT_EQ(backup_count(), 0u);
            EXPECT_TRUE(bindings.empty());
            EXPECT_EQ(app->panels().missing_files, std::vector<std::string>{"/old/file.png"});
            EXPECT_EQ(app->panels().scene_thumbnails.size(), 5u);
        }
    }
}

TEST_F(PresetsTest, TheTwoOptionsDecideTheKeysAndTheCameraNameForLoadAndAdd) {
    const Hotkeys ours{};
    // The first two flags are the options, the name is what the preset carries, and the last two
    // fields are the outcome. Each option acts alone: in the second row the keys are theirs and
    // the name stays ours.
    const struct {
        bool keys;
        bool camera;
        std::string their_name;
        bool their_keys_expected;
        std::string name_expected;
    } cases[] = {
        {false, false, "Their camera", false, "Our camera"},
        {true, false, "Their camera", true, "Our camera"},
        {false, true, "Their camera", false, "Their camera"},
        // A blank name in the preset keeps ours.
        {false, true, "   ", false, "Our camera"},
        {true, true, "", true, "Our camera"},
    };
    start();
    for (const auto& c : cases) {
        for (const bool add : {false, true}) {
            SCOPED_TRACE(::testing::Message()
                         << c.keys << c.camera << " '" << c.their_name << "' add " << add);
            // One application serves all ten loads, so what the previous load took over is put
            // back first. The scenes are left to pile up or be replaced, since the keys and the
            // name are what is checked.
            app->config_mut().hotkeys = ours;
            app->config_mut().device_name = "Our camera";
            app->panels().preset_load_keys = c.keys;
            app->panels().preset_load_camera_name = c.camera;
            Preset p = talk_preset();
            p.device_name = c.their_name;
            ASSERT_TRUE(load_preset(*app, write(p), add));
            // Built afresh from talk_preset(), which works because changing the device name of p
            // does not touch its keys.
            EXPECT_EQ(app->config().hotkeys, c.their_keys_expected ? talk_preset().hotkeys : ours);
            EXPECT_EQ(app->config().device_name, c.name_expected);
        }
    }
}

TEST_F(PresetsTest, ALoadClearsTheSelectionThePicturesAndTheLastMissingFiles) {
    start();
    Preset with_missing = talk_preset();
    const std::uint64_t picture =
        with_missing.sources.find_or_add(ImageSource{.path = "/nowhere/logo.png"}, "Logo");
    // Demo keeps its split screen as well. The picture must still be carried over and reported as
    // missing, so a scene's own source counts even when the scene has boxes.
    with_missing.scenes[1].source_id = picture;
    const std::filesystem::path missing_path = write(with_missing, "missing.json");
    const std::filesystem::path plain_path = write(talk_preset());

    // Sets up everything a load should clear. It runs before both loads, because the first one
    // leaves nothing for the second to clear. The release list is emptied so that it shows just
    // the pictures of the load that follows.
    const auto select_everything = [this] {
        app->panels().scene_thumbnails = {11, 12, 13, 14, 15};
        app->panels().thumbnails_to_release.clear();
        app->editing().selected = CanvasItem{CanvasKind::Layer, 3};
        app->editing().multi_selection = {CanvasItem{CanvasKind::Layer, 3}, CanvasItem{CanvasKind::Layer, 4}};
        app->editing().selected_source = 1;
        app->set_selected_lower_third(1);
    };
    select_everything();
    ASSERT_TRUE(load_preset(*app, missing_path, true));
    // The load succeeds although a file is gone; the path is reported and the source is kept.
    EXPECT_EQ(app->panels().missing_files, std::vector<std::string>{"/nowhere/logo.png"});
    EXPECT_TRUE(app->editing().selected.is_none());
    EXPECT_TRUE(app->editing().multi_selection.empty());
    EXPECT_EQ(app->editing().selected_source, std::nullopt);
    EXPECT_EQ(app->selected_lower_third(), std::nullopt);
    // The old pictures wait for the strip to let their textures go.
    EXPECT_TRUE(app->panels().scene_thumbnails.empty());
    // The ids are moved over in order and not dropped, since the textures behind them still have
    // to be released.
    EXPECT_EQ(app->panels().thumbnails_to_release, (std::vector<std::uint64_t>{11, 12, 13, 14, 15}));

    select_everything();
    ASSERT_TRUE(load_preset(*app, plain_path, false));
    // The list belongs to the latest load: this preset has no missing file, so the path from the
    // first one must go.
    EXPECT_TRUE(app->panels().missing_files.empty());
    EXPECT_TRUE(app->editing().selected.is_none());
    EXPECT_TRUE(app->panels().scene_thumbnails.empty());
}

// Exporting the scene that is on

TEST_F(PresetsTest, ExportingTheSceneOnWritesItWithWhatItUses) {
    start();
    AppConfig& c = app->config_mut();
    // The camera is used by two scenes and the screen by one, so the counts in the messages show
    // what each scene uses and not the size of the library.
    const std::uint64_t camera = c.sources.find_or_add(CameraSource{}, "Camera");
    const std::uint64_t screen = c.sources.find_or_add(ScreenTarget{}, "Screen");
    const std::uint64_t card = c.lower_thirds.add(LowerThird{}, "Host");
    c.profiles[1].source_id = camera;
    c.profiles[1].lower_third_id = card;
    c.profiles[2].dual = SplitScreen::from_arrangement(0);
    c.profiles[2].dual->slots[0].source_id = camera;
    c.profiles[2].dual->slots[1].source_id = screen;
    // Two has one source and a card, Three has two boxes with different sources, and Four is
    // empty. Unlike the message of a load, this one spells out counts of 0.
    const struct {
        std::size_t active;
        std::string status;
    } cases[] = {
        {1, "Exported “Two” with 1 source and 1 name card."},
        {2, "Exported “Three” with 2 sources and 0 name cards."},
        {3, "Exported “Four” with 0 sources and 0 name cards."},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.status);
        app->config_mut().active_profile = k.active;
        const std::filesystem::path target = dir.file("export-" + std::to_string(k.active) + ".json");
        answer = std::optional<std::string>{target.string()};
        dialogs.clear();
        export_scene(*app);
        EXPECT_EQ(app->status(), k.status);
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(dialogs[0].mode, platform::FileDialogRequest::Mode::Save);
        EXPECT_EQ(dialogs[0].filter.name, "Scene");
        EXPECT_EQ(dialogs[0].filter.extensions, std::vector<std::string>{"json"});
        EXPECT_EQ(dialogs[0].suggested, app->config().profiles[k.active].name + ".json");
        // Read back from disk, so the exported file is shown to be one that can be loaded again,
        // holding the one scene and not all five.
        const Result<Preset> back = presets::read_scene_file(target);
        ASSERT_TRUE(back) << back.error();
        ASSERT_EQ(back->scenes.size(), 1u);
        EXPECT_EQ(back->scenes[0].name, app->config().profiles[k.active].name);
    }

    // A cancelled dialog writes nothing and says nothing.
    app->set_status("Before.");
    // The answer is the one a closed dialog gives. The status set just before shows that the
    // export leaves it untouched.
    answer = std::optional<std::string>{};
    export_scene(*app);
    EXPECT_EQ(app->status(), "Before.");

    // A path that cannot be written.
    answer = std::optional<std::string>{(dir.file("talk.json") / "inside").string()};
    // The chosen path lies below this plain file, so no file can be created there, and the error
    // of the write has to reach the status.
    std::ofstream(dir.file("talk.json")) << "a file, not a folder";
    export_scene(*app);
    EXPECT_TRUE(app->status().starts_with("Could not export: ")) << app->status();
}

TEST_F(PresetsTest, ExportingWithNoSceneOpensNoDialog) {
    start();
    // Emptied after the start, so the application itself is running normally when it is asked to
    // export nothing.
    app->config_mut().profiles.clear();
    export_scene(*app);
    EXPECT_EQ(app->status(), "No scene to export.");
    // The scene is looked for before the dialog opens, so nobody picks a file name for nothing.
    EXPECT_TRUE(dialogs.empty());
}

// The folder's listing

class PresetCacheTest : public testing::AppFixture {
protected:
    // The same folder that presets::list_presets() reads, so the cache and the plain listing can
    // be compared entry by entry.
    std::filesystem::path folder() const { return presets::presets_dir(); }
    // The file is named after the preset, so a second call with the same name rewrites it. That is
    // how the tests make a changed file.
    std::filesystem::path put(const std::string& name, std::uint64_t saved_at,
                              const std::string& scene = "S") {
        Preset p;
        p.name = name;
        p.saved_at = saved_at;
        p.scenes = {Profile::make(scene)};
        const std::filesystem::path path = folder() / (name + ".json");
        EXPECT_TRUE(p.write_file(path));
        return path;
    }
    // Lists the folder anew and copies the names out, so no reference into the cache is held over
    // the next listing. It also resets reads_in_last_list().
    std::vector<std::string> listed_names() {
        std::vector<std::string> out;
        for (const ListedPreset& entry : cache.list(folder()))
            out.push_back(entry.preset->name);
        return out;
    }
    PresetCache cache;
};

TEST_F(PresetCacheTest, ListsWhatTheFolderListingGivesAndReadsOnlyWhatChanged) {
    // The times are out of order and two are equal. The order of the equal ones is not written
    // down here but taken from list_presets(), which the cache has to match.
    put("old", 100);
    put("new", 300);
    put("middle", 200);
    put("same-a", 200);
    std::ofstream(folder() / "broken.json") << "{";
    std::ofstream(folder() / "notes.txt") << "not a preset";

    const std::vector<std::pair<std::filesystem::path, Preset>> expected = presets::list_presets();
    const std::vector<ListedPreset>& listed = cache.list(folder());
    ASSERT_EQ(listed.size(), expected.size());
    for (std::size_t i = 0; i < listed.size(); ++i) {
        EXPECT_EQ(listed[i].path, expected[i].first);
        EXPECT_EQ(*listed[i].preset, expected[i].second);
    }
    // Four presets and the broken one; the text file is passed over by its extension.
    EXPECT_EQ(cache.reads_in_last_list(), 5u) << "the broken file is read once too";

    EXPECT_EQ(cache.list(folder()).size(), 4u);
    // The broken file is remembered as well, so it is not tried again while it stays unchanged.
    EXPECT_EQ(cache.reads_in_last_list(), 0u);
}

TEST_F(PresetCacheTest, ARewriteOfTheSameSizeADeletionAndANewFileShowAtOnce) {
    const std::filesystem::path path = put("talk", 100, "Aaaa");
    put("other", 50);
    ASSERT_EQ(listed_names(), (std::vector<std::string>{"talk", "other"}));
    const auto size = std::filesystem::file_size(path);
    const auto written = std::filesystem::last_write_time(path);

    // The same length of text, and a change time moved on.
    put("talk", 100, "Bbbb");
    ASSERT_EQ(std::filesystem::file_size(path), size);
    // Moved on by hand, because two writes in quick succession can get the same time on some file
    // systems. With the size equal, the time is the one sign of the change.
    std::filesystem::last_write_time(path, written + 2s);
    const std::vector<ListedPreset>& listed = cache.list(folder());
    // The other file did not change, so its preset is reused.
    EXPECT_EQ(cache.reads_in_last_list(), 1u);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].preset->scenes[0].name, "Bbbb");

    std::filesystem::remove(path);
    EXPECT_EQ(listed_names(), std::vector<std::string>{"other"});
    // A deletion is seen from the folder alone and costs no read.
    EXPECT_EQ(cache.reads_in_last_list(), 0u);

    put("newest", 900);
    EXPECT_EQ(listed_names(), (std::vector<std::string>{"newest", "other"}));
    EXPECT_EQ(cache.reads_in_last_list(), 1u);

    // A file that stopped reading leaves the list, and comes back once mended.
    std::ofstream(folder() / "other.json") << "{";
    // The cached preset must not stand in for a file that no longer reads, even though it was
    // listed a moment ago.
    EXPECT_EQ(listed_names(), std::vector<std::string>{"newest"});
    put("other", 50);
    EXPECT_EQ(listed_names(), (std::vector<std::string>{"newest", "other"}));

    std::filesystem::remove_all(folder());
    // A folder that is gone gives an empty list and not an error.
    EXPECT_TRUE(listed_names().empty());
}

// A preset too large to read within one frame is read off the calling
// thread: it shows once read, and a rewrite of it keeps its last listing
// until the new one is read.
TEST_F(PresetCacheTest, LargePresetsAreReadInTheBackground) {
    // 199 names of 3000 letters come to 597,000 bytes, which puts the file over the limit. The
    // first scene has a short name that tells one version from the next.
    const auto put_large = [&](const std::string& name, std::uint64_t saved_at, const std::string& first) {
        Preset p;
        p.name = name;
        p.saved_at = saved_at;
        for (int i = 0; i < 200; ++i)
            p.scenes.push_back(Profile::make(i == 0 ? first : std::string(3000, 'a' + i % 26)));
        EXPECT_TRUE(p.write_file(folder() / (name + ".json")));
        // Guards the test itself: were the limit raised above this size, the file would be read at
        // once and the background path would go untested.
        EXPECT_GT(std::filesystem::file_size(folder() / (name + ".json")), PresetCache::read_at_once);
    };
    put("small", 100);
    put_large("huge", 500, "First");
    put_large("larger", 400, "Other");

    EXPECT_EQ(listed_names(), std::vector<std::string>{"small"});
    // A read counts when it is started: the small one done at once and the two still going on.
    EXPECT_EQ(cache.reads_in_last_list(), 3u);
    cache.wait_for_reads();
    EXPECT_FALSE(cache.reading());
    EXPECT_EQ(listed_names(), (std::vector<std::string>{"huge", "larger", "small"}));
    // Taking in a finished background read is not a second read.
    EXPECT_EQ(cache.reads_in_last_list(), 0u);

    put_large("huge", 500, "Second");
    std::filesystem::last_write_time(folder() / "huge.json",
                                     std::filesystem::last_write_time(folder() / "huge.json") + 2s);
    // This call notices the rewrite and starts the read, but returns the old version so that the
    // entry does not vanish from the list in the meantime. It is checked before the next call to
    // list().
    const std::vector<ListedPreset>& meanwhile = cache.list(folder());
    ASSERT_EQ(meanwhile.size(), 3u);
    EXPECT_EQ(meanwhile[0].preset->scenes[0].name, "First");
    cache.wait_for_reads();
    // Asked for again, since the reference from before the wait is about the earlier listing.
    const std::vector<ListedPreset>& read = cache.list(folder());
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0].preset->scenes[0].name, "Second");

    // Gone while it was read: not listed.
    put_large("larger", 450, "Third");
    std::filesystem::last_write_time(folder() / "larger.json",
                                     std::filesystem::last_write_time(folder() / "larger.json") + 2s);
    // Starts the read of the changed file, with the old version still listed, so three names.
    EXPECT_EQ(listed_names().size(), 3u);
    // Whether the read finished before the removal or not, the file is gone by the next listing,
    // and a result that arrives late must not bring it back.
    std::filesystem::remove(folder() / "larger.json");
    cache.wait_for_reads();
    EXPECT_EQ(listed_names(), (std::vector<std::string>{"huge", "small"}));
}

} // namespace presets_tests
} // namespace zevo::presets_ui
