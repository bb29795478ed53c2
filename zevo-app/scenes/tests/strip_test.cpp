// The scene strip on an application object: every request carried out on
// the App (drops, the menu's choices), duplicating, the chevron's heights,
// the active scene's thumbnail on fake textures, and the first-use tips.
#include "zevo-app/scenes/strip.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/scenes/scene_dialogs.hpp"
#include "zevo-app/scenes/strip_requests.hpp"
#include "zevo-app/scenes/tests/scene_app_fixture.hpp"
#include "zevo-app/scenes/tips.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/config/preset.hpp"
#include "zevo-core/config/presets.hpp"
#include "zevo-core/config/scene_sets.hpp"
#include "zevo-core/image.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zevo::strip {
namespace strip_tests {

using namespace std::chrono_literals;
using ui::Rect;
using ui::Vec2;
using ui::testing::FakeTextures;
using ui::testing::Harness;

// Tests of the scene strip that mostly hand a StripRequests value to apply_requests and then read
// back what the App did with it: its config, the saved file, the status or toast text, the hotkey
// bindings and the undo stack. Later tests draw the strip in a harness and click or drag it, so
// the same requests arise from input, and others feed pictures to the thumbnail functions with a
// clock the test moves by hand. Scenes are addressed by index, and the order of these four names
// gives the starting indexes, Red 0 to Grey 3. Changes to the fixture's config come before
// start(); after it, tests work through the app.
const std::vector<std::string> four = {"Red", "Blue", "Green", "Grey"};

// A picture of one colour.
RgbaImage picture_of(std::uint8_t red) {
    // Green and blue keep what make() put there. Two calls with different reds differ in their
    // pixels, which is how the thumbnail tests tell one upload from another by its hash.
    RgbaImage image = RgbaImage::make(64, 36);
    // Pixels are four bytes each, so i stands on the red byte and i + 3 on the alpha byte; 255
    // there makes the picture opaque.
    for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
        image.pixels[i] = red;
        image.pixels[i + 3] = 255;
    }
    return image;
}

// Gives each test an app with the four known scenes and a scripted file dialog. Tests that need
// other scenes overwrite config.profiles before they call start().
class StripTest : public testing::SceneAppFixture {
protected:
    void SetUp() override {
        SceneAppFixture::SetUp();
        // The list is emptied after the base set-up has run, so whatever scenes that left are
        // replaced and index 0 is sure to be Red.
        config.profiles.clear();
        for (const std::string& name : four)
            config.profiles.push_back(Profile::make(name));
    }
    // The theme switch is global and outlives a test. Putting it back to 0 keeps one test's theme
    // out of the colours another compares with theme::active().
    void TearDown() override { theme::IS_LIGHT.store(0); }

    void adjust(AppParts& parts) override {
        parts.file_dialog = [this](const platform::FileDialogRequest& request) -> platform::FileDialogAnswer {
            dialogs.push_back(request);
            return answer;
        };
    }

    // Requests in the order they were asked. Its size also proves that a refused export opened no
    // dialog.
    std::vector<platform::FileDialogRequest> dialogs;
    // An empty optional plays the user cancelling; a path plays a choice. Cancelling is the
    // default, so a test has to opt in to having a file written.
    platform::FileDialogAnswer answer = std::optional<std::string>{};
};

// Drops

TEST_F(StripTest, ADropMovesTheSceneItsThumbnailAndKeepsTheActiveScene) {
    start();
    // A target is a gap between scenes, counted 0 to 4 before the dragged scene is taken out.
    // Moving right therefore lands one lower: Red from 0 to gap 3 ends at index 2, which the
    // status counts from one as 3. Moving left needs no such shift: Grey from 3 to gap 0 ends at
    // index 0, told as 1.
    const struct {
        std::size_t dragged;
        std::size_t target;
        std::vector<std::string> order;
        std::string status;
    } cases[] = {
        // Onto the right half of the third scene.
        {0, 3, {"Blue", "Green", "Red", "Grey"}, "Moved “Red” to 3."},
        {0, 4, {"Blue", "Green", "Grey", "Red"}, "Moved “Red” to 4."},
        {3, 0, {"Grey", "Red", "Blue", "Green"}, "Moved “Grey” to 1."},
        {2, 1, {"Red", "Green", "Blue", "Grey"}, "Moved “Green” to 2."},
        {1, 4, {"Red", "Green", "Grey", "Blue"}, "Moved “Blue” to 4."},
    };
    for (const auto& c : cases) {
        // Each move is tried with each scene active, so the active index is met before, inside and
        // after the stretch that shifts.
        for (std::size_t active = 0; active < four.size(); ++active) {
            SCOPED_TRACE(::testing::Message() << c.dragged << " onto " << c.target << ", active " << active);
            // The previous round left the app's scenes reordered, so the list is restored from the
            // fixture's copy before the indexes in the table are used again.
            app->config_mut().profiles = config.profiles;
            app->config_mut().active_profile = active;
            // Entry i holds 10 + i, so an id still tells which scene it belonged to once the list
            // has been reordered.
            app->panels().scene_thumbnails = {10, 11, 12, 13};
            app->panels().dragged_scene = c.dragged;
            // Emptied here so that the count below covers this drop alone. mark_unsaved() does the
            // same for saving: saved() can then be true only through what the drop did.
            bindings.clear();
            mark_unsaved();

            apply_requests(*app, StripRequests{.drop_target = c.target, .released = true});

            EXPECT_EQ(names(), c.order);
            // Compared by name because the index may change. With Red active and moved from 0 to
            // gap 3, the active index has to go from 0 to 2 to stay on Red.
            EXPECT_EQ(app->config().profiles[app->config().active_profile].name, four[active]);
            EXPECT_EQ(app->status(), c.status);
            EXPECT_FALSE(app->panels().dragged_scene);
            // Each entry stays with its scene.
            for (std::size_t i = 0; i < four.size(); ++i) {
                // The scene's index before the drop. In the first case i = 2 holds Red, whose old
                // index is 0, so entry 2 must now be 10.
                const std::size_t was = std::find(four.begin(), four.end(), c.order[i]) - four.begin();
                EXPECT_EQ(app->panels().scene_thumbnails[i], 10 + was) << i;
            }
            EXPECT_EQ(bindings.size(), 1u) << "the positional keys follow";
            EXPECT_TRUE(saved());
        }
    }
    // undo_present() carries the undo out as well as reporting it, which is why the status reads
    // "Undone." right after.
    EXPECT_TRUE(undo_present());
    EXPECT_EQ(app->status(), "Undone.");
}

