// Scene sets on an application object: the blank-set rule, switching
// (selections, thumbnails, keys, one undo step, the toast) and a refused
// switch, the opening of the New scene window for a blank set, and the
// "Scene sets" button and drop-down through headless frames.
#include "zevo-app/scenes/sets_ui.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/editing.hpp"
#include "zevo-app/compositor/publisher.hpp"
#include "zevo-app/scenes/tests/scene_app_fixture.hpp"
#include "zevo-app/ui/icons.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/config/scene_sets.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zevo::sets_ui {
namespace sets_ui_tests {

using namespace std::chrono_literals;
using ui::testing::Harness;

// A parked set of scenes with these names.
Preset parked(std::string name, const std::vector<std::string>& scenes) {
    // Fields not set here keep the defaults of Preset, so parked("Empty", {"Default"}) gives one
    // untouched scene and nothing else. The tests below rely on that counting as a blank set.
    Preset set;
    set.name = std::move(name);
    for (const std::string& scene : scenes)
        set.scenes.push_back(Profile::make(scene));
    return set;
}

// Each case changes a fresh AppConfig in one respect, so a failure names the single field that the
// blank rule misjudged. The list shows where the line runs: content in the scene or in the
// libraries makes a set non-blank, and so does a second scene even if that scene is empty.
TEST(BlankSet, OneEmptySceneAndEmptyLibrariesOnly) {
    const struct {
        const char* what;
        std::function<void(AppConfig&)> change;
        bool blank;
    } cases[] = {
        {"the settings of a first start", [](AppConfig&) {}, true},
        {"a library source", [](AppConfig& c) { c.sources.add(CameraSource{}, "Webcam"); }, false},
        {"a name card", [](AppConfig& c) { c.lower_thirds.add(LowerThird{}, "Card"); }, false},
        {"a layer", [](AppConfig& c) { c.profiles[0].layers.push_back(Layer{}); }, false},
        {"a note", [](AppConfig& c) { c.profiles[0].notes.push_back(Note{}); }, false},
        {"a split screen", [](AppConfig& c) { c.profiles[0].dual = SplitScreen::from_arrangement(2); },
         false},
        {"a main source", [](AppConfig& c) { c.profiles[0].source_id = 1; }, false},
        {"a second scene", [](AppConfig& c) { c.profiles.push_back(Profile::make("Two")); }, false},
        {"a renamed scene with a key and a colour",
         [](AppConfig& c) {
             // Three changes at once, and the set still counts as blank: name, key and tab colour
             // are a scene's dressing, not its content.
             c.profiles[0].name = "Intro";
             c.profiles[0].hotkey = Hotkey{.ctrl = true, .vk = 'I'};
             c.profiles[0].tab_color = Rgb{1, 2, 3};
         },
         true},
    };
    for (const auto& c : cases) {
        AppConfig config;
        c.change(config);
        EXPECT_EQ(is_blank_set(config), c.blank) << c.what;
    }
}

class SetsTest : public testing::SceneAppFixture {
protected:
    // Only fills config; the tests call start() themselves, so one can still alter the sets
    // beforehand. "My scenes" stands in the order but not among the parked sets, because the
    // scenes of the set in use live in the configuration itself (A, B, C).
    void SetUp() override {
        SceneAppFixture::SetUp();
        config.scene_sets.active = "My scenes";
        Preset work = parked("Work", {"Desk", "Board"});
        // The key sits on a scene of the parked set, so the bindings have something different to
        // report once "Work" is loaded.
        work.scenes[1].hotkey = Hotkey{.ctrl = true, .shift = true, .vk = 'W'};
        // Index 1, "Board", and not the first scene, so that a switch which simply went to scene 0
        // would be caught.
        work.active_scene = 1;
        config.scene_sets.parked = {work, parked("Empty", {"Default"})};
        config.scene_sets.order = {"My scenes", "Work", "Empty"};
    }
    void TearDown() override {
        // A test that loops over several starts resets app itself, so it can be null here.
        if (app)
            app->on_exit();
    }

