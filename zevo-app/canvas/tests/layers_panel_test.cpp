// The Layers panel and the Border card on an application object, drawn as
// the settings window draws them: the rows' places across the card, the
// enabled move buttons, row clicks that select and close Settings or add
// to the selection, the visibility box, the groups and Group/Ungroup; the
// card's Reset and switch. The choice between Group and Ungroup and the
// new group's name are checked on their own.
#include "zevo-app/canvas/border_card.hpp"
#include "zevo-app/canvas/layers_panel.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/editing.hpp"
#include "zevo-app/app/tests/app_fixture.hpp"
#include "zevo-app/compositor/publisher.hpp"
#include "zevo-app/compositor/publisher_shared.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui2/cards.hpp"
#include "zevo-core/config/app_config.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zevo::layers_panel {
namespace layers_panel_tests {

using ui::WidgetRole;

// A layer is identified by its id, so the item stays right when rows are reordered. A box is
// identified by its slot index, which can be 0.
constexpr CanvasItem layer_item(std::uint64_t id) {
    return {CanvasKind::Layer, id};
}
constexpr CanvasItem box_item(std::uint64_t index) {
    return {CanvasKind::Box, index};
}

// ---- What the footer offers ---------------------------------------------------

TEST(GroupChoice, LayersAndBoxesOnlyAndAnExactMemberMatchForUngroup) {
    // Groups 7 and 9 hold the same two layers in different order, so a selection of layers 2 and 3
    // matches both. That makes the tie visible: the earlier one in the list wins and the choice
    // carries id 7.
    const std::vector<Group> groups = {{4, "Group 1", {LayerMember{1}, LayerMember{2}, SlotMember{0}}},
                                       {7, "Group 2", {LayerMember{2}, LayerMember{3}}},
                                       {9, "Group 3", {LayerMember{3}, LayerMember{2}}}};
    // An empty choice means that no button is offered. Group carries id 0, while Ungroup carries
    // the id of the matching group. A match needs the same members, neither fewer nor more, in
    // whatever order. Kind counts as well as number: layer 2 with box 3 does not match the group
    // of layers 2 and 3. One item that is neither layer nor box rules out both actions, even when
    // the rest is exactly group 7.
    const struct {
        const char* what;
        std::vector<CanvasItem> selection;
        GroupChoice choice;
    } cases[] = {
        {"nothing", {}, {}},
        {"one layer", {layer_item(1)}, {}},
        {"two layers of no group", {layer_item(1), layer_item(3)}, {GroupAction::Group, 0}},
        {"a group's members in another order",
         {box_item(0), layer_item(2), layer_item(1)},
         {GroupAction::Ungroup, 4}},
        {"the first matching group counts", {layer_item(2), layer_item(3)}, {GroupAction::Ungroup, 7}},
        {"part of a group", {layer_item(1), layer_item(2)}, {GroupAction::Group, 0}},
        {"more than a group",
         {layer_item(1), layer_item(2), box_item(0), layer_item(3)},
         {GroupAction::Group, 0}},
        {"a box where the group has a layer", {layer_item(2), box_item(3)}, {GroupAction::Group, 0}},
        {"with the annotation", {layer_item(2), layer_item(3), {CanvasKind::Annotation, 0}}, {}},
        {"with the background", {{CanvasKind::Background, 0}, layer_item(1)}, {}},
        {"with a note", {layer_item(1), {CanvasKind::Note, 1}}, {}},
        {"with the border", {{CanvasKind::Border, 0}, box_item(0)}, {}},
        {"with the name card", {{CanvasKind::LowerThird, 0}, box_item(0)}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(group_choice(c.selection, groups), c.choice) << c.what;
}

TEST(GroupChoice, NamesCountGroupsAndMembersConvertBothWays) {
    // The argument is the number of groups that exist already, and the name uses one more: 2 gives
    // "Group 3".
    EXPECT_EQ(new_group_name(0), "Group 1");
    EXPECT_EQ(new_group_name(2), "Group 3");
    // The note is dropped without an error and the other items keep their order, so three items
    // become two members and then two items again. The conversion back cannot restore what had no
    // member form.
    const std::vector<CanvasItem> selection = {box_item(1), layer_item(5), {CanvasKind::Note, 2}};
    const std::vector<GroupMember> members = members_of(selection);
    EXPECT_EQ(members, (std::vector<GroupMember>{SlotMember{1}, LayerMember{5}}))
        << "a note has no member form";
    const std::vector<CanvasItem> back = items_of(members);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_TRUE(back[0].same(box_item(1)));
    EXPECT_TRUE(back[1].same(layer_item(5)));
}

// ---- The panel on an application object ---------------------------------------

Layer named_layer(NewLayerKind kind, std::uint64_t id, std::string name) {
    Layer layer = Layer::make_of_kind(kind, id);
    layer.name = std::move(name);
    return layer;
}

// Where the settings window's card puts the panel.
constexpr ui::Rect card_place{{20, 20}, {620, 1180}};

// Tests change the App or feed input, draw with frame(), then read the widgets from the harness's
// tree. What is drawn is held in body, so a derived fixture can swap in another card and keep the
// clicks, lookups and undo count.
class LayersPanelTest : public zevo::testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // Three different kinds give three different row labels, since a label holds the kind's
        // name as well as the layer's.
        config.profiles[0].layers = {named_layer(NewLayerKind::Image, 1, "A"),
                                     named_layer(NewLayerKind::Web, 2, "B"),
                                     named_layer(NewLayerKind::Source, 3, "C")};
    }

    void start() {
        AppParts parts = fake_parts();
        // The App reads its time from the fixture's clock field, which nothing here moves on, so
        // time stands still for the whole test.
        parts.now = [this] { return clock; };
        app = make_app(std::move(parts));
        // Settings starts open so that the tests can tell a row click, which closes it, from
        // clicks that must leave it open.
        app->panels().settings_open = true;
        frame();
        frame();
    }

    // The panel in a card, as the settings window hosts it, or in a bare
    // column of the same place, or in a card in a scroll area of that
    // place, as the settings window's body scrolls.
    void frame() {
        // The flags are read at each frame, so a test can change the host while the App keeps
        // running. If both are set, bare wins.
        h.frame([this](ui::Ui& ui) {
            ui.child_at(card_place, ui::Layout::top_down(), [&](ui::Ui& column) {
                if (bare) {
                    // Rows are expected to touch in this host too, so the column adds no vertical
                    // space between them.
                    column.style_mut().item_spacing_y = 0;
                    body(column);
                } else if (scrolled) {
                    ui::ScrollOptions scroll;
                    // The area is capped at the height of the place and does not shrink to its
                    // content. The output is kept because the content's height is the only measure
                    // of how much the card has grown.
                    scroll.max_height = card_place.height();
                    scroll.auto_shrink = false;
                    scroll_output = column.scroll_area(ui::Id::root("layers-test-body"), scroll,
                                                       [&](ui::Ui& area) { ui2_widgets::card(area, body); });
                } else {
                    ui2_widgets::card(column, body);
                }
            });
        });
    }

    // The extra frame draws the panel with the state the click left, so later lookups see, for
    // example, the row drawn as selected. A label that is not found ends only this helper; the
    // calling test goes on.
    void click(std::string_view label) {
        ASSERT_TRUE(h.click(label)) << label;
        frame();
    }

    // Ctrl held from the next frame on, or let go.
    void hold_ctrl(bool held) {
        // The event names no real key; the ctrl modifier is what counts. Call frame() before
        // clicking, so that the click already sees the new state. A test that presses Ctrl has to
        // let it go with a second call.
        h.push(ui::InputEvent::key_event(ui::Key::Unknown, ui::Modifiers{.ctrl = held}, held));
    }

    // Text nodes are left out, so a caption with the same words does not add to the count. Labels
    // must match in full: "Group" does not find "Group 1". Results come in tree order, which lets
    // tests pick a row's button by its index. The pointers lead into the harness's tree, so look
    // them up again after a frame.
    std::vector<const ui::TreeNode*> widgets(std::string_view label) const {
        std::vector<const ui::TreeNode*> found;
        for (const ui::TreeNode& n : h.tree())
            if (n.info && n.info->role != WidgetRole::Text && n.info->label == label)
                found.push_back(&n);
        return found;
    }

    // This has to equal the panel's own label to the character, dash included, because widgets()
    // compares whole strings.
    static std::string row_label(std::string_view name, std::string_view kind) {
        return std::string(name) + " (" + std::string(kind) + ") — Edit in the picture";
    }

    const Profile& scene() const { return app->config().active_profile_ref(); }

    // Counting uses the steps up and rolls the scene back, so this belongs at the end of a test.
    // With one step, the first undo() is counted, the second reports that nothing is left, and the
    // result is 1. The loop ends only on that exact status text.
    int undo_steps() {
        int steps = 0;
        for (;;) {
            app->undo();
            if (app->status() == "Nothing to undo.")
                return steps;
            ++steps;
        }
    }

    // The surface is larger than card_place, which ends at 620 by 1180, so the whole place lies
    // inside it.
    ui::testing::Harness h{{700, 1200}};
    std::unique_ptr<App> app;
    // The App is looked up when the panel is drawn, not when this is set up, so body may be
    // assigned before start(). Drawing without an App would dereference a null pointer.
    std::function<void(ui::Ui&)> body = [this](ui::Ui& ui) { show(*app, ui); };
    bool bare = false;
    bool scrolled = false;
    ui::ScrollOutput scroll_output;
    App::Clock::time_point clock = App::Clock::now();
};

TEST_F(LayersPanelTest, RowsAre48PointsHighInTheirPlacesAcrossTheCardOrTheirOwnRoom) {
    // The card's outer rectangle is the place itself; bare, the column is
    // its own room.
    for (const bool in_bare : {false, true}) {
        SCOPED_TRACE(in_bare ? "bare" : "in a card");
        bare = in_bare;
        // The App is made on the first pass only. The second pass keeps it and just draws in the
        // other host, so both passes check the same scene against the same numbers.
        if (!app)
            start();
        frame();
        frame();
        const float L = card_place.min.x;
        // With the place running from 20 to 620, L is 20 and T is 606. A row then spans x 26 to
        // 614, its box 34 to 54, Move up 446 to 478 and Delete 548 to 580, and the name starts at
        // 106. The box and name are measured from the left edge and the buttons from the right.
        const float T = card_place.max.x - 14;
        const char* names[] = {"A", "B", "C"};
        const char* kinds[] = {"Image", "Web page", "Another source"};
        // A negative value means that no row has been seen yet. Real rows start below the top of
        // the place at y 20, so the two cannot be confused.
        float last_bottom = -1;
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(names[i]);
            const auto rows = widgets(row_label(names[i], kinds[i]));
            ASSERT_EQ(rows.size(), 1u);
            const ui::Rect row = rows[0]->rect;
            EXPECT_EQ(rows[0]->info->role, WidgetRole::Button);
            EXPECT_FLOAT_EQ(row.height(), 48);
            EXPECT_FLOAT_EQ(row.min.x, L + 6);
            EXPECT_FLOAT_EQ(row.max.x, card_place.max.x - 6);
            if (last_bottom >= 0)
                EXPECT_FLOAT_EQ(row.min.y, last_bottom) << "no gap between rows";
            last_bottom = row.max.y;
            const float Y = row.center().y;

            const auto box = widgets(std::string("Show or hide this layer without deleting it ") + names[i]);
            ASSERT_EQ(box.size(), 1u);
            EXPECT_EQ(box[0]->info->role, WidgetRole::CheckBox);
            EXPECT_EQ(box[0]->rect, (ui::Rect{{L + 14, Y - 10}, {L + 34, Y + 10}}));
            // These labels are the same in every row, so the row's index picks the right button.
            // The visibility box has the layer's name in its label and can be looked up directly.
            const ui::TreeNode* up = widgets("Move up")[i];
            const ui::TreeNode* bin = widgets("Delete")[i];
            EXPECT_EQ(up->rect, (ui::Rect{{T - 160, Y - 16}, {T - 128, Y + 16}}));
            EXPECT_EQ(bin->rect, (ui::Rect{{T - 58, Y - 16}, {T - 26, Y + 16}}));
            const ui::TreeNode* name = h.find(names[i], WidgetRole::Text);
            ASSERT_NE(name, nullptr);
            EXPECT_FLOAT_EQ(name->rect.min.x, L + 86);
            EXPECT_NEAR(name->rect.center().y, Y, 1);
        }
    }
}