// A drop moves a scene only when there is a drag, a release and a target that is not one of the
// dragged scene's own two gaps. For scene 1 those gaps are 1 and 2: taking it out and putting it
// back at either gives the same order. A release ends the drag whether or not anything moved;
// without one the drag goes on.
TEST_F(StripTest, DropsThatMoveNothingChangeNothingAndLeaveNoUndoStep) {
    start();
    const struct {
        const char* what;
        std::optional<std::size_t> dragged;
        std::optional<std::size_t> target;
        bool released;
        std::optional<std::size_t> dragged_after;
    } cases[] = {
        {"its own left half", 1, 1, true, std::nullopt},
        {"its own right half", 1, 2, true, std::nullopt},
        {"released outside every item", 1, std::nullopt, true, std::nullopt},
        {"a target while the button is still down", 1, 3, false, 1},
        {"a release with no drag", std::nullopt, 3, true, std::nullopt},
    };
    // A known text in the status line exposes any message, since a drop that reports something
    // would overwrite it.
    app->set_status("Before.");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Set again for each row, because a release in the row before has cleared it.
        app->panels().dragged_scene = c.dragged;
        apply_requests(*app, StripRequests{.drop_target = c.target, .released = c.released});
        EXPECT_EQ(names(), four);
        EXPECT_EQ(app->config().active_profile, 0u);
        EXPECT_EQ(app->status(), "Before.");
        EXPECT_EQ(app->panels().dragged_scene, c.dragged_after);
    }
    // A request with nothing filled in is what a frame without input amounts to. The undo check
    // after it covers this call and all the rows above, so a step left by any of them would fail
    // the test.
    apply_requests(*app, StripRequests{});
    EXPECT_FALSE(undo_present());
}

// Duplicating

TEST_F(StripTest, ADuplicateIsNumberedAfterItsSiblingsPlacedLastAndMadeActive) {
    // "Talk 2" is taken, so the copy of "Talk" has to become "Talk 3". "Other" stands behind them
    // to show that the copy goes to the end of the list and not beside its source.
    config.profiles = {Profile::make("Talk"), Profile::make("Talk 2"), Profile::make("Other")};
    // The source gets a key, a colour and a transition of its own, so that the comparison of whole
    // profiles below would notice a field the copy lost.
    config.profiles[0].hotkey = Hotkey{.ctrl = true, .vk = 'T'};
    config.profiles[0].tab_color = Rgb{220, 38, 38};
    config.profiles[0].transition.kind = TransitionKind::Wipe;
    config.active_profile = 2;
    start();
    // Different ids with a gap between them show that existing entries stay where they are. The
    // copy's entry must start empty; sharing texture 5 would tie two scenes to one picture.
    app->panels().scene_thumbnails = {5, std::nullopt, 7};
    bindings.clear();

    apply_requests(*app, StripRequests{.duplicate = 0});

    EXPECT_EQ(names(), (std::vector<std::string>{"Talk", "Talk 2", "Other", "Talk 3"}));
    EXPECT_EQ(app->config().active_profile, 3u);
    // The expected copy is built from the source as it is after the call, with only the name
    // replaced, so any other difference fails.
    Profile expected = app->config().profiles[0];
    expected.name = "Talk 3";
    EXPECT_EQ(app->config().profiles[3], expected) << "a full copy, its own key included";
    EXPECT_EQ(app->status(), "New scene “Talk 3”.");
    EXPECT_EQ(app->panels().scene_thumbnails,
              (std::vector<std::optional<std::uint64_t>>{5, std::nullopt, 7, std::nullopt}));
    EXPECT_EQ(on_disk().profiles.size(), 4u);
    EXPECT_EQ(on_disk().active_profile, 3u);
    ASSERT_EQ(bindings.size(), 1u);
    // The bindings are counted, not just searched: finding one match would also succeed if the
    // copy had lost its key. The last set handed over must contain Ctrl+T twice, once for each
    // scene.
    std::size_t own_keys = 0;
    for (const HotkeyBinding& b : bindings.back())
        own_keys += b.hotkey == Hotkey{.ctrl = true, .vk = 'T'} ? 1 : 0;
    EXPECT_EQ(own_keys, 2u) << "both scenes hand their key to the hotkey thread";

    // One undo step takes the copy away and brings the earlier scene back.
    EXPECT_TRUE(undo_present());
    EXPECT_EQ(names(), (std::vector<std::string>{"Talk", "Talk 2", "Other"}));
    // Scene 2 was active before the copy was made, so the undo has to bring back the active index
    // together with the list. Index 3 would point past the three scenes that remain.
    EXPECT_EQ(app->config().active_profile, 2u);
}