    // Something selected in every editor, and three thumbnails.
    void select_everything() {
        CanvasEditing& editing = app->editing();
        editing.selected = CanvasItem{CanvasKind::Box, 1};
        editing.multi_selection = {CanvasItem{CanvasKind::Box, 0}, CanvasItem{CanvasKind::Box, 1}};
        editing.selected_source = 4;
        app->set_selected_lower_third(2);
        // Three slots for the scenes A, B and C; the middle one holds no texture, which lets the
        // switch test check that empty slots are not queued for release.
        app->panels().scene_thumbnails = {11, std::nullopt, 13};
    }
};

TEST_F(SetsTest, ASwitchLoadsTheSetClearsEverySelectionAndLeavesOneUndoStep) {
    start();
    select_everything();
    // Drops what start() may have recorded, so that anything found in bindings afterwards comes
    // from the switch.
    bindings.clear();

    switch_set(*app, "Work");

    EXPECT_EQ(SceneSets::active_name(app->config()), "Work");
    EXPECT_EQ(names(), (std::vector<std::string>{"Desk", "Board"}));
    // The index comes from the parked set's active_scene, which SetUp put at 1; the publisher
    // check below expects the same scene, "Board".
    EXPECT_EQ(app->config().active_profile, 1u) << "the set's own active scene";
    EXPECT_TRUE(app->editing().selected.is_none());
    EXPECT_TRUE(app->editing().multi_selection.empty());
    EXPECT_FALSE(app->editing().selected_source);
    EXPECT_FALSE(app->selected_lower_third());
    EXPECT_TRUE(app->panels().scene_thumbnails.empty());
    // {11, none, 13} becomes {11, 13}: the ids move to the release list in order and the empty
    // slot is skipped. Clearing the thumbnails without this hand-over would lose the ids of
    // textures still to be freed.
    EXPECT_EQ(app->panels().thumbnails_to_release, (std::vector<std::uint64_t>{11, 13}))
        << "the strip's next frame releases the textures";
    EXPECT_EQ(app->toast_text(), "Scene set: Work");
    EXPECT_EQ(app->publisher().scene_runtime()->profile.name, "Board");
    // Has to be an ASSERT, since back() on an empty vector is undefined.
    ASSERT_FALSE(bindings.empty());
    EXPECT_EQ(bindings.back(), app->config().hotkey_bindings()) << "the new set's keys";

    // Read back before the undo below, so it shows that the switch itself reached the disk, with
    // the two scenes Desk and Board as the profiles.
    const AppConfig saved = on_disk();
    EXPECT_EQ(saved.scene_sets.active, "Work");
    EXPECT_EQ(saved.profiles.size(), 2u);

    // The first undo brings back both the set's name and its scenes, so the two belong to one
    // step. The second finds an empty history, which would fail if the switch had recorded its
    // parts separately.
    app->undo();
    EXPECT_EQ(SceneSets::active_name(app->config()), "My scenes");
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B", "C"}));
    app->undo();
    EXPECT_EQ(app->status(), "Nothing to undo.") << "one step only";
}

TEST_F(SetsTest, TheSetInUseOrOneThatIsGoneChangesNothingButTheStatus) {
    start();
    select_everything();
    // A marker text: if it is still there after the call, the switch to the set in use wrote no
    // status at all, not even a repeated one.
    app->set_status("Before.");
    const AppConfig before = app->config();

    switch_set(*app, "My scenes");
    EXPECT_EQ(app->status(), "Before.");

    // A name that no set has is refused with a message. Everything after it checks that the
    // refusal came before any change: scenes, toast, thumbnails, selection, file and undo history
    // are as they were.
    switch_set(*app, "Gone");
    EXPECT_EQ(app->status(), "There is no set called “Gone”.");
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(SceneSets::active_name(app->config()), "My scenes");
    EXPECT_FALSE(app->toast_text());
    EXPECT_EQ(app->panels().scene_thumbnails.size(), 3u);
    EXPECT_EQ(app->editing().selected_source, 4u);
    EXPECT_EQ(on_disk().scene_sets.active, before.scene_sets.active);
    // A refused switch must not leave an undo step behind, or the user's next undo would appear to
    // do nothing.
    app->undo();
    EXPECT_EQ(app->status(), "Nothing to undo.");
}

TEST_F(SetsTest, SwitchingToABlankSetOpensTheNewSceneWindowOnJustMe) {
    start();
    const struct {
        const char* what;
        std::string set;
        bool opens;
    } cases[] = {
        {"a set with scenes", "Work", false},
        {"a blank set", "Empty", true},
        {"the blank set already in use", "Empty", true},
        {"a set that is gone", "Gone", false},
    };
    // The cases share one app and their order matters. The second leaves "Empty" in use, which the
    // third needs in order to choose the set already in use, and the fourth must leave it there
    // for the check after the loop.
    for (const auto& c : cases) {
        PanelState& panels = app->panels();
        // The panel starts with values opposite to what an opening should leave, so copy going
        // from true to false and look from 4 to 0 prove that they are reset and not merely at
        // their defaults.
        panels.new_scene_open = false;
        panels.new_scene_copy = true;
        panels.new_scene_look = 4;
        // Choosing the set already in use switches nothing, yet a blank one still opens the
        // window: the question is whether the set now in use is blank, not whether a switch took
        // place.
        switch_set_if_other(*app, c.set);
        EXPECT_EQ(panels.new_scene_open, c.opens) << c.what;
        if (c.opens) {
            EXPECT_FALSE(panels.new_scene_copy) << c.what;
            EXPECT_EQ(panels.new_scene_look, 0) << c.what;
        }
        clock += 1s;
    }
    EXPECT_EQ(SceneSets::active_name(app->config()), "Empty");
}

TEST(SetsMenuLabel, LongNamesAreCutByCharactersAndBadgesCountScenes) {
    // The limit is 22 characters with the ellipsis counted in. A name of 22 passes whole; one of
    // 23 keeps its first 21 and gets "…", which makes 22 again.
    const std::string twenty_two = "Quarterly planning wee";
    const std::string twenty_three = "Quarterly planning week";
    EXPECT_EQ(menu_label(twenty_two), twenty_two);
    EXPECT_EQ(menu_label(twenty_three), "Quarterly planning we…");
    // Two-byte letters count once each.
    const std::string accented = "Réunions très précises!";
    // The name has 23 characters but 26 bytes in UTF-8. Cutting by bytes would shorten it too far
    // and could split a letter in two.
    EXPECT_EQ(menu_label(accented), "Réunions très précise…");
    EXPECT_EQ(menu_label(""), "");
    // Zero takes the plural; the singular is for exactly one.
    EXPECT_EQ(scene_badge(0), "0 scenes");
    EXPECT_EQ(scene_badge(1), "1 scene");
    EXPECT_EQ(scene_badge(12), "12 scenes");
}

// The button drawn at the top left of the window, as the title bar draws it.
class SetsMenuFrames : public SetsTest {
protected:
    void frame() {
        h.frame([this](ui::Ui& ui) {
            ui.child_at(ui::Rect{{20, 8}, {900, 42}}, ui::Layout::left_to_right(ui::Align::Center),
                        [this](ui::Ui& bar) { sets_menu(*app, bar); });
        });
    }
    void frames(int n = 2) {
        // Tests call this after a click or a change of state, so that the tree and the paint calls
        // they read come from frames drawn since.
        for (int k = 0; k < n; ++k)
            frame();
    }
    void open_menu() {
        frames();
        // A failed ASSERT leaves this helper only, not the calling test, which then goes on and
        // fails at its own checks.
        ASSERT_TRUE(h.click(button_label()));
        frames();
    }
    // The widget's label carries the full name even when the painted text is cut, so long names
    // can still be looked up by it.
    std::string button_label() const { return "Scene set: " + SceneSets::active_name(app->config()); }