TEST_F(LayersPanelTest, TheFirstRowCannotMoveUpAndTheLastCannotMoveDown) {
    const struct {
        std::size_t layers;
        // With a single layer the row is both first and last, so both of its move buttons are off.
        // Comparing whole vectors also checks that there is one button of each sort per layer.
        std::vector<bool> up, down;
    } cases[] = {{3, {false, true, true}, {true, true, false}}, {1, {false}, {false}}};
    start();
    for (const auto& c : cases) {
        // The cases must go from more layers to fewer: resize(3) changes nothing, and resize(1)
        // keeps only A. Growing the list would add default layers instead.
        app->config_mut().profiles[0].layers.resize(c.layers);
        frame();
        std::vector<bool> up, down;
        for (const ui::TreeNode* n : widgets("Move up"))
            up.push_back(n->enabled);
        for (const ui::TreeNode* n : widgets("Move down"))
            down.push_back(n->enabled);
        EXPECT_EQ(up, c.up) << c.layers << " layers";
        EXPECT_EQ(down, c.down) << c.layers << " layers";
        for (const char* always : {"Duplicate", "Delete"})
            for (const ui::TreeNode* n : widgets(always))
                EXPECT_TRUE(n->enabled) << always;
    }
}

TEST_F(LayersPanelTest, APlainClickSelectsTheLayerAndClosesSettingsACtrlClickAddsIt) {
    start();
    // Something else is selected first, so the click has to replace a selection and not merely
    // fill an empty one.
    app->editing().selected = {CanvasKind::Border, 0};
    click(row_label("B", "Web page"));
    EXPECT_TRUE(app->editing().selected.same(layer_item(2)));
    EXPECT_TRUE(app->editing().multi_selection.empty());
    EXPECT_FALSE(app->panels().settings_open);
    EXPECT_EQ(widgets(row_label("B", "Web page"))[0]->selected, true) << "drawn selected";

    // The plain click closed Settings. It is opened again so that the later check can show that a
    // Ctrl-click leaves it alone.
    app->panels().settings_open = true;
    hold_ctrl(true);
    frame();
    click(row_label("C", "Another source"));
    // After the plain click the list was empty and B was only the current item. The Ctrl-click on
    // C brings B into the list ahead of C, which gives two entries and makes C current.
    ASSERT_EQ(app->editing().multi_selection.size(), 2u);
    EXPECT_TRUE(app->editing().multi_selection[0].same(layer_item(2)));
    EXPECT_TRUE(app->editing().selected.same(layer_item(3)));
    EXPECT_TRUE(app->panels().settings_open) << "a toggle click keeps Settings open";

    click(row_label("B", "Web page"));
    // Taking B out leaves only C. A single item is not kept in the list: the list empties and C
    // stays as the current item.
    EXPECT_TRUE(app->editing().multi_selection.empty()) << "Ctrl-click takes it out again";
    EXPECT_TRUE(app->editing().selected.same(layer_item(3)));
    hold_ctrl(false);
    frame();
    EXPECT_EQ(undo_steps(), 0);
}