// Index 4 is the first one past the four scenes. The function is called directly, and it must
// return before it leaves a message or an undo step.
TEST_F(StripTest, DuplicatingAnIndexPastTheListDoesNothing) {
    start();
    app->set_status("Before.");
    scene_dialogs::duplicate_scene(*app, 4);
    EXPECT_EQ(names(), four);
    EXPECT_EQ(app->status(), "Before.");
    EXPECT_FALSE(undo_present());
}

// The menu's choices

TEST_F(StripTest, SwitchingOpeningSettingsAndSavingAPresetStartOnTheChosenScene) {
    start();
    apply_requests(*app, StripRequests{.switch_to = 2});
    EXPECT_EQ(app->config().active_profile, 2u);
    EXPECT_EQ(app->status(), "Switched to \"Green\".");

    // Settings show the active scene, so asking for the settings of scene 1 has to switch to it as
    // well as open the window on the Scene page.
    apply_requests(*app, StripRequests{.open_settings = 1});
    EXPECT_EQ(app->config().active_profile, 1u);
    EXPECT_TRUE(app->panels().settings_open);
    EXPECT_EQ(app->panels().settings_page, SettingsPage::Scene);

    // Closed again so that the next request has to open the window itself. The typed text is a
    // leftover that must give way to the default preset name.
    app->panels().settings_open = false;
    app->panels().preset_name_text = "Typed before";
    apply_requests(*app, StripRequests{.save_as_preset = 3});
    EXPECT_EQ(app->config().active_profile, 3u);
    EXPECT_TRUE(app->panels().preset_save_open);
    EXPECT_EQ(app->panels().preset_name_text, presets::default_preset_name());
    EXPECT_TRUE(app->panels().settings_open);
    EXPECT_EQ(app->panels().settings_page, SettingsPage::Presets);

    // The active scene's settings need no switch.
    app->set_status("Before.");
    // Scene 3 is already active after the request before. A switch would have written "Switched
    // to" into the status, so the unchanged text shows that none took place.
    apply_requests(*app, StripRequests{.open_settings = 3});
    EXPECT_EQ(app->status(), "Before.");
}

// These requests open a window or start a wait for input and leave the scene list as it is. The
// change itself comes later, from the window, so the test checks the state each window reads: the
// scene's index and the text or choices it starts with.
TEST_F(StripTest, DeleteRenameShortcutAndNewSceneOpenTheirWindows) {
    start();
    apply_requests(*app, StripRequests{.delete_scene = 2});
    EXPECT_EQ(app->pending_confirm(), (PendingConfirm{ConfirmKind::DeleteScene, 2}));
    EXPECT_EQ(names(), four) << "only the confirmation deletes";

    apply_requests(*app, StripRequests{.rename = 1});
    EXPECT_EQ(app->panels().rename_scene_index, 1u);
    EXPECT_EQ(app->panels().rename_scene_text, "Blue");
    // Both fields are cleared by hand, so that the rename of index 4, past the end, can be seen to
    // fill in nothing.
    app->panels().rename_scene_index.reset();
    app->panels().rename_scene_text.reset();
    apply_requests(*app, StripRequests{.rename = 4});
    EXPECT_FALSE(app->panels().rename_scene_text);

    apply_requests(*app, StripRequests{.set_shortcut = 3});
    ASSERT_TRUE(app->rebind_target());
    EXPECT_EQ(app->rebind_target()->kind, RebindKind::Scene);
    EXPECT_EQ(app->rebind_target()->scene, 3u);
    // Ends the wait for a key that set_shortcut began, so that the new scene request is tried
    // without it.
    app->cancel_rebind();

    // Left ticked as if from an earlier use. The request must reset the form, not just open it, or
    // the last choice would carry over.
    app->panels().new_scene_copy = true;
    apply_requests(*app, StripRequests{.new_scene = true});
    EXPECT_TRUE(app->panels().new_scene_open);
    EXPECT_FALSE(app->panels().new_scene_copy);
    EXPECT_EQ(app->panels().new_scene_look, 0);
}

TEST_F(StripTest, RemovingAShortcutClearsTheKeyRebindsAndCanBeUndone) {
    config.profiles[1].hotkey = Hotkey{.ctrl = true, .shift = true, .vk = 'B'};
    start();
    // The count further down is then that of the removal alone: one new set of bindings handed
    // over.
    bindings.clear();
    apply_requests(*app, StripRequests{.remove_shortcut = 1});
    EXPECT_FALSE(app->config().profiles[1].hotkey);
    EXPECT_FALSE(on_disk().profiles[1].hotkey);
    EXPECT_EQ(bindings.size(), 1u);
    EXPECT_EQ(app->status(), "Shortcut removed from “Blue”.");
    EXPECT_TRUE(undo_present());
    // The check above has already run the undo, so the key must be back on the scene by now.
    EXPECT_TRUE(app->config().profiles[1].hotkey);
}

