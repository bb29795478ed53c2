// The canvas's selection on the application object: what switching scene,
// restoring a snapshot and undoing clear, and what they keep.
#include "zevo-app/app/app.hpp"

#include "zevo-app/app/tests/app_fixture.hpp"

#include "zevo-app/app/clip_entry.hpp"
#include "zevo-app/app/editing.hpp"
#include "zevo-core/config/app_config.hpp"

#include <gtest/gtest.h>

namespace zevo {
namespace {

class AppSelectionTest : public testing::AppFixture {
protected:
    std::unique_ptr<App> start() { return make_app(fake_parts()); }
};

TEST_F(AppSelectionTest, SwitchingSceneOrUndoingClearsTheSelectionAndKeepsTheClipboard) {
    auto app = start();
    CanvasEditing& editing = app->editing();
    const auto select_all = [&] {
        editing.selected = {CanvasKind::Layer, 4};
        editing.multi_selection = {{CanvasKind::Border, 0}, {CanvasKind::Layer, 4}};
        editing.drag_state = CanvasDrag{{{{CanvasKind::Layer, 4}, PlainGrip{{0.1f, 0.2f, 0.3f, 0.4f}}}},
                                        {0.5f, 0.5f},
                                        {0.01f, 0.02f},
                                        DragHandle::TopLeft};
        editing.show_grid = true;
        editing.layout_guide = 3;
        editing.fill_target = {CanvasKind::Box, 1};
        editing.gesture = {CanvasItem{CanvasKind::Layer, 4}, CanvasItem{CanvasKind::Border, 0},
                           CanvasItem{CanvasKind::Note, 1}, 12};
        editing.element_clipboard = std::vector<ClipEntry>{BorderSettings{}};
    };

    select_all();
    app->switch_scene(2);
    EXPECT_TRUE(editing.selected.is_none());
    EXPECT_TRUE(editing.multi_selection.empty());
    EXPECT_FALSE(editing.drag_state);
    EXPECT_TRUE(editing.fill_target.is_none());
    EXPECT_FALSE(editing.gesture.pressed);
    EXPECT_EQ(editing.gesture.frames, 0u);
    EXPECT_TRUE(editing.gesture.hovered);
    EXPECT_TRUE(editing.element_clipboard);
    // The design aids belong to the stage, not to a scene.
    EXPECT_TRUE(editing.show_grid);
    EXPECT_EQ(editing.layout_guide, 3);

    // A snapshot with fewer scenes than the active one: the canvas lands on
    // its last scene with nothing selected.
    app->config_mut().profiles.push_back(Profile::make("D"));
    app->switch_scene(3);
    AppConfig fewer = app->config();
    fewer.profiles.resize(2);
    select_all();
    app->restore_snapshot(fewer);
    EXPECT_EQ(app->config().active_profile, 1u);
    EXPECT_TRUE(editing.selected.is_none());
    EXPECT_TRUE(editing.multi_selection.empty());
    EXPECT_FALSE(editing.drag_state);
    EXPECT_FALSE(editing.gesture.pressed || editing.gesture.hovered || editing.gesture.menu_target);
    EXPECT_EQ(editing.gesture.frames, 0u);
    EXPECT_TRUE(editing.element_clipboard);
    EXPECT_TRUE(editing.show_grid);
    EXPECT_EQ(editing.layout_guide, 3);

    // Undo goes through the same restore.
    app->push_undo("rename");
    app->config_mut().profiles[1].name = "Renamed";
    select_all();
    app->undo();
    EXPECT_EQ(app->status(), "Undone.");
    EXPECT_EQ(app->config().profiles[1].name, "B");
    EXPECT_TRUE(editing.selected.is_none());
    EXPECT_FALSE(editing.drag_state);
}

} // namespace
} // namespace zevo
