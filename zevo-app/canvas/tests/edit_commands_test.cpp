/*
 * Checks how boxes, layers, notes, borders and name cards are put into a scene of an AppConfig,
 * and how canvas items are copied out and labelled. The insertion calls work on plain settings,
 * without an application object: they take a scene index, change that scene in place and return
 * either the new item or an error text. InsertTest gives these tests two scenes and two library
 * sources, so one scene can be edited while the other is compared. The last test covers item
 * identity and the selection state alone.
 */
#include "zevo-app/canvas/boxes.hpp"
#include "zevo-app/canvas/edit_commands.hpp"
#include "zevo-app/canvas/items.hpp"
#include "zevo-core/config/app_config.hpp"

#include <gtest/gtest.h>

namespace zevo {
namespace {

// Contain is set so that a test can see the fit survive when a box turns into a layer. Without a
// source the box counts as empty, which decides whether a full split screen accepts it.
Slot box_at(float x, std::optional<std::uint64_t> source = std::nullopt) {
    Slot box;
    box.source_id = source;
    box.rect = LayerRect{x, 0.1f, 0.3f, 0.3f};
    box.fit = Fit::Contain;
    return box;
}

SplitScreen split(std::vector<Slot> boxes) {
    SplitScreen screen;
    screen.slots = std::move(boxes);
    return screen;
}

class InsertTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Valid scene indexes are 0 and 1, so index 2 serves as the missing scene.
        settings.profiles = {Profile::make("A"), Profile::make("B")};
        camera = settings.sources.add(CameraSource{}, "Camera");
        screen = settings.sources.add(Rgb{1, 2, 3}, "Colour");
    }
    // A reference into the vector, so it shows edits made by the calls under test; it holds only
    // while profiles keeps its elements in place.
    Profile& scene() { return settings.profiles[1]; }

    AppConfig settings;
    std::uint64_t camera = 0;
    std::uint64_t screen = 0;
};

TEST_F(InsertTest, ABoxIntoASceneWithoutSplitScreenKeepsTheMainPictureAsTheFirstBox) {
    scene().source_id = camera;
    auto inserted = canvas::insert_box(settings, 1, box_at(0.5f, screen));
    ASSERT_TRUE(inserted);
    EXPECT_EQ(inserted->kind, CanvasKind::Box);
    // For a box the index is its position in slots: the main picture took 0, so the new box got 1.
    EXPECT_EQ(inserted->index, 1u);
    // The source moves into the first box instead of staying on the scene as well.
    EXPECT_FALSE(scene().source_id);
    ASSERT_TRUE(scene().dual);
    ASSERT_EQ(scene().dual->slots.size(), 2u);
    EXPECT_EQ(scene().dual->slots[0], canvas::main_source_box(camera));
    EXPECT_EQ(scene().dual->slots[0].rect, (LayerRect{0, 0, 1, 1}));
    EXPECT_EQ(scene().dual->slots[1], box_at(0.5f, screen));
    EXPECT_TRUE(settings.profiles[0].layers.empty() && !settings.profiles[0].dual);

    // With neither picture nor split screen the box stands alone.
    auto alone = canvas::insert_box(settings, 0, box_at(0.2f));
    ASSERT_TRUE(alone);
    EXPECT_EQ(alone->index, 0u);
    ASSERT_TRUE(settings.profiles[0].dual);
    EXPECT_EQ(settings.profiles[0].dual->slots, std::vector<Slot>{box_at(0.2f)});
    EXPECT_EQ(settings.profiles[0].dual->backdrop, (Rgb{0, 0, 0}));
}

TEST_F(InsertTest, AFullSplitScreenTakesABoxWithASourceAsALayerAndRefusesAnEmptyOne) {
    // Three boxes leave room for one more; the fourth gets index 3 and fills the split screen.
    scene().dual = split({box_at(0.0f), box_at(0.1f), box_at(0.2f)});
    auto fourth = canvas::insert_box(settings, 1, box_at(0.3f));
    ASSERT_TRUE(fourth);
    EXPECT_EQ(fourth->index, 3u);

    // An existing layer with id 6 makes the next ids predictable: 7 for the first converted box, 8
    // for the second.
    scene().layers.push_back(Layer::make_of_kind(NewLayerKind::Text, 6));
    struct Case {
        std::optional<std::uint64_t> source;
        std::string name;
    };
    // Source 999 is not in the library, so the layer falls back to the name Box, yet it keeps the
    // source id 999.
    for (const Case& c : {Case{screen, "Colour"}, Case{999, "Box"}}) {
        const std::size_t before = scene().layers.size();
        auto inserted = canvas::insert_box(settings, 1, box_at(0.6f, c.source));
        ASSERT_TRUE(inserted) << c.name;
        EXPECT_EQ(inserted->kind, CanvasKind::Layer);
        EXPECT_EQ(scene().dual->slots.size(), 4u);
        ASSERT_EQ(scene().layers.size(), before + 1);
        const Layer& layer = scene().layers.back();
        // For a layer the index carries its id, not its position in the vector.
        EXPECT_EQ(inserted->index, layer.id);
        EXPECT_EQ(layer.id, before == 1 ? 7u : 8u);
        EXPECT_EQ(layer.name, c.name);
        const auto& kind = std::get<SourceLayer>(layer.kind);
        EXPECT_EQ(kind.source_id, c.source);
        EXPECT_EQ(kind.media.rect, box_at(0.6f).rect);
        EXPECT_EQ(kind.media.fit, Fit::Contain);
    }

    // A full copy, not a reference, so the comparison below proves that the refusal changed
    // nothing in the scene.
    const Profile before = scene();
    auto refused = canvas::insert_box(settings, 1, box_at(0.7f));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "That scene's boxes are full, and an empty box has nothing to carry over.");
    EXPECT_EQ(scene(), before);
}