TEST_F(StripTest, ATabColourIsAlwaysAStepAndSavedEvenWhenUnchanged) {
    config.profiles[2].tab_color = Rgb{37, 99, 235};
    start();
    // The first choice equals the colour the scene has and still counts as a change; the last one,
    // an empty optional, takes the colour away.
    const struct {
        std::optional<Rgb> chosen;
    } cases[] = {{Rgb{37, 99, 235}}, {Rgb{22, 163, 74}}, {std::nullopt}};
    for (const auto& c : cases) {
        mark_unsaved();
        apply_requests(*app, StripRequests{.pending_tab_colour = TabColourRequest{2, c.chosen}});
        EXPECT_EQ(app->config().profiles[2].tab_color, c.chosen);
        EXPECT_TRUE(saved());
        EXPECT_TRUE(undo_present());
        // undo_present() has just taken the colour back, so redo restores it and the next choice
        // starts from the one before.
        app->redo();
        // Steps of one label further apart than the undo stack's merge.
        clock += 1s;
    }
}

TEST_F(StripTest, ATransitionKindChangesOnlyTheKindAndOnlyWhenItDiffers) {
    // The kind and the duration are set away from each other's concern: a change of kind must
    // leave the 900 ms alone, which is checked at the end.
    config.profiles[1].transition.kind = TransitionKind::Fade;
    config.profiles[1].transition.duration_ms = 900;
    start();

    // The kind it has already: no step, no save.
    mark_unsaved();
    apply_requests(*app, StripRequests{.pending_transition = TransitionRequest{1, TransitionKind::Fade}});
    EXPECT_FALSE(saved());
    EXPECT_FALSE(undo_present());

    // The active scene goes last, so the undo at the end has its change to take back and scene 0
    // returns to Cut, the kind it started with.
    for (const std::size_t index : {std::size_t{1}, std::size_t{0}}) {
        SCOPED_TRACE(index == 0 ? "the active scene" : "another scene");
        mark_unsaved();
        apply_requests(*app,
                       StripRequests{.pending_transition = TransitionRequest{index, TransitionKind::Blinds}});
        EXPECT_EQ(app->config().profiles[index].transition.kind, TransitionKind::Blinds);
        EXPECT_TRUE(saved());
    }
    EXPECT_EQ(app->config().profiles[1].transition.duration_ms, 900u);
    EXPECT_TRUE(undo_present());
    EXPECT_EQ(app->config().profiles[0].transition.kind, TransitionKind::Cut);
}

TEST_F(StripTest, ARefusedMoveToASetIsToldAndChangesNothingButLeavesItsStep) {
    SceneSets::create_set(config, "Workshop", false);
    start();
    // A copy of the whole config, so that the comparison catches a change in any part of it and
    // not just in the scene list.
    const AppConfig before = app->config();
    // A set called "Workshop" exists, but the request names another. The refusal is told in a
    // toast and not in the status line, so the toast is what the test reads.
    apply_requests(*app, StripRequests{.move_to_set = MoveToSetRequest{1, "Nowhere"}});
    EXPECT_EQ(app->toast_text(), "There is no set called “Nowhere”.");
    EXPECT_EQ(app->config(), before);
    EXPECT_TRUE(undo_present()) << "its undo step restores the same state";
    EXPECT_EQ(app->config().profiles, before.profiles);
}

TEST_F(StripTest, AMoveToASetTakesTheSceneAwayAndEmptiesTheThumbnails) {
    SceneSets::create_set(config, "Workshop", false);
    start();
    // One scene leaves, yet all four entries must go. Their ids end up in thumbnails_to_release,
    // because this request has no texture store at hand to free them from.
    app->panels().scene_thumbnails = {1, 2, 3, 4};
    bindings.clear();
    apply_requests(*app, StripRequests{.move_to_set = MoveToSetRequest{1, "Workshop"}});
    EXPECT_EQ(names(), (std::vector<std::string>{"Red", "Green", "Grey"}));
    EXPECT_EQ(app->toast_text(), "Moved “Blue” to Workshop.");
    EXPECT_TRUE(app->panels().scene_thumbnails.empty());
    EXPECT_EQ(app->panels().thumbnails_to_release, (std::vector<std::uint64_t>{1, 2, 3, 4}));
    EXPECT_EQ(bindings.size(), 1u);
    EXPECT_EQ(on_disk().profiles.size(), 3u);
    // The scene has left the visible list but must still exist in the other set; without this
    // check a plain deletion would pass the test.
    const std::vector<std::string> parked = SceneSets::scene_names_of(app->config(), "Workshop");
    EXPECT_NE(std::find(parked.begin(), parked.end(), "Blue"), parked.end());
}

