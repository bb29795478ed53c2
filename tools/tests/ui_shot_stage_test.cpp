// zevo-ui-shot on the stage surface: a corner drag and two nudges on a split
// screen's only box, as the saved settings show them; a guide chosen from
// the canvas toolbar; a layer copied to another scene from its menu.
#include "tools/tests/ui_shot_fixture.hpp"

#include "zevo-app/canvas/stage.hpp"

#include <fstream>
#include <string>
#include <vector>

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

TEST_F(UiShot, TheCanvasToolbarsGuideButtonChoosesAGuideFromItsList) {
    std::ofstream(dir.file("expert.json"))
        << R"({"version": 3, "device_name": "Zevo Camera", "source_camera_index": 0,
        "check_updates": false, "web_annotation_control": false,
        "profiles": [{"name": "Talk"}], "ui": {"mode": "expert", "tour_done": true}})";
    const Outcome out = shot({"--size", "1280x720", "--settings", "expert.json", "--script",
                              script("wait 1\nmove 640 360\nclick Layout guides Guides\n"
                                     "click Two boxes side by side\n"),
                              "--tree", "t.json", "panel:stage"});
    ASSERT_EQ(out.exit, 0) << out.output;

    const json::JsonValue t = tree("t.json");
    const std::vector<json::JsonValue> button = nodes(t, "main", "Layout guides Two boxes side by side");
    ASSERT_EQ(button.size(), 1u) << read_file(dir.file("t.json"));
    EXPECT_EQ(button.front()["role"], json::JsonValue("combo-box"));
    // The Expert bar at its full width, 12 points in from the right edge
    // (its buttons 4 points inside its frame).
    EXPECT_EQ(button.front()["rect"]["y"], json::JsonValue(16));
    const std::vector<json::JsonValue> undo = nodes(t, "main", "Undo");
    ASSERT_EQ(undo.size(), 1u);
    EXPECT_EQ(undo.front()["rect"]["x"], json::JsonValue(1280 - 12 - 307 + 4));
    // The list "guides-popup" closed with the choice: none of its rows is
    // left (the button itself shows the name as text).
    for (const char* row : {"None", "Two boxes side by side"})
        for (const json::JsonValue& n : nodes(t, "main", row))
            EXPECT_NE(n["role"], json::JsonValue("button")) << row;
}

TEST_F(UiShot, TheElementMenuCopiesALayerToAnotherScene) {
    std::ofstream(dir.file("two.json"))
        << R"({"version": 3, "device_name": "Zevo Camera", "source_camera_index": 0,
        "check_updates": false, "web_annotation_control": false, "ui": {"tour_done": true},
        "profiles": [{"name": "A", "layers": [{"id": 1, "name": "Logo", "enabled": true,
            "kind": {"type": "Image", "media": {"scale": 0.22, "opacity": 1,
                     "rect": {"x": 0.35, "y": 0.35, "w": 0.3, "h": 0.3}}}}]},
                     {"name": "B"}]})";
    // The stage's node covers the picture, whose centre lies on "Logo".
    const Outcome out = shot({"--size", "1280x720", "--settings", "two.json", "--script",
                              script("wait 1\nright-click " + std::string(canvas::stage_description) +
                                     "\nclick Copy to scene\nclick B\n"),
                              "--tree", "t.json", "panel:stage"});
    ASSERT_EQ(out.exit, 0) << out.output;

    auto saved = json::value_from_str(read_file(dir.file("appdata") / "Zevox2" / "config.json"));
    ASSERT_TRUE(saved);
    const json::JsonValue& a = (*saved)["profiles"][0]["layers"];
    const json::JsonValue& b = (*saved)["profiles"][1]["layers"];
    ASSERT_TRUE(b.as_array());
    ASSERT_EQ(b.as_array()->size(), 1u) << read_file(dir.file("appdata") / "Zevox2" / "config.json");
    EXPECT_EQ(b[0]["name"], json::JsonValue("Logo"));
    EXPECT_EQ(b[0]["kind"]["media"]["rect"], a[0]["kind"]["media"]["rect"]);
    ASSERT_TRUE(a.as_array());
    ASSERT_EQ(a.as_array()->size(), 1u) << "scene A keeps its layer";
    const json::JsonValue& rect = a[0]["kind"]["media"]["rect"];
    EXPECT_NEAR(rect["x"].as_f64().value_or(-1), 0.35, 1e-6);
    EXPECT_NEAR(rect["w"].as_f64().value_or(-1), 0.3, 1e-6);
}

} // namespace ui_shot_stage_tests
} // namespace zevo::ui_shot_testing
