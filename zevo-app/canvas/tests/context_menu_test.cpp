// The stage's element menu and align toolbar on an application object:
// which menu a secondary click opens, the menu's rows by the kind of element
// and its Copy to scene list, Paste without a clipboard, the toolbar's place, text and buttons,
// and the cut and paste keys on a layer chosen on the stage.
#include "zevo-app/canvas/context_menu.hpp"
#include "zevo-app/canvas/edit_shortcuts.hpp"
#include "zevo-app/canvas/preview.hpp"
#include "zevo-app/canvas/tests/sample_layers.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/editing.hpp"
#include "zevo-app/app/tests/app_fixture.hpp"
#include "zevo-app/ui/area.hpp"
#include "zevo-app/ui/paint_log.hpp"
#include "zevo-app/ui/popup.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/image.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zevo::canvas {
namespace context_menu_tests {

using testing::image_layer;

// Sends pointer and key events to the stage's picture on an application object, then checks its
// config, selection, status and drawn widgets. Tests change `config` first and then call `start`,
// which makes the application and draws it. From there `frame` runs the edit shortcuts and the
// picture, and the click helpers are built on it. The test of entries by kind skips this path and
// draws the element menu directly through `element_menu_of`. Nodes found in the tree belong to the
// frame that drew them, so positions are taken before drawing again.
class ElementMenuTest : public testing::AppFixture {
protected:
    // The same 16:9 shape as `picture`, so a layer's fractions turn into window points by
    // multiplying with 1280 and 720.
    static constexpr ui::Vec2 window{1280, 720};
    // The centres of the three layers on the picture, which fills the window.
    static constexpr ui::Vec2 logo_at{640, 360};
    // Badge starts at 0.1 and is 0.1 wide, so its centre is at 0.15: 0.15 × 1280 = 192 and 0.15 ×
    // 720 = 108.
    static constexpr ui::Vec2 badge_at{192, 108};
    // Card's centre is at (0.75, 0.65), which gives 960 and 468. Moving a layer in `SetUp` means
    // changing these points too.
    static constexpr ui::Vec2 card_at{960, 468};

    void SetUp() override {
        // The base goes first, so nothing it does to `config` can undo the lines below.
        AppFixture::SetUp();
        config.ui.tour_done = true;
        // Only the first scene gets layers. The ids 1 to 3 are the numbers the tests use in a
        // `CanvasItem` to name a layer.
        config.profiles[0].layers = {image_layer(1, "Logo", {0.35f, 0.35f, 0.3f, 0.3f}),
                                     image_layer(2, "Badge", {0.1f, 0.1f, 0.1f, 0.1f}),
                                     image_layer(3, "Card", {0.7f, 0.6f, 0.1f, 0.1f})};
    }
    void TearDown() override {
        // A test that stops at an assertion before making its application arrives here with a null
        // pointer.
        if (app)
            app->on_exit();
    }

    void start() {
        app = make_app(fake_parts());
        // Parks the pointer on the bare backdrop. Card reaches furthest right and down, and ends
        // at (1024, 504).
        h.move_to({1200, 700});
        frames(2);
    }

    void frame() {
        h.frame([this](ui::Ui& ui) {
            handle_edit_shortcuts(*app, ui.ctx());
            // Only the picture is drawn here, so the canvas area has to be supplied before
            // `show_picture` runs.
            app->editing().canvas_area_rect = ScreenRect{0, 0, window.x, window.y};
            show_picture(*app, ui, &picture);
        });
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }
    // Move, press and release each get a frame of their own, so they are handled as separate
    // steps. The fourth frame draws what the click opened or changed, ready for the lookups that
    // follow.
    void click_at(ui::Vec2 p, ui::PointerButton button = ui::PointerButton::Primary) {
        h.move_to(p);
        frame();
        h.press(button);
        frame();
        h.release(button);
        frame();
        frame();
    }
    void ctrl_click_at(ui::Vec2 p) {
        // Ctrl is held through an event that carries only the modifiers. It has to be released
        // afterwards, or the next plain click would still count as a Ctrl click.
        h.push(ui::InputEvent::key_event(ui::Key::Unknown, ui::Modifiers{.ctrl = true}, true));
        click_at(p);
        h.push(ui::InputEvent::key_event(ui::Key::Unknown, ui::Modifiers{}, false));
        frame();
    }
    void click_row(std::string_view label) {
        const ui::TreeNode* row = h.find(label, ui::WidgetRole::MenuItem);
        ASSERT_NE(row, nullptr) << label;
        // The centre is worked out before `click_at` draws its first frame, so the node is not
        // used after that.
        click_at(row->rect.center());
    }
    const ui::TreeNode* button(std::string_view label) { return h.find(label, ui::WidgetRole::Button); }

