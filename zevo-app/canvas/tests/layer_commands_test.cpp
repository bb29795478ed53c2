// The layer commands on an application object: adding by kind and the
// sketchpad page, duplicating, moving one place and deleting with the groups
// and selection tidied; each hands the scene over and saves, none is an
// undo step.
#include "zevo-app/canvas/layer_commands.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/editing.hpp"
#include "zevo-app/app/tests/app_fixture.hpp"
#include "zevo-app/compositor/publisher.hpp"
#include "zevo-app/compositor/publisher_shared.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/config/sketchpad.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zevo::layers_panel {
namespace layer_commands_tests {

using namespace layer_command;

// The caller's name replaces the one make_of_kind sets, so layers built here differ only in id and
// name until a test changes more.
Layer text_layer(std::uint64_t id, std::string name) {
    Layer layer = Layer::make_of_kind(NewLayerKind::Text, id);
    layer.name = std::move(name);
    return layer;
}

class LayerCommandsTest : public zevo::testing::AppFixture {
protected:
    // The layers go into the fixture's config before any App exists. A test can still edit config
    // until it calls start(); after that, changes go through app->config_mut() instead.
    void SetUp() override {
        AppFixture::SetUp();
        config.profiles[0].layers = {text_layer(1, "A"), text_layer(2, "B"), text_layer(3, "C")};
    }

    void start() { app = make_app(fake_parts()); }

    const Profile& scene() const { return app->config().active_profile_ref(); }

    // Names come in stored order, first index first. The last entry is the layer in front of all
    // others.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const Layer& layer : scene().layers)
            out.push_back(layer.name);
        return out;
    }

    // The command left no undo step, and what it made is on disk and with
    // the publisher.
    void expect_handed_over() {
        // Only the layers are compared here, so a test that cares about groups checks those
        // itself. Call this last: undo() really runs, and if a step did exist it would change the
        // scene before later checks. The ASSERT below ends only this helper, not the calling test.
        EXPECT_EQ(on_disk().profiles[0].layers, scene().layers) << "saved";
        const SharedScene published = app->publisher().scene_runtime();
        ASSERT_TRUE(published);
        EXPECT_EQ(published->profile.layers, scene().layers) << "published";
        app->undo();
        EXPECT_EQ(app->status(), "Nothing to undo.");
    }

    std::unique_ptr<App> app;
};

TEST_F(LayerCommandsTest, DuplicateCopiesTheWholeLayerToTheEndUnderTheNextId) {
    config.profiles[0].layers[0].name = "Logo";
    config.profiles[0].layers[0].enabled = false;
    std::get<TextLayer>(config.profiles[0].layers[0].kind).text = "Zevo";
    start();

    apply_layer_command(*app, Duplicate{1});
    ASSERT_EQ(scene().layers.size(), 4u);
    // The expected layer starts as a copy of the source and then gets its own id and name.
    // Comparing whole layers means a field the command failed to carry over, such as the cleared
    // enabled flag or the changed text, shows up as a difference.
    Layer want = scene().layers[0];
    want.id = 4;
    want.name = "Logo copy";
    EXPECT_EQ(scene().layers[3], want) << "a whole copy, in front of every other layer";
    expect_handed_over();

    // Duplicating the copy appends the suffix again instead of counting: "Logo copy" becomes "Logo
    // copy copy". The ids run on from 4 to 5.
    apply_layer_command(*app, Duplicate{4});
    EXPECT_EQ(names(), (std::vector<std::string>{"Logo", "B", "C", "Logo copy", "Logo copy copy"}));
    EXPECT_EQ(scene().layers[4].id, 5u);

    apply_layer_command(*app, Duplicate{9});
    EXPECT_EQ(scene().layers.size(), 5u) << "an id the scene lacks copies nothing";
}

