// Where the inspector sits over the stage area, how a header drag moves it
// and how the More menu's dock row cycles it.
#include "zevo-app/palette/placement.hpp"

#include "zevo-core/config/prefs.hpp"

#include <gtest/gtest.h>

namespace zevo::palette {
namespace {

const ui::Rect stage{{100, 50}, {1100, 650}}; // 1000 x 600

UiPrefs at(std::optional<std::pair<float, float>> pos, bool left = false) {
    UiPrefs prefs;
    prefs.inspector_pos = pos;
    prefs.inspector_left = left;
    return prefs;
}

TEST(InspectorPlacement, DockedAndFreeRectangles) {
    struct Case {
        const char* name;
        ui::Rect stage;
        UiPrefs prefs;
        InspectorPlace want;
    };
    const ui::Rect narrow{{100, 50}, {400, 650}}; // 300 wide
    const Case cases[] = {
        {"docked right", stage, at(std::nullopt), {{728, 62}, 576}},
        {"docked left", stage, at(std::nullopt, true), {{112, 62}, 576}},
        {"free at the origin", stage, at(std::pair{0.0f, 0.0f}), {{100, 50}, 588}},
        {"free in the middle", stage, at(std::pair{0.5f, 0.5f}), {{420, 316}, 322}},
        // Fractions outside 0..1 are held at the edges.
        {"free, clamped", stage, at(std::pair{2.0f, -1.0f}), {{740, 50}, 588}},
        // At the bottom a free window keeps 108 points and reaches below.
        {"free at the bottom", stage, at(std::pair{0.0f, 1.0f}), {{100, 582}, 108}},
        // Narrower than the window: no travel, and a right dock starts left
        // of the stage.
        {"narrow, free", narrow, at(std::pair{1.0f, 0.0f}), {{100, 50}, 588}},
        {"narrow, docked right", narrow, at(std::nullopt), {{28, 62}, 576}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(inspector_place(c.stage, c.prefs), c.want) << c.name;
}

TEST(InspectorPlacement, DragDeltasBecomeFractionsWithinTheTravel) {
    // 640 across and 532 down to travel.
    EXPECT_EQ(dragged_position(stage, {740, 62}, {-320, 0}), (std::pair{0.5f, 12.0f / 532}));
    EXPECT_EQ(dragged_position(stage, {740, 62}, {500, -500}), (std::pair{1.0f, 0.0f}));
    EXPECT_EQ(dragged_position(stage, {100, 50}, {-50, 2000}), (std::pair{0.0f, 1.0f}));
    // No travel at all: the fraction stays within 0..1.
    const ui::Rect narrow{{0, 0}, {300, 60}};
    const auto [x, y] = dragged_position(narrow, {0, 0}, {10, 10});
    EXPECT_GE(x, 0.0f);
    EXPECT_LE(x, 1.0f);
    EXPECT_GE(y, 0.0f);
    EXPECT_LE(y, 1.0f);
}

TEST(InspectorPlacement, DockCycle) {
    // Docked right goes left, and back.
    UiPrefs prefs;
    EXPECT_EQ(dock_row(prefs).label, "Move this panel to the left");
    dock_cycle(prefs);
    EXPECT_TRUE(prefs.inspector_left);
    EXPECT_EQ(dock_row(prefs).label, "Dock this panel on the right");
    dock_cycle(prefs);
    EXPECT_FALSE(prefs.inspector_left);

    // A docked-left window dragged free docks on the right, not the left.
    prefs.inspector_left = true;
    const InspectorPlace docked = inspector_place(stage, prefs);
    prefs.inspector_pos = dragged_position(stage, docked.pos, {200, 100});
    EXPECT_EQ(inspector_place(stage, prefs).pos, (docked.pos + ui::Vec2{200, 100}));
    EXPECT_EQ(dock_row(prefs).label, "Dock this panel on the right");
    dock_cycle(prefs);
    EXPECT_FALSE(prefs.inspector_pos);
    EXPECT_FALSE(prefs.inspector_left);
    EXPECT_EQ(inspector_place(stage, prefs).pos, (ui::Vec2{728, 62}));
}

} // namespace
} // namespace zevo::palette
