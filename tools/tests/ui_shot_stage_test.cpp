// zevo-ui-shot on the stage surface: a corner drag and two nudges on a split
// screen's only box, as the saved settings show them.
#include "tools/tests/ui_shot_fixture.hpp"

#include <fstream>
#include <string>

namespace zevo::ui_shot_testing {
namespace ui_shot_stage_tests {

TEST_F(UiShot, TheStageResizesABoxByItsCornerAndNudgesItWithTheArrowKeys) {
    std::ofstream(dir.file("box.json"))
        << R"({"version": 3, "device_name": "Zevo Camera", "source_camera_index": 0,
        "check_updates": false, "web_annotation_control": false,
        "profiles": [{"name": "Split", "dual": {"slots": [{"rect": {"x": 0.2, "y": 0.2, "w": 0.3, "h": 0.3}}]}}]})";
    // At 1280 x 720 the picture is the whole window: the box's bottom-right
    // corner (0.5, 0.5) lies at (640, 360), and the drag moves it by 0.1
    // and 0.05 of the frame.
    const Outcome out = shot({"--size", "1280x720", "--settings", "box.json", "--script",
                              script("wait 1\ndrag 640 360 768 396\nkey Down\nkey Down\n"), "--tree",
                              "t.json", "panel:stage"});
    ASSERT_EQ(out.exit, 0) << out.output;
    EXPECT_TRUE(has_label_starting(tree("t.json"), "Canvas showing scene “Split”."));

    auto saved = json::value_from_str(read_file(dir.file("appdata") / "Zevox2" / "config.json"));
    ASSERT_TRUE(saved);
    const json::JsonValue& rect = (*saved)["profiles"][0]["dual"]["slots"][0]["rect"];
    const double pixel_x = 1.0 / 1920, pixel_y = 1.0 / 1080;
    EXPECT_NEAR(rect["x"].as_f64().value_or(-1), 0.2, pixel_x);
    EXPECT_NEAR(rect["y"].as_f64().value_or(-1), 0.2 + 2.0 / 1080, pixel_y);
    EXPECT_NEAR(rect["w"].as_f64().value_or(-1), 0.4, pixel_x);
    EXPECT_NEAR(rect["h"].as_f64().value_or(-1), 0.35, pixel_y);
}

} // namespace ui_shot_stage_tests
} // namespace zevo::ui_shot_testing