TEST_F(LayerCommandsTest, MovesGoOnePlaceAndStopAtTheEnds) {
    start();
    // Up means one index lower and down one higher. From A, B, C, MoveUp{3} swaps indexes 2 and 1
    // to give A, C, B. MoveUp{1} and MoveDown{3} are already at an end, and no layer has id 9, so
    // those three leave the order as it was.
    const struct {
        LayerCommand command;
        std::vector<std::string> order;
    } cases[] = {
        {MoveUp{1}, {"A", "B", "C"}},   {MoveDown{3}, {"A", "B", "C"}}, {MoveUp{3}, {"A", "C", "B"}},
        {MoveDown{1}, {"B", "A", "C"}}, {MoveUp{2}, {"B", "A", "C"}},   {MoveDown{9}, {"A", "B", "C"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "tag " << int(layer_command_tag(c.command)));
        // Each case needs a fresh list, as the App is shared. Without this, MoveDown{1} would
        // start from the A, C, B of the case before and give C, A, B instead of B, A, C.
        app->config_mut().profiles[0].layers = {text_layer(1, "A"), text_layer(2, "B"), text_layer(3, "C")};
        apply_layer_command(*app, c.command);
        EXPECT_EQ(names(), c.order);
        // This also holds for commands that move nothing. The case before MoveDown{9} leaves B, A,
        // C on disk, yet the file must hold A, B, C afterwards.
        expect_handed_over();
    }
}

TEST_F(LayerCommandsTest, DeleteDropsTheLayerFromItsGroupsAndFromTheSelection) {
    Profile& p = config.profiles[0];
    p.layers.push_back(text_layer(4, "D"));
    // Deleting layer 2 touches the groups in three ways: group 1 shrinks from three members to two
    // and stays, group 2 is left with layer 4 alone and goes, and group 3 never held layer 2 and
    // is unchanged. The survivors keep their ids, 1 and 3.
    p.groups = {{1, "Group 1", {LayerMember{1}, LayerMember{2}, LayerMember{3}}},
                {2, "Group 2", {LayerMember{2}, LayerMember{4}}},
                {3, "Group 3", {LayerMember{3}, LayerMember{4}}}};
    start();
    CanvasEditing& editing = app->editing();
    editing.multi_selection = {{CanvasKind::Layer, 1}, {CanvasKind::Layer, 2}, {CanvasKind::Layer, 3}};
    editing.selected = {CanvasKind::Layer, 2};

    apply_layer_command(*app, Delete{2});

    EXPECT_EQ(names(), (std::vector<std::string>{"A", "C", "D"}));
    const std::vector<Group> groups = {{1, "Group 1", {LayerMember{1}, LayerMember{3}}},
                                       {3, "Group 3", {LayerMember{3}, LayerMember{4}}}};
    EXPECT_EQ(scene().groups, groups) << "the group it leaves with a single member goes";
    // The deleted layer was the current one. The current selection becomes empty and does not pass
    // to one of the layers still selected.
    EXPECT_TRUE(editing.selected.is_none());
    ASSERT_EQ(editing.multi_selection.size(), 2u) << "the others stay selected";
    // For a layer, index holds its id, not its position: C is still 3 here although it now sits at
    // position 1 in the list.
    EXPECT_EQ(editing.multi_selection[0].index, 1u);
    EXPECT_EQ(editing.multi_selection[1].index, 3u);
    EXPECT_EQ(on_disk().profiles[0].groups, groups);
    expect_handed_over();
}

TEST_F(LayerCommandsTest, DeleteOfAnUnknownIdStillTidiesTheGroups) {
    start();
    // A member naming a layer that is gone.
    app->config_mut().profiles[0].groups = {{1, "Group 1", {LayerMember{1}, LayerMember{8}}}};
    app->editing().selected = {CanvasKind::Layer, 1};

    // The command removes nothing, but member 8 names no layer in the scene and is dropped. That
    // leaves layer 1 alone in the group, and a group of one goes.
    apply_layer_command(*app, Delete{9});

    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_TRUE(scene().groups.empty());
    EXPECT_EQ(app->editing().selected.index, 1u) << "another layer's selection stays";
}

TEST_F(LayerCommandsTest, AddKindAppendsAPlainLayerOfTheAddLayerOrder) {
    start();
    apply_layer_command(*app, AddKind{NewLayerKind::Web});
    apply_layer_command(*app, AddKind{NewLayerKind::Source});

    ASSERT_EQ(scene().layers.size(), 5u);
    const Layer& web = scene().layers[3];
    // Comparing with make_of_kind shows that the command adds no settings of its own; it only
    // picks the next id, here 4 after 1 to 3.
    EXPECT_EQ(web, Layer::make_of_kind(NewLayerKind::Web, 4));
    EXPECT_EQ(web.name, "Web page");
    ASSERT_TRUE(std::holds_alternative<WebLayer>(web.kind));
    EXPECT_EQ(std::get<WebLayer>(web.kind).url, "");
    EXPECT_TRUE(std::holds_alternative<SourceLayer>(scene().layers[4].kind)) << "8 is Another source";
    EXPECT_EQ(scene().layers[4].id, 5u);
    EXPECT_EQ(layer_command_tag(AddKind{}), 0);
    expect_handed_over();
}

TEST_F(LayerCommandsTest, AddSketchpadMakesTheRoomFirstWhenThereIsNone) {
    config.profiles[0].layers.clear();
    config.sketchpad_room.clear();
    start();

    apply_layer_command(*app, AddSketchpad{});

    // This has to be a copy. The check after the second command compares the room with the value
    // from before it, which a reference into the config could not show.
    const std::string room = app->config().sketchpad_room;
    ASSERT_EQ(room.size(), source::room_code_length) << "a room was made";
    ASSERT_EQ(scene().layers.size(), 1u);
    const Layer& pad = scene().layers[0];
    EXPECT_EQ(pad.id, 1u);
    EXPECT_EQ(pad.name, "Sketchpad " + room);
    ASSERT_TRUE(std::holds_alternative<WebLayer>(pad.kind));
    EXPECT_EQ(std::get<WebLayer>(pad.kind).url,
              source::sketchpad_view_url(app->config().sketchpad_base_url, room));
    EXPECT_EQ(on_disk().sketchpad_room, room);
    expect_handed_over();

    // With a room already set, the command only adds another layer for it. The reference pad must
    // not be used past this point, since appending may move the layers in memory.
    apply_layer_command(*app, AddSketchpad{});
    EXPECT_EQ(app->config().sketchpad_room, room) << "the room is kept";
    EXPECT_EQ(scene().layers[1].name, "Sketchpad " + room);
}

} // namespace layer_commands_tests
} // namespace zevo::layers_panel