TEST_F(StripTest, ExportProposesTheScenesNameAndWritesItsFile) {
    // A slash cannot stand in a file name. The suggested name has it replaced, "Q_A.json", while
    // the status and the exported scene keep "Q/A".
    config.profiles[1].name = "Q/A";
    start();
    app->set_status("Before.");

    // Cancelled: nothing changes.
    apply_requests(*app, StripRequests{.export_scene = 1});
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].mode, platform::FileDialogRequest::Mode::Save);
    EXPECT_EQ(dialogs[0].filter.name, "Scene");
    EXPECT_EQ(dialogs[0].filter.extensions, std::vector<std::string>{"json"});
    EXPECT_EQ(dialogs[0].suggested, "Q_A.json");
    EXPECT_EQ(app->status(), "Before.");

    const std::filesystem::path path = dir.file("out/scene.json");
    answer = std::optional<std::string>{path.string()};
    apply_requests(*app, StripRequests{.export_scene = 1});
    EXPECT_EQ(app->status(), "Exported “Q/A” with its sources and name cards.");
    // Read back through the application's own reader, so the file must hold a well-formed preset
    // with exactly this one scene, not merely exist.
    const Result<Preset> read = presets::read_scene_file(path);
    ASSERT_TRUE(read) << read.error();
    ASSERT_EQ(read->scenes.size(), 1u);
    EXPECT_EQ(read->scenes[0].name, "Q/A");

    // A folder where the file should go.
    std::filesystem::create_directories(dir.file("taken.json"));
    answer = std::optional<std::string>{dir.file("taken.json").string()};
    apply_requests(*app, StripRequests{.export_scene = 2});
    // The reason after the prefix is not spelled out here, so only the start is compared; the full
    // status is printed if that fails.
    EXPECT_TRUE(app->status().starts_with("Could not export: ")) << app->status();

    // Index 9 is past the list and is refused before the dialog opens. That leaves three requests
    // in all: the cancelled one, the written one and the one that failed.
    apply_requests(*app, StripRequests{.export_scene = 9});
    EXPECT_EQ(app->status(), "No scene to export.");
    EXPECT_EQ(dialogs.size(), 3u);
}

// The chevron

TEST_F(StripTest, TheChevronAsksForTheHeightsOfTheOtherLook) {
    start();
    // Collapsing asks for 55 and remembers the current height, here 120. Expanding asks for the
    // remembered height and leaves it as it was. In the last row 60 is remembered, too low for an
    // expanded strip, so 92 is requested while the memory still says 60.
    const struct {
        bool compact;
        float remembered;
        float height;
        float request;
        float remembered_after;
    } cases[] = {
        {false, 104, 120, 55, 120},
        {true, 120, 55, 120, 120},
        // A strip that started compact expands to the starting height.
        {true, 104, 55, 104, 104},
        {true, 60, 55, 92, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.compact << " " << c.remembered << " " << c.height);
        app->config_mut().ui.strip_compact = c.compact;
        app->panels().strip_expanded_height = c.remembered;
        // Cleared so that the request found below was made by this call and not by the row before.
        app->panels().strip_height_request.reset();
        // Moving the clock gives each row a time of its own, so a window_resized_at left from the
        // previous row cannot match.
        clock += 5s;
        toggle_compact(*app, c.height);
        EXPECT_EQ(app->panels().strip_height_request, c.request);
        EXPECT_EQ(app->panels().strip_expanded_height, c.remembered_after);
        EXPECT_EQ(app->config().ui.strip_compact, !c.compact);
        EXPECT_EQ(on_disk().ui.strip_compact, !c.compact);
        // The time is set one second before now and not to now itself; code that measures from it
        // sees a second already gone.
        EXPECT_EQ(app->panels().window_resized_at, clock - 1s);
    }
}

// A compact strip is 55 high whatever the area. Otherwise the width counts as well as the height,
// since a wider picture is also taller: at 900 high, a width of 1280 leaves 150 for the strip but
// 1600 only 92. That 92 is the same height a remembered 60 is raised to in the chevron test.
TEST(StripHeight, CompactOrWhatThePictureLeavesWithinItsRange) {
    const struct {
        bool compact;
        Vec2 area;
        float want;
    } cases[] = {
        {true, {1600, 1000}, 55},
        {false, {1280, 900}, 150},
        {false, {1600, 1000}, 104},
        {false, {1600, 900}, 92},
    };
    for (const auto& c : cases)
        EXPECT_EQ(strip_height(c.compact, c.area), c.want) << c.area.x << " x " << c.area.y;
}

// The strip drawn

class StripFrames : public StripTest {
protected:
    // Draws the strip alone, between margins of 16 at each side of the 1280 wide window. `height`
    // is read anew in each frame, so a test changes the strip's size by assigning to it.
    void frame() {
        h.frame([this](ui::Ui& ui) {
            ui.child_at(Rect{{16, 0}, {1264, height}}, ui::Layout::top_down(),
                        [this](ui::Ui& region) { strip_panel(theme::active(), *app, height, region); });
        });
    }
    // Two by default, so that what the first frame measured is in use by the second.
    void frames(int n = 2) {
        for (int k = 0; k < n; ++k)
            frame();
    }
    Vec2 centre_of(std::string_view label) {
        const ui::TreeNode* node = h.find(label, ui::WidgetRole::Button);
        // EXPECT and not ASSERT, because an ASSERT cannot be used in a function that returns a
        // value. When the button is missing the failure is recorded and the origin returned, so no
        // null pointer is followed.
        EXPECT_NE(node, nullptr) << label;
        return node != nullptr ? node->rect.center() : Vec2{};
    }

    // Stands for the height the window gives the strip. The App only asks for a height, so a test
    // that collapses the strip has to assign the new one itself.
    float height = 120;
    Harness h{{1280, 300}};
};