    // The menu's rows top to bottom.
    std::vector<std::string> menu_rows() {
        // Takes menu rows from the whole tree, so an open submenu's rows would be included.
        // Separators are not reported, unlike in `element_menu_of`.
        std::vector<const ui::TreeNode*> found;
        for (const ui::TreeNode& n : h.tree())
            if (n.info && n.info->role == ui::WidgetRole::MenuItem)
                found.push_back(&n);
        std::sort(found.begin(), found.end(),
                  [](const ui::TreeNode* a, const ui::TreeNode* b) { return a->rect.min.y < b->rect.min.y; });
        std::vector<std::string> rows;
        for (const ui::TreeNode* n : found)
            rows.push_back(n->info->label);
        return rows;
    }

    // The element menu for `item` drawn on its own in one frame: its rows
    // top to bottom, "—" where a separator line lies between two of them.
    std::vector<std::string> element_menu_of(CanvasItem item) {
        // The menu is asked for `item` and the selection is set to match, as it would be after a
        // secondary click on the element.
        app->editing().selected = item;
        h.frame([&](ui::Ui& ui) {
            ElementMenuRequests requests = element_menu_inputs(app->config(), item);
            context_menu(requests, *app, ui);
        });
        std::vector<ui::Rect> rows;
        std::vector<std::string> labels;
        for (const ui::TreeNode& n : h.tree())
            if (n.info && n.info->role == ui::WidgetRole::MenuItem) {
                rows.push_back(n.rect);
                labels.push_back(n.info->label);
            }
        // Sorts indices instead of the rows, so each rectangle stays paired with its label. Tops
        // of 40, 0 and 20 give the order 1, 2, 0.
        std::vector<std::size_t> order(rows.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::sort(order.begin(), order.end(),
                  [&](std::size_t a, std::size_t b) { return rows[a].min.y < rows[b].min.y; });
        std::vector<float> lines;
        // A separator is recognised as a line of two points at the same height; other lines are
        // ignored.
        for (const ui::PaintCall& c : h.paint().of_kind(ui::PaintKind::Line))
            if (c.points.size() == 2 && c.points[0].y == c.points[1].y)
                lines.push_back(c.points[0].y);
        std::vector<std::string> menu;
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (i > 0) {
                const float above = rows[order[i - 1]].max.y;
                const float below = rows[order[i]].min.y;
                // The line must lie strictly inside the gap. With one row ending at 40 and the
                // next starting at 50, a line at 45 counts and one at 40 does not. Several lines
                // in one gap still give a single "—".
                if (std::any_of(lines.begin(), lines.end(), [&](float y) { return y > above && y < below; }))
                    menu.emplace_back("—");
            }
            menu.push_back(labels[order[i]]);
        }
        return menu;
    }

