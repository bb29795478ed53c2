// The Rename scene and New scene windows on an application object: the
// rename rules, adding a scene of a starting look (a blank set keeping only
// the new scene, with keys registered for the final list), the import of
// the earlier edition's settings, the once-per-run opening, and both
// windows drawn headless: their forms, choices, Enter and Escape.
#include "zevo-app/scenes/scene_dialogs.hpp"

#include "testing/files.hpp"
#include "zevo-app/app/app.hpp"
#include "zevo-app/app/editing.hpp"
#include "zevo-app/compositor/publisher.hpp"
#include "zevo-app/scenes/strip_templates.hpp"
#include "zevo-app/scenes/tests/scene_app_fixture.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/config/file.hpp"
#include "zevo-core/image.hpp"
#include "zevo-core/settings_folder.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace zevo::scene_dialogs {
namespace scene_windows_tests {

using namespace std::chrono_literals;
using testing::read_file;
using ui::Key;
using ui::testing::Harness;

// Runs on the base fixture's scenes A, B and C unless a test changes the settings. The application
// is told to exit after a test, except where the test has already done so and reset the pointer.
class SceneWindowsTest : public testing::SceneAppFixture {
protected:
    void TearDown() override {
        if (app)
            app->on_exit();
    }
    // The settings of a first start: one empty scene, empty libraries.
    void blank_settings() { config.profiles = {Profile::make("Default")}; }
};

// Rename

TEST_F(SceneWindowsTest, RenamingTrimsAndNumbersAgainstTheOtherScenesOnly) {
    // Each row is a set of scenes, the one to rename and what is typed. The scene's own name is
    // left out of the clash check: in the last row “Talk (2)” keeps its name, while in the fifth
    // “Talk” and “Talk (2)” are both taken by others, so the result is “Talk (3)”.
    const struct {
        const char* what;
        std::vector<std::string> scenes;
        std::size_t index;
        std::string typed;
        std::string name; // of the renamed scene afterwards
        bool changed;
    } cases[] = {
        {"blanks around the same name", {"Intro", "Talk"}, 0, "  Intro \t", "Intro", false},
        {"nothing but blanks", {"Intro", "Talk"}, 0, "   ", "Intro", false},
        {"a new name, trimmed", {"Intro", "Talk"}, 0, " Welcome ", "Welcome", true},
        {"a clash", {"Intro", "Talk"}, 0, "Talk", "Talk (2)", true},
        {"a second clash", {"Intro", "Talk", "Talk (2)"}, 0, "Talk ", "Talk (3)", true},
        {"other letter case is a change", {"Intro", "Talk"}, 0, "intro", "intro", true},
        {"its own numbered name is no clash", {"Talk", "Talk (2)"}, 1, "Talk (2)", "Talk (2)", false},
    };
    // A new application for each row, so that no undo step or status carries over.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        config.profiles.clear();
        for (const std::string& n : c.scenes)
            config.profiles.push_back(Profile::make(n));
        start();
        // Changes a setting in memory without saving. If the renaming saves, the mark goes to disk
        // with it; if not, the file lacks it.
        mark_unsaved();
        const std::string status = app->status();

        rename_scene(*app, c.index, c.typed);

        EXPECT_EQ(app->config().profiles[c.index].name, c.name);
        // Read before the undo and the exit below, so that a save by either of them cannot be
        // taken for the renaming's.
        EXPECT_EQ(saved(), c.changed) << "saved only when renamed";
        EXPECT_EQ(app->status(), status) << "no message";
        // This also carries out the undo, which the next line depends on. For an unchanged name
        // there is no step, and the name is the old one anyway.
        EXPECT_EQ(undo_present(), c.changed);
        EXPECT_EQ(app->config().profiles[c.index].name, c.scenes[c.index]) << "undo brings the old name";
        app->on_exit();
        // Lets the next row start afresh, and after the last row keeps TearDown from ending the
        // application a second time.
        app.reset();
    }
}

// Adding a scene