// The chevron is a check box: checked means compact, while its label names what the next click
// will do. Both therefore change together when the strip collapses.
TEST_F(StripFrames, TheChevronNamesWhatItDoesAndReportsTheCompactLook) {
    start();
    frames();
    const ui::TreeNode* hide = h.find("Hide thumbnails", ui::WidgetRole::CheckBox);
    ASSERT_NE(hide, nullptr);
    EXPECT_EQ(hide->checked, false);
    ASSERT_TRUE(hide->path);
    EXPECT_TRUE(hide->path->ends_with("strip-chevron")) << *hide->path;
    // A square of 32 that ends at the region's right edge, 1264. From 44 to 76 its middle is 60,
    // half of the strip's 120.
    EXPECT_EQ(hide->rect, (Rect{{1232, 44}, {1264, 76}}));

    // The hairline under the strip crosses the margins.
    bool hairline = false;
    // At 119.5 the line lies in the middle of the strip's last row of points. Its ends at 0 and
    // 1280 are outside the region the strip was given, 16 to 1264.
    for (const ui::PaintCall& c : h.paint().of_kind(ui::PaintKind::Line))
        hairline = hairline || (c.points.size() == 2 && c.points[0] == Vec2{0, 119.5f} &&
                                c.points[1] == Vec2{1280, 119.5f} && c.stroke.color == theme::active()[5]);
    EXPECT_TRUE(hairline);

    ASSERT_TRUE(h.click("Hide thumbnails"));
    EXPECT_TRUE(app->config().ui.strip_compact);
    EXPECT_EQ(app->panels().strip_height_request, 55.0f);
    // Nothing in the harness acts on the requested height, so the test applies it before drawing
    // the compact look.
    height = 55;
    frames();
    const ui::TreeNode* show = h.find("Show thumbnails", ui::WidgetRole::CheckBox);
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(show->checked, true);
    ASSERT_TRUE(h.click("Show thumbnails"));
    EXPECT_FALSE(app->config().ui.strip_compact);
    // The height before the collapse was 120, and expanding must ask for that one again.
    EXPECT_EQ(app->panels().strip_height_request, 120.0f);
}

TEST_F(StripFrames, TheChevronsTipIsExactly250WideWithItsTitleAndBodyFonts) {
    start();
    frames();
    const ui::TreeNode* chevron = h.find("Hide thumbnails", ui::WidgetRole::CheckBox);
    ASSERT_NE(chevron, nullptr);
    h.move_to(chevron->rect.center());
    frames();
    // The frames before this let the hover register; time then moves just past the style's delay,
    // and the frames after it bring up the tip and lay it out.
    h.advance(h.ctx().style().tooltip_delay + 0.05);
    frames(3);
    const theme::Theme& look = theme::active();
    // Copied out of the paint list, so they remain usable after the loop. If a text is painted
    // more than once, the last one counts.
    std::optional<ui::PaintCall> title;
    std::optional<ui::PaintCall> body;
    for (const ui::PaintCall& c : h.paint().of_kind(ui::PaintKind::Text)) {
        if (c.text == "Hide thumbnails")
            title = c;
        if (c.text == "Collapse the scenes to compact name pills")
            body = c;
    }
    ASSERT_TRUE(title);
    ASSERT_TRUE(body);
    EXPECT_EQ(title->font_family, "inter-semibold");
    EXPECT_FLOAT_EQ(title->font_size, 13.5f);
    EXPECT_EQ(title->fill, look[8]);
    EXPECT_FLOAT_EQ(body->font_size, 13);
    EXPECT_EQ(body->fill, look[9]);
    // The gap runs from the bottom of the title to the top of the body; half a point of tolerance
    // allows for rounding in the text layout.
    EXPECT_NEAR(body->rect.min.y - title->rect.max.y, 3, 0.5f) << "3 points between the lines";
    // The box around both lines: 250 wide, however short the texts.
    bool box = false;
    // The tip's box is recognised by the window fill and by holding the title's corner. The width
    // is compared exactly, so a box that shrinks to its text fails.
    for (const ui::PaintCall& c : h.paint().of_kind(ui::PaintKind::Rect))
        box = box || (c.fill == h.ctx().style().window_fill && c.rect.contains(title->rect.min) &&
                      c.rect.width() == 250);
    EXPECT_TRUE(box);
}

TEST_F(StripFrames, AClickSwitchesAndADragReordersThroughTheStrip) {
    start();
    frames();
    // A button's label joins the scene's name and its positional shortcut, with "current" between
    // them on the active scene. Red can be found as "Red, shortcut 1" further down only because
    // this click has made Blue the active scene.
    ASSERT_TRUE(h.click("Blue, shortcut 2"));
    EXPECT_EQ(app->config().active_profile, 1u);
    frames();

    // Red dragged onto the right half of Green.
    const Vec2 red = centre_of("Red, shortcut 1");
    const ui::TreeNode* green_node = h.find("Green, shortcut 3", ui::WidgetRole::Button);
    ASSERT_NE(green_node, nullptr);
    // The rectangle is copied because the frames below build the tree again, and the node pointer
    // should not be relied on after that.
    const Rect green = green_node->rect;
    h.move_to(red);
    frame();
    h.press();
    frame();
    // Twenty points with the button held are enough to turn the press into a drag; the check after
    // the frames confirms it before the pointer goes on to the target.
    h.move_to(red + Vec2{20, 0});
    frames();
    EXPECT_EQ(app->panels().dragged_scene, 0u);
    // Ten points inside Green's right edge is its right half, which means gap 3. With Red taken
    // out from in front of it, that makes Red third.
    h.move_to({green.max.x - 10, green.center().y});
    frames();
    h.release();
    frame();
    EXPECT_EQ(names(), (std::vector<std::string>{"Blue", "Green", "Red", "Grey"}));
    EXPECT_EQ(app->config().active_profile, 0u) << "Blue stays active";
    EXPECT_EQ(app->status(), "Moved “Red” to 3.");
    EXPECT_FALSE(app->panels().dragged_scene);
}

