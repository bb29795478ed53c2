// The element menu's inputs and dispatch, and the commands behind it on an
// application object: copy to another scene, reordering layers, the status
// texts of copy and paste, and aligning and distributing the selection.
#include "zevo-app/canvas/align_bar.hpp"
#include "zevo-app/canvas/context_menu.hpp"
#include "zevo-app/canvas/edit_commands.hpp"
#include "zevo-app/canvas/items.hpp"
#include "zevo-app/canvas/tests/sample_layers.hpp"

#include "zevo-app/app/tests/app_fixture.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/editing.hpp"
#include "zevo-core/config/app_config.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace zevo::canvas {
namespace element_menu_tests {

using testing::image_layer;

// std::get throws if the layer holds another kind, so the layer must be made as Source before its
// source is set.
Layer source_layer(std::uint64_t id, std::optional<std::uint64_t> source) {
    Layer layer = Layer::make_of_kind(NewLayerKind::Source, id);
    std::get<SourceLayer>(layer.kind).source_id = source;
    return layer;
}

// The boxes share one rectangle, since these tests look at the source and the number of boxes, not
// at placement.
Slot box_showing(std::optional<std::uint64_t> source) {
    Slot slot;
    slot.source_id = source;
    slot.rect = LayerRect{0.1f, 0.1f, 0.3f, 0.3f};
    return slot;
}

// Runs a table of canvas items through window_target and expects a result only where the item
// leads to a library source that is a window. The same item then goes through element_menu_inputs,
// which must report the same target or the same absence.
TEST(ElementMenuInputs, TheWindowTargetIsTheWindowThatTheItemShows) {
    AppConfig settings;
    settings.profiles = {Profile::make("A")};
    const WindowTarget editor{"Notes — Editor", "editor"};
    const std::uint64_t window = settings.sources.add(editor, "Editor");
    const std::uint64_t picture = settings.sources.add(ImageSource{}, "Picture");
    Profile& scene = settings.profiles[0];
    scene.source_id = window;
    // The layers cover four outcomes of the lookup: a window, a source of another kind, a layer
    // that is not a source layer and, with 99, an id that the library does not hold.
    scene.layers = {source_layer(1, window), source_layer(2, picture), image_layer(3, "Logo", {}),
                    source_layer(4, 99)};

    const struct {
        const char* what;
        CanvasItem item;
        bool dual;
        bool found;
    } cases[] = {
        {"backdrop showing a window", {CanvasKind::Background, 0}, false, true},
        {"box showing a window", {CanvasKind::Box, 0}, true, true},
        {"box showing nothing", {CanvasKind::Box, 1}, true, false},
        {"box beyond the slots", {CanvasKind::Box, 2}, true, false},
        {"box without a split screen", {CanvasKind::Box, 0}, false, false},
        {"source layer of a window", {CanvasKind::Layer, 1}, false, true},
        {"source layer of a picture", {CanvasKind::Layer, 2}, false, false},
        {"image layer", {CanvasKind::Layer, 3}, false, false},
        {"source gone from the library", {CanvasKind::Layer, 4}, false, false},
        {"missing layer", {CanvasKind::Layer, 9}, false, false},
        {"border", {CanvasKind::Border, 0}, false, false},
        {"note", {CanvasKind::Note, 1}, false, false},
        {"annotation", {CanvasKind::Annotation, 0}, false, false},
    };
    for (const auto& c : cases) {
        // A Box index has a meaning only with a split screen, so the scene is set up anew for each
        // case and no case passes its slots on to the next. Slot 0 shows the window, slot 1 is
        // empty and index 2 is past the end.
        if (c.dual) {
            SplitScreen split;
            split.slots = {box_showing(window), box_showing(std::nullopt)};
            scene.dual = split;
        } else {
            scene.dual.reset();
        }
        const std::optional<WindowTarget> target = window_target(settings, c.item);
        EXPECT_EQ(target.has_value(), c.found) << c.what;
        if (target)
            EXPECT_EQ(*target, editor) << c.what;
        EXPECT_EQ(element_menu_inputs(settings, c.item).window_target, target) << c.what;
    }
}

TEST(ElementMenuInputs, OtherScenesInOrderAndTheWebLayer) {
    AppConfig settings;
    // Two scenes share a name on purpose: the list pairs each name with its index, so both stay
    // and can be told apart. Scene 1 is active and is left out, which gives 0 and 2.
    settings.profiles = {Profile::make("Intro"), Profile::make("Talk"), Profile::make("Intro")};
    settings.active_profile = 1;
    settings.profiles[1].layers = {Layer::make_of_kind(NewLayerKind::Web, 5),
                                   Layer::make_of_kind(NewLayerKind::Text, 6)};
    const ElementMenuRequests web = element_menu_inputs(settings, {CanvasKind::Layer, 5});
    using Scenes = std::vector<std::pair<std::size_t, std::string>>;
    EXPECT_EQ(web.other_scenes, (Scenes{{0, "Intro"}, {2, "Intro"}}));
    // The web layer is reported by its id, 5, not by its position, 0.
    EXPECT_EQ(web.web_layer, 5u);
    // The inputs only describe the item. The action fields must start empty, because
    // apply_element_menu_requests takes a set field as a request to act.
    EXPECT_FALSE(web.clipboard_action || web.delete_item || web.reorder || web.copy_target ||
                 web.interact_layer || web.focus_window)
        << "no request before the menu";
    EXPECT_FALSE(element_menu_inputs(settings, {CanvasKind::Layer, 6}).web_layer);
    // Note 5 has the same number as the web layer, so the kind has to be checked as well as the
    // number.
    EXPECT_FALSE(element_menu_inputs(settings, {CanvasKind::Note, 5}).web_layer);

    settings.profiles.resize(1);
    // Index 1 is gone after the resize, so the active scene must be moved back into range before
    // the next call.
    settings.active_profile = 0;
    EXPECT_TRUE(element_menu_inputs(settings, {CanvasKind::Layer, 5}).other_scenes.empty());
}

// Starts an App on injected parts. A test fills config first and then calls start(); from there it
// reads app->config() for the state in memory and on_disk() for what was saved.
class ElementCommandsTest : public testing::AppFixture {
protected:
    std::unique_ptr<App> start() {
        AppParts parts = fake_parts();
        // One instant throughout: pushes of the same label merge.
        parts.now = [] { return App::Clock::time_point{} + std::chrono::hours(1); };
        // The hook records the call and returns focus_works as it is at that moment, so a test can
        // change the outcome after start(). It captures the fixture, which outlives an App held in
        // a local of the test body.
        parts.focus_window = [this](const std::string& title, const std::string& exe) {
            focused.push_back(title + "|" + exe);
            return focus_works;
        };
        return make_app(std::move(parts));
    }

