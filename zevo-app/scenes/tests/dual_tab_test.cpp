// The scene's picture editors on an application object: the one-source
// picker and its messages, the "Sources…" button, the split-screen editor's
// arrangements, undo steps and sections, the box rows and the captions.
#include "zevo-app/scenes/dual_tab.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/editing.hpp"
#include "zevo-app/app/tests/app_fixture.hpp"
#include "zevo-app/ui/memory.hpp"
#include "zevo-app/ui/popup.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui2/cards.hpp"
#include "zevo-app/ui5/markers.hpp"
#include "zevo-app/ui5/tests/support.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/config/source.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zevo::dual_tab {
namespace dual_tab_tests {

using ui::Rect;
using ui::TreeNode;
using ui::WidgetRole;
using ui::testing::Harness;
using ui5::testing::text_call;

// Plays the scene's picture editors through a UI harness: a test sets up settings, draws frames,
// clicks by label or position, then compares the settings, the saved file, the undo result and
// what was painted. The main-picture and split-screen tests run on a whole App, while the box and
// caption tests draw one editor straight on values they hold. What goes into `config` must be
// there before start(), which makes the app; later changes go through config_mut(). A click has
// reached the settings when it returns, but the new look is checked after one more frame.
NamedSource entry(std::uint64_t id, std::string name, Source source) {
    NamedSource e;
    e.id = id;
    e.name = std::move(name);
    e.source = std::move(source);
    return e;
}

// The result keeps the order of the tree, which some callers count on. Its pointers lead into the
// harness's own tree, so the tests read what they need from them before drawing another frame.
std::vector<const TreeNode*> nodes_with_role(const Harness& h, WidgetRole role) {
    std::vector<const TreeNode*> out;
    for (const TreeNode& n : h.tree())
        if (n.info && n.info->role == role)
            out.push_back(&n);
    return out;
}

// The names of the icon pictures painted inside `area` ("icon:media@16").
std::vector<std::string> icons_in(Harness& h, const Rect& area) {
    std::vector<std::string> out;
    // An icon belongs to `area` when its centre lies inside, so one that merely overlaps the edge
    // is not listed. Images whose texture has no info are skipped, and names come out in paint
    // order, left icon first for the picker.
    for (const ui::PaintCall& c : h.paint().calls())
        if (c.kind == ui::PaintKind::Image && area.contains(c.rect.center()))
            if (const auto info = h.textures().info(c.texture))
                out.push_back(info->name);
    return out;
}

// The face of the combo box labelled `label`, or none without one.
std::optional<std::string> combo_face(const Harness& h, std::string_view label) {
    const TreeNode* combo = h.find(label, WidgetRole::ComboBox);
    // Returning none for a missing combo box lets the caller's comparison fail with a message
    // instead of reading through a null pointer.
    if (!combo || !combo->info)
        return std::nullopt;
    return combo->info->value;
}

// Opens the combo box labelled `label`.
void open_combo(Harness& h, std::string_view label) {
    const TreeNode* combo = h.find(label, WidgetRole::ComboBox);
    // An ASSERT leaves just this helper, not the test that called it, so after a failure here the
    // caller's next lines still run.
    ASSERT_NE(combo, nullptr) << label;
    h.click_at(combo->rect.center());
    // The click opens the list; this further frame puts its rows into the tree, where the caller
    // looks for them.
    h.frame();
}

bool painted(const Harness& h, std::string_view text) {
    // Asks the paint calls of the last frame rather than the widget tree, so plain lines such as
    // messages and row captions are found too.
    return text_call(h.paint(), text) != nullptr;
}

class DualTabTest : public testing::AppFixture {
protected:
    // Makes the app from the fixture's `config` as it stands now, so a test fills in sources and
    // profiles first.
    void start() { app = make_app(fake_parts()); }

    // The editor inside a settings card, as the settings window draws it;
    // two frames, so that sizes are measured with baked glyphs.
    void show(std::function<void(App&, ui::Ui&)> editor) {
        editor_ = std::move(editor);
        for (int i = 0; i < 2; ++i)
            frame();
    }
    // Draws whichever editor show() stored last. show() has to come first, because calling an
    // empty std::function throws.
    void frame() {
        h.frame([this](ui::Ui& ui) {
            // The marker lives until the lambda ends, so the card and all that is drawn in it see
            // the compact panel setting.
            const ui5::MarkerScope<bool> compact(ui5::COMPACT_PANEL, true);
            ui2_widgets::card(ui, [this](ui::Ui& body) { editor_(*app, body); });
        });
    }
    // Looks the active profile up afresh on each call, so a check made after undo() sees the
    // restored settings and not an older reference.
    const Profile& scene() const { return app->config().active_profile_ref(); }