    // The entries of the drop-down, as (label, ticked).
    std::vector<std::pair<std::string, bool>> entries() {
        // If the icon has no texture, check is empty and each entry reads as unticked.
        const std::optional<ui::TextureId> check = icons::icon_texture(h.ctx(), "check", 18);
        std::vector<std::pair<std::string, bool>> out;
        for (const ui::TreeNode& n : h.tree()) {
            // The title bar's own button is in the same tree and is told apart from the entries by
            // its label's prefix.
            if (!n.info || n.info->role != ui::WidgetRole::Button || n.info->label.starts_with("Scene set: "))
                continue;
            bool ticked = false;
            // The tick is a separate image and not part of the button's info, so it is matched by
            // place: an entry is ticked when a check icon is painted with its centre inside the
            // entry's rectangle.
            for (const ui::PaintCall& c : h.paint().calls())
                ticked = ticked || (c.kind == ui::PaintKind::Image && check && c.texture == *check &&
                                    n.rect.contains(c.rect.center()));
            out.emplace_back(n.info->label, ticked);
        }
        return out;
    }
    bool painted(std::string_view text) const {
        // Compares the whole text of a paint call, so a cut name and its full form are not
        // mistaken for each other.
        for (const ui::PaintCall& c : h.paint().of_kind(ui::PaintKind::Text))
            if (c.text == text)
                return true;
        return false;
    }