    std::vector<std::string> focused;
    bool focus_works = true;
};

// The order in which the fields are set does not matter; the outcome shows the order in which
// apply_element_menu_requests runs them. Each command works on what the one before it left, so
// another order would give another result.
TEST_F(ElementCommandsTest, TheRequestsRunInTheirFixedOrder) {
    config.profiles[0].layers = {image_layer(1, "Logo", {0.1f, 0.1f, 0.2f, 0.2f}),
                                 image_layer(2, "Badge", {0.5f, 0.5f, 0.2f, 0.2f})};
    auto app = start();
    CanvasEditing& editing = app->editing();

    // Delete runs before Copy: nothing is left to copy.
    editing.selected = {CanvasKind::Layer, 1};
    ElementMenuRequests both;
    both.delete_item = true;
    both.clipboard_action = ClipboardAction::Copy;
    apply_element_menu_requests(*app, both);
    EXPECT_EQ(app->config().profiles[0].layers.size(), 1u);
    // Had Copy run first, the clipboard would hold Logo.
    EXPECT_FALSE(editing.element_clipboard);

    // Copy to scene runs before Cut: the layer reaches scene B, then
    // leaves A.
    editing.selected = {CanvasKind::Layer, 2};
    ElementMenuRequests chain;
    // Cut takes Badge out of scene A, so a copy made after it would have no layer left to send.
    chain.copy_target = 1;
    chain.clipboard_action = ClipboardAction::Cut;
    apply_element_menu_requests(*app, chain);
    EXPECT_TRUE(app->config().profiles[0].layers.empty());
    ASSERT_EQ(app->config().profiles[1].layers.size(), 1u);
    EXPECT_EQ(app->config().profiles[1].layers[0].name, "Badge");
    ASSERT_TRUE(editing.element_clipboard);

    // Focusing needs a window target; the page request names its layer.
    ElementMenuRequests reach;
    // No window_target is set, so the hook is not called even though focusing was asked for.
    reach.focus_window = true;
    // Scene A has no layers at this point, so there is no layer 7; the id is handed to the panels
    // as given.
    reach.interact_layer = 7;
    apply_element_menu_requests(*app, reach);
    EXPECT_TRUE(focused.empty());
    EXPECT_EQ(app->panels().interact_layer, 7u);
}

// The status depends on the bool that the focus hook returns. Focusing changes no settings, so
// neither attempt leaves an undo step.
TEST_F(ElementCommandsTest, FocusThisWindowSaysWhetherTheWindowCameToTheFront) {
    auto app = start();
    ElementMenuRequests requests;
    requests.window_target = WindowTarget{"Slides", "viewer"};
    requests.focus_window = true;
    apply_element_menu_requests(*app, requests);
    EXPECT_EQ(focused, std::vector<std::string>{"Slides|viewer"});
    EXPECT_EQ(app->status(), "Focused “Slides”.");

    focus_works = false;
    apply_element_menu_requests(*app, requests);
    EXPECT_EQ(app->status(),
              "Could not bring that window to the front — it may be closed, or the window manager may "
              "have refused the switch.");
    EXPECT_FALSE(app->can_undo());
}

TEST_F(ElementCommandsTest, CopyToSceneSavesTheOtherSceneAndKeepsTheActiveOneAndTheSelection) {
    config.profiles[0].layers = {image_layer(1, "Logo", {0.35f, 0.35f, 0.3f, 0.3f}),
                                 image_layer(2, "Badge", {0.1f, 0.1f, 0.1f, 0.1f})};
    // Layer 4 sets the highest id in scene B, so the copy arrives as 5; its own id 1 is not kept.
    config.profiles[1].layers = {image_layer(4, "Old", {})};
    auto app = start();
    CanvasEditing& editing = app->editing();

    // The annotation is current but gives nothing: the status names the
    // layer that was copied.
    select_items(editing, {{CanvasKind::Layer, 1}, {CanvasKind::Annotation, 0}});
    copy_to_scene(*app, 1);
    EXPECT_EQ(app->status(), "Copied “Logo” → “B”.");
    // Read back from storage, which shows that the command saved the change to a scene that is not
    // the active one.
    const AppConfig saved = on_disk();
    ASSERT_EQ(saved.profiles[1].layers.size(), 2u);
    EXPECT_EQ(saved.profiles[1].layers[1].name, "Logo");
    EXPECT_EQ(saved.profiles[1].layers[1].id, 5u);
    EXPECT_EQ(std::get<ImageLayer>(saved.profiles[1].layers[1].kind).media.rect,
              (LayerRect{0.35f, 0.35f, 0.3f, 0.3f}))
        << "no offset into another scene";
    EXPECT_EQ(saved.profiles[0].layers, app->config().profiles[0].layers);
    EXPECT_EQ(app->config().active_profile, 0u);
    EXPECT_EQ(editing.multi_selection.size(), 2u);
    EXPECT_TRUE(editing.selected.same({CanvasKind::Annotation, 0}));
    EXPECT_FALSE(editing.element_clipboard) << "the clipboard is not touched";

    // Two layers arrive, so the status gives a count instead of a name.
    select_items(editing, {{CanvasKind::Layer, 1}, {CanvasKind::Layer, 2}});
    copy_to_scene(*app, 2);
    EXPECT_EQ(app->status(), "Copied 2 elements → “C”.");
    EXPECT_EQ(app->config().profiles[2].layers.size(), 2u);

    // The active scene and a scene that does not exist: nothing, no step.
    app->undo();
    // Empties the history, so that a step pushed by either call below would show in can_undo().
    app->undo();
    ASSERT_FALSE(app->can_undo());
    // With the status blank, a message from either call would be noticed.
    app->set_status("");
    copy_to_scene(*app, 0);
    copy_to_scene(*app, 3);
    EXPECT_FALSE(app->can_undo());
    EXPECT_EQ(app->status(), "");
}

TEST_F(ElementCommandsTest, PasteCountsTheClipboardAndCopyToSceneWhatArrived) {
    // The target scene's split screen is full, so a box without a source
    // is refused there.
    SplitScreen full;
    // Four boxes fill the split screen. A further box with a source could still arrive as a layer,
    // but these have none to carry over.
    full.slots = {box_showing(std::nullopt), box_showing(std::nullopt), box_showing(std::nullopt),
                  box_showing(std::nullopt)};
    config.profiles[0].dual = full;
    config.profiles[0].layers = {image_layer(1, "Logo", {0.35f, 0.35f, 0.3f, 0.3f})};
    auto app = start();
    CanvasEditing& editing = app->editing();

    select_items(editing, {{CanvasKind::Layer, 1}, {CanvasKind::Annotation, 0}});
    copy_selected(*app);
    EXPECT_EQ(app->status(), "Copied “Logo” — Ctrl+V pastes it into any scene.");

    // Both items go on the clipboard, but pasting into the same full scene refuses the box. The
    // layer goes in under id 2, the next after 1.
    select_items(editing, {{CanvasKind::Box, 0}, {CanvasKind::Layer, 1}});
    copy_selected(*app);
    paste(*app);
    EXPECT_EQ(app->status(), "2 elements pasted.") << "the refused box is counted";
    EXPECT_TRUE(editing.selected.same({CanvasKind::Layer, 2})) << "only the layer arrived";
    EXPECT_TRUE(editing.multi_selection.empty());
    // Nothing arrives: the refusal stays.
    select_items(editing, {{CanvasKind::Box, 0}});
    // Replaces the two items on the clipboard with the box alone, so the next paste has nothing
    // that can arrive.
    copy_selected(*app);
    const std::size_t layers_before = app->config().profiles[0].layers.size();
    paste(*app);
    // The same text that insert_box returns as its error, shown here as the status.
    EXPECT_EQ(app->status(), "That scene's boxes are full, and an empty box has nothing to carry over.");
    EXPECT_EQ(app->config().profiles[0].layers.size(), layers_before);
    EXPECT_EQ(app->config().profiles[0].layers.size(), 2u);

    // Scene B is filled the same way, so the box is refused there while Logo gets through.
    app->config_mut().profiles[1].dual = full;
    select_items(editing, {{CanvasKind::Box, 0}, {CanvasKind::Layer, 1}});
    copy_to_scene(*app, 1);
    EXPECT_EQ(app->status(), "Copied “Logo” → “B”.") << "named by what arrived";

    // Nothing arrives: the refusal stays, and so does the undo step.
    select_items(editing, {{CanvasKind::Box, 0}});
    copy_to_scene(*app, 1);
    EXPECT_EQ(app->status(), "That scene's boxes are full, and an empty box has nothing to carry over.");
}

// A step of 1 moves the current layer towards the end of the vector and -1 towards its beginning.
// The ids stay with their layers, so the list of ids shows the order.
TEST_F(ElementCommandsTest, ReorderMovesTheCurrentLayerOnePlaceAndNothingAtEitherEnd) {
    config.profiles[0].layers = {image_layer(1, "Back", {}), image_layer(2, "Middle", {}),
                                 image_layer(3, "Front", {})};
    auto app = start();
    CanvasEditing& editing = app->editing();
    const auto order = [&] {
        std::vector<std::uint64_t> ids;
        for (const Layer& layer : app->config().profiles[0].layers)
            ids.push_back(layer.id);
        return ids;
    };
    using Ids = std::vector<std::uint64_t>;

    // Layer 3 is already last and layer 1 already first, so neither call can move anything.
    editing.selected = {CanvasKind::Layer, 3};
    reorder_layer(*app, 1);
    editing.selected = {CanvasKind::Layer, 1};
    reorder_layer(*app, -1);
    // Note 1 shares its number with layer 1, which does have room to move up; the order stays
    // because the current item is not a layer.
    editing.selected = {CanvasKind::Note, 1};
    reorder_layer(*app, 1);
    EXPECT_EQ(order(), (Ids{1, 2, 3}));
    EXPECT_FALSE(app->can_undo()) << "nothing to move, no step";

    editing.selected = {CanvasKind::Layer, 2};
    reorder_layer(*app, 1);
    EXPECT_EQ(order(), (Ids{1, 3, 2}));
    EXPECT_EQ(on_disk().profiles[0].layers[2].id, 2u);
    // Two steps down take layer 2 from {1, 3, 2} through {1, 2, 3} to {2, 1, 3}.
    reorder_layer(*app, -1);
    reorder_layer(*app, -1);
    EXPECT_EQ(order(), (Ids{2, 1, 3}));
    app->undo();
    EXPECT_EQ(order(), (Ids{1, 2, 3}));
}

TEST_F(ElementCommandsTest, AlignAndDistributeMoveTheSelectionAndLeaveOneWithoutARectangleAlone) {
    config.profiles[0].layers = {image_layer(1, "A", {0.1f, 0.2f, 0.1f, 0.1f}),
                                 image_layer(2, "B", {0.3f, 0.5f, 0.1f, 0.2f}),
                                 image_layer(3, "C", {0.5f, 0.1f, 0.1f, 0.1f})};
    auto app = start();
    CanvasEditing& editing = app->editing();
    // Takes the position in the vector, not the layer id, and dereferences the rectangle, so the
    // layer must be an image with one set. It returns a copy, read at the time of the call.
    const auto rect = [&](std::size_t i) {
        return *std::get<ImageLayer>(app->config().profiles[0].layers[i].kind).media.rect;
    };
    const std::vector<CanvasItem> three{
        {CanvasKind::Layer, 1}, {CanvasKind::Layer, 2}, {CanvasKind::Layer, 3}};

    select_items(editing, three);
    // The leftmost edge is 0.1, so B goes from x 0.3 to 0.1 and C from 0.5 to 0.1, while A stays.
    // Sizes and y values are kept.
    align_selection(*app, AlignMode::Left);
    EXPECT_EQ(rect(0), (LayerRect{0.1f, 0.2f, 0.1f, 0.1f}));
    EXPECT_EQ(rect(1), (LayerRect{0.1f, 0.5f, 0.1f, 0.2f}));
    EXPECT_EQ(rect(2), (LayerRect{0.1f, 0.1f, 0.1f, 0.1f}));
    EXPECT_EQ(on_disk().profiles[0].layers, app->config().profiles[0].layers);

    app->undo();
    // Uneven gaps to start from: left edges at 0.0, 0.2 and 0.7, each layer 0.1 wide. These writes
    // come after the undo, which brings back the earlier layers.
    app->config_mut().profiles[0].layers[1] = image_layer(2, "B", {0.2f, 0.5f, 0.1f, 0.2f});
    app->config_mut().profiles[0].layers[2] = image_layer(3, "C", {0.7f, 0.1f, 0.1f, 0.1f});
    app->config_mut().profiles[0].layers[0] = image_layer(1, "A", {0.0f, 0.2f, 0.1f, 0.1f});
    select_items(editing, three); // an undo clears the selection
    // A and C are the ends and stay. Of the span from 0.0 to 0.8 the widths take 0.3, which leaves
    // two gaps of 0.25, so B lands at 0.0 + 0.1 + 0.25 = 0.35.
    distribute_selection(*app, DistributeAxis::Horizontal);
    EXPECT_FLOAT_EQ(rect(0).x, 0.0f);
    EXPECT_FLOAT_EQ(rect(1).x, 0.35f);
    EXPECT_FLOAT_EQ(rect(2).x, 0.7f);
    EXPECT_FLOAT_EQ(rect(1).y, 0.5f) << "the other coordinate stays";

    // A selection holding the annotation is left alone, without a step.
    app->undo();
    // The history must be empty here, so that can_undo() below reports on the two refused calls
    // alone.
    app->undo();
    ASSERT_FALSE(app->can_undo());
    const std::vector<Layer> before = app->config().profiles[0].layers;
    // Layers 1 and 3 lie at y 0.2 and 0.1, so aligning just those two would show. One item without
    // a rectangle stops the command for the whole selection.
    select_items(editing, {{CanvasKind::Layer, 1}, {CanvasKind::Annotation, 0}, {CanvasKind::Layer, 3}});
    align_selection(*app, AlignMode::Top);
    distribute_selection(*app, DistributeAxis::Vertical);
    EXPECT_EQ(app->config().profiles[0].layers, before);
    EXPECT_FALSE(app->can_undo());

    // Already aligned: still one step, nothing changed.
    select_items(editing, {{CanvasKind::Layer, 1}, {CanvasKind::Layer, 3}});
    // C gets x 0.0, the left edge that A already has, so aligning left has nothing to move.
    app->config_mut().profiles[0].layers[2] = image_layer(3, "C", {0.0f, 0.1f, 0.1f, 0.1f});
    const std::vector<Layer> aligned = app->config().profiles[0].layers;
    align_selection(*app, AlignMode::Left);
    // Unlike reorder_layer, which leaves no step when nothing can move, aligning records one even
    // if the layers end up as they were.
    EXPECT_TRUE(app->can_undo());
    EXPECT_EQ(app->config().profiles[0].layers, aligned);
}

} // namespace element_menu_tests
} // namespace zevo::canvas