TEST_F(LayersPanelTest, TheVisibilityBoxFlipsOneLayerPublishesSavesAndPushesNothing) {
    start();
    // This is a copy, because scene() refers to the live layers that the click is about to change.
    const std::vector<Layer> before = scene().layers;
    click("Show or hide this layer without deleting it C");

    std::vector<Layer> want = before;
    want[2].enabled = false;
    // Whole lists are compared in memory, on disk and in the published scene, so a change to
    // another layer or to a second field of C would fail as well.
    EXPECT_EQ(scene().layers, want);
    EXPECT_EQ(on_disk().profiles[0].layers, want);
    EXPECT_EQ(app->publisher().scene_runtime()->profile.layers, want);
    EXPECT_TRUE(app->panels().settings_open) << "the box is not a row click";
    EXPECT_EQ(widgets("Show or hide this layer without deleting it C")[0]->checked, false);
    EXPECT_EQ(undo_steps(), 0);
}

TEST_F(LayersPanelTest, ARowButtonActsAfterTheListAndIsNoRowClick) {
    start();
    // The first row's Move down.
    h.click_at(widgets("Move down").at(0)->rect.center());
    frame();
    ASSERT_EQ(scene().layers.size(), 3u);
    // Move down on A at index 0 swaps it with B, so A, B, C becomes B, A, C, in memory and on
    // disk.
    EXPECT_EQ(scene().layers[0].name, "B");
    EXPECT_EQ(scene().layers[1].name, "A");
    EXPECT_EQ(on_disk().profiles[0].layers[0].name, "B");
    // The button lies within the row's own rectangle. If the click also reached the row, it would
    // select a layer and close Settings.
    EXPECT_TRUE(app->editing().selected.is_none());
    EXPECT_TRUE(app->panels().settings_open);
    EXPECT_EQ(undo_steps(), 0);
}