    Harness h{{1280, 800}};
};

TEST_F(SetsMenuFrames, TheButtonNamesTheSetInUseAndCutsLongNames) {
    const struct {
        std::string name;
        std::string shown;
    } cases[] = {
        {"Client workshop series", "Client workshop series"},
        {"Client workshop seriess", "Client workshop serie…"},
    };
    for (const auto& c : cases) {
        // The name must change in both places before start(), as the order lists the set in use
        // too. The two names have 22 and 23 characters, either side of the limit.
        config.scene_sets.active = c.name;
        config.scene_sets.order = {c.name, "Work", "Empty"};
        start();
        frames();
        const ui::TreeNode* button = h.find("Scene set: " + c.name, ui::WidgetRole::Button);
        ASSERT_NE(button, nullptr) << c.name;
        EXPECT_TRUE(painted(c.shown)) << c.name;
        EXPECT_FLOAT_EQ(button->rect.height(), 34) << c.name;
        // The width follows the text as shown, not the full name: the cut label's measured width
        // plus 68 for everything around it.
        EXPECT_FLOAT_EQ(button->rect.width(),
                        ui::Painter::text_size(c.shown, ui::FontId{"inter-semibold", 13}).x + 68)
            << c.name;
        // The next round starts another app, so this one is shut down first. The reset also keeps
        // TearDown from calling on_exit() a second time.
        app->on_exit();
        app.reset();
    }
}

TEST_F(SetsMenuFrames, TheDropDownTicksTheSetInUseWithEachSetsSceneCount) {
    start();
    open_menu();
    // The entries follow scene_sets.order, then come the two commands, which carry no tick. The
    // scene counts are painted apart from the labels, so they are checked separately: 3 for A, B
    // and C, 2 for "Work", 1 for "Empty".
    EXPECT_EQ(entries(), (std::vector<std::pair<std::string, bool>>{
                             {"My scenes", true},
                             {"Work", false},
                             {"Empty", false},
                             {"New set…", false},
                             {"Manage sets…", false},
                         }));
    EXPECT_TRUE(painted("3 scenes"));
    EXPECT_TRUE(painted("2 scenes"));
    EXPECT_TRUE(painted("1 scene"));
    const ui::TreeNode* button = h.find(button_label(), ui::WidgetRole::Button);
    const ui::TreeNode* first = h.find("My scenes");
    ASSERT_NE(button, nullptr);
    ASSERT_NE(first, nullptr);
    // y grows downwards, so the first entry's top edge may not lie above the button's bottom edge.
    EXPECT_GE(first->rect.min.y, button->rect.max.y) << "it hangs below the button";
    EXPECT_GE(first->rect.width(), 300);
}

TEST_F(SetsMenuFrames, AChoiceSwitchesAndClosesTheDropDown) {
    start();
    open_menu();
    ASSERT_TRUE(h.click("Work"));
    frames();
    EXPECT_EQ(SceneSets::active_name(app->config()), "Work");
    // "Manage sets…" serves as the sign of an open drop-down, since its label stays the same
    // whichever set is in use.
    EXPECT_EQ(h.find("Manage sets…"), nullptr) << "closed";
    EXPECT_NE(h.find("Scene set: Work", ui::WidgetRole::Button), nullptr);
    // "Work" has scenes of its own, so choosing it must not bring up the New scene window as a
    // blank set would.
    EXPECT_FALSE(app->panels().new_scene_open);
}

TEST_F(SetsMenuFrames, NewSetAndManageSetsOpenTheSetsWindowOnlyNewSetMovesTheFocus) {
    start();
    for (const auto& [label, focus] : {std::pair{"New set…", true}, std::pair{"Manage sets…", false}}) {
        app->panels().sets_window_open = false;
        // Preset to the opposite of what is expected, so both entries must write the flag: "New
        // set…" turns it on, and "Manage sets…" turns off one left over from before.
        app->panels().sets_focus_new_name = !focus;
        open_menu();
        ASSERT_TRUE(h.click(label));
        frames();
        EXPECT_TRUE(app->panels().sets_window_open) << label;
        EXPECT_EQ(app->panels().sets_focus_new_name, focus) << label;
        EXPECT_EQ(h.find("Manage sets…"), nullptr) << label << " closes the drop-down";
        EXPECT_EQ(SceneSets::active_name(app->config()), "My scenes");
    }
}

TEST_F(SetsMenuFrames, AnOutsideClickClosesTheDropDownAndChangesNothing) {
    start();
    open_menu();
    ASSERT_NE(h.find("Work"), nullptr);
    // A point well away from the button and its list. The click must close the list without
    // reaching one of its entries, so the set in use stays the same.
    h.click_at({600, 600});
    frames();
    EXPECT_EQ(h.find("Work"), nullptr);
    EXPECT_EQ(SceneSets::active_name(app->config()), "My scenes");
}

} // namespace sets_ui_tests
} // namespace zevo::sets_ui
