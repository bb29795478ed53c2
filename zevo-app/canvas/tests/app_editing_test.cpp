// Editing on the application object: the element clipboard's commands, the
// edit shortcuts in a UI context without a window, and the sources panel's
// refresh of its lists.
#include "zevo-app/canvas/edit_commands.hpp"
#include "zevo-app/canvas/edit_shortcuts.hpp"
#include "zevo-app/canvas/items.hpp"
#include "zevo-app/canvas/sources_host.hpp"

#include "zevo-app/app/tests/app_fixture.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/text_field.hpp"
#include "zevo-app/ui/ui.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/editing.hpp"
#include "zevo-core/config/app_config.hpp"

#include <gtest/gtest.h>

namespace zevo {
namespace {

using namespace std::chrono_literals;

// Builds applications whose lists of displays and windows come from a counter, so a label tells
// how often the displays have been read. Tests fill `config` with the layer and box helpers before
// calling start(), which hands the application to the caller.
class AppEditingTest : public testing::AppFixture {
protected:
    std::unique_ptr<App> start() {
        AppParts p = fake_parts();
        // Counts before it makes the label, so the first reading gives "Display 1", the second
        // "Display 2".
        p.list_displays = [this] {
            ++display_lists;
            screen::DisplayInfo display;
            display.label = "Display " + std::to_string(display_lists);
            return std::vector<screen::DisplayInfo>{display};
        };
        p.list_windows = [this] {
            // Uses the counter without raising it. "Window 2" therefore also shows that the
            // displays were read a second time before the windows were.
            window_capture::WindowInfo window;
            window.title = "Window " + std::to_string(display_lists);
            return std::vector<window_capture::WindowInfo>{window};
        };
        return make_app(std::move(p));
    }

    static Layer text_layer(std::uint64_t id, std::string name) {
        Layer layer = Layer::make_of_kind(NewLayerKind::Text, id);
        layer.name = std::move(name);
        return layer;
    }
    // Without a rectangle the image has no place of its own for a paste to shift, which the copy
    // test relies on.
    static Layer image_layer(std::uint64_t id, std::optional<LayerRect> rect) {
        Layer layer = Layer::make_of_kind(NewLayerKind::Image, id);
        std::get<ImageLayer>(layer.kind).media.rect = rect;
        return layer;
    }
    static SplitScreen split(std::vector<Slot> boxes) {
        SplitScreen screen;
        screen.slots = std::move(boxes);
        return screen;
    }
    // Boxes differ in x alone, so a box can be recognised by that value after others are cut.
    static Slot box(float x) {
        Slot slot;
        slot.rect = LayerRect{x, 0.2f, 0.25f, 0.25f};
        return slot;
    }