TEST_F(SceneWindowsTest, AddingASplitLookToABlankSetLeavesOnlyTheNewSceneWithItsKeys) {
    blank_settings();
    start();
    // A picture for the blank scene. Thumbnails go by scene position, so it would show on the new
    // scene at index 0 if it were kept.
    app->panels().scene_thumbnails = {7};
    app->panels().new_scene_look = 3; // Two people: the second box is empty
    bindings.clear();

    // True stands for a blank set: the new scene takes the place of the empty one. With false it
    // is added behind the others.
    add_new_scene(*app, true);

    EXPECT_EQ(names(), (std::vector<std::string>{"Two people"}));
    EXPECT_EQ(app->config().active_profile, 0u);
    EXPECT_EQ(app->status(), "Made “Two people”. Click each empty box to choose what it shows.");
    // An ASSERT, because back() on an empty vector is undefined. More than one list may be handed
    // over; the last is the one that stays in force.
    ASSERT_FALSE(bindings.empty());
    EXPECT_EQ(bindings.back(), app->config().hotkey_bindings())
        << "the keys of the final list, not of the list with the empty scene in front";
    EXPECT_TRUE(app->panels().scene_thumbnails.empty());
    // What is being shown has to follow as well, and not just the settings.
    EXPECT_EQ(app->publisher().scene_runtime()->profile.name, "Two people");
    const AppConfig saved = on_disk();
    ASSERT_EQ(saved.profiles.size(), 1u);
    EXPECT_EQ(saved.profiles[0].name, "Two people");

    // Carries out the undo too. Adding the scene and removing the blank one must be a single step,
    // or the set would come back half changed.
    EXPECT_TRUE(undo_present());
    EXPECT_EQ(names(), (std::vector<std::string>{"Default"})) << "one step brings the blank set back";
}

TEST_F(SceneWindowsTest, AddingToASetWithScenesAppendsALookOrACopy) {
    start();
    app->config_mut().active_profile = 1;
    // Points into scene B. Since the new scene becomes the active one, a selection that was kept
    // would refer to something in the wrong scene.
    app->editing().selected = CanvasItem{CanvasKind::Background, 0};

    app->panels().new_scene_look = 0;
    add_new_scene(*app, false);
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B", "C", "Just me"}));
    EXPECT_EQ(app->config().active_profile, 3u);
    EXPECT_EQ(app->status(), "Made “Just me”.");
    EXPECT_TRUE(app->editing().selected.is_none());

    // Adding made “Just me” active, so B is made active again to be the one that is copied.
    app->config_mut().active_profile = 1;
    // The look is still 0 from before, so this also shows that the copy choice goes before the
    // look. The copy is numbered “B 2”, without the brackets that a renaming uses.
    app->panels().new_scene_copy = true;
    add_new_scene(*app, false);
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B", "C", "Just me", "B 2"}));
    EXPECT_EQ(app->config().active_profile, 4u);

    // No look and no copy: nothing is added.
    app->panels().new_scene_copy = false;
    // With neither choice there is nothing to make, and the count stays at the five reached above.
    app->panels().new_scene_look = no_look;
    add_new_scene(*app, false);
    EXPECT_EQ(app->config().profiles.size(), 5u);
}

TEST_F(SceneWindowsTest, TheWindowWaitsForTheTourOnAFirstStart) {
    blank_settings();
    start();
    ASSERT_EQ(app->tour_step(), 0) << "a first start shows the tour";
    offer_new_scene(*app);
    EXPECT_FALSE(app->panels().new_scene_open);
    // Not marked as offered, so the window can still open in this run once the tour is out of the
    // way.
    EXPECT_FALSE(app->panels().new_scene_offered);
}

TEST_F(SceneWindowsTest, TheWindowOpensByItselfOncePerRunForABlankSetWhileTheTourIsHidden) {
    blank_settings();
    config.ui.tour_done = true;
    start();
    // Step 6 is the state in which the tour is hidden, reached from the start because the settings
    // say it is done.
    ASSERT_EQ(app->tour_step(), 6);
    // A choice left from an earlier use. Opening by itself must reset it, since a blank set has no
    // scene worth copying.
    app->panels().new_scene_copy = true;
    offer_new_scene(*app);
    EXPECT_TRUE(app->panels().new_scene_open);
    EXPECT_TRUE(app->panels().new_scene_offered);
    EXPECT_EQ(app->panels().new_scene_look, 0);
    EXPECT_FALSE(app->panels().new_scene_copy);

    // Closes the window as a user would. The set is still blank, so it is the offered mark alone
    // that keeps it from opening again.
    app->panels().new_scene_open = false;
    offer_new_scene(*app);
    EXPECT_FALSE(app->panels().new_scene_open) << "once per run";
}