TEST_F(LayersPanelTest, ASceneWithoutLayersSaysSoAndKeepsTheFooter) {
    config.profiles[0].layers.clear();
    start();
    EXPECT_NE(h.find("No layers yet."), nullptr);
    EXPECT_TRUE(widgets("Move up").empty());
    EXPECT_TRUE(std::ranges::any_of(h.tree(), [](const ui::TreeNode& n) {
        return n.info && n.info->label.starts_with("Things laid over the picture");
    }));
}

TEST_F(LayersPanelTest, GroupThenUngroupASelectionAndSelectAGroupByItsButton) {
    start();
    // The items are listed against the scene's order on purpose: the group must keep the order of
    // selection, 3 then 1, and not sort its members.
    app->editing().multi_selection = {layer_item(3), layer_item(1)};
    app->editing().selected = layer_item(1);
    frame();
    EXPECT_NE(h.find("2 selected"), nullptr);
    click("Group");

    const std::vector<Group> grouped = {{1, "Group 1", {LayerMember{3}, LayerMember{1}}}};
    EXPECT_EQ(scene().groups, grouped);
    EXPECT_EQ(on_disk().profiles[0].groups, grouped);
    frame();
    // The selection itself has not changed. It now equals a group's members, so the footer's
    // choice goes from Group to Ungroup.
    EXPECT_TRUE(widgets("Group").empty()) << "the selection now matches the group";
    ASSERT_EQ(widgets("Ungroup").size(), 1u);

    // The group's button selects its members, the last one current.
    app->editing().multi_selection.clear();
    app->editing().selected = {};
    // The selection was emptied first, so what is found next comes from this click alone. The
    // group holds 3 and then 1, so layer 1 ends up current as the last member, not as the highest
    // id.
    click("Group 1");
    ASSERT_EQ(app->editing().multi_selection.size(), 2u);
    EXPECT_TRUE(app->editing().selected.same(layer_item(1)));
    EXPECT_TRUE(app->panels().settings_open);

    click("Ungroup");
    EXPECT_TRUE(scene().groups.empty());
    EXPECT_TRUE(on_disk().profiles[0].groups.empty());
    // Ungroup made no step: the one undo step is Group's, back to before it.
    app->undo();
    // Had Ungroup pushed a step of its own, the undo above would have brought the group back. The
    // count of 0 that follows shows that Group pushed just one.
    EXPECT_TRUE(scene().groups.empty());
    EXPECT_EQ(undo_steps(), 0);
}