    int display_lists = 0;
};

TEST_F(AppEditingTest, CopyThenPasteInTheSameSceneOffsetsThePastedElements) {
    Profile& scene = config.profiles[0];
    // The second box stands at 0.95, close enough to the limit of 0.96 for the paste's shift to be
    // cut short.
    scene.dual = split({box(0.1f), box(0.95f)});
    scene.layers = {text_layer(3, "Title"), image_layer(5, LayerRect{0.5f, 0.94f, 0.2f, 0.2f}),
                    image_layer(6, std::nullopt)};
    Note note;
    note.id = 2;
    note.rect = LayerRect{0.3f, 0.3f, 0.2f, 0.1f};
    scene.notes = {note};
    auto app = start();
    CanvasEditing& editing = app->editing();

    // One copied element is named in the status; several are counted, as the next copy shows.
    canvas::select_items(editing, {{CanvasKind::Layer, 3}});
    canvas::copy_selected(*app);
    EXPECT_EQ(app->status(), "Copied “Title” — Ctrl+V pastes it into any scene.");

    // Seven items are selected but an annotation can't be copied, so six are counted and held. The
    // order of the selection matters as well: the title is last among the layers here though it
    // comes first in the scene.
    canvas::select_items(editing, {{CanvasKind::Box, 0},
                                   {CanvasKind::Box, 1},
                                   {CanvasKind::Note, 2},
                                   {CanvasKind::Layer, 5},
                                   {CanvasKind::Layer, 6},
                                   {CanvasKind::Layer, 3},
                                   {CanvasKind::Annotation, 0}});
    canvas::copy_selected(*app);
    EXPECT_EQ(app->status(), "Copied 6 elements — Ctrl+V pastes it into any scene.");
    ASSERT_TRUE(editing.element_clipboard);
    EXPECT_EQ(editing.element_clipboard->size(), 6u);

    canvas::paste(*app);
    EXPECT_EQ(app->status(), "6 elements pasted.");
    const Profile& after = app->config().profiles[0];
    ASSERT_EQ(after.dual->slots.size(), 4u);
    // A paste into the scene copied from shifts rectangles by 0.03 on both axes, so 0.10 becomes
    // 0.13. The other box would reach 0.98 and is held at 0.96, as is the image's y of 0.94.
    EXPECT_FLOAT_EQ(after.dual->slots[2].rect.x, 0.13f);
    EXPECT_FLOAT_EQ(after.dual->slots[2].rect.y, 0.23f);
    EXPECT_FLOAT_EQ(after.dual->slots[3].rect.x, 0.96f); // limited
    ASSERT_EQ(after.notes.size(), 2u);
    EXPECT_FLOAT_EQ(after.notes[1].rect.x, 0.33f);
    EXPECT_EQ(after.notes[1].id, 3u);
    ASSERT_EQ(after.layers.size(), 6u);
    const auto& moved = std::get<ImageLayer>(after.layers[3].kind).media.rect;
    ASSERT_TRUE(moved);
    EXPECT_FLOAT_EQ(moved->x, 0.53f);
    EXPECT_FLOAT_EQ(moved->y, 0.96f);
    // An image without a rectangle is pasted without one; no place is made up for it.
    EXPECT_FALSE(std::get<ImageLayer>(after.layers[4].kind).media.rect);
    // Text has no rectangle to shift, so its offset moves instead, by 0.02.
    EXPECT_FLOAT_EQ(after.layers[5].placement.offset_x, 0.02f);
    EXPECT_FLOAT_EQ(after.layers[5].placement.offset_y, 0.02f);
    // New ids go on from the highest in the scene, 6, in the order of the selection: the images
    // get 7 and 8, the title 9.
    EXPECT_EQ(after.layers[5].id, 9u);

    // The pasted elements are the selection, the last one current.
    ASSERT_EQ(editing.multi_selection.size(), 6u);
    // The title was last in the clipboard, so its copy is the current item, while the list below
    // starts with the first pasted box.
    EXPECT_TRUE(editing.selected.same({CanvasKind::Layer, 9}));
    EXPECT_TRUE(editing.multi_selection[0].same({CanvasKind::Box, 2}));

    // Into another scene positions stay; one entry says "Pasted.".
    app->switch_scene(1);
    canvas::select_items(editing, {});
    app->config_mut().profiles[1].layers = {text_layer(7, "Other")};
    // The clipboard is filled by hand and marked as copied from scene 0. Pasting into scene 1 then
    // counts as another scene, so the offset stays 0. The id still becomes 8, one above the layer
    // already there.
    editing.element_clipboard = std::vector<ClipEntry>{text_layer(3, "Title")};
    editing.clipboard_scene = 0;
    canvas::paste(*app);
    EXPECT_EQ(app->status(), "Pasted.");
    const Profile& other = app->config().profiles[1];
    ASSERT_EQ(other.layers.size(), 2u);
    EXPECT_EQ(other.layers[1].id, 8u);
    EXPECT_FLOAT_EQ(other.layers[1].placement.offset_x, 0.0f);
}

TEST_F(AppEditingTest, TheStageStartsWithoutAidsAndMeasuresWithTheAppsOwnFonts) {
    auto app = start();
    EXPECT_FALSE(app->editing().show_grid);
    EXPECT_EQ(app->editing().layout_guide, no_layout_guide);
    const canvas::ItemMeasure measure = canvas::item_measure(*app);
    // Compares addresses, not contents: the measure has to refer to the application's own fonts,
    // not to a copy.
    EXPECT_EQ(&measure.fonts, &app->editing().fonts);
    EXPECT_FALSE(measure.countdown_running);
    EXPECT_EQ(measure.live_secs, 0u);
}

TEST_F(AppEditingTest, CopyOfNothingCopyableKeepsClipboardAndStatus) {
    auto app = start();
    const std::string status = app->status();
    canvas::select_items(app->editing(), {{CanvasKind::Annotation, 0}});
    canvas::copy_selected(*app);
    canvas::cut_selected(*app);
    EXPECT_EQ(app->status(), status);
    EXPECT_FALSE(app->editing().element_clipboard);
    // A cut that finds nothing to take must not record an undo step.
    EXPECT_FALSE(app->can_undo());
}

TEST_F(AppEditingTest, CuttingSelectedBoxesRemovesExactlyThoseInAnyOrder) {
    // Positions shift as boxes go: taking box 0 first turns box 2 into box 1. Both orders have to
    // leave the box at 0.4, so a removal that trusted the old positions would fail in one of them.
    for (const auto& order : {std::vector<std::uint64_t>{0, 2}, std::vector<std::uint64_t>{2, 0}}) {
        config.profiles[0].dual = split({box(0.1f), box(0.4f), box(0.7f)});
        // The group holds boxes 1 and 2. Cutting box 2 leaves it one member, too few for a group.
        config.profiles[0].groups = {Group{1, "Pair", {SlotMember{1}, SlotMember{2}}}};
        auto app = start();
        std::vector<CanvasItem> items;
        for (std::uint64_t position : order)
            items.push_back({CanvasKind::Box, position});
        canvas::select_items(app->editing(), items);
        app->set_status("");
        canvas::cut_selected(*app);
        const auto& split = app->config().profiles[0].dual;
        ASSERT_TRUE(split);
        EXPECT_EQ(split->slots, std::vector<Slot>{box(0.4f)}) << order[0];
        EXPECT_TRUE(app->editing().selected.is_none());
        EXPECT_TRUE(app->editing().multi_selection.empty());
        EXPECT_EQ(app->status(), "") << "a cut says nothing";
        // The clipboard holds the cut boxes in selection order.
        ASSERT_TRUE(app->editing().element_clipboard);
        const std::vector<ClipEntry>& clip = *app->editing().element_clipboard;
        ASSERT_EQ(clip.size(), 2u);
        // The first entry is the box selected first, at 0.1 or at 0.7 depending on the order, not
        // the one that comes first in the scene.
        EXPECT_FLOAT_EQ(std::get<Slot>(clip[0]).rect.x, order[0] == 0 ? 0.1f : 0.7f);
        EXPECT_TRUE(app->config().profiles[0].groups.empty()) << "a group left with one box goes";

        // The box left over now has position 0. Cutting it takes the split itself away instead of
        // leaving one without boxes.
        canvas::select_items(app->editing(), {{CanvasKind::Box, 0}});
        canvas::cut_selected(*app);
        EXPECT_FALSE(app->config().profiles[0].dual);

        app->undo();
        app->undo();
        EXPECT_EQ(app->config().profiles[0].dual->slots.size(), 3u);
    }
}

TEST_F(AppEditingTest, CuttingKeepsGroupsOnTheBoxesAndLayersTheyNamed) {
    Profile& scene = config.profiles[0];
    scene.dual = split({box(0.1f), box(0.4f), box(0.7f)});
    scene.layers = {text_layer(3, "Title"), text_layer(4, "Logo")};
    scene.groups = {Group{1, "Boxes", {SlotMember{1}, SlotMember{2}}},
                    Group{2, "Layers", {LayerMember{3}, LayerMember{4}}}};
    auto app = start();
    // A group names boxes by position and layers by id. Removing box 0 therefore turns members 1
    // and 2 into 0 and 1, while the layer group needs no change.
    canvas::select_items(app->editing(), {{CanvasKind::Box, 0}});
    canvas::cut_selected(*app);
    // The two grouped boxes moved down one place; the group follows them.
    EXPECT_EQ(app->config().profiles[0].groups,
              (std::vector<Group>{Group{1, "Boxes", {SlotMember{0}, SlotMember{1}}},
                                  Group{2, "Layers", {LayerMember{3}, LayerMember{4}}}}));

    canvas::select_items(app->editing(), {{CanvasKind::Layer, 4}});
    canvas::cut_selected(*app);
    EXPECT_EQ(app->config().profiles[0].groups,
              (std::vector<Group>{Group{1, "Boxes", {SlotMember{0}, SlotMember{1}}}}))
        << "a group left with one member goes";
}

// Taps each letter with the modifiers, for the next frame.
void tap_letters(ui::testing::Harness& h, std::string_view letters, ui::Modifiers modifiers) {
    // The letters have to be capitals: the distance from 'A' picks the key, so 'C' is two after
    // Key::A.
    for (char c : letters)
        h.tap(ui::key_after(ui::Key::A, c - 'A'), modifiers);
}

TEST_F(AppEditingTest, EditShortcuts) {
    config.profiles[0].layers = {text_layer(1, "Logo")};
    auto app = start();
    ui::testing::Harness h;
    const auto shortcuts = [&](ui::Ui& ui) { canvas::handle_edit_shortcuts(*app, ui.ctx()); };
    // Runs one frame with the given keys, holding Ctrl unless told otherwise. Several letters in
    // one string arrive in the same frame, which is how the tests check which shortcut wins.
    const auto frame_with = [&](std::string_view letters, ui::Modifiers modifiers = {.ctrl = true}) {
        tap_letters(h, letters, modifiers);
        h.frame(shortcuts);
    };
    CanvasEditing& editing = app->editing();
    const auto layers = [&] { return app->config().profiles[0].layers.size(); };

    // Undo and redo: Ctrl+Shift+Z and Ctrl+Y redo, Ctrl+Z undoes, and of
    // several in one frame only the undo runs.
    app->push_undo("edit");
    // The step is recorded first and the name changed after it, so the undo goes back to "A" and
    // the redo to "Edited".
    app->config_mut().profiles[0].name = "Edited";
    struct Case {
        std::string letters;
        ui::Modifiers modifiers;
        std::string name;
        std::string status;
    };
    // The rows build on each other. "ZY" starts from "Edited" with both keys down and has to end
    // at "A". The last two rows show that Z without Ctrl, or with Alt added, is left alone.
    for (const Case& c :
         {Case{"Z", {.ctrl = true}, "A", "Undone."},
          Case{"Z", {.ctrl = true, .shift = true}, "Edited", "Redone."},
          Case{"Z", {.ctrl = true}, "A", "Undone."}, Case{"Y", {.ctrl = true}, "Edited", "Redone."},
          Case{"ZY", {.ctrl = true}, "A", "Undone."}, Case{"Z", {}, "A", ""},
          Case{"Z", {.ctrl = true, .alt = true}, "A", ""}}) {
        // Cleared for each row, so an empty status afterwards proves that the shortcut did not
        // run.
        app->set_status("");
        frame_with(c.letters, c.modifiers);
        EXPECT_EQ(app->config().profiles[0].name, c.name) << c.letters << c.modifiers.shift;
        EXPECT_EQ(app->status(), c.status) << c.letters;
    }

    // The clipboard keys need something to act on.
    frame_with("CXV");
    // Nothing is selected and the clipboard is empty, so the three keys change nothing.
    EXPECT_FALSE(editing.element_clipboard);
    EXPECT_EQ(layers(), 1u);

    // Sets the current item alone, without a list of several, and the copy still has to find it.
    editing.selected = {CanvasKind::Layer, 1};
    frame_with("C");
    ASSERT_TRUE(editing.element_clipboard);
    frame_with("V");
    EXPECT_EQ(layers(), 2u);
    EXPECT_TRUE(editing.selected.same({CanvasKind::Layer, 2}));

    // Cut copies, then removes: the clipboard holds the pasted layer 2,
    // which a paste brings back.
    frame_with("X");
    EXPECT_EQ(layers(), 1u);
    EXPECT_EQ(std::get<Layer>(editing.element_clipboard->front()).id, 2u);
    EXPECT_EQ(editing.element_clipboard->size(), 1u);
    EXPECT_TRUE(editing.selected.is_none());
    frame_with("V");
    EXPECT_EQ(layers(), 2u);
    frame_with("X");

    // A match takes the key press from the widgets drawn after.
    bool seen = true;
    tap_letters(h, "V", {.ctrl = true});
    h.frame([&](ui::Ui& ui) {
        // Runs before the key is looked up, as a press can be hidden just from code that comes
        // later in the frame. `seen` starts as true, so a false result comes from the lookup
        // itself.
        shortcuts(ui);
        seen = ui.ctx().input().key_pressed(ui::Key::V);
    });
    EXPECT_FALSE(seen);
    EXPECT_EQ(layers(), 2u);
}

TEST_F(AppEditingTest, AFocusedTextFieldKeepsTheClipboardKeysUnlessTheCanvasIsActive) {
    config.profiles[0].layers = {text_layer(1, "Logo")};
    auto app = start();
    ui::testing::Harness h;
    CanvasEditing& editing = app->editing();
    std::string text = "typed";
    bool focus = true;
    // The layer's field stands in for any field that has the keys.
    const ui::Id field = ui::Id::root("field");
    // The shortcuts run ahead of the field, so they have to leave the keys alone by themselves;
    // the field could not claim them first. Focus is asked for once, in the first frame.
    const auto with_field = [&](ui::Ui& ui) {
        canvas::handle_edit_shortcuts(*app, ui.ctx());
        if (focus)
            ui.ctx().request_focus(field);
        focus = false;
        ui::text_field(ui, field, text, {});
    };
    // Our focus reaches the field, then the toolkit's editor takes the keys.
    for (int i = 0; i < 3; ++i)
        h.frame(with_field);
    // Without an active field the keys would go to the canvas and the checks below would test
    // something else.
    ASSERT_TRUE(h.ctx().text_input_active());

    editing.selected = {CanvasKind::Layer, 1};
    editing.element_clipboard = std::vector<ClipEntry>{text_layer(1, "Logo")};
    for (const char* keys : {"C", "X", "V"}) {
        // Refilled before each key with a name unlike the scene's layer, so a slip shows: copy or
        // cut would replace "Held" with "Logo", and paste would add a second layer.
        editing.element_clipboard = std::vector<ClipEntry>{text_layer(4, "Held")};
        tap_letters(h, keys, {.ctrl = true});
        h.frame(with_field);
        EXPECT_EQ(app->config().profiles[0].layers.size(), 1u) << keys;
        EXPECT_EQ(std::get<Layer>(editing.element_clipboard->front()).name, "Held") << keys;
    }

    // The field still has the focus, yet the flag gives the keys to the canvas and the cut removes
    // the one layer.
    editing.canvas_active = true;
    tap_letters(h, "X", {.ctrl = true});
    h.frame(with_field);
    EXPECT_TRUE(app->config().profiles[0].layers.empty());
}

TEST_F(AppEditingTest, TheSourcesPanelRefreshesItsListsAfterTwoSeconds) {
    // The lists show in the editors of a screen and a window source.
    NamedSource screen_entry;
    screen_entry.id = 1;
    screen_entry.name = "Screen";
    screen_entry.source = ScreenTarget{};
    NamedSource window_entry;
    window_entry.id = 2;
    window_entry.name = "Window";
    window_entry.source = WindowTarget{};
    config.sources.sources = {screen_entry, window_entry};
    // The scene shows the screen source, so the panel opens its editor, the one that lists the
    // displays.
    config.profiles[0].source_id = 1;
    // Taken before the application exists, so a time one second after it is less than two seconds
    // after the start, however long starting takes.
    const auto started = App::Clock::now();
    auto app = start();
    ui::testing::Harness h;
    // Starting reads the displays once and leaves the windows unread until the panel's first
    // refresh.
    ASSERT_EQ(app->displays().size(), 1u);
    EXPECT_EQ(app->displays()[0].label, "Display 1");
    EXPECT_TRUE(app->windows().empty());
    // The time is passed in, so the test can step over two seconds without waiting.
    const auto panel_at = [&](App::Clock::time_point now) {
        h.frame([&](ui::Ui& ui) { canvas::show_sources_panel(*app, ui, now); });
    };

    panel_at(started + 1s);
    EXPECT_EQ(app->displays()[0].label, "Display 1");
    EXPECT_TRUE(app->windows().empty());
    EXPECT_NE(h.find("Display 1", ui::WidgetRole::RadioButton), nullptr) << "the panel lists the displays";

    app->editing().selected_source = 2;
    // Measured from the present, after the start, so at least 2.1 seconds lie between the two.
    const auto later = App::Clock::now() + 2100ms;
    panel_at(later);
    EXPECT_EQ(app->displays()[0].label, "Display 2");
    ASSERT_EQ(app->windows().size(), 1u);
    EXPECT_EQ(app->windows()[0].title, "Window 2");
    // Nothing follows the dash because the fake window sets no more than its title.
    EXPECT_NE(h.find("Window 2  —  ", ui::WidgetRole::Selectable), nullptr);

    // Not again within 2 s of that refresh.
    panel_at(later + 1900ms);
    EXPECT_EQ(app->displays()[0].label, "Display 2");
    // The two seconds count from the last refresh, so 1.9 seconds after it the list is kept and
    // 2.1 seconds after it the displays are read a third time.
    panel_at(later + 2100ms);
    EXPECT_EQ(app->displays()[0].label, "Display 3");
}

} // namespace
} // namespace zevo