    Harness h{{900, 1600}};
    std::unique_ptr<App> app;

private:
    // Kept between frames so that a bare frame() can redraw the same editor after a click or a
    // change in memory.
    std::function<void(App&, ui::Ui&)> editor_;
};

// ---- The main picture ----

TEST_F(DualTabTest, AnEmptyLibraryReadsNothingChosenWithAnEmptyPopupAndTheNoSourceLine) {
    start();
    show(main_picture_editor);
    const TreeNode* picker = h.find("Nothing chosen", WidgetRole::ComboBox);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(icons_in(h, picker->rect), (std::vector<std::string>{"icon:media@16", "icon:chevdown@16"}));
    EXPECT_TRUE(
        painted(h, "This scene has no source yet. Choose one above, or press Sources... to make one."));
    EXPECT_TRUE(painted(h, "The main picture")) << "the row's tag";

    ASSERT_TRUE(h.click("Nothing chosen"));
    frame();
    EXPECT_TRUE(ui::any_popup_open(h.ctx()));
    // Library rows in the popup are Buttons as well, so a count of one, the "Sources…" button,
    // proves that the list is empty.
    const std::vector<const TreeNode*> buttons = nodes_with_role(h, WidgetRole::Button);
    ASSERT_EQ(buttons.size(), 1u) << "no rows in the popup";
    // The button's label uses the single ellipsis character, while the message line spells out
    // three dots; a search with the wrong one finds nothing.
    EXPECT_EQ(buttons[0]->info->label, "Sources…");
}

TEST_F(DualTabTest, AnIdThatNoEntryHasReadsNothingChosenAndMarksNoEntry) {
    config.sources.sources = {entry(1, "Desk camera", CameraSource{})};
    // The library holds just id 1, so 9 leads nowhere. The picker then acts as if no source were
    // set, message included, unlike a box of the split screen, which does not call itself empty
    // for such an id.
    config.profiles[0].source_id = 9;
    start();
    show(main_picture_editor);
    ASSERT_TRUE(h.click("Nothing chosen"));
    frame();
    const TreeNode* row = h.find("Desk camera", WidgetRole::Button);
    ASSERT_NE(row, nullptr);
    // The row's own picture is drawn at 18 and the check at 16. Comparing the whole list means a
    // check on this row would show up as a second name.
    EXPECT_EQ(icons_in(h, row->rect), (std::vector<std::string>{"icon:camera@18"})) << "no check mark";
    EXPECT_TRUE(
        painted(h, "This scene has no source yet. Choose one above, or press Sources... to make one."));
}

TEST_F(DualTabTest, AnUnfinishedSourceGetsTheAmberLineAndAFinishedOneNoMessage) {
    struct Case {
        Source source;
        bool unfinished;
    };
    // The first four are default-made sources that still lack something to show. The filled-in
    // window target and the default camera count as finished.
    const std::vector<Case> cases = {
        {WindowTarget{}, true},
        {WebSource{}, true},
        {ImageSource{}, true},
        {PowerPointSource{}, true},
        {WindowTarget{"Slides", "deck.exe"}, false},
        {CameraSource{}, false},
    };
    start();
    for (const Case& c : cases) {
        // The line is built for finished sources too, so the check below looks for the very text
        // that must be absent for them.
        const std::string line =
            source::describe(c.source) + " - needs finishing before it will show anything";
        // Set in memory: loading moves a deck shown as the main picture
        // into a layer.
        app->config_mut().sources.sources = {entry(4, "Picture", c.source)};
        app->config_mut().active_profile_mut().source_id = 4;
        // The settings were replaced behind the editor's back, so it is drawn anew before anything
        // is looked up.
        show(main_picture_editor);
        EXPECT_NE(h.find("Picture", WidgetRole::ComboBox), nullptr);
        EXPECT_EQ(painted(h, line), c.unfinished) << line;
        EXPECT_FALSE(painted(h, "This scene has no source yet. Choose one above, or press Sources... to make "
                                "one."));
    }
}

TEST_F(DualTabTest, APickGoesToAirAndDiskAtOnceAndUndoLeavesIt) {
    config.sources.sources = {entry(1, "Desk camera", CameraSource{}), entry(2, "Screen", ScreenTarget{})};
    config.profiles[0].source_id = 1;
    start();
    show(main_picture_editor);
    ASSERT_TRUE(h.click("Desk camera"));
    frame();
    // The entry the scene shows carries the check in the dark theme's
    // colour, centred 18 in from the row's right edge.
    const TreeNode* shown = h.find("Desk camera", WidgetRole::Button);
    ASSERT_NE(shown, nullptr);
    // A centre 18 in from the edge and a width of 16 cover the strip from 26 to 10 in from the
    // right. The row's own icon has its centre outside that strip, so the check is the one name
    // expected.
    const Rect check = Rect::from_center_size({shown->rect.max.x - 18, shown->rect.center().y}, {16, 16});
    EXPECT_EQ(icons_in(h, check), (std::vector<std::string>{"icon:check@16"}));
    EXPECT_EQ(icons_in(h, h.find("Screen", WidgetRole::Button)->rect),
              (std::vector<std::string>{"icon:screen@18"}));

    ASSERT_TRUE(h.click("Screen"));
    EXPECT_EQ(scene().source_id, std::optional<std::uint64_t>(2));
    // The file is read straight after the click, with no further frame, which pins that the pick
    // saves at once.
    EXPECT_EQ(on_disk().profiles[0].source_id, std::optional<std::uint64_t>(2));
    frame();
    EXPECT_FALSE(ui::any_popup_open(h.ctx())) << "a pick closes the list";
    EXPECT_NE(h.find("Screen", WidgetRole::ComboBox), nullptr);
    app->undo();
    EXPECT_EQ(scene().source_id, std::optional<std::uint64_t>(2)) << "not an undo step";

    // The entry already shown: saved again, nothing else changes.
    std::filesystem::remove(dir.file("Zevox2/config.json"));
    ASSERT_TRUE(h.click("Screen"));
    frame();
    // Once the list is open, both the combo box and the row read "Screen", so the row is found by
    // its role and clicked by position.
    h.click_at(h.find("Screen", WidgetRole::Button)->rect.center());
    EXPECT_EQ(scene().source_id, std::optional<std::uint64_t>(2));
    EXPECT_EQ(on_disk().profiles[0].source_id, std::optional<std::uint64_t>(2));
}

TEST_F(DualTabTest, SourcesOpensTheLibraryAtTheScenesSourceAndDoneClosesIt) {
    config.sources.sources = {entry(1, "Desk camera", CameraSource{}), entry(7, "Screen", ScreenTarget{})};
    config.profiles[0].source_id = 7;
    start();
    show(main_picture_editor);
    // Measured before the press, because pressing swaps "Sources…" for the shorter label "Done",
    // and the picker must not change its width when that happens.
    const float picker_width = h.find("Screen", WidgetRole::ComboBox)->rect.width();
    ASSERT_TRUE(h.click("Sources…"));
    EXPECT_TRUE(app->sources_open());
    // The library opens with the scene's own entry selected, here id 7, and not simply with the
    // first in the list.
    EXPECT_EQ(app->editing().selected_source, std::optional<std::uint64_t>(7));
    frame();
    ASSERT_NE(h.find("Done", WidgetRole::Button), nullptr);
    EXPECT_EQ(h.find("Screen", WidgetRole::ComboBox)->rect.width(), picker_width)
        << "the picker keeps the width it had beside \"Sources…\"";

    ASSERT_TRUE(h.click("Done"));
    EXPECT_FALSE(app->sources_open());
    frame();
    EXPECT_NE(h.find("Sources…", WidgetRole::Button), nullptr);
}

TEST_F(DualTabTest, TheCheckMarkTakesTheAccentOfEachTheme) {
    config.sources.sources = {entry(1, "Desk camera", CameraSource{})};
    config.profiles[0].source_id = 1;
    start();
    struct Case {
        const theme::Theme* look;
        ui::Color32 check;
    };
    const std::vector<Case> cases = {{&theme::DARK, {156, 144, 255, 255}},
                                     {&theme::LIGHT, {110, 95, 255, 255}}};
    for (const Case& c : cases) {
        // Installed for one round of the loop, so each theme is drawn and checked on its own.
        const ui5::testing::InstalledLook look(h.ctx(), *c.look);
        show(main_picture_editor);
        h.click_at(h.find("Desk camera", WidgetRole::ComboBox)->rect.center());
        frame();
        std::vector<ui::Color32> tints;
        // The lookup runs for each paint call, also for those that are no images, so `info` has to
        // be tested before its name is read.
        for (const ui::PaintCall& call : h.paint().calls())
            if (const auto info = h.textures().info(call.texture);
                call.kind == ui::PaintKind::Image && info && info->name == "icon:check@16")
                tints.push_back(call.fill);
        // Comparing whole lists pins the number of checks as well as the colour: exactly one, in
        // the theme's accent.
        EXPECT_EQ(tints, std::vector<ui::Color32>{c.check}) << (c.look->dark ? "dark" : "light");
        // The next round's click is meant to open the list, so this round must leave it closed.
        ui::close_popup(h.ctx());
    }
}

// ---- The split screen ----

class SplitTest : public DualTabTest {
protected:
    // Arrangement `a` with library entries 1, 2, ... in its boxes.
    static SplitScreen filled(SplitArrangement a) {
        SplitScreen split = SplitScreen::from_arrangement(a);
        // Ids count from 1 while boxes count from 0: box 0 shows entry 1, box 3 shows entry 4.
        // start_with() supplies the four entries that the largest arrangement used here needs.
        for (std::size_t i = 0; i < split.slots.size(); ++i)
            split.slots[i].source_id = i + 1;
        return split;
    }
    void start_with(SplitScreen split) {
        config.sources.sources = {entry(1, "Camera", CameraSource{}), entry(2, "Screen", ScreenTarget{}),
                                  entry(3, "Slides", ImageSource{"talk.png"}),
                                  entry(4, "Guest", WebSource{"https://guest.example"})};
        // Set before start(), so the split screen goes through the app's own loading and the tests
        // also rely on that leaving it as it was.
        config.profiles[0].dual = std::move(split);
        start();
        show(split_editor);
    }
    void pick(std::string_view arrangement) {
        open_combo(h, "Arrangement");
        // A failed ASSERT ends pick() but not the test, so the checks that follow a pick may then
        // fail as well.
        ASSERT_TRUE(h.click(arrangement));
        frame();
    }
    // The headers of the box sections: the buttons that tell whether they
    // are open, but for the captions' own.
    std::vector<std::string> section_titles() const {
        std::vector<std::string> out;
        // `selected` is an optional, and testing it asks whether it holds a value, not whether
        // that value is true. A closed section, which holds false, is therefore listed too.
        for (const TreeNode& n : h.tree())
            if (n.info && n.info->role == WidgetRole::Button && n.info->selected &&
                !n.info->label.ends_with(" this box"))
                out.push_back(n.info->label);
        return out;
    }
};

TEST(SplitFaces, TheFaceNamesTheArrangementOrCountsTheBoxes) {
    SplitScreen moved = SplitScreen::from_arrangement(0);
    // A shift by a hundredth of the frame is already enough for the boxes to match no arrangement,
    // and the face falls back to counting them.
    moved.slots[0].rect.x += 0.01f;
    SplitScreen one = SplitScreen::from_arrangement(0);
    one.slots.resize(1);
    struct Case {
        SplitScreen split;
        std::string face;
    };
    const std::vector<Case> cases = {
        {SplitScreen::from_arrangement(0), "Presenter left, content right"},
        {SplitScreen::from_arrangement(3), "Three boxes side by side"},
        {SplitScreen::from_arrangement(6), "Screen share with a camera bubble"},
        {moved, "Custom (2 boxes)"},
        {one, "Custom (1 boxes)"},
        {SplitScreen{}, "Custom (0 boxes)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(arrangement_face(c.split), c.face);
}

TEST(SplitFaces, BoxTitlesGoOnAsNumbersPastTheArrangementsOwn) {
    // Titles come from the list while it lasts. Index 2 is past these two, so the title is made
    // from index plus one, "Box 3"; with an empty list even index 0 becomes "Box 1".
    const std::vector<std::string> titles = {"Presenter", "Content"};
    EXPECT_EQ(box_title(titles, 0), "Presenter");
    EXPECT_EQ(box_title(titles, 1), "Content");
    EXPECT_EQ(box_title(titles, 2), "Box 3");
    EXPECT_EQ(box_title({}, 0), "Box 1");
}

TEST_F(SplitTest, MovedBoxesReadCustomMarkNoEntryAndTakeTheFirstArrangementsTitles) {
    SplitScreen split = filled(0);
    // Either change, the moved second box or the added third one, keeps the split from matching an
    // arrangement.
    split.slots[1].rect.y = 0.1f;
    Slot third;
    third.rect = LayerRect{0.5f, 0.5f, 0.2f, 0.2f};
    split.slots.push_back(third);
    start_with(split);
    EXPECT_EQ(section_titles(), (std::vector<std::string>{"Presenter", "Content", "Box 3"}));
    EXPECT_EQ(combo_face(h, "Arrangement"), "Custom (3 boxes)");
    open_combo(h, "Arrangement");
    const std::vector<const TreeNode*> rows = nodes_with_role(h, WidgetRole::Selectable);
    // One row for each arrangement, 0 to 6. An arrangement added to the list changes this number.
    ASSERT_EQ(rows.size(), 7u);
    // Comparing with optional(true) accepts both a row that says false and one that says nothing
    // about being selected.
    for (const TreeNode* row : rows)
        EXPECT_NE(row->selected, std::optional(true)) << row->info->label;
}

TEST_F(SplitTest, ThreeBoxesFromTwoKeepBothBoxesAndUndoOnceBringsTheTwoBack) {
    SplitScreen split = filled(0);
    // Values that differ from a fresh box, so that the loop below can tell boxes carried over from
    // boxes made anew.
    split.slots[0].fit = Fit::Contain;
    split.slots[1].above.text = "Slides";
    split.slots[1].below.gap = 0.05f;
    start_with(split);
    pick("Three boxes side by side");

    const SplitScreen& now = *scene().dual;
    ASSERT_EQ(now.slots.size(), 3u);
    // Source, fit, shape and captions must survive the change. The rectangles are left out on
    // purpose, since placing the boxes anew is what an arrangement does.
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(now.slots[i].source_id, split.slots[i].source_id);
        EXPECT_EQ(now.slots[i].fit, split.slots[i].fit);
        EXPECT_EQ(now.slots[i].shape, split.slots[i].shape);
        EXPECT_EQ(now.slots[i].above, split.slots[i].above);
        EXPECT_EQ(now.slots[i].below, split.slots[i].below);
    }
    // Two sources cannot fill three boxes, so the added box starts empty instead of repeating one.
    EXPECT_FALSE(now.slots[2].source_id);
    EXPECT_EQ(on_disk().profiles[0].dual->slots.size(), 3u);
    EXPECT_EQ(section_titles(), (std::vector<std::string>{"Box 1", "Box 2", "Box 3"}));

    app->undo();
    // Comparing the whole split screen shows that the undo brings back the old rectangles too, not
    // just the number of boxes.
    EXPECT_EQ(*scene().dual, split) << "one step";
    app->undo();
    EXPECT_EQ(*scene().dual, split) << "and only one";
}

TEST_F(SplitTest, ATwoBoxArrangementDropsBoxesThreeAndFour) {
    start_with(filled(4));
    pick("Two boxes side by side");
    const SplitScreen& now = *scene().dual;
    ASSERT_EQ(now.slots.size(), 2u);
    // Boxes are kept from the front: of the sources 1, 2, 3 and 4, the first two stay in their
    // places.
    EXPECT_EQ(now.slots[0].source_id, std::optional<std::uint64_t>(1));
    EXPECT_EQ(now.slots[1].source_id, std::optional<std::uint64_t>(2));
}

TEST_F(SplitTest, TheBubbleMakesTheCameraBoxACircle) {
    start_with(filled(0));
    pick("Screen share with a camera bubble");
    const SplitScreen& now = *scene().dual;
    ASSERT_EQ(now.slots.size(), 2u);
    EXPECT_EQ(now.slots[0].shape, SlotShape::Rectangle);
    // Here the arrangement sets the shape instead of leaving it. Sources stay with their box
    // number, so the second box turns round and goes on showing entry 2.
    EXPECT_EQ(now.slots[1].shape, SlotShape::Circle);
    EXPECT_EQ(now.slots[1].source_id, std::optional<std::uint64_t>(2));
}

TEST_F(SplitTest, PickingTheArrangementInForceChangesNothing) {
    const SplitScreen split = filled(0);
    start_with(split);
    // Removing the file makes its absence meaningful afterwards. The main picture's picker behaves
    // differently: picking the entry already shown saves again.
    std::filesystem::remove(dir.file("Zevox2/config.json"));
    pick("Presenter left, content right");
    EXPECT_EQ(*scene().dual, split);
    EXPECT_FALSE(std::filesystem::exists(dir.file("Zevox2/config.json"))) << "nothing saved";
    // Nothing was changed before this, so a step pushed by the pick would be the one undone here.
    app->undo();
    EXPECT_EQ(*scene().dual, split);
}

TEST_F(SplitTest, NoBoxesLeaveOnlyTheBackdropRow) {
    // A file's split screen without boxes is repaired on loading; one in
    // memory has none.
    start_with(filled(0));
    app->config_mut().active_profile_mut().dual = SplitScreen{};
    frame();
    frame();
    EXPECT_EQ(combo_face(h, "Arrangement"), "Custom (0 boxes)");
    EXPECT_TRUE(section_titles().empty());
    EXPECT_TRUE(painted(h, "Behind them"));
    // "Shows" is the caption of a box's source picker, so its absence means that no box editor was
    // drawn.
    EXPECT_FALSE(painted(h, "Shows"));
}

TEST_F(SplitTest, ABackdropChangeAloneIsOneSplitStep) {
    const SplitScreen split = filled(0);
    start_with(split);
    // The swatch goes by its hex code: FF is 255, D1 is 209 and 66 is 102, the colour expected
    // below.
    ASSERT_TRUE(h.click("#FFD166"));
    EXPECT_EQ(scene().dual->backdrop, (Rgb{255, 209, 102}));
    EXPECT_EQ(on_disk().profiles[0].dual->backdrop, (Rgb{255, 209, 102}));
    app->undo();
    EXPECT_EQ(*scene().dual, split);
}

TEST_F(SplitTest, TheDropWarningShowsWhileTheListIsOpenOverMoreSourcesThanTwo) {
    const std::string warning = "Fewer boxes than sources — the ones on the right will be dropped.";
    struct Case {
        SplitScreen split;
        bool open;
        bool warned;
    };
    SplitScreen three_one_empty = filled(3);
    // Three boxes with the middle one emptied hold two sources, which still fit into two boxes.
    // The warning thus counts sources, not boxes.
    three_one_empty.slots[1].source_id.reset();
    const std::vector<Case> cases = {
        {filled(3), true, true},  {filled(4), true, true},        {filled(3), false, false},
        {filled(0), true, false}, {three_one_empty, true, false},
    };
    start_with(filled(0));
    for (const Case& c : cases) {
        // Written in memory to run the cases on one app. The frame after it lets the editor take
        // in the new boxes before the list opens.
        app->config_mut().active_profile_mut().dual = c.split;
        frame();
        if (c.open)
            open_combo(h, "Arrangement");
        else
            frame();
        EXPECT_EQ(painted(h, warning), c.warned) << arrangement_face(c.split) << (c.open ? ", open" : "");
        // Leaves the list closed for the next case, which either opens it itself or expects it
        // shut.
        ui::close_popup(h.ctx());
    }
}

// ---- One box ----

TEST(RoundHeight, TheHeightThatMakesTheBoxSquareOnTheFrame) {
    struct Case {
        LayerRect rect;
        std::optional<float> height;
    };
    // The numbers fit a 16:9 frame, where a box is square when its height is its width times 16/9:
    // 0.25 wide needs 0.4444. A height of 0.4444 is close enough to need no change, while 0.4390,
    // about 0.005 off, is not.
    const std::vector<Case> cases = {
        {{0, 0, 0.25f, 0.4444f}, std::nullopt}, // already round
        {{0, 0, 0.25f, 0.4390f}, 0.25f * 16 / 9},
        {{0, 0, 0.6f, 0.5f}, 1.0f},   // 1.0667, kept to the frame
        {{0, 0, 0.01f, 0.5f}, 0.02f}, // 0.0178, raised to the smallest
    };
    for (const Case& c : cases) {
        const std::optional<float> got = round_height(c.rect);
        // Stops the test when just one side has a value, so the comparison below may read both
        // once `got` holds one.
        ASSERT_EQ(got.has_value(), c.height.has_value()) << c.rect.w << " x " << c.rect.h;
        if (got)
            EXPECT_FLOAT_EQ(*got, *c.height);
    }
}

// Draws the editor of a single box on a Slot held by the test, without an app, so nothing here is
// saved or undone.
class BoxTest : public ::testing::Test {
protected:
    void show() {
        for (int i = 0; i < 2; ++i)
            frame();
    }
    void frame() {
        h.frame([this](ui::Ui& ui) {
            const ui5::MarkerScope<bool> compact(ui5::COMPACT_PANEL, true);
            ui2_widgets::card(ui, [this](ui::Ui& body) {
                // The editor writes into `slot` and `changed`, which the tests read afterwards.
                // frame() does not reset `changed`, so once set it stays set.
                box_editor({slot, index, changed, library, {}, false}, body);
            });
        });
    }

    Harness h{{900, 1400}};
    Slot slot;
    std::size_t index = 0;
    bool changed = false;
    std::vector<LibraryEntry> library = {{1, "Camera"}, {2, "Screen"}};
};

TEST_F(BoxTest, AnEmptyBoxSaysSoAndNothingChosenEmptiesABox) {
    show();
    EXPECT_EQ(combo_face(h, "Shows"), "Nothing chosen");
    EXPECT_TRUE(painted(h, "Nothing in this box yet."));

    slot.source_id = 1;
    frame();
    EXPECT_FALSE(painted(h, "Nothing in this box yet."));
    open_combo(h, "Shows");
    // The face reads "Camera" at this point, so the label can mean only the row in the list that
    // empties the box.
    ASSERT_TRUE(h.click("Nothing chosen"));
    EXPECT_FALSE(slot.source_id);
    EXPECT_TRUE(changed);

    // An id no entry has: the face says nothing is chosen, the box is not
    // called empty.
    slot.source_id = 9;
    frame();
    EXPECT_EQ(combo_face(h, "Shows"), "Nothing chosen");
    EXPECT_FALSE(painted(h, "Nothing in this box yet."));
}

TEST_F(BoxTest, MakeItRoundShowsForAnOvalCircleAndSquaresIt) {
    // At 0.6 wide a round box would need a height of 1.0667, which is kept to 1.0, the value
    // expected after the press.
    slot.rect = LayerRect{0.1f, 0.1f, 0.6f, 0.5f};
    show();
    EXPECT_EQ(h.find("Make it round", WidgetRole::Button), nullptr) << "a rectangle";
    ASSERT_TRUE(h.click("Circle"));
    EXPECT_EQ(slot.shape, SlotShape::Circle);
    // The button depends on the shape, which the click has just changed, so it is looked for after
    // another frame.
    frame();
    ASSERT_TRUE(h.click("Make it round"));
    EXPECT_FLOAT_EQ(slot.rect.h, 1.0f);

    slot.rect = LayerRect{0.1f, 0.1f, 0.25f, 0.4444f};
    frame();
    EXPECT_EQ(h.find("Make it round", WidgetRole::Button), nullptr) << "round already";
}

TEST_F(BoxTest, ASquircleShowsNeitherShapeAndNoRoundButton) {
    slot.shape = SlotShape::Squircle;
    // The same oval rectangle that brings up the button for a circle, so here it is the shape
    // alone that keeps it away.
    slot.rect = LayerRect{0.1f, 0.1f, 0.6f, 0.5f};
    show();
    for (std::string_view shape : {"Rectangle", "Circle"}) {
        const TreeNode* segment = h.find(shape);
        ASSERT_NE(segment, nullptr) << shape;
        EXPECT_NE(segment->selected, std::optional(true)) << shape;
    }
    EXPECT_EQ(h.find("Make it round", WidgetRole::Button), nullptr);
}

TEST_F(BoxTest, CaptionSectionsOpenByThemselvesOnlyWithTextAndLearnMoreIsTheFirstBoxs) {
    // Set before the first frame, since the text is what decides whether a section starts open.
    slot.above.text = "   ";
    slot.below.text = "Host";
    show();
    const TreeNode* above = h.find("Above this box");
    const TreeNode* below = h.find("Below this box");
    ASSERT_NE(above, nullptr);
    ASSERT_NE(below, nullptr);
    EXPECT_EQ(above->selected, std::optional(false)) << "blanks are no text";
    EXPECT_EQ(below->selected, std::optional(true));
    EXPECT_NE(h.find("Learn more", WidgetRole::Link), nullptr);

    // A second harness has a memory of its own, so nothing remembered from box 0 can affect box 1.
    // The link depends on the index, which is 1 here.
    Harness second{{900, 1400}};
    second.frame([this](ui::Ui& ui) {
        const ui5::MarkerScope<bool> compact(ui5::COMPACT_PANEL, true);
        box_editor({slot, 1, changed, library, {}, false}, ui);
    });
    EXPECT_EQ(second.find("Learn more", WidgetRole::Link), nullptr);
}

// ---- Captions ----

class CaptionTest : public ::testing::Test {
protected:
    void frame() {
        h.frame([this](ui::Ui& ui) {
            // Keeps the id of the Ui the field is drawn in, so that a test can build the same ids
            // as the field and look them up in memory.
            root = ui.id();
            const ui5::MarkerScope<bool> compact(ui5::COMPACT_PANEL, true);
            caption_field({0, "Above", caption, changed, {}, advanced}, ui);
        });
    }

    Harness h{{900, 1200}};
    Caption caption;
    bool changed = false;
    bool advanced = false;
    ui::Id root;
};

TEST_F(CaptionTest, TheFirstLetterBringsInPlacementAndStyleInTheSameFrame) {
    frame();
    frame();
    EXPECT_FALSE(painted(h, "Across"));
    EXPECT_FALSE(painted(h, "Font"));
    const std::vector<const TreeNode*> fields = nodes_with_role(h, WidgetRole::TextField);
    ASSERT_EQ(fields.size(), 1u);
    h.click_at(fields[0]->rect.center());
    h.type("H");
    // Draws once more after the letter, so the tree and the paint calls hold the rows that the
    // text has brought in.
    frame();
    EXPECT_EQ(caption.text, "H");
    EXPECT_TRUE(changed);
    EXPECT_TRUE(painted(h, "Across"));
    EXPECT_TRUE(painted(h, "Font"));
    EXPECT_TRUE(painted(h, "Size:"));

    // Blanks hide them again; the style stays as it was. (The field lets
    // go of the text first: while focused it owns what it edits.)
    h.click_at({890, 1190});
    caption.style.size_px = 64;
    caption.text = "  ";
    frame();
    EXPECT_FALSE(painted(h, "Across"));
    EXPECT_EQ(caption.style.size_px, 64);
}

TEST_F(CaptionTest, TheStyleRowsKeepAMemoryApartFromTheirSection) {
    caption.text = "Host";
    caption.style.background = true;
    advanced = true;
    frame();
    frame();
    // The box editor keys the section "cap-0-Above" in the Ui it draws in;
    // the style rows remember what they do under that id salted with
    // "style", never under the section's own id. A double click starts
    // typing into a number field, which the field remembers by its id.
    const ui::Id section = root.with("cap-0-Above");
    const ui::Id style = section.with("style");
    const std::vector<const TreeNode*> numbers = nodes_with_role(h, WidgetRole::Slider);
    // The three wanted fields are counted from the end of the list, because other sliders may
    // stand before them.
    ASSERT_GE(numbers.size(), 3u) << "size, opacity and padding";
    // Positions are copied out now, as the double clicks draw several frames before the second one
    // is used.
    const ui::Vec2 size_field = numbers[numbers.size() - 3]->rect.center();
    const ui::Vec2 opacity_field = numbers[numbers.size() - 2]->rect.center();
    // Each press and release gets its own frame so that the field sees them one by one, and the
    // last frame lets it act on the second click.
    const auto double_click = [this](ui::Vec2 at) {
        h.move_to(at);
        for (int i = 0; i < 2; ++i) {
            h.frame();
            h.press();
            h.frame();
            h.release();
        }
        h.frame();
    };
    const ui::Memory& memory = h.ctx().memory();
    double_click(size_field);
    // The key is built the way the style rows build theirs. If their salt or key changes, this
    // line has to change with it.
    EXPECT_TRUE(memory.contains(style.with("cap-0-Above", "size", "typing")));
    EXPECT_FALSE(memory.contains(section.with("size", "typing")));
    double_click(opacity_field);
    EXPECT_TRUE(memory.contains(style.with("cap-0-Above", "opacity", "typing")));
    EXPECT_FALSE(memory.contains(section.with("opacity", "typing")));
}

TEST_F(CaptionTest, AStyleChangeMarksTheCaptionChanged) {
    caption.text = "Host";
    frame();
    frame();
    const std::vector<const TreeNode*> toggles = nodes_with_role(h, WidgetRole::CheckBox);
    ASSERT_EQ(toggles.size(), 1u) << "the box switch";
    const bool before = caption.style.background;
    h.click_at(toggles[0]->rect.center());
    // Compared with the value before the click, so the test holds whichever way the switch stands
    // in a new caption.
    EXPECT_EQ(caption.style.background, !before);
    EXPECT_TRUE(changed);
}

} // namespace dual_tab_tests
} // namespace zevo::dual_tab