// Thumbnails

TEST_F(StripTest, OnlyTheActiveScenesThumbnailIsTakenAtMostEveryPointNineSeconds) {
    start();
    FakeTextures textures;
    // Gives the list one entry per scene. This comes before the first refresh, which stores a
    // texture id at the active scene's index.
    fit_thumbnails(*app, &textures);
    ASSERT_EQ(app->panels().scene_thumbnails.size(), 4u);

    // No picture yet: nothing, and the next frame looks again.
    refresh_thumbnail(*app, &textures, nullptr);
    const RgbaImage empty;
    refresh_thumbnail(*app, &textures, &empty);
    EXPECT_EQ(textures.count(), 0u);
    EXPECT_FALSE(app->panels().thumbnails_refreshed_at);

    const RgbaImage first = picture_of(200);
    refresh_thumbnail(*app, &textures, &first);
    const FakeTextures::Entry* red = textures.find("scene-thumb-0");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->width, 228);
    EXPECT_EQ(red->height, 128);
    EXPECT_EQ(red->filter, ui::TextureFilter::Linear);
    // The id is kept to follow Red's texture through the updates and the reordering below.
    const std::uint64_t red_id = *app->panels().scene_thumbnails[0];
    EXPECT_EQ(app->panels().scene_thumbnails,
              (std::vector<std::optional<std::uint64_t>>{red_id, std::nullopt, std::nullopt, std::nullopt}));
    const std::uint64_t first_hash = red->hash;

    const RgbaImage second = picture_of(40);
    // One millisecond short of the limit, so the new picture is ignored. The next millisecond
    // makes exactly 900 and lets it through, so the limit itself already counts as long enough.
    clock += 899ms;
    refresh_thumbnail(*app, &textures, &second);
    EXPECT_EQ(textures.find("scene-thumb-0")->hash, first_hash);
    clock += 1ms;
    refresh_thumbnail(*app, &textures, &second);
    EXPECT_NE(textures.find("scene-thumb-0")->hash, first_hash);
    EXPECT_EQ(textures.count(), 1u) << "replaced in place";
    EXPECT_EQ(*app->panels().scene_thumbnails[0], red_id);

    // Green's turn, then Green dragged to the front: the entries follow.
    app->switch_scene(2);
    clock += 1s;
    refresh_thumbnail(*app, &textures, &first);
    const std::uint64_t green_id = *app->panels().scene_thumbnails[2];
    EXPECT_NE(textures.find("scene-thumb-2"), nullptr);
    app->panels().dragged_scene = 2;
    apply_requests(*app, StripRequests{.drop_target = 0, .released = true});
    // Green moves from index 2 to 0 and takes its entry along, which pushes Red's to 1. The
    // texture names do not follow: Green's is still "scene-thumb-2".
    EXPECT_EQ(app->panels().scene_thumbnails,
              (std::vector<std::optional<std::uint64_t>>{green_id, red_id, std::nullopt, std::nullopt}));
    clock += 1s;
    refresh_thumbnail(*app, &textures, &second);
    // Green is now at index 0 but must update the texture it owns. Going by the name for index 0
    // would overwrite Red's picture.
    EXPECT_EQ(*app->panels().scene_thumbnails[0], green_id);
    EXPECT_EQ(textures.count(), 2u);

    // Blue, now third, gets a texture of its own, not Green's old name.
    const std::uint64_t green_hash = textures.find("scene-thumb-2")->hash;
    // The order is now Green, Red, Blue, Grey, so index 2 is Blue, whose entry is still empty.
    app->switch_scene(2);
    clock += 1s;
    refresh_thumbnail(*app, &textures, &first);
    ASSERT_TRUE(app->panels().scene_thumbnails[2]);
    EXPECT_NE(*app->panels().scene_thumbnails[2], green_id);
    EXPECT_EQ(textures.find("scene-thumb-2")->hash, green_hash);
    EXPECT_EQ(textures.count(), 3u);

    // Deleting and clearing let the textures go.
    forget_thumbnail(*app, 1);
    EXPECT_EQ(app->panels().scene_thumbnails.size(), 3u);
    clear_thumbnails(*app);
    EXPECT_TRUE(app->panels().scene_thumbnails.empty());
    fit_thumbnails(*app, &textures);
    // Clearing empties the entries at once, while the textures are let go when fit_thumbnails is
    // next given the store; after that it holds none, and the list is back to four empty entries.
    EXPECT_EQ(textures.count(), 0u);
    EXPECT_EQ(app->panels().scene_thumbnails.size(), 4u);
}

