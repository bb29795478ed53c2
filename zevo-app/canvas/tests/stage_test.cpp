// Editing on the stage of an application object: drags with their undo
// step, live hand-over and single save, selection by click and rectangle,
// the arrow keys and Delete, and the double-click's file dialogs.
#include "zevo-app/canvas/preview.hpp"
#include "zevo-app/canvas/stage.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/editing.hpp"
#include "zevo-app/app/tests/app_fixture.hpp"
#include "zevo-app/canvas/items.hpp"
#include "zevo-app/compositor/publisher.hpp"
#include "zevo-app/compositor/publisher_shared.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/text_field.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/image.hpp"
#include "zevo-core/tests/deck_builder.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zevo::canvas {
namespace stage_tests {

using namespace std::chrono_literals;

Slot box_at(float x, float y, float w, float h) {
    Slot slot;
    slot.rect = LayerRect{x, y, w, h};
    return slot;
}

// The order of the boxes matters: a box is selected by its index in slots.
SplitScreen split(std::vector<Slot> boxes) {
    SplitScreen screen;
    screen.slots = std::move(boxes);
    return screen;
}

// The tolerance is about a fifth of a frame pixel across (0.0001 * 1920 = 0.19). It is needed
// because drags go through screen positions and back to fractions.
void expect_rect(const LayerRect& got, const LayerRect& want, const std::string& what) {
    constexpr float near = 1e-4f;
    EXPECT_NEAR(got.x, want.x, near) << what;
    EXPECT_NEAR(got.y, want.y, near) << what;
    EXPECT_NEAR(got.w, want.w, near) << what;
    EXPECT_NEAR(got.h, want.h, near) << what;
}

// A test fills config and the hooks first, then calls start(), since app is null before that. From
// then on it queues input in the harness and runs frames, and checks the live config, the file on
// disk, the published scene and the undo steps.
class StageTest : public testing::AppFixture {
protected:
    void start() {
        AppParts parts = fake_parts();
        // The app reads the fixture's clock, so time for merging undo steps passes only when a
        // test adds to it.
        parts.now = [this] { return clock; };
        // Each request is recorded and gets the value that answer has at that moment, so a test
        // can change the reply after start(). No real dialog opens.
        parts.file_dialog = [this](const platform::FileDialogRequest& request) -> platform::FileDialogAnswer {
            dialogs.push_back(request);
            return answer;
        };
        app = make_app(std::move(parts));
        // Glyphs met in the first frame are baked before the second.
        frame();
        frame();
    }

    // Queued input reaches the stage only when a frame runs, which is why the helpers below run
    // one after every change. A null picture stands for the time before the first one arrives.
    void frame() {
        h.frame([this](ui::Ui& ui) {
            if (before_stage)
                before_stage(ui);
            show_picture(*app, ui, with_picture ? &picture : nullptr);
        });
    }

    // A point of the frame on the screen.
    ui::Vec2 at(float fx, float fy) const {
        // The rectangle is known once a frame has laid out the stage, so this is of use only after
        // start().
        const ScreenRect r = app->editing().canvas_screen_rect.value_or(ScreenRect{});
        return {r.x + fx * r.w, r.y + fy * r.h};
    }