    ui::testing::Harness h{window};
    std::unique_ptr<App> app;
    RgbaImage picture = RgbaImage::make(16, 9);
};

using Rows = std::vector<std::string>;

TEST_F(ElementMenuTest, EachKindOfElementGetsItsOwnEntries) {
    // Three scenes, so every kind but the annotation may copy to another.
    ASSERT_GE(config.profiles.size(), 2u);
    // The two sources differ in kind on purpose: elements showing the window get "Focus this
    // window", and those showing the picture do not.
    const std::uint64_t editor = config.sources.add(WindowTarget{"Notes — Editor", "editor"}, "Editor");
    const std::uint64_t photo = config.sources.add(ImageSource{}, "Photo");
    Profile& scene = config.profiles[0];
    scene.source_id = editor;
    // Ids 4 to 6 continue after the three layers from `SetUp`, and the cases below refer to them
    // by these numbers.
    Layer web = Layer::make_of_kind(NewLayerKind::Web, 4);
    Layer window_layer = Layer::make_of_kind(NewLayerKind::Source, 5);
    std::get<SourceLayer>(window_layer.kind).source_id = editor;
    Layer photo_layer = Layer::make_of_kind(NewLayerKind::Source, 6);
    std::get<SourceLayer>(photo_layer.kind).source_id = photo;
    scene.layers.insert(scene.layers.end(), {web, window_layer, photo_layer});
    SplitScreen split = SplitScreen::from_arrangement(2);
    ASSERT_GE(split.slots.size(), 2u);
    // Slot 0 shows the window and slot 1 the picture, matching `Box` 0 and `Box` 1 in the cases.
    split.slots[0].source_id = editor;
    split.slots[1].source_id = photo;
    scene.dual = split;
    app = make_app(fake_parts());

    const Rows clipboard{"Copy", "Cut element", "Paste", "—", "Delete"};
    // Appends to a copy, so `clipboard` stays the common start of every expected list.
    const auto with = [&clipboard](std::initializer_list<std::string> rest) {
        Rows rows = clipboard;
        rows.insert(rows.end(), rest);
        return rows;
    };
    const struct {
        const char* what;
        CanvasItem item;
        Rows rows;
    } cases[] = {
        {"annotation", {CanvasKind::Annotation, 0}, clipboard},
        {"border", {CanvasKind::Border, 0}, with({"Copy to scene"})},
        {"lower third", {CanvasKind::LowerThird, 0}, with({"Copy to scene"})},
        {"note", {CanvasKind::Note, 1}, with({"Copy to scene"})},
        {"backdrop showing a window",
         {CanvasKind::Background, 0},
         with({"Copy to scene", "—", "Focus this window"})},
        {"box showing a window", {CanvasKind::Box, 0}, with({"Copy to scene", "—", "Focus this window"})},
        {"box showing a picture", {CanvasKind::Box, 1}, with({"Copy to scene"})},
        {"image layer", {CanvasKind::Layer, 1}, with({"Bring forward", "Send backward", "Copy to scene"})},
        {"web-page layer",
         {CanvasKind::Layer, 4},
         with({"Bring forward", "Send backward", "Copy to scene", "—", "Interact with this page…"})},
        {"source layer showing a window",
         {CanvasKind::Layer, 5},
         with({"Bring forward", "Send backward", "Copy to scene", "—", "Focus this window"})},
        {"source layer showing a picture",
         {CanvasKind::Layer, 6},
         with({"Bring forward", "Send backward", "Copy to scene"})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(element_menu_of(c.item), c.rows) << c.what;
}

TEST_F(ElementMenuTest, TheBackdropOpensTheCanvasMenuALayerTheElementMenuWhichAChoiceCloses) {
    // With a single scene there is no target to copy to, so the "Copy to scene" row must be absent
    // further down.
    config.profiles.resize(1);
    start();
    click_at({1200, 700}, ui::PointerButton::Secondary);
    ASSERT_TRUE(ui::any_popup_open(h.ctx()));
    EXPECT_TRUE(app->editing().selected.is_none());
    EXPECT_NE(h.find("Undo", ui::WidgetRole::Button), nullptr) << "the canvas menu";
    EXPECT_EQ(h.find("Copy", ui::WidgetRole::MenuItem), nullptr);

    // Clicked while the canvas menu is still open, so this also checks that one menu gives way to
    // the other.
    click_at(logo_at, ui::PointerButton::Secondary);
    ASSERT_TRUE(ui::any_popup_open(h.ctx()));
    EXPECT_TRUE(app->editing().selected.same({CanvasKind::Layer, 1}));
    // One scene: nothing to copy to.
    EXPECT_EQ(menu_rows(),
              (Rows{"Copy", "Cut element", "Paste", "Delete", "Bring forward", "Send backward"}));

    click_row("Bring forward");
    EXPECT_FALSE(ui::any_popup_open(h.ctx()));
    // Logo moves from index 0 to index 1, past Badge. Later entries in the list are further
    // forward.
    EXPECT_EQ(app->config().profiles[0].layers[1].id, 1u);
    EXPECT_EQ(app->config().profiles[0].layers.size(), 3u);
}

TEST_F(ElementMenuTest, CopyToSceneListsTheOtherScenesInOrderByTheirStoredNames) {
    config.profiles[1].name = "Intro";
    // Two scenes share a name on purpose, so a copy that looked its target up by name could end up
    // in the active scene.
    config.profiles[2].name = "Intro";
    config.active_profile = 1;
    // The layers move to the second scene, which is the active one, and the first is left empty so
    // that a copy landing there would show.
    config.profiles[1].layers = config.profiles[0].layers;
    config.profiles[0].layers.clear();
    start();
    click_at(logo_at, ui::PointerButton::Secondary);
    const ui::TreeNode* entry_node = h.find("Copy to scene", ui::WidgetRole::MenuItem);
    ASSERT_NE(entry_node, nullptr);
    // Copied, because the hover frames below redraw the tree while this rectangle is still needed.
    const ui::Rect entry = entry_node->rect;
    h.move_to(entry.center());
    frames(3);

    std::vector<const ui::TreeNode*> scenes;
    for (const ui::TreeNode& n : h.tree())
        if (n.info && n.info->role == ui::WidgetRole::MenuItem && n.rect.min.x >= entry.max.x - 1)
            scenes.push_back(&n);
    ASSERT_EQ(scenes.size(), 2u);
    std::sort(scenes.begin(), scenes.end(),
              [](const ui::TreeNode* a, const ui::TreeNode* b) { return a->rect.min.y < b->rect.min.y; });
    EXPECT_EQ(scenes[0]->info->label, "A");
    EXPECT_EQ(scenes[1]->info->label, "Intro") << "the third scene, under the active one's name";
    EXPECT_GE(scenes[0]->rect.width(), 160.0f);

    const ui::Vec2 third = scenes[1]->rect.center();
    click_at(third);
    EXPECT_FALSE(ui::any_popup_open(h.ctx()));
    // The third scene has received the layer, although the active scene bears the same name.
    ASSERT_EQ(app->config().profiles[2].layers.size(), 1u);
    EXPECT_EQ(app->config().profiles[2].layers[0].name, "Logo");
    EXPECT_TRUE(app->config().profiles[0].layers.empty());
    EXPECT_EQ(app->status(), "Copied “Logo” → “Intro”.");
}

TEST_F(ElementMenuTest, PasteIsDisabledAndWithoutATipWhileTheClipboardIsEmpty) {
    start();
    click_at(logo_at, ui::PointerButton::Secondary);
    const ui::TreeNode* paste = h.find("Paste", ui::WidgetRole::MenuItem);
    ASSERT_NE(paste, nullptr);
    EXPECT_FALSE(paste->info->enabled);
    const ui::Vec2 row = paste->rect.center();
    h.move_to(row);
    frame();
    // Lets the pointer rest for a second, so a tip would have had time to appear. The same wait is
    // used below, where the tip must show.
    h.advance(1.0);
    frames(2);
    EXPECT_EQ(h.find("Ctrl+V"), nullptr);
    click_at(row);
    EXPECT_EQ(app->config().profiles[0].layers.size(), 3u) << "a disabled row pastes nothing";

    // Copy from the menu, then Paste is there with its tip.
    click_at(logo_at, ui::PointerButton::Secondary);
    click_row("Copy");
    ASSERT_TRUE(app->editing().element_clipboard);
    click_at(logo_at, ui::PointerButton::Secondary);
    // Looked up again, because the earlier pointer belongs to a menu drawn before the copy.
    paste = h.find("Paste", ui::WidgetRole::MenuItem);
    ASSERT_NE(paste, nullptr);
    EXPECT_TRUE(paste->info->enabled);
    h.move_to(paste->rect.center());
    frame();
    h.advance(1.0);
    frames(2);
    EXPECT_NE(h.find("Ctrl+V"), nullptr);
}

TEST_F(ElementMenuTest, TheAlignToolbarSitsInTheCornerSaysHowManyAndSpacesOnlyThreeOrMore) {
    start();
    EXPECT_EQ(button("Align left"), nullptr) << "nothing selected";
    click_at(logo_at);
    // The plain click selects Logo alone and the Ctrl click adds Badge to it, which makes two.
    ctrl_click_at(badge_at);
    ASSERT_EQ(app->editing().multi_selection.size(), 2u);

    const ui::TreeNode* left = button("Align left");
    ASSERT_NE(left, nullptr);
    EXPECT_NE(h.find("2 selected"), nullptr);
    for (const char* name : {"Distribute horizontally", "Distribute vertically"}) {
        ASSERT_NE(button(name), nullptr) << name;
        // Spacing out needs an element between the two outer ones, so both buttons stay disabled
        // until a third is selected.
        EXPECT_FALSE(button(name)->info->enabled) << name;
    }
    // The bar starts 4 points in from the picture's corner.
    const std::vector<ui::AreaInfo>& areas = ui::areas(h.ctx());
    const ui::Vec2 inside = left->rect.center();
    // Searched from the end, so if several areas contain the button's centre, the one listed last
    // is taken.
    const auto bar = std::find_if(areas.rbegin(), areas.rend(),
                                  [&](const ui::AreaInfo& a) { return a.rect.contains(inside); });
    ASSERT_NE(bar, areas.rend());
    EXPECT_EQ(bar->rect.min, (ui::Vec2{4, 4}));
    EXPECT_EQ(bar->order, ui::Order::Middle) << "with the canvas's overlays";

    ctrl_click_at(card_at);
    EXPECT_NE(h.find("3 selected"), nullptr);
    EXPECT_TRUE(button("Distribute horizontally")->info->enabled);

    // The button is fetched again, since `left` dates from before the third layer was added.
    click_at(button("Align left")->rect.center());
    for (const Layer& layer : app->config().profiles[0].layers)
        EXPECT_FLOAT_EQ(std::get<ImageLayer>(layer.kind).media.rect->x, 0.1f) << layer.name;
    EXPECT_EQ(app->editing().multi_selection.size(), 3u) << "the click on the bar keeps the selection";
}

TEST_F(ElementMenuTest, CtrlXThenCtrlVBringsACutLayerBack) {
    start();
    click_at(badge_at);
    ASSERT_TRUE(app->editing().selected.same({CanvasKind::Layer, 2}));
    h.tap(ui::Key::X, {.ctrl = true});
    frame();
    ASSERT_EQ(app->config().profiles[0].layers.size(), 2u);
    h.tap(ui::Key::V, {.ctrl = true});
    frame();
    const std::vector<Layer>& layers = app->config().profiles[0].layers;
    ASSERT_EQ(layers.size(), 3u);
    // The pasted layer goes to the end of the list, behind the remaining Logo and Card, so it is
    // at index 2.
    EXPECT_EQ(layers[2].name, "Badge");
    // Both coordinates move from 0.1 to 0.13, and the size stays 0.1 by 0.1.
    EXPECT_EQ(std::get<ImageLayer>(layers[2].kind).media.rect, (LayerRect{0.13f, 0.13f, 0.1f, 0.1f}))
        << "pasted back into the scene it came from, a little offset";
    // The id is read from the pasted layer, so the test does not depend on whether the old id is
    // used again.
    EXPECT_TRUE(app->editing().selected.same({CanvasKind::Layer, layers[2].id}));
}

} // namespace context_menu_tests
} // namespace zevo::canvas