// The last argument of refresh_thumbnail numbers the published picture. The same number for a
// scene that still has its thumbnail means there is nothing to upload.
TEST_F(StripTest, AStillScenesThumbnailIsNotMadeAgainFromThePictureItShows) {
    start();
    FakeTextures textures;
    fit_thumbnails(*app, &textures);
    const RgbaImage first = picture_of(200);
    const RgbaImage second = picture_of(40);

    // Publication 7, then 7 again a second later: one upload; publication 8
    // is a new picture.
    refresh_thumbnail(*app, &textures, &first, 7);
    ASSERT_EQ(textures.uploads("scene-thumb-0"), 1u);
    const std::uint64_t first_hash = textures.find("scene-thumb-0")->hash;
    // A full second passes, so the time limit cannot be what stops the second upload; only the
    // repeated number can.
    clock += 1s;
    refresh_thumbnail(*app, &textures, &first, 7);
    EXPECT_EQ(textures.uploads("scene-thumb-0"), 1u);
    clock += 1s;
    refresh_thumbnail(*app, &textures, &second, 8);
    EXPECT_EQ(textures.uploads("scene-thumb-0"), 2u);
    EXPECT_NE(textures.find("scene-thumb-0")->hash, first_hash);

    // Another scene showing the same publication gets a thumbnail of its own.
    app->switch_scene(2);
    clock += 1s;
    refresh_thumbnail(*app, &textures, &second, 8);
    // The number alone is not enough to skip the work: scene 2 has no thumbnail yet, although
    // publication 8 has already been used for scene 0.
    EXPECT_EQ(textures.uploads("scene-thumb-2"), 1u);

    // Its texture emptied (a new scene set, say): made again from the same one.
    clear_thumbnails(*app);
    fit_thumbnails(*app, &textures);
    clock += 1s;
    refresh_thumbnail(*app, &textures, &second, 8);
    // Uploads are counted by name and go on counting after the texture is released, so 2 means it
    // was made once more.
    EXPECT_EQ(textures.uploads("scene-thumb-2"), 2u);
    EXPECT_TRUE(app->panels().scene_thumbnails[2]);
}

TEST_F(StripFrames, TheActiveCardShowsItsThumbnail) {
    start();
    frames();
    const RgbaImage picture = picture_of(120);
    clock += 1s;
    // The harness's own textures are used, so that the id stored for the scene is the one the
    // painted image refers to.
    refresh_thumbnail(*app, &h.textures(), &picture);
    ASSERT_TRUE(app->panels().scene_thumbnails[0]);
    frames();
    const Rect card = h.find("Red, current, shortcut 1", ui::WidgetRole::Button)->rect;
    bool shown = false;
    // Both the texture and the place are checked: the right picture drawn outside Red's card would
    // not count.
    for (const ui::PaintCall& c : h.paint().of_kind(ui::PaintKind::Image))
        shown = shown ||
                (c.texture.value == *app->panels().scene_thumbnails[0] && card.contains(c.rect.center()));
    EXPECT_TRUE(shown);
}

// The first-use tips

TEST_F(StripTest, ATipShowsItsTwoLinesAndGotItDismissesItForGood) {
    start();
    Harness h{{900, 300}};
    const TipLines lines = tip_lines(true);
    EXPECT_EQ(lines.bold, "Click anything in the picture to change it.");
    EXPECT_EQ(lines.help,
              "Drag to move · double-click to choose what it shows · right-click for canvas tools");
    // The tip only raises this flag when its button is clicked. Storing the dismissal is a
    // separate step, dismiss_tip, which the test makes itself.
    bool dismiss = false;
    const auto frame = [&] {
        h.frame([&](ui::Ui& ui) { got_it_tip(ui, theme::active(), lines.bold, lines.help, dismiss); });
    };
    frame();
    frame();
    const struct {
        std::string text;
        const char* family;
        std::size_t colour;
    } texts[] = {{lines.bold, "inter-semibold", 8}, {lines.help, "proportional", 9}};
    // Each line is found by its exact text and must also have the right font, size, theme colour
    // and a width within the 460 column.
    for (const auto& t : texts) {
        bool found = false;
        for (const ui::PaintCall& c : h.paint().of_kind(ui::PaintKind::Text))
            found = found || (c.text == t.text && c.font_family == t.family && c.font_size == 14 &&
                              c.fill == theme::active()[t.colour] && c.rect.width() <= 460);
        EXPECT_TRUE(found) << t.text;
    }
    EXPECT_FALSE(dismiss);
    ASSERT_TRUE(h.click("Got it"));
    EXPECT_TRUE(dismiss);

    // True stands for the tip of the first run and false for the one after adding something. Each
    // has its own saved flag, so dismissing the first must leave the second to be shown.
    dismiss_tip(*app, true);
    EXPECT_TRUE(on_disk().ui.coach_first_run_done);
    EXPECT_FALSE(on_disk().ui.coach_after_add_done);

    // Set by hand because nothing is added in this test; dismissing the second tip has to clear it
    // along with saving its flag.
    app->panels().just_added = true;
    dismiss_tip(*app, false);
    EXPECT_TRUE(on_disk().ui.coach_after_add_done);
    EXPECT_FALSE(app->panels().just_added);
    EXPECT_EQ(tip_lines(false).bold, "Added. Drag it where you want it.");
}

TEST_F(StripTest, ALongHelpLineWrapsInsideTheColumn) {
    start();
    // At 1400 the window has plenty of room beyond the column, so a help line that failed to wrap
    // would push the button far to the right.
    Harness h{{1400, 400}};
    const std::string long_help =
        "Click it to change what it shows and how it looks, then drag it where you want "
        "it to be on the picture and look at it once more before you go live";
    bool dismiss = false;
    for (int k = 0; k < 2; ++k)
        h.frame([&](ui::Ui& ui) { got_it_tip(ui, theme::active(), "Bold", long_help, dismiss); });
    const ui::TreeNode* got_it = h.find("Got it", ui::WidgetRole::Button);
    ASSERT_NE(got_it, nullptr);
    // Sparkle 20, gap 12, the column at most 460, gap 12.
    EXPECT_LE(got_it->rect.min.x, 20 + 12 + 460 + 12 + 1);
}

} // namespace strip_tests
} // namespace zevo::strip
