// Drag and drop through headless frames: a payload carried from a source
// to a target in one window, read only as its own type, and a drop let go
// in one window that lands in another by its desktop position.
#include "zevo-app/ui/drag_drop.hpp"

#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zevo::ui {
namespace {

using testing::Harness;

enum class Tool { Clock, Text };

const Id tile_id = Id::root("tile");

// A 60 x 40 tile at (20, 20) that carries its tool when dragged, and a
// 300 x 200 stage at (200, 100) that takes tools.
struct Scene {
    Tool tool = Tool::Clock;
    Response tile, stage;
    std::shared_ptr<const Tool> hovered, released;
    std::shared_ptr<const int> hovered_as_int;
    std::shared_ptr<const std::string> released_as_text;
    std::optional<PayloadRelease> release; // what was left for the window, after the targets
    bool take_drops = true;
    bool tile_dragged = false;

    void draw(Ui& ui) {
        tile_dragged = is_being_dragged(ui.ctx(), tile_id);
        tile = ui.interact(Rect::from_min_size({20, 20}, {60, 40}), tile_id, Sense::click_and_drag());
        if (tile.drag_started)
            set_payload(ui.ctx(), tool);
        stage = ui.interact(Rect::from_min_size({200, 100}, {300, 200}), Id::root("stage"), Sense::hover());
        hovered = hovered_payload<Tool>(stage);
        hovered_as_int = hovered_payload<int>(stage);
        released_as_text = released_payload<std::string>(stage);
        released = take_drops ? released_payload<Tool>(stage) : nullptr;
        release = payload_release(ui.ctx());
    }
};

struct DragDrop : ::testing::Test {
    Harness h;
    Scene scene;

    DragDrop() {
        h.frame([this](Ui& ui) { scene.draw(ui); });
        h.frame();
    }

    // Presses on the tile and drags it to `to`, a frame each.
    void drag_tile_to(Vec2 to) {
        h.move_to({50, 40});
        h.frame();
        h.press();
        h.frame();
        h.move_to({60, 45});
        h.frame();
        h.move_to(to);
        h.frame();
    }
};

TEST_F(DragDrop, APayloadIsHoveredOverTheTargetAndReleasedThereOnce) {
    drag_tile_to({150, 150});
    ASSERT_NE(payload<Tool>(h.ctx()), nullptr) << "set when the drag started";
    EXPECT_EQ(scene.hovered, nullptr) << "not over the stage yet";

    h.move_to({350, 200});
    h.frame();
    ASSERT_NE(scene.hovered, nullptr);
    EXPECT_EQ(*scene.hovered, Tool::Clock);
    EXPECT_FALSE(scene.stage.hovered) << "the tile holds the press";
    EXPECT_EQ(scene.released, nullptr) << "not let go yet";

    h.release();
    h.frame();
    ASSERT_NE(scene.released, nullptr);
    EXPECT_EQ(*scene.released, Tool::Clock);
    EXPECT_FALSE(scene.tile.clicked);
    EXPECT_EQ(payload<Tool>(h.ctx()), nullptr) << "taken by the drop";
    EXPECT_EQ(scene.release, std::nullopt) << "nothing left for anyone else";
    h.frame();
    EXPECT_EQ(scene.released, nullptr);
    EXPECT_EQ(scene.hovered, nullptr);
}

TEST_F(DragDrop, AWrongPayloadTypeReadsNothing) {
    scene.take_drops = false;
    drag_tile_to({350, 200});
    ASSERT_NE(scene.hovered, nullptr);
    EXPECT_EQ(scene.hovered_as_int, nullptr);
    EXPECT_EQ(payload<int>(h.ctx()), nullptr);
    h.release();
    h.frame();
    EXPECT_EQ(scene.released_as_text, nullptr);
    ASSERT_NE(scene.release, std::nullopt) << "nobody took it in the frame of the release";
    // Untaken, it is gone after the frame of the release all the same.
    h.frame();
    EXPECT_EQ(payload<Tool>(h.ctx()), nullptr);
    EXPECT_EQ(scene.hovered, nullptr);
}

TEST_F(DragDrop, ThePayloadLivesAsLongAsThePress) {
    drag_tile_to({150, 150});
    clear_payload(h.ctx());
    h.move_to({350, 200});
    h.frame();
    EXPECT_EQ(scene.hovered, nullptr) << "cleared";
    h.release();
    h.frame();
    EXPECT_EQ(scene.released, nullptr);

    // One set without a press is gone once its frame ends.
    h.frame([&](Ui& ui) {
        set_payload(ui.ctx(), Tool::Text);
        scene.draw(ui);
    });
    EXPECT_EQ(payload<Tool>(h.ctx()), nullptr);
}

TEST_F(DragDrop, BeingDraggedRunsFromTheDragStartToTheRelease) {
    struct Step {
        Vec2 to;
        bool release;
        bool dragged; // as seen before the tile is drawn
    };
    const Step steps[] = {
        {{50, 40}, false, false},                          // over the tile
        {{50, 40}, false, false},                          // pressed
        {{53, 42}, false, false},                          // within the drag threshold
        {{70, 60}, false, true},                           // beyond it: the drag starts in this frame
        {{90, 80}, false, true},  {{90, 80}, true, false}, // let go
    };
    h.move_to({50, 40});
    h.frame();
    std::vector<bool> seen, expected;
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const Step& s = steps[i];
        h.move_to(s.to);
        if (i == 1)
            h.press();
        if (s.release)
            h.release();
        h.frame();
        seen.push_back(scene.tile_dragged);
        expected.push_back(s.dragged);
    }
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(is_being_dragged(h.ctx(), tile_id));
    EXPECT_FALSE(is_being_dragged(h.ctx(), Id::root("stage")));
}