TEST_F(SceneWindowsTest, ASetWithScenesIsNotOffered) {
    start();
    offer_new_scene(*app);
    EXPECT_FALSE(app->panels().new_scene_open);
    EXPECT_FALSE(app->panels().new_scene_offered) << "a later blank set may still be offered";
}

// The earlier edition's settings

constexpr std::string_view earlier_settings = R"({
  "version": 2,
  "device_name": "Old camera",
  "profiles": [{"name": "Talk", "layers": []}, {"name": "Break", "layers": []}],
  "active_profile": 7
})";

TEST_F(SceneWindowsTest, TheImportBacksUpReplacesTheSettingsAndUndoesInOneStep) {
    start();
    // Writing a file does not create its folder, so that has to exist first.
    std::filesystem::create_directories(config::original_config_path().parent_path());
    std::ofstream(config::original_config_path()) << earlier_settings;
    // A change since the last backup, which only a backup before the
    // import keeps.
    app->config_mut().device_name = "Before the import";
    // Taken as text before the import, to be compared with the backup file as a whole.
    const std::string before = app->config().serialize();

    app->import_original_settings();

    EXPECT_EQ(app->status(),
              "Imported 2 scenes and 1 source from the original app. Its own settings were not touched.");
    EXPECT_EQ(names(), (std::vector<std::string>{"Talk", "Break"}));
    // The file asks for index 7 but has two scenes, so the highest valid index is 1.
    EXPECT_EQ(app->config().active_profile, 1u) << "clamped to the last scene";
    EXPECT_EQ(on_disk().device_name, "Old camera");
    const std::vector<std::filesystem::path> backups = config::list_backups();
    // The list has the newest first and may also hold a backup from the start, so the front is
    // checked and not the count.
    ASSERT_FALSE(backups.empty());
    EXPECT_EQ(read_file(backups.front()), before) << "the newest backup holds the settings it replaced";
    EXPECT_EQ(read_file(config::original_config_path()), earlier_settings) << "its own file is left alone";

    app->undo();
    EXPECT_EQ(app->config().device_name, "Before the import");
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B", "C"}));
    // The import leaves one step. The device name changed through config_mut() above left none of
    // its own, so nothing remains.
    app->undo();
    EXPECT_EQ(app->status(), "Nothing to undo.");
}

TEST_F(SceneWindowsTest, AMissingEarlierFileIsToldAndChangesNothing) {
    start();
    app->import_original_settings();
    // Only the start is compared, as the reason that follows comes from the failed read.
    EXPECT_TRUE(app->status().starts_with("Could not read the original settings: ")) << app->status();
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B", "C"}));
    app->undo();
    EXPECT_EQ(app->status(), "Nothing to undo.");
}

// The windows drawn

class SceneWindowFrames : public SceneWindowsTest {
protected:
    // Both windows are called in each frame, as neither draws anything unless its state in
    // panels() says it is open. Tests open and close them through that state.
    void frame() {
        h.frame([this](ui::Ui& ui) {
            show_new_scene(*app, ui.ctx());
            show_rename(*app, ui.ctx());
        });
    }
    // The windows fade in, and the first frame's layout meets glyphs baked
    // for the next.
    void frames(int n = 3) {
        for (int k = 0; k < n; ++k)
            frame();
    }
    // The text is optional, and having a value is what makes the rename window open. An empty
    // string would therefore still mean open.
    void open_rename(std::size_t index, std::string text) {
        app->panels().rename_scene_index = index;
        app->panels().rename_scene_text = std::move(text);
        frames();
    }
    void open_new_scene() {
        app->panels().new_scene_open = true;
        app->panels().new_scene_look = 0;
        app->panels().new_scene_copy = false;
        frames();
    }
    // Matches a whole painted text and not a part of one, so “New scene” is not found inside a
    // longer line.
    bool painted(std::string_view text) const {
        for (const ui::PaintCall& c : h.paint().of_kind(ui::PaintKind::Text))
            if (c.text == text)
                return true;
        return false;
    }
    // Reports which of the four buttons exist, in the order of this list and not in that of the
    // screen.
    std::vector<std::string> buttons_in_footer() const {
        std::vector<std::string> out;
        for (const char* label :
             {"+  Add scene", "Cancel", "Start empty", "Import from the original Zevo Studio"})
            if (h.find(label, ui::WidgetRole::Button) != nullptr)
                out.emplace_back(label);
        return out;
    }
    // A card's label is its title followed by its description, so the start is enough to find it.
    // No value means that there is no such card, which is different from a card that is not
    // chosen.
    std::optional<bool> selected(std::string_view title) const {
        for (const ui::TreeNode& n : h.tree())
            if (n.info && n.info->role == ui::WidgetRole::Selectable && n.info->label.starts_with(title))
                return n.info->selected;
        return std::nullopt;
    }