    // Press at one point, move to the other in steps (a frame each, with
    // `each` after every move) and release there.
    void drag(ui::Vec2 from, ui::Vec2 to, const std::function<void()>& each = {}, int steps = 4) {
        // The pointer gets a frame of its own before the press, as with a real mouse. With 4 steps
        // it stops at a quarter, half, three quarters and exactly at the end, and the callback
        // runs at each stop with the button still down.
        h.move_to(from);
        frame();
        h.press();
        frame();
        for (int i = 1; i <= steps; ++i) {
            h.move_to(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            frame();
            if (each)
                each();
        }
        h.release();
        frame();
    }

    void click(ui::Vec2 pos) {
        h.move_to(pos);
        frame();
        h.press();
        frame();
        h.release();
        frame();
    }

    // Two clicks in a quick series, a while after any earlier click.
    void double_click(ui::Vec2 pos) {
        h.advance(1.0);
        frame();
        h.advance(1.0 / 60.0);
        click(pos);
        click(pos);
    }

    void tap(ui::Key key) {
        h.tap(key);
        frame();
    }

    // Ctrl held from the next frame on, or let go.
    void hold_ctrl(bool held) {
        // The event carries an unknown key, so only the modifier changes. It is just queued here,
        // and the next frame delivers it.
        h.push(ui::InputEvent::key_event(ui::Key::Unknown, ui::Modifiers{.ctrl = held}, held));
    }

    // This needs a split screen, and at() throws if the box is gone. Ask again after each edit or
    // undo, since the slots may have been replaced.
    const Slot& box(std::size_t i) const { return app->config().active_profile_ref().dual->slots.at(i); }

    // Undo steps taken back until there are none left.
    int undo_steps() {
        // Counting really undoes everything, so the app is back at its first state afterwards. The
        // loop ends only on this exact status text, so a change to the message has to be made here
        // too.
        int steps = 0;
        for (;;) {
            app->undo();
            if (app->status() == "Nothing to undo.")
                return steps;
            ++steps;
        }
    }

    ui::testing::Harness h{{1280, 720}};
    std::unique_ptr<App> app;
    // Only the 16:9 shape matters to these tests, not the pixels.
    RgbaImage picture = RgbaImage::make(16, 9);
    bool with_picture = true;
    std::function<void(ui::Ui&)> before_stage;
    App::Clock::time_point clock = App::Clock::now();
    std::vector<platform::FileDialogRequest> dialogs;
    // An empty optional is the answer of a dialog that was cancelled.
    platform::FileDialogAnswer answer = std::optional<std::string>();
};

// The box ends at (0.5, 0.5), so the drag takes its bottom-right corner. The move by (0.1, 0.05)
// makes 0.3 x 0.3 into 0.4 x 0.35. The callback compares three copies in each step: the live
// config, the published scene and the file.
TEST_F(StageTest, ACornerDragIsOneUndoStepFollowedLiveAndSavedOnceAtTheRelease) {
    config.profiles[0].dual = split({box_at(0.2f, 0.2f, 0.3f, 0.3f)});
    start();
    const LayerRect stored = on_disk().profiles[0].dual->slots[0].rect;

    int followed = 0;
    drag(at(0.5f, 0.5f), at(0.6f, 0.55f), [&] {
        const SharedScene published = app->publisher().scene_runtime();
        // A failed ASSERT leaves only this lambda, not the test. The drag goes on, and the count
        // below then falls short.
        ASSERT_TRUE(published && published->profile.dual);
        const LayerRect now = box(0).rect;
        // A frame counts only if the published box equals the live one and has already left its
        // stored place. Otherwise a drag that did nothing would pass.
        if (now == published->profile.dual->slots[0].rect && !(now == stored))
            ++followed;
        EXPECT_EQ(on_disk().profiles[0].dual->slots[0].rect, stored) << "nothing is written while dragging";
    });
    // The drag has four moved frames, and one of them may pass before the scene follows.
    EXPECT_GE(followed, 3) << "the publisher's scene follows every moved frame";
    EXPECT_FALSE(app->editing().drag_state);

    const LayerRect want{0.2f, 0.2f, 0.4f, 0.35f};
    expect_rect(box(0).rect, want, "the bottom-right corner moved by (0.1, 0.05)");
    expect_rect(on_disk().profiles[0].dual->slots[0].rect, want, "written at the release");
    expect_rect(app->publisher().scene_runtime()->profile.dual->slots[0].rect, want, "published");
    EXPECT_EQ(app->editing().selected.kind, CanvasKind::Box);

    app->undo();
    // The first undo must bring back the stored rectangle exactly, and the count after it must
    // find nothing more to take back.
    EXPECT_EQ(box(0).rect, stored);
    EXPECT_EQ(undo_steps(), 0) << "the drag was one step";
}

// Opposite corners share a cursor, so the four corners need only two shapes. The backdrop shows
// the plain one although it can be selected.
TEST_F(StageTest, ThePointerShowsTheHandleItWouldGrab) {
    config.profiles[0].dual = split({box_at(0.2f, 0.2f, 0.3f, 0.3f)});
    start();
    const struct {
        float fx, fy;
        ui::Cursor cursor;
    } cases[] = {
        {0.35f, 0.35f, ui::Cursor::Grab},
        {0.2f, 0.2f, ui::Cursor::ResizeNwSe},
        {0.5f, 0.2f, ui::Cursor::ResizeNeSw},
        {0.2f, 0.5f, ui::Cursor::ResizeNeSw},
        {0.5f, 0.5f, ui::Cursor::ResizeNwSe},
        // The backdrop is hit, but cannot be moved.
        {0.9f, 0.9f, ui::Cursor::Default},
    };
    for (const auto& c : cases) {
        h.move_to(at(c.fx, c.fy));
        frame();
        // The cursor is asked for while a frame is drawn, so it is read after the frame that
        // follows the move.
        EXPECT_EQ(h.window_requests().cursor, c.cursor) << c.fx << ", " << c.fy;
    }
}

TEST_F(StageTest, ACornerDragScalesATextLayersSizeAndLeavesItInPlace) {
    Layer layer = Layer::make_of_kind(NewLayerKind::Text, 1);
    std::get<TextLayer>(layer.kind).text = "Title";
    std::get<TextLayer>(layer.kind).style.size_px = 40.0f;
    config.profiles[0].layers = {layer};
    start();
    // The layer's rectangle comes from measuring its text, so it can be asked for only once the
    // app exists.
    const std::optional<LayerRect> rect =
        item_rect(app->config(), item_measure(*app), {CanvasKind::Layer, 1});
    ASSERT_TRUE(rect);
    // The bottom-right corner to twice the box's width.
    drag(at(rect->x + rect->w, rect->y + rect->h), at(rect->x + 2.0f * rect->w, rect->y + rect->h));
    const Layer& after = app->config().active_profile_ref().layers.at(0);
    // Twice the width means twice the size, 40 to 80. Half a pixel is allowed for the trip through
    // screen positions. The offsets must not change, as the size alone carries the resize.
    EXPECT_NEAR(std::get<TextLayer>(after.kind).style.size_px, 80.0f, 0.5f);
    EXPECT_EQ(after.placement.offset_x, layer.placement.offset_x);
    EXPECT_EQ(after.placement.offset_y, layer.placement.offset_y);
}

// The first drag starts in the middle of box 1, so it is a move and carries all three boxes. The
// second starts on that box's bottom-right corner, which is at (0.6, 0.5) after the move, and
// resizes it from 0.2 to 0.25 on both sides.
TEST_F(StageTest, AMoveOnAMemberOfASelectionMovesAllOfItAndACornerResizesThatOneAlone) {
    config.profiles[0].dual = split(
        {box_at(0.1f, 0.1f, 0.2f, 0.2f), box_at(0.4f, 0.1f, 0.2f, 0.2f), box_at(0.7f, 0.1f, 0.2f, 0.2f)});
    start();
    CanvasEditing& editing = app->editing();
    select_items(editing, {{CanvasKind::Box, 0}, {CanvasKind::Box, 1}, {CanvasKind::Box, 2}});

    drag(at(0.5f, 0.2f), at(0.5f, 0.4f));
    for (std::size_t i = 0; i < 3; ++i)
        expect_rect(box(i).rect, {0.1f + 0.3f * static_cast<float>(i), 0.3f, 0.2f, 0.2f},
                    "box " + std::to_string(i) + " moved with the others");
    EXPECT_EQ(editing.multi_selection.size(), 3u) << "a move keeps the selection";
    // Both drags would otherwise happen at the same instant of the test's clock and could merge.
    // The two undo steps counted at the end need this gap.
    clock += 1s;

    drag(at(0.6f, 0.5f), at(0.65f, 0.55f));
    expect_rect(box(1).rect, {0.4f, 0.3f, 0.25f, 0.25f}, "the grabbed box resized");
    expect_rect(box(0).rect, {0.1f, 0.3f, 0.2f, 0.2f}, "box 0 stays");
    expect_rect(box(2).rect, {0.7f, 0.3f, 0.2f, 0.2f}, "box 2 stays");
    EXPECT_TRUE(editing.selected.same({CanvasKind::Box, 1}));
    // A single selected item is held in selected alone, and multi_selection is filled only for
    // several.
    EXPECT_TRUE(editing.multi_selection.empty()) << "the selection collapsed to the resized box";
    EXPECT_EQ(undo_steps(), 2);
}

TEST_F(StageTest, ACtrlDragRectangleAddsToTheSelectionAndAPlainOneReplacesIt) {
    config.profiles[0].dual = split(
        {box_at(0.1f, 0.1f, 0.2f, 0.2f), box_at(0.4f, 0.1f, 0.2f, 0.2f), box_at(0.7f, 0.1f, 0.2f, 0.2f)});
    start();
    CanvasEditing& editing = app->editing();
    editing.selected = {CanvasKind::Box, 0};

    hold_ctrl(true);
    bool drawn = false;
    // The press lands on the bare backdrop between boxes 1 and 2, so it starts a rectangle and not
    // a move. The rectangle covers box 2 only.
    drag(at(0.65f, 0.05f), at(0.95f, 0.5f), [&] { drawn = drawn || editing.canvas_marquee.has_value(); });
    hold_ctrl(false);
    EXPECT_TRUE(drawn);
    EXPECT_FALSE(editing.canvas_marquee);
    // The box that was selected before comes first, and the newly picked one is added after it.
    ASSERT_EQ(editing.multi_selection.size(), 2u);
    EXPECT_TRUE(editing.multi_selection[0].same({CanvasKind::Box, 0}));
    EXPECT_TRUE(editing.multi_selection[1].same({CanvasKind::Box, 2}));

    // Up and to the left picks as down and to the right would.
    drag(at(0.65f, 0.5f), at(0.35f, 0.05f));
    // This rectangle runs from x 0.35 to 0.65 and covers only box 1. Without Ctrl it drops boxes 0
    // and 2, and a single pick goes to selected.
    EXPECT_TRUE(editing.selected.same({CanvasKind::Box, 1}));
    EXPECT_TRUE(editing.multi_selection.empty());
    EXPECT_EQ(undo_steps(), 0) << "selecting changes nothing";
}

TEST_F(StageTest, ThreeLeftPressesWithinTheMergeTimeMoveThreePixelsAsOneStep) {
    config.profiles[0].dual = split({box_at(0.2f, 0.2f, 0.3f, 0.3f)});
    start();
    click(at(0.35f, 0.35f));
    frame();
    ASSERT_TRUE(app->editing().selected.same({CanvasKind::Box, 0}));
    ASSERT_TRUE(app->editing().canvas_active) << "a click gives the stage the keys";
    // Each press comes 200 ms after the last, close enough to join the same undo step. Three
    // pixels are 3/1920 of the width, and the moved place is on disk before any undo.
    for (int i = 0; i < 3; ++i) {
        clock += 200ms;
        tap(ui::Key::Left);
    }
    EXPECT_FLOAT_EQ(box(0).rect.x, 0.2f - 3.0f / 1920.0f);
    EXPECT_FLOAT_EQ(on_disk().profiles[0].dual->slots[0].rect.x, 0.2f - 3.0f / 1920.0f);
    app->undo();
    EXPECT_FLOAT_EQ(box(0).rect.x, 0.2f);
    EXPECT_EQ(undo_steps(), 0);
}

TEST_F(StageTest, LeftAndRightStepTheSelectedSlideDeckAndStopAtItsEnds) {
    const std::string deck = dir.file("talk.pptx").string();
    // The deck is a real zip with two slides of no content, enough for the app to count them.
    test::write_zip(deck, {{"ppt/presentation.xml", test::presentation_xml("")},
                           {"ppt/slides/slide1.xml", test::slide_xml("")},
                           {"ppt/slides/slide2.xml", test::slide_xml("")}});
    const std::uint64_t id = config.sources.add(PowerPointSource{deck, 0}, "Talk");
    Layer layer = Layer::make_of_kind(NewLayerKind::Source, 1);
    std::get<SourceLayer>(layer.kind).source_id = id;
    std::get<SourceLayer>(layer.kind).media.rect = LayerRect{0.35f, 0.35f, 0.3f, 0.3f};
    config.profiles[0].layers = {layer};
    start();
    // The slides are counted in the background, and without a count the Right key would have no
    // end to stop at. The test waits for the files first and then makes sure the count is 2.
    ASSERT_TRUE(app->publisher().scene_runtime()->workers.wait_for_files(std::chrono::seconds(30)));
    ASSERT_EQ(app->publisher().scene_runtime()->workers.deck_slide_count(deck), 2u);
    app->editing().selected = {CanvasKind::Layer, 1};
    const auto slide = [&] {
        // The source is looked up again by id on each call, so the lambda sees the current slide
        // and not a copy from before the key press.
        return std::get<PowerPointSource>(SourceLibrary::find(app->config().sources.sources, id)->source)
            .slide;
    };

    // Starting on slide 0 of two, Left stays at 0, Right goes to 1, a second Right stays at 1, and
    // Left returns to 0.
    const struct {
        ui::Key key;
        std::uint64_t slide;
    } presses[] = {{ui::Key::Left, 0}, {ui::Key::Right, 1}, {ui::Key::Right, 1}, {ui::Key::Left, 0}};
    for (const auto& press : presses) {
        tap(press.key);
        EXPECT_EQ(slide(), press.slide) << static_cast<int>(press.key);
    }
    EXPECT_EQ(on_disk().sources, app->config().sources);
    // The arrows would normally move a selected layer, so the whole layer is compared to show that
    // its rectangle did not shift.
    EXPECT_EQ(app->config().active_profile_ref().layers[0], layer) << "Left and Right do not nudge a deck";
    EXPECT_EQ(undo_steps(), 0) << "slide steps make no undo step";
}

TEST_F(StageTest, DeleteRefusesTheSplitScreensBackdropAndRemovesTheScreenWithItsOnlyBox) {
    // The order matters, as both cases run in the same app: the refused deletion has to leave the
    // split screen there for the second case to remove.
    const struct {
        CanvasItem item;
        bool split_left;
        std::string status;
        int steps;
    } cases[] = {
        {{CanvasKind::Background, 0},
         true,
         "This is the split screen's backdrop — delete its boxes instead, or change its colour below.",
         0},
        {{CanvasKind::Box, 0}, false, "Deleted “Box 1”.", 1},
    };
    config.profiles[0].dual = split({box_at(0.2f, 0.2f, 0.3f, 0.3f)});
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        app->editing().selected = c.item;
        tap(ui::Key::Delete);
        EXPECT_EQ(app->config().active_profile_ref().dual.has_value(), c.split_left);
        EXPECT_EQ(app->status(), c.status);
        // The count also undoes the deletion, so each case ends with the split screen back in
        // place.
        EXPECT_EQ(undo_steps(), c.steps);
    }
}

TEST_F(StageTest, DeleteTakesTheCurrentBoxAloneAndTheRestOfTheSelectionKeepsItsBoxes) {
    config.profiles[0].dual = split(
        {box_at(0.1f, 0.1f, 0.2f, 0.2f), box_at(0.4f, 0.1f, 0.2f, 0.2f), box_at(0.7f, 0.1f, 0.2f, 0.2f)});
    start();
    CanvasEditing& editing = app->editing();
    // The last item listed becomes the current one, so Delete takes box 1, the middle one at x
    // 0.4, and not the other two.
    select_items(editing, {{CanvasKind::Box, 0}, {CanvasKind::Box, 2}, {CanvasKind::Box, 1}});
    tap(ui::Key::Delete);
    ASSERT_EQ(app->config().active_profile_ref().dual->slots.size(), 2u);
    EXPECT_FLOAT_EQ(box(1).rect.x, 0.7f) << "the third box moved down one place";
    // The boxes still selected are the first and the one that was third.
    ASSERT_EQ(editing.multi_selection.size(), 2u);
    // Boxes are selected by index, so the selection has to be renumbered when one before them
    // goes. Box 2 is now index 1; left at 2 it would point past the end.
    EXPECT_TRUE(editing.multi_selection[0].same({CanvasKind::Box, 0}));
    EXPECT_TRUE(editing.multi_selection[1].same({CanvasKind::Box, 1}));
    EXPECT_TRUE(editing.selected.is_none());
}

TEST_F(StageTest, TheKeysDoNothingWhileATextFieldHasTheFocus) {
    config.profiles[0].dual = split({box_at(0.2f, 0.2f, 0.3f, 0.3f)});
    std::string text = "typed";
    const ui::Id field = ui::Id::root("field");
    bool focus = true;
    before_stage = [&](ui::Ui& ui) {
        // Focus is asked for once, in the first frame, so the later frames show that the field
        // keeps it without help.
        if (focus)
            ui.ctx().request_focus(field);
        focus = false;
        ui::text_field(ui, field, text, {});
    };
    start();
    frame();
    // The field must really hold the focus here, or the rest would prove nothing. The box is then
    // selected so that the keys would have something to act on.
    ASSERT_EQ(h.ctx().focused(), field);
    app->editing().selected = {CanvasKind::Box, 0};
    for (ui::Key key : {ui::Key::Left, ui::Key::Down, ui::Key::Delete})
        tap(key);
    EXPECT_EQ(box(0).rect, (LayerRect{0.2f, 0.2f, 0.3f, 0.3f}));
    EXPECT_EQ(undo_steps(), 0);
}

TEST_F(StageTest, NothingCanBeSelectedOrMovedBeforeTheFirstPicture) {
    config.profiles[0].dual = split({box_at(0.2f, 0.2f, 0.3f, 0.3f)});
    with_picture = false;
    start();
    // The picture's place is laid out even without a picture, so at() gives real positions and the
    // click does land where the box would be.
    ASSERT_TRUE(app->editing().canvas_screen_rect);
    click(at(0.35f, 0.35f));
    EXPECT_TRUE(app->editing().selected.is_none());
    EXPECT_EQ(h.find(stage_description), nullptr) << "no stage without a picture";

    // Selecting by hand takes the click out of the question: even with a box selected, neither the
    // key nor the corner drag may change it.
    app->editing().selected = {CanvasKind::Box, 0};
    tap(ui::Key::Right);
    drag(at(0.5f, 0.5f), at(0.6f, 0.6f));
    EXPECT_EQ(box(0).rect, (LayerRect{0.2f, 0.2f, 0.3f, 0.3f}));
    EXPECT_EQ(undo_steps(), 0);
}

// Each kind of layer gets an app of its own and two double-clicks, the first answered with a
// cancel and the second with a file name. The clicks also select the layer, which must not count
// as an undo step.
TEST_F(StageTest, ADoubleClickOnAPictureLayerPicksItsFileAndACancelLeavesNoStep) {
    const struct {
        NewLayerKind kind;
        std::string filter;
        std::vector<std::string> extensions;
    } cases[] = {
        {NewLayerKind::Image, "Images", {"png", "jpg", "jpeg", "bmp"}},
        {NewLayerKind::Video, "Video", {"mp4", "mov", "mkv", "avi", "webm", "wmv"}},
    };
    for (const auto& c : cases) {
        Layer layer = Layer::make_of_kind(c.kind, 1);
        layer.name = "Clip";
        if (auto* image = std::get_if<ImageLayer>(&layer.kind))
            image->media.rect = LayerRect{0.1f, 0.1f, 0.3f, 0.3f};
        if (auto* video = std::get_if<VideoLayer>(&layer.kind))
            video->media.rect = LayerRect{0.1f, 0.1f, 0.3f, 0.3f};
        config.profiles[0].layers = {layer};
        dialogs.clear();
        // The round before left a chosen file name here, so the cancel has to be set again.
        answer = std::optional<std::string>();
        start();
        SCOPED_TRACE(c.filter);
        // The path is read from the live config on each call, so the same lambda serves before the
        // choice, after it and after the undo.
        const auto path = [&]() -> std::optional<std::string> {
            const Layer& l = app->config().active_profile_ref().layers.at(0);
            if (const auto* image = std::get_if<ImageLayer>(&l.kind))
                return image->path;
            return std::get<VideoLayer>(l.kind).path;
        };

        double_click(at(0.25f, 0.25f));
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(dialogs[0].filter.name, c.filter);
        EXPECT_EQ(dialogs[0].filter.extensions, c.extensions);
        EXPECT_EQ(path(), std::nullopt);
        EXPECT_EQ(undo_steps(), 0) << "a cancelled dialog changes nothing";

        // A chosen name is stored as given, never opened here.
        const std::string chosen = dir.file("not-read." + c.extensions[0]).string();
        // The extension comes from the filter, but no such file is created. The app must take the
        // name without needing the file.
        answer = std::optional<std::string>(chosen);
        double_click(at(0.25f, 0.25f));
        EXPECT_EQ(path(), chosen);
        EXPECT_EQ(on_disk().profiles[0].layers.at(0), app->config().active_profile_ref().layers.at(0));
        // Counting takes the step back, which is why the path is empty again in the next check.
        EXPECT_EQ(undo_steps(), 1) << "one set-source step";
        EXPECT_EQ(path(), std::nullopt);
        // The app goes before the next round changes config and builds another one on the same
        // fixture.
        app.reset();
    }
}

} // namespace stage_tests
} // namespace zevo::canvas
