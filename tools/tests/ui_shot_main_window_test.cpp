// zevo-ui-shot on the real program: the main window's pass turns the
// status of Ctrl+Z with nothing to undo into a toast over the canvas, and
// the whole window is drawn in both themes, and with the compact rail of a
// window under 900 points high, for review.
#include "tools/tests/ui_shot_fixture.hpp"

#include "testing/scoped_env.hpp"

#include <filesystem>
#include <fstream>
#include <string>

namespace zevo::ui_shot_testing {
namespace ui_shot_main_window_tests {

// Two scenes, the tour already done.
constexpr const char* two_scenes = R"({"version": 3, "device_name": "Zevo Camera", "source_camera_index": 0,
    "check_updates": false, "web_annotation_control": false, "ui": {"tour_done": true},
    "profiles": [{"name": "Talk"}, {"name": "Break"}], "active_profile": 0})";

// The height of the Flip card's own node.
double flip_height(const json::JsonValue& t) {
    for (const json::JsonValue& n : *t["nodes"].as_array())
        if (n["label"] == json::JsonValue("Flip") && n["role"] == json::JsonValue("check-box"))
            return n["rect"]["h"].as_f64().value_or(0);
    return 0;
}

TEST_F(UiShot, UndoWithNothingToUndoToastsOverTheCanvas) {
    std::ofstream(dir.file("s.json")) << two_scenes;
    const Outcome out = shot({"--settings", "s.json", "--size", "1600x1000", "--script",
                              script("wait 1\nkey Ctrl+Z\nframes 3\n"), "--tree", "t.json", "app"});
    ASSERT_EQ(out.exit, 0) << out.output;
    const json::JsonValue t = tree("t.json");
    const auto toast = nodes(t, "main", "Nothing to undo.");
    ASSERT_FALSE(toast.empty());
    // Centred over the canvas right of the 92-point rail, 72 above its foot.
    const json::JsonValue& r = toast[0]["rect"];
    const double centre = r["x"].as_f64().value_or(0) + r["w"].as_f64().value_or(0) / 2;
    EXPECT_NEAR(centre, 92 + (1600 - 92) / 2.0, 1.0);
    EXPECT_GT(flip_height(t), 0) << "the Flip card at the rail's foot";
}

TEST_F(UiShot, TheMainWindowIsDrawnInBothThemesAndWithTheCompactRail) {
    std::ofstream(dir.file("s.json")) << two_scenes;
    double full = 0;
    for (const char* theme : {"dark", "light"}) {
        const Outcome out = shot(
            {"--settings", "s.json", "--size", "1600x1000", "--theme", theme, "--tree", "full.json", "app"});
        ASSERT_EQ(out.exit, 0) << theme << ": " << out.output;
        full = flip_height(tree("full.json"));
    }
    // Without snapping the window keeps 880: the rail is compact.
    testing::ScopedEnv env;
    env.set("ZEVO_NO_SNAP", "1");
    const Outcome out = shot({"--settings", "s.json", "--size", "1600x880", "--tree", "compact.json", "app"});
    ASSERT_EQ(out.exit, 0) << out.output;
    const double compact = flip_height(tree("compact.json"));
    EXPECT_GT(compact, 0);
    EXPECT_LT(compact, full);
}

} // namespace ui_shot_main_window_tests
} // namespace zevo::ui_shot_testing
