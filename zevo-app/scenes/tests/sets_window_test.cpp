// The Scene sets window's actions carried out on an application object,
// without drawing: renaming, duplicating and moving sets, the rename and
// delete rows, deleting (the backup, the set in use), creating, importing,
// exporting, adding scenes from a file, switching and closing.
#include "zevo-app/scenes/sets_window.hpp"

#include "testing/files.hpp"
#include "zevo-app/app/app.hpp"
#include "zevo-app/app/editing.hpp"
#include "zevo-app/compositor/publisher.hpp"
#include "zevo-app/scenes/tests/sets_window_fixture.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/config/file.hpp"
#include "zevo-core/config/presets.hpp"
#include "zevo-core/config/scene_sets.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zevo::sets_ui {
namespace sets_window_tests {

using testing::Said;
using Rename = PanelState::SetRename;

// Adds two things to the shared fixture: a look into the backup folder and a short way to set the
// file dialog's answer. A test sets up `config` if needed, calls start(), seeds the panel state,
// runs one action through carry_out() and then reads the result line, the set names and the saved
// state. Tests that loop over cases end a pass with on_exit() and app.reset(), so the next start()
// begins without an old application object.
class SetsWindowActions : public testing::SetsWindowFixture {
protected:
    std::filesystem::path backups() const { return dir.path() / "Zevox2" / "backups"; }
    std::size_t backup_count() const { return config::list_json_files(backups()).size(); }
    // The start's own backup is not the action's.
    void start() {
        SetsWindowFixture::start();
        // This has to follow the base start, which is what leaves the unwanted copy; removing the
        // folder earlier would make the delete tests count two backups instead of one. It also
        // frees the path, so that a test can put a plain file there.
        std::filesystem::remove_all(backups());
    }
    // Wrapping the path in an optional makes it a chosen file. Tests set the other two states of
    // the answer directly: an empty optional for a cancel and an unexpected string for a dialog
    // that could not be shown.
    void answer_with(const std::filesystem::path& path) {
        answer = std::optional<std::string>(path.string());
    }
};

// A table of single actions, each carried out on a freshly started application, so every expected
// order is relative to the same three sets and no case depends on the one before.
TEST_F(SetsWindowActions, RenamesDuplicatesAndMovesTellTheirResultAndLeaveNoUndoStep) {
    // The order at the start. Cases that must change nothing name it again as their expected
    // order.
    const std::vector<std::string> three{"My scenes", "Work", "Empty"};
    const struct {
        const char* what;
        // Put into the panel state before the action, as if the user had opened the field and
        // typed: the first text is the set, the second what stands in the field.
        std::optional<Rename> renaming;
        SetsAction action;
        // Empty means that the window shows no result line. The moves expect none, as does a
        // commit without an open field.
        std::optional<Said> said;
        // A move gives the old index and the new one: Move{2, 1} takes “Empty” from index 2 to
        // index 1, which leaves My scenes, Empty, Work.
        std::vector<std::string> order;
        std::optional<Rename> renaming_after;
        // Whether the action saved, which is not the same as whether it changed something: Move{2,
        // 3} leaves the order as it was and still saves, while a refused rename or duplicate does
        // not.
        bool saved;
    } cases[] = {
        {"a rename, trimmed",
         Rename{"Work", "  Office "},
         action::CommitRename{},
         Said{false, "Renamed to “Office”."},
         {"My scenes", "Office", "Empty"},
         std::nullopt,
         true},
        {"the set in use renamed",
         Rename{"My scenes", "Studio"},
         action::CommitRename{},
         Said{false, "Renamed to “Studio”."},
         {"Studio", "Work", "Empty"},
         std::nullopt,
         true},
        {"a taken name keeps the field with the text typed", Rename{"Work", "Empty"}, action::CommitRename{},
         Said{true, "There is already a set called “Empty”."}, three, Rename{"Work", "Empty"}, false},
        {"a blank name keeps the field", Rename{"Work", "  "}, action::CommitRename{},
         Said{true, "A set needs a name."}, three, Rename{"Work", "  "}, false},
        {"no rename open", std::nullopt, action::CommitRename{}, std::nullopt, three, std::nullopt, false},
        {"a duplicate",
         std::nullopt,
         action::Duplicate{"Work"},
         Said{false, "Made “Work copy”."},
         {"My scenes", "Work", "Empty", "Work copy"},
         std::nullopt,
         true},
        {"a duplicate of a set that is gone", std::nullopt, action::Duplicate{"Gone"},
         Said{true, "There is no set called “Gone”."}, three, std::nullopt, false},
        {"a move down",
         std::nullopt,
         action::Move{0, 1},
         std::nullopt,
         {"Work", "My scenes", "Empty"},
         std::nullopt,
         true},
        {"a move up",
         std::nullopt,
         action::Move{2, 1},
         std::nullopt,
         {"My scenes", "Empty", "Work"},
         std::nullopt,
         true},
        {"a move past the end", std::nullopt, action::Move{2, 3}, std::nullopt, three, std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        start();
        // Set directly and not through StartRename, because that action fills the field with the
        // set's present name and the cases need other text.
        app->panels().sets_renaming = c.renaming;
        // Must stand between the start and the action, so that saved() tells about this action and
        // not about the start.
        mark_unsaved();

        carry_out(c.action);

        EXPECT_EQ(said(), c.said);
        EXPECT_EQ(set_names(), c.order);
        EXPECT_EQ(app->panels().sets_renaming, c.renaming_after);
        EXPECT_EQ(saved(), c.saved);
        EXPECT_EQ(names(), (std::vector<std::string>{"A", "B", "C"})) << "the live scenes stay";
        // Kept as the last check because undo_present() finds out by undoing: in the test that
        // deletes a parked set, the set is back in the list right after this call.
        EXPECT_FALSE(undo_present());
        app->on_exit();
        app.reset();
    }
}

TEST_F(SetsWindowActions, ARowShowsEitherTheRenameFieldOrTheDeleteQuestion) {
    start();
    PanelState& panels = app->panels();
    carry_out(action::AskDelete{"Work"});
    EXPECT_EQ(panels.sets_delete_pending, "Work");
    // The delete question was on the row of “Work” and the field opens on the row of “Empty”, so
    // the two exclude each other across the whole window and not just within one row.
    carry_out(action::StartRename{"Empty"});
    EXPECT_FALSE(panels.sets_delete_pending);
    EXPECT_EQ(panels.sets_renaming, (Rename{"Empty", "Empty"})) << "the field starts with the name";
    // The other direction: asking about a delete drops the open field together with its text.
    carry_out(action::AskDelete{"Work"});
    EXPECT_FALSE(panels.sets_renaming);
    carry_out(action::CancelDelete{});
    EXPECT_FALSE(panels.sets_delete_pending);
    carry_out(action::StartRename{"Work"});
    carry_out(action::CancelRename{});
    EXPECT_FALSE(panels.sets_renaming);
    EXPECT_EQ(set_names(), (std::vector<std::string>{"My scenes", "Work", "Empty"}));
    // Opening and cancelling are steps on the way to an action, so none of them leaves a result
    // line.
    EXPECT_FALSE(said());
}

// Deleting

TEST_F(SetsWindowActions, DeletingTheSetInUseSwitchesPublishesRebindsAndUndoesInOneStep) {
    start();
    CanvasEditing& editing = app->editing();
    // The selections and thumbnails seeded here belong to the scenes about to be replaced. They
    // are given values first so that finding them empty afterwards proves that the switch cleared
    // them.
    editing.selected = CanvasItem{CanvasKind::Box, 1};
    editing.selected_source = 4;
    app->set_selected_lower_third(2);
    app->panels().scene_thumbnails = {11, std::nullopt, 13};
    app->panels().sets_delete_pending = "My scenes";
    // Forgets the bindings recorded during the start. What is in the list after the action was
    // then registered by the delete itself.
    bindings.clear();

    carry_out(action::Delete{"My scenes"});

    EXPECT_EQ(said(), (Said{false, "Deleted “My scenes”. A backup was taken first."}));
    EXPECT_FALSE(app->panels().sets_delete_pending);
    EXPECT_EQ(active(), "Work") << "the next set in the list";
    EXPECT_EQ(set_names(), (std::vector<std::string>{"Work", "Empty"}));
    EXPECT_EQ(names(), (std::vector<std::string>{"Desk", "Board"}));
    EXPECT_TRUE(editing.selected.is_none());
    EXPECT_FALSE(editing.selected_source);
    EXPECT_FALSE(app->selected_lower_third());
    EXPECT_TRUE(app->panels().scene_thumbnails.empty());
    // “Board” is the second scene of “Work”, so what is published is not simply the first scene in
    // the list.
    EXPECT_EQ(app->publisher().scene_runtime()->profile.name, "Board");
    // Fatal on purpose, since back() on an empty vector is undefined.
    ASSERT_FALSE(bindings.empty());
    EXPECT_EQ(bindings.back(), app->config().hotkey_bindings());
    // Read back from the file, so the switch is shown to be saved and not just made in memory.
    EXPECT_EQ(on_disk().scene_sets.active, "Work");
    const std::vector<std::filesystem::path> taken = config::list_backups();
    ASSERT_EQ(taken.size(), 1u);
    const auto backup = AppConfig::from_json_str(testing::read_file(taken[0]));
    ASSERT_TRUE(backup);
    // Three profiles are A, B and C, the live scenes before the delete. A backup taken after the
    // switch would hold two, Desk and Board.
    EXPECT_EQ(backup->profiles.size(), 3u) << "the backup holds the deleted set";

    // One undo brings back the deleted set, its place in the order and its role as the set in use.
    // The second undo finds nothing, which proves that delete and switch were recorded as a single
    // step.
    app->undo();
    EXPECT_EQ(active(), "My scenes");
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(set_names(), (std::vector<std::string>{"My scenes", "Work", "Empty"}));
    app->undo();
    EXPECT_EQ(app->status(), "Nothing to undo.");
}

TEST_F(SetsWindowActions, DeletingAParkedSetLeavesTheLiveSetAndTellsWhetherABackupWasTaken) {
    const struct {
        const char* what;
        // Makes the backup fail. The delete still goes through, and the result line just leaves
        // out the sentence about the backup.
        bool block_backups;
        Said said;
    } cases[] = {
        {"with a backup", false, {false, "Deleted “Empty”. A backup was taken first."}},
        {"when the backup fails", true, {false, "Deleted “Empty”."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        start();
        // A plain file at the folder's path keeps the folder from being created. start() has just
        // removed whatever was there, so the file can be written.
        if (c.block_backups)
            std::ofstream(backups()) << "a file where the folder goes";
        // The reverse of deleting the set in use: the live scenes do not change, so the selection,
        // the thumbnails and the hotkeys must come through untouched.
        app->editing().selected_source = 4;
        app->panels().scene_thumbnails = {11};
        bindings.clear();

        carry_out(action::Delete{"Empty"});

        EXPECT_EQ(said(), c.said);
        EXPECT_EQ(set_names(), (std::vector<std::string>{"My scenes", "Work"}));
        EXPECT_EQ(on_disk().scene_sets.order, (std::vector<std::string>{"My scenes", "Work"}));
        EXPECT_TRUE(bindings.empty()) << "the live scenes' keys stay";
        EXPECT_EQ(app->editing().selected_source, 4u);
        EXPECT_EQ(app->panels().scene_thumbnails.size(), 1u);
        // This call also performs the undo, which is why the next line finds three sets again.
        // Checks of the state after the delete have to stand above it.
        EXPECT_TRUE(undo_present());
        EXPECT_EQ(set_names(), (std::vector<std::string>{"My scenes", "Work", "Empty"}));
        app->on_exit();
        app.reset();
        // The second case leaves a plain file at this path, and start() runs the base start before
        // it cleans up, so the path is cleared here.
        std::filesystem::remove_all(backups());
    }
}

TEST_F(SetsWindowActions, TheOnlySetOrOneThatIsGoneIsNotDeletedThoughTheBackupIsTaken) {
    // Without parked sets and without a stored order, the live scenes are the one set there is,
    // still addressed as “My scenes”. It is changed before start() so that the application begins
    // in this state.
    config.scene_sets = {};
    start();
    mark_unsaved();
    carry_out(action::Delete{"My scenes"});
    EXPECT_EQ(said(), (Said{true, "That is your only set, so it cannot be deleted."}));
    // The backup comes ahead of the check whether the set can go, so a refused delete has one too.
    EXPECT_EQ(backup_count(), 1u);
    carry_out(action::Delete{"Gone"});
    EXPECT_EQ(said(), (Said{true, "There is no set called “Gone”."}));
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B", "C"}));
    // Taking a backup does not count as saving: the configuration is still marked unsaved after
    // both refusals.
    EXPECT_FALSE(saved());
    EXPECT_FALSE(undo_present());
}

// Creating

TEST_F(SetsWindowActions, CreateMakesTheNewSetLiveClosesTheWindowAndOpensTheNewSceneWindowForIt) {
    start();
    PanelState& panels = app->panels();
    panels.sets_window_open = true;
    // One input meets two rules: trimming gives “Work”, which is taken, so the set becomes “Work
    // (2)”.
    panels.sets_new_name = " Work ";
    // Leftovers of earlier actions, an open question and a result line, are planted here to show
    // that creating a set clears both.
    panels.sets_delete_pending = "Empty";
    app->set_dialog_done("Made “Work copy”.");

    carry_out(action::Create{});

    EXPECT_EQ(active(), "Work (2)") << "a taken name is numbered";
    EXPECT_EQ(set_names(), (std::vector<std::string>{"My scenes", "Work", "Empty", "Work (2)"}))
        << "at the end of the list";
    EXPECT_EQ(names(), (std::vector<std::string>{"Default"}));
    EXPECT_TRUE(panels.sets_new_name.empty());
    EXPECT_FALSE(panels.sets_window_open);
    EXPECT_FALSE(panels.sets_delete_pending);
    EXPECT_FALSE(said());
    EXPECT_TRUE(panels.new_scene_open) << "the new set is blank";
    EXPECT_EQ(panels.new_scene_look, 0);
    EXPECT_EQ(app->toast_text(), "Scene set: Work (2)");
    EXPECT_EQ(on_disk().scene_sets.active, "Work (2)");

    // Undo takes back the switch and not the creation: “My scenes” is in use again while the list
    // keeps its four sets.
    app->undo();
    EXPECT_EQ(active(), "My scenes") << "the switch is the one undo step";
    EXPECT_EQ(set_names().back(), "Work (2)") << "the new set stays, parked";
    app->undo();
    EXPECT_EQ(app->status(), "Nothing to undo.");
}

TEST_F(SetsWindowActions, ACopyOfTheSetInUseIsNotBlankAndABlankNameMakesNothing) {
    start();
    PanelState& panels = app->panels();
    panels.sets_window_open = true;
    panels.sets_copy_current = true;
    panels.sets_new_name = "Acme Ltd";
    carry_out(action::Create{});
    EXPECT_EQ(active(), "Acme Ltd");
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_FALSE(panels.new_scene_open);
    EXPECT_TRUE(panels.sets_copy_current) << "the toggle keeps its place";

    // The successful create closed the window, so it is opened again by hand; otherwise the next
    // check could not show that a blank name leaves it open.
    panels.sets_window_open = true;
    panels.sets_new_name = " \t ";
    carry_out(action::Create{});
    EXPECT_TRUE(panels.sets_window_open);
    EXPECT_EQ(panels.sets_new_name, " \t ");
    // The three sets from the start and “Acme Ltd”; the blank name added none.
    EXPECT_EQ(set_names().size(), 4u);
}

// Importing, exporting, adding scenes

TEST_F(SetsWindowActions, AnImportIsParkedUnderAFreeNameAndCountsItsMissingFiles) {
    // One of the two picture sources points to this real file and the other to a path that does
    // not exist, so the missing count must come out as 1 and not 2.
    const std::filesystem::path present = dir.file("present.png");
    std::ofstream(present) << "picture";
    Preset file;
    // Already taken by a parked set, so the import has to number it like a newly created one.
    file.name = "Work";
    file.scenes = {Profile::make("Keynote"), Profile::make("Q&A")};
    file.sources.find_or_add(ImageSource{.path = present.string()}, "Here");
    file.sources.find_or_add(ImageSource{.path = "/nowhere/logo.png"}, "Gone");
    ASSERT_TRUE(file.write_file(dir.file("talk.json")));
    start();
    answer_with(dir.file("talk.json"));
    mark_unsaved();

    carry_out(action::Import{});

    EXPECT_EQ(said(),
              (Said{false, "Imported “Work (2)”: 2 scenes, 2 sources. Click its name to switch to it. 1 "
                           "of its files are not on this computer."}));
    EXPECT_EQ(set_names().back(), "Work (2)");
    EXPECT_EQ(active(), "My scenes") << "parked, not switched to";
    // Counted by name, because the imported scenes are parked and do not show up among the live
    // ones.
    EXPECT_EQ(SceneSets::scene_count(app->config(), "Work (2)"), 2u);
    EXPECT_TRUE(saved());
    EXPECT_FALSE(undo_present());
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].mode, platform::FileDialogRequest::Mode::Open);
    EXPECT_EQ(dialogs[0].filter.name, "Scene set");
    EXPECT_EQ(dialogs[0].filter.extensions, (std::vector<std::string>{"json"}));
}

TEST_F(SetsWindowActions, AnImportOfAFileWithEveryFileInPlaceSaysNothingOfMissingFiles) {
    Preset file;
    file.name = "";
    // One scene and no sources show both forms in the line: “1 scene” but “0 sources”. With no
    // file missing, the sentence about missing files is left out altogether.
    file.scenes = {Profile::make("Solo")};
    ASSERT_TRUE(file.write_file(dir.file("solo.json")));
    start();
    answer_with(dir.file("solo.json"));
    carry_out(action::Import{});
    EXPECT_EQ(said(),
              (Said{false, "Imported “Imported set”: 1 scene, 0 sources. Click its name to switch to it."}));
}

TEST_F(SetsWindowActions, AnUnreadableFileACancelAndADialogThatFailsChangeNoSet) {
    std::ofstream(dir.file("junk.json")) << "not json";
    const struct {
        const char* what;
        platform::FileDialogAnswer answer;
        // A predicate and not a fixed text, because one of the messages ends with details that the
        // test does not pin down.
        std::function<bool(const std::optional<Said>&)> expected;
    } cases[] = {
        {"an unreadable file", std::optional<std::string>(dir.file("junk.json").string()),
         [](const std::optional<Said>& s) {
             // The fixed part of the message is compared and the reason after it is left open.
             return s && s->error && s->text.starts_with("Could not read that file: not a scene file: ");
         }},
        {"a cancel", std::optional<std::string>{}, [](const std::optional<Said>& s) { return !s; }},
        {"a dialog that cannot be shown", std::unexpected(std::string("no display")),
         [](const std::optional<Said>& s) {
             return s == Said{true, "Could not open the file dialog: no display"};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        start();
        answer = c.answer;
        carry_out(action::Import{});
        EXPECT_TRUE(c.expected(said())) << (said() ? said()->text : "nothing said");
        EXPECT_EQ(set_names(), (std::vector<std::string>{"My scenes", "Work", "Empty"}));
        app->on_exit();
        app.reset();
    }
}

TEST_F(SetsWindowActions, AnExportWritesTheSetWhereTheDialogSaysAndCountsItsContents) {
    start();
    // The test does not create out/sets, so the export has to make the folders on the way to the
    // file.
    const std::filesystem::path target = dir.file("out/sets/work.json");
    answer_with(target);

    carry_out(action::Export{"Work"});

    // These counts belong to “Work” alone. The export of “My scenes” below gives 0 sources and 0
    // name cards from the same configuration.
    EXPECT_EQ(said(), (Said{false, "Exported “Work”: 2 scenes, 1 source, 1 name card."}));
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].mode, platform::FileDialogRequest::Mode::Save);
    EXPECT_EQ(dialogs[0].filter.name, "Scene set");
    EXPECT_EQ(dialogs[0].suggested, "Work.json");
    // Read back with the reader for scene files, which shows that the export can be loaded again
    // and not just that a file appeared.
    const Result<Preset> written = presets::read_scene_file(target);
    ASSERT_TRUE(written) << written.error();
    EXPECT_EQ(written->name, "Work");
    ASSERT_EQ(written->scenes.size(), 2u);
    EXPECT_EQ(written->scenes[1].name, "Board");

    // The same action on the set in use, whose scenes are the live ones and not a parked copy.
    answer_with(dir.file("mine.json"));
    carry_out(action::Export{"My scenes"});
    EXPECT_EQ(said(), (Said{false, "Exported “My scenes”: 3 scenes, 0 sources, 0 name cards."}));
}

TEST_F(SetsWindowActions, AnExportThatIsCancelledFailsOrNamesNoSetWritesNothingWorthAGreenLine) {
    // A path below this plain file cannot be created, which gives the case with the failing write
    // its error.
    std::ofstream(dir.file("blocker")) << "a file, not a folder";
    const struct {
        const char* what;
        std::string set;
        platform::FileDialogAnswer answer;
        // How many dialogs the action may open. A set that is gone expects 0: its name is checked
        // before the user is asked for a place.
        std::size_t dialogs;
        std::function<bool(const std::optional<Said>&)> expected;
    } cases[] = {
        {"a cancel", "Work", std::optional<std::string>{}, 1,
         [](const std::optional<Said>& s) { return !s; }},
        {"a write that fails", "Work", std::optional<std::string>(dir.file("blocker/work.json").string()), 1,
         [](const std::optional<Said>& s) {
             return s && s->error && s->text.starts_with("Could not export: ");
         }},
        {"a set that is gone", "Gone", std::optional<std::string>(dir.file("gone.json").string()), 0,
         [](const std::optional<Said>& s) {
             return s == Said{true, "There is no set called “Gone”."};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        start();
        // Emptied after the start, so the count below covers this pass alone.
        dialogs.clear();
        answer = c.answer;
        carry_out(action::Export{c.set});
        EXPECT_TRUE(c.expected(said())) << (said() ? said()->text : "nothing said");
        EXPECT_EQ(dialogs.size(), c.dialogs);
        EXPECT_FALSE(std::filesystem::exists(dir.file("gone.json")));
        app->on_exit();
        app.reset();
    }
}

TEST_F(SetsWindowActions, ASetNameWithSeparatorsIsProposedAsOneFileName) {
    // The order refers to sets by name, so the parked set and its entry in the order must be
    // renamed together and before the start.
    config.scene_sets.parked[0].name = "Clients/Acme";
    config.scene_sets.order[1] = "Clients/Acme";
    start();
    carry_out(action::Export{"Clients/Acme"});
    ASSERT_EQ(dialogs.size(), 1u);
    // The slash becomes an underscore, since a file dialog would otherwise take “Clients” for a
    // folder.
    EXPECT_EQ(dialogs[0].suggested, "Clients_Acme.json");
}

TEST_F(SetsWindowActions, ScenesFromAFileJoinTheSetInUseAndABrokenFileIsTold) {
    Preset file;
    file.name = "Extras";
    file.scenes = {Profile::make("Outro")};
    ASSERT_TRUE(file.write_file(dir.file("extras.json")));
    std::ofstream(dir.file("broken.json")) << "{";
    start();

    // One thumbnail for each of the three live scenes. A fourth scene makes the list out of date,
    // so the load has to empty it.
    app->panels().scene_thumbnails = {11, 12, 13};
    answer_with(dir.file("extras.json"));
    carry_out(action::AddScenes{});
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B", "C", "Outro"}));
    ASSERT_TRUE(said());
    EXPECT_FALSE(said()->error);
    EXPECT_EQ(said()->text, app->status()) << "the load's own line";
    EXPECT_TRUE(said()->text.starts_with("Loaded “Extras”: 1 scene")) << said()->text;
    EXPECT_TRUE(app->panels().scene_thumbnails.empty());
    ASSERT_EQ(dialogs.size(), 1u);
    // Adding scenes opens the dialog under its own filter name, while import and export use “Scene
    // set”.
    EXPECT_EQ(dialogs[0].filter.name, "Scenes");

    // Filled again because the load above emptied the list; without this the last check on it
    // would pass whatever the action did.
    app->panels().scene_thumbnails = {21};
    answer_with(dir.file("broken.json"));
    carry_out(action::AddScenes{});
    ASSERT_TRUE(said());
    EXPECT_TRUE(said()->error) << "red, not the green of a load";
    EXPECT_TRUE(said()->text.starts_with("Could not read that preset: ")) << said()->text;
    EXPECT_TRUE(app->panels().scene_thumbnails.empty()) << "emptied either way";
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B", "C", "Outro"}));
}

// Switching and closing

TEST_F(SetsWindowActions, ASwitchClearsTheResultLineAndKeepsTheWindowOpen) {
    start();
    app->panels().sets_window_open = true;
    // A leftover error from an earlier action, which must not stay beside a switch that worked.
    app->set_dialog_error("There is already a set called “Empty”.");
    carry_out(action::Switch{"Work"});
    EXPECT_EQ(active(), "Work");
    EXPECT_FALSE(said());
    EXPECT_TRUE(app->panels().sets_window_open);
    // Creating a blank set opens the new scene window; switching to a set that exists must not.
    EXPECT_FALSE(app->panels().new_scene_open);
}

TEST_F(SetsWindowActions, ClosingForgetsTheRowsAndTheResultButKeepsTheNewSetsForm) {
    start();
    PanelState& panels = app->panels();
    panels.sets_window_open = true;
    // A half-typed name: closing drops it, and the set keeps the name it had.
    panels.sets_renaming = Rename{"Work", "Wor"};
    panels.sets_delete_pending = "Empty";
    panels.sets_new_name = "Acme";
    panels.sets_copy_current = true;
    app->set_dialog_done("Made “Work copy”.");
    // Called directly, since closing is a function of its own and not one of the actions given to
    // carry_out().
    close_sets_window(*app);
    EXPECT_FALSE(panels.sets_window_open);
    EXPECT_FALSE(panels.sets_renaming);
    EXPECT_FALSE(panels.sets_delete_pending);
    EXPECT_FALSE(said());
    EXPECT_EQ(panels.sets_new_name, "Acme");
    EXPECT_TRUE(panels.sets_copy_current);
}

} // namespace sets_window_tests
} // namespace zevo::sets_ui