    Harness h{{1280, 900}};
};

TEST_F(SceneWindowFrames, ABlankSetIsGreetedByNameWithoutACopyCard) {
    blank_settings();
    start();
    open_new_scene();
    EXPECT_TRUE(painted("Start “My scenes”"));
    EXPECT_FALSE(painted("New scene"));
    EXPECT_EQ(buttons_in_footer(), (std::vector<std::string>{"+  Add scene", "Start empty"}));
    // Tests the optional and not the bool in it: the copy card must be absent, not just
    // unselected.
    EXPECT_FALSE(selected("Copy this scene"));
    EXPECT_EQ(selected("Just me"), true);

    // The earlier edition's settings file brings its import.
    std::filesystem::create_directories(config::original_config_path().parent_path());
    std::ofstream(config::original_config_path()) << earlier_settings;
    // The window is already open, so the file has to be noticed while drawing and not just on
    // opening.
    frames(1);
    EXPECT_EQ(buttons_in_footer(), (std::vector<std::string>{"+  Add scene", "Start empty",
                                                             "Import from the original Zevo Studio"}));

    ASSERT_TRUE(h.click("Start empty"));
    frames(1);
    EXPECT_FALSE(app->panels().new_scene_open);
    EXPECT_EQ(names(), (std::vector<std::string>{"Default"})) << "the blank set stays as it was";
}

TEST_F(SceneWindowFrames, ASetWithScenesOffersACopyWithTheActiveScenesThumbnail) {
    start();
    app->config_mut().active_profile = 1;
    const ui::TextureId thumb = h.textures().upload("scene-thumb-1", RgbaImage::make(4, 4));
    // One entry per scene, with a picture just for B at index 1, the active one. A card that took
    // the first entry would have nothing to show.
    app->panels().scene_thumbnails = {std::nullopt, thumb.value, std::nullopt};
    open_new_scene();

    EXPECT_TRUE(painted("New scene"));
    EXPECT_EQ(buttons_in_footer(), (std::vector<std::string>{"+  Add scene", "Cancel"}));
    // The whole label is given, so the name of the active scene in the description is checked too.
    const ui::TreeNode* copy = h.find("Copy this scene, Starts as a copy of “B”", ui::WidgetRole::Selectable);
    ASSERT_NE(copy, nullptr);
    bool shown = false;
    // The same texture could be painted elsewhere, so its centre must also lie within the copy
    // card.
    for (const ui::PaintCall& c : h.paint().of_kind(ui::PaintKind::Image))
        shown = shown || (c.texture == thumb && copy->rect.contains(c.rect.center()));
    EXPECT_TRUE(shown) << "the active scene's thumbnail fills the copy card's preview";

    // Cards of 265.3333 points, previews of 149.
    const ui::TreeNode* just_me =
        h.find("Just me, Your webcam, full frame, background blurred, with a name card ready to show.",
               ui::WidgetRole::Selectable);
    ASSERT_NE(just_me, nullptr);
    // The width is not a whole number of points, hence the tolerance.
    EXPECT_NEAR(just_me->rect.width(), 265.3333f, 0.01f);
    // A preview of 149 and 56 for the rest of the card make 205.
    EXPECT_FLOAT_EQ(just_me->rect.height(), 149 + 56);
    // The description stays on one line inside the card.
    for (const ui::PaintCall& c : h.paint().of_kind(ui::PaintKind::Text))
        if (c.text.starts_with("Your webcam")) {
            // A second line of text would make it taller than this.
            EXPECT_LT(c.rect.height(), 20);
            // Keeps 12 points free at the right edge; the 0.01 allows for rounding.
            EXPECT_LE(c.rect.max.x, just_me->rect.max.x - 12 + 0.01f);
        }

    // Copy, then a look: the look takes the choice back.
    ASSERT_TRUE(h.click("Copy this scene, Starts as a copy of “B”"));
    frames(1);
    EXPECT_TRUE(app->panels().new_scene_copy);
    EXPECT_EQ(selected("Copy this scene"), true);
    EXPECT_EQ(selected("Just me"), false);
    // Choosing a look has to clear the copy flag, because add_new_scene() puts a copy before a
    // look and would otherwise add “B 2”.
    ASSERT_TRUE(h.click("Panel, Four equal boxes across, you in the first. Choose the other three."));
    frames(1);
    EXPECT_FALSE(app->panels().new_scene_copy);
    EXPECT_EQ(app->panels().new_scene_look, 4);
    EXPECT_EQ(selected("Panel"), true);
    EXPECT_EQ(selected("Copy this scene"), false);

    ASSERT_TRUE(h.click("+  Add scene"));
    frames(1);
    EXPECT_FALSE(app->panels().new_scene_open);
    // The name shows that the look chosen last was used and not the copy chosen before it.
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B", "C", "Panel"}));
}