// The selection's line follows the footer's last line, label and button on
// one line, also in a scroll area, where the room below is unbounded: for a
// group chosen by its button (Ungroup) and for two loose layers (Group).
TEST_F(LayersPanelTest, TheSelectionLineFollowsTheGroupsLineInsideAScrollArea) {
    config.profiles[0].groups = {{1, "Group 1", {LayerMember{1}, LayerMember{3}}}};
    scrolled = true;
    start();
    struct Case {
        const char* what;
        std::function<void()> select;
        const char* button;
    };
    const Case cases[] = {
        {"a group chosen by its button", [&] { click("Group 1"); }, "Ungroup"},
        {"two loose layers",
         [&] {
             // Loose layers have no button that selects them together, so the selection is set
             // directly and a frame is drawn to show it.
             app->editing().multi_selection = {layer_item(1), layer_item(2)};
             frame();
         },
         "Group"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with nothing selected, because the height measured below has to be that
        // of the card without the selection line.
        app->editing().multi_selection.clear();
        app->editing().selected = {};
        frame();
        // Both this height and the bottom edge below are taken as plain numbers before the
        // selection changes. Later frames overwrite scroll_output and rebuild the tree.
        const float bare_height = scroll_output.content_size.y;
        const auto groups = widgets("Group 1");
        ASSERT_EQ(groups.size(), 1u);
        const float groups_bottom = groups[0]->rect.max.y;

        c.select();
        frame();
        const ui::TreeNode* label = h.find("2 selected", WidgetRole::Text);
        ASSERT_NE(label, nullptr);
        const auto button = widgets(c.button);
        ASSERT_EQ(button.size(), 1u);
        EXPECT_NEAR(label->rect.center().y, button[0]->rect.center().y, 1) << "one line";
        // The button's top may lie from 0 to just under 12 points below the group buttons, and the
        // content may grow by less than 50. A line that stretched over the free height of the
        // scroll area would break these limits.
        EXPECT_GE(button[0]->rect.min.y, groups_bottom);
        EXPECT_LT(button[0]->rect.min.y - groups_bottom, 12) << "right under the groups";
        EXPECT_LT(scroll_output.content_size.y - bare_height, 50) << "the card grew by one line";
    }
}

TEST_F(LayersPanelTest, ANewGroupsNameCountsGroupsNotIds) {
    config.profiles[0].groups = {{1, "Group 1", {LayerMember{1}, LayerMember{2}}},
                                 {2, "Group 2", {LayerMember{2}, LayerMember{3}}}};
    start();
    app->editing().multi_selection = {layer_item(1), layer_item(2)};
    frame();
    // The selection of layers 1 and 2 equals the first group, so that one goes and the group with
    // id 2, named "Group 2", stays.
    click("Ungroup");
    app->editing().multi_selection = {layer_item(1), layer_item(3)};
    frame();
    click("Group");
    ASSERT_EQ(scene().groups.size(), 2u);
    // One group is left, so the name is again "Group 2", while the id goes past the highest in
    // use, from 2 to 3. Two groups can therefore share a name, and only the id tells them apart.
    EXPECT_EQ(scene().groups[1], (Group{3, "Group 2", {LayerMember{1}, LayerMember{3}}}));
}

TEST_F(LayersPanelTest, NoGroupRowForASelectionHoldingTheAnnotation) {
    start();
    // Layers 1 and 2 alone would be offered Group. The annotation makes the whole selection unfit,
    // and the count of selected items is not shown either.
    app->editing().multi_selection = {layer_item(1), layer_item(2), {CanvasKind::Annotation, 0}};
    frame();
    EXPECT_TRUE(widgets("Group").empty());
    EXPECT_TRUE(widgets("Ungroup").empty());
    EXPECT_EQ(h.find("3 selected"), nullptr);
}

// ---- The Border card ----------------------------------------------------------

class BorderCardTest : public LayersPanelTest {
protected:
    void SetUp() override {
        LayersPanelTest::SetUp();
        // This must follow the base SetUp, which prepares the config. Everything else, from
        // start() to undo_steps(), then works on the Border card unchanged.
        body = [this](ui::Ui& ui) { border_card::show(*app, ui); };
    }
};

TEST_F(BorderCardTest, ResetWritesTheDefaultsSaysSoAndIsOneUndoStep) {
    // The values differ from the defaults that the check after Reset names, such as 30 against 12
    // for the thickness and 2 against 24 for the corners. A field that Reset missed would then
    // show up.
    BorderSettings chosen;
    chosen.enabled = true;
    chosen.thickness = 30;
    chosen.corner_radius = 2;
    chosen.color = Rgb{10, 20, 30};
    chosen.opacity = 0.5f;
    chosen.fill = BorderFill::Image;
    chosen.image_path = "/pictures/frame.png";
    chosen.video_path = "/videos/frame.mp4";
    config.profiles[0].border = chosen;
    start();

    click("Reset");
    EXPECT_EQ(scene().border, BorderSettings{}) << "off, white, 12 thick, corners 24, no files";
    EXPECT_EQ(on_disk().profiles[0].border, BorderSettings{});
    EXPECT_EQ(app->publisher().scene_runtime()->profile.border, BorderSettings{});
    EXPECT_EQ(app->status(), "Border reset.");

    app->undo();
    // Both file paths come back, the video's too, although the fill in use was the image. The step
    // restores the whole border and not just the part being shown.
    EXPECT_EQ(scene().border, chosen) << "files included";
    EXPECT_EQ(undo_steps(), 0);
}

TEST_F(BorderCardTest, TheSwitchFlipsTheFramePublishesSavesAndPushesNothing) {
    start();
    ASSERT_EQ(widgets("Frame the whole picture").size(), 1u);
    EXPECT_EQ(widgets("Frame the whole picture")[0]->info->role, WidgetRole::CheckBox);
    click("Frame the whole picture");
    // The frame starts switched off, so one click turns it on. Unlike Reset, the switch leaves
    // nothing to undo.
    EXPECT_TRUE(scene().border.enabled);
    EXPECT_TRUE(on_disk().profiles[0].border.enabled);
    EXPECT_TRUE(app->publisher().scene_runtime()->profile.border.enabled);
    EXPECT_EQ(undo_steps(), 0);
}

TEST_F(BorderCardTest, DrawingTheCardOnSettingsWithoutScenesCreatesNone) {
    start();
    app->config_mut().profiles.clear();
    // The stored settings are read after the scenes are cleared, so the comparison covers only
    // what the two frames might write.
    const AppConfig stored = on_disk();
    frame();
    frame();
    EXPECT_TRUE(app->config().profiles.empty());
    EXPECT_EQ(on_disk(), stored) << "nothing written";
    ASSERT_EQ(widgets("Frame the whole picture").size(), 1u);
    // With no scene to read from, the card still draws its switch and shows it as off.
    EXPECT_EQ(widgets("Frame the whole picture")[0]->checked, false);
}

} // namespace layers_panel_tests
} // namespace zevo::layers_panel