TEST_F(DragDrop, AHeldButtonThatSensesNoDragIsNotDragged) {
    std::optional<bool> dragged_after;
    h.frame([&](Ui& ui) {
        ui.interact(Rect::from_min_size({20, 20}, {60, 40}), Id::root("button"), Sense::click_only());
        dragged_after = is_being_dragged(ui.ctx(), Id::root("button"));
    });
    h.move_to({50, 40});
    h.frame();
    h.press();
    h.frame();
    h.move_to({150, 140});
    h.frame();
    h.frame();
    EXPECT_EQ(dragged_after, false);
}

TEST_F(DragDrop, AReleaseSaysWhereOnTheDesktopItWasLetGo) {
    struct Case {
        const char* what;
        std::optional<Vec2> window_pos;
        bool pointer_left;
        std::optional<Vec2> desktop;
    };
    const Case cases[] = {
        {"inside the window", Vec2{100, 50}, false, Vec2{950, 300}},
        {"after the pointer left it", Vec2{100, 50}, true, Vec2{950, 300}},
        {"with the window's place unknown", std::nullopt, false, std::nullopt},
    };
    scene.take_drops = false;
    for (const Case& c : cases) {
        h.window_state().inner_position = c.window_pos;
        drag_tile_to({600, 200});
        // Past the window's right edge: the window the press began in keeps
        // the pointer.
        h.move_to({850, 250});
        if (c.pointer_left)
            h.move_away();
        h.release();
        h.frame();
        const std::optional<PayloadRelease> release = scene.release;
        ASSERT_NE(release, std::nullopt) << c.what;
        EXPECT_EQ(release->pointer, (Vec2{850, 250})) << c.what;
        EXPECT_EQ(release->window_pos, c.window_pos) << c.what;
        EXPECT_EQ(release->desktop_pos(), c.desktop) << c.what;
        h.frame();
        EXPECT_EQ(scene.release, std::nullopt) << c.what;
    }
}

// Two windows on the one atlas: a tools window with the tile and the main
// window with the stage. The test plays the App's part: a drop let go in
// the tools window lands on the main window's stage when its desktop
// position lies inside the stage's desktop rectangle, at the point of the
// stage it lies on (in fractions of the stage).
struct Landed {
    Tool tool;
    Vec2 at;
};

TEST(DragDropBetweenWindows, ADropLetGoInOneWindowLandsInTheOther) {
    struct Case {
        const char* what;
        std::optional<Vec2> tools_pos;
        Vec2 release_at; // in the tools window
        std::vector<Vec2> landed;
    };
    // Main at (400, 80) on the desktop, its stage at (100, 50) in it, 480 x
    // 270: on the desktop (500, 130) to (980, 400). Tools at (50, 100).
    const Case cases[] = {
        {"over the stage's middle", Vec2{50, 100}, {690, 165}, {{0.5f, 0.5f}}},
        {"over the stage's top-left corner", Vec2{50, 100}, {450, 30}, {{0.0f, 0.0f}}},
        {"over the tools window itself", Vec2{50, 100}, {100, 100}, {}},
        {"over the main window beside the stage", Vec2{50, 100}, {400, 165}, {}},
        {"with the tools window's place unknown", std::nullopt, {690, 165}, {}},
    };
    for (const Case& c : cases) {
        Harness main_window;
        Harness tools({200, 300});
        main_window.window_state().inner_position = Vec2{400, 80};
        tools.window_state().inner_position = c.tools_pos;

        std::optional<Rect> stage_on_desktop;
        std::vector<Landed> landed;
        bool main_saw_a_payload = false;
        main_window.frame([&](Ui& ui) {
            const Rect stage = Rect::from_min_size({100, 50}, {480, 270});
            ui.interact(stage, Id::root("stage"), Sense::hover());
            if (const auto corner = ui.ctx().window().inner_position())
                stage_on_desktop = stage.translate(*corner);
            main_saw_a_payload = main_saw_a_payload || payload<Tool>(ui.ctx()) != nullptr;
        });
        tools.frame([&](Ui& ui) {
            const Response tile =
                ui.interact(Rect::from_min_size({20, 20}, {60, 40}), tile_id, Sense::click_and_drag());
            if (tile.drag_started)
                set_payload(ui.ctx(), Tool::Clock);
            // The App's part, after the window's own body.
            const std::optional<PayloadRelease> release = payload_release(ui.ctx());
            const std::shared_ptr<const Tool> carried = payload<Tool>(ui.ctx());
            if (!release || !carried || !stage_on_desktop)
                return;
            const std::optional<Vec2> p = release->desktop_pos();
            if (!p)
                return;
            const Rect& s = *stage_on_desktop;
            if (p->x < s.min.x || p->x > s.max.x || p->y < s.min.y || p->y > s.max.y)
                return;
            landed.push_back({*carried, {(p->x - s.min.x) / s.width(), (p->y - s.min.y) / s.height()}});
            clear_payload(ui.ctx());
        });

        const auto both = [&] {
            tools.frame();
            main_window.frame();
        };
        tools.move_to({50, 40});
        both();
        tools.press();
        both();
        tools.move_to({120, 100});
        both();
        tools.move_to(c.release_at);
        both();
        tools.release();
        both();
        both();

        std::vector<Vec2> points;
        for (const Landed& d : landed) {
            EXPECT_EQ(d.tool, Tool::Clock) << c.what;
            points.push_back(d.at);
        }
        EXPECT_EQ(points, c.landed) << c.what;
        EXPECT_FALSE(main_saw_a_payload) << c.what;
        EXPECT_EQ(payload<Tool>(tools.ctx()), nullptr) << c.what;
    }
}

} // namespace
} // namespace zevo::ui