TEST_F(SceneWindowFrames, EscapeClosesTheNewSceneWindowAndAddsNothing) {
    start();
    open_new_scene();
    h.tap(Key::Escape);
    frames(1);
    EXPECT_FALSE(app->panels().new_scene_open);
    EXPECT_EQ(app->config().profiles.size(), 3u);
}

TEST_F(SceneWindowFrames, TheRenameFieldTakesTheFocusAndEnterRenames) {
    start();
    open_rename(1, "B");
    const ui::TreeNode* field = nullptr;
    for (const ui::TreeNode& n : h.tree())
        if (n.info && n.info->role == ui::WidgetRole::TextField)
            field = &n;
    // The pointer leads into the tree of the last frame, so it is used before another one is
    // drawn.
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->focused) << "typing goes in at once";
    ASSERT_TRUE(field->path);
    EXPECT_TRUE(field->path->ends_with("scene-rename")) << *field->path;
    EXPECT_TRUE(painted("Rename scene"));

    // The name starts out selected, and typing would replace it. End drops the selection and puts
    // the caret behind “B”, so that “ side” is added to it.
    h.tap(Key::End);
    frame();
    h.type(" side");
    frame();
    // Renames through the same window state that the field was editing, with no click on the
    // button.
    h.tap(Key::Enter);
    frames(1);
    EXPECT_FALSE(app->panels().rename_scene_text);
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B side", "C"}));
}

TEST_F(SceneWindowFrames, OneEscapeClosesTheRenameWindowWithoutRenaming) {
    start();
    open_rename(1, "B");
    // Typed without pressing End first, so the selected “B” is replaced and not added to.
    h.type("Bee");
    frame();
    ASSERT_EQ(app->panels().rename_scene_text, "Bee") << "the name is selected: typing replaces it";
    // The field has the focus, and it must not use up the first Escape just to give that up.
    h.tap(Key::Escape);
    frame();
    EXPECT_FALSE(app->panels().rename_scene_text) << "one press";
    // The text had already been changed to “Bee” in the window's state, so this shows that it
    // reaches the scene only on confirming.
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(SceneWindowFrames, CancelAndAGoneSceneCloseTheRenameWindow) {
    start();
    open_rename(2, "C");
    ASSERT_TRUE(h.click("Cancel"));
    frames(1);
    EXPECT_FALSE(app->panels().rename_scene_text);
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B", "C"}));

    // Index 5 with three scenes stands for one that was removed while its window was open. The
    // window has to close by itself before the index is used to look up a scene.
    app->panels().rename_scene_index = 5;
    app->panels().rename_scene_text = "Gone";
    frame();
    EXPECT_FALSE(app->panels().rename_scene_text);
    EXPECT_EQ(h.find("Rename", ui::WidgetRole::Button), nullptr) << "nothing drawn";
}

} // namespace scene_windows_tests
} // namespace zevo::scene_dialogs