TEST_F(InsertTest, EntriesGetFreshIdsAndCardsAndBordersArriveSwitchedOn) {
    Layer layer = Layer::make_of_kind(NewLayerKind::Image, 1);
    // The incoming layer has id 1 and the highest id here is 4, so it is stored as 5.
    scene().layers.push_back(Layer::make_of_kind(NewLayerKind::Text, 4));
    auto pasted = canvas::insert_entry(settings, 1, layer);
    ASSERT_TRUE(pasted);
    EXPECT_EQ(pasted->index, 5u);
    EXPECT_EQ(scene().layers.back().id, 5u);

    Note note;
    note.id = 1;
    note.text = "remember";
    Note taken;
    taken.id = 3;
    scene().notes.push_back(taken);
    // Notes count their ids apart from layers: with 3 taken the pasted note becomes 4, although
    // the scene already holds layer 5.
    auto note_item = canvas::insert_entry(settings, 1, note);
    ASSERT_TRUE(note_item);
    EXPECT_EQ(note_item->kind, CanvasKind::Note);
    EXPECT_EQ(scene().notes.back().id, 4u);
    EXPECT_EQ(scene().notes.back().text, "remember");

    BorderSettings border;
    border.thickness = 40;
    ASSERT_FALSE(scene().border.enabled);
    ASSERT_TRUE(canvas::insert_entry(settings, 1, border));
    EXPECT_TRUE(scene().border.enabled);
    EXPECT_EQ(scene().border.thickness, 40u);

    LowerThird card;
    card.title = "Ada";
    // The same card twice gives two library entries with different ids, and the scene points at
    // the one inserted last.
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(canvas::insert_entry(settings, 1, ClipLowerThird{"Host", card}));
    ASSERT_EQ(settings.lower_thirds.cards.size(), 2u);
    EXPECT_EQ(scene().lower_third_id, settings.lower_thirds.cards[1].id);
    EXPECT_NE(settings.lower_thirds.cards[0].id, settings.lower_thirds.cards[1].id);

    // A scene that is not there takes nothing and says nothing.
    auto nowhere = canvas::insert_entry(settings, 2, layer);
    ASSERT_FALSE(nowhere);
    EXPECT_EQ(nowhere.error(), "");
}

TEST_F(InsertTest, SnapshotsAndLabelsFollowTheActiveScene) {
    // The snapshot and label calls take no scene index; they read the scene named by
    // active_profile.
    settings.active_profile = 1;
    scene().source_id = camera;
    auto background = canvas::snapshot_item(settings, {CanvasKind::Background, 0});
    ASSERT_TRUE(background);
    // The backdrop is copied as a Slot, in the same form that insert_box gives the main picture as
    // the first box.
    EXPECT_EQ(std::get<Slot>(*background), canvas::main_source_box(camera));
    EXPECT_FALSE(canvas::snapshot_item(settings, {CanvasKind::Annotation, 0}));
    EXPECT_FALSE(canvas::snapshot_item(settings, {CanvasKind::Layer, 42}));
    // The border is copied whether it is on or not.
    EXPECT_TRUE(canvas::snapshot_item(settings, {CanvasKind::Border, 0}));
    EXPECT_FALSE(canvas::snapshot_item(settings, {CanvasKind::LowerThird, 0}));

    // Source 12345 is unknown, so the label uses the position counted from one: slot 1 becomes Box
    // 2.
    scene().dual = split({box_at(0.0f, camera), box_at(0.5f, 12345)});
    EXPECT_EQ(canvas::item_label(settings, {CanvasKind::Box, 0}), "Camera");
    EXPECT_EQ(canvas::item_label(settings, {CanvasKind::Box, 1}), "Box 2");
    EXPECT_EQ(canvas::item_label(settings, {CanvasKind::LowerThird, 0}), "Name card");
    EXPECT_EQ(canvas::item_label(settings, {CanvasKind::Layer, 9}), "");
}

TEST(CanvasItemTest, SamenessComparesIndexesOnlyForIndexedKinds) {
    EXPECT_TRUE((CanvasItem{CanvasKind::Border, 0}.same({CanvasKind::Border, 5})));
    EXPECT_FALSE((CanvasItem{CanvasKind::Layer, 1}.same({CanvasKind::Layer, 2})));
    EXPECT_FALSE((CanvasItem{CanvasKind::Box, 1}.same({CanvasKind::Note, 1})));
    EXPECT_TRUE(CanvasItem{}.is_none());

    CanvasEditing editing;
    // The last item in the list becomes the current one.
    canvas::select_items(editing, {{CanvasKind::Layer, 1}, {CanvasKind::Note, 2}});
    EXPECT_TRUE(editing.selected.same({CanvasKind::Note, 2}));
    EXPECT_EQ(editing.multi_selection.size(), 2u);
    // A single item is kept in selected alone; multi_selection is emptied, and selection() still
    // returns that one item.
    canvas::select_items(editing, {{CanvasKind::Box, 0}});
    EXPECT_TRUE(editing.multi_selection.empty());
    EXPECT_EQ(editing.selection().size(), 1u);
}

} // namespace
} // namespace zevo
