// zevo-ui-shot on adding elements on the stage: the Clock tile dragged onto
// the picture, as the saved settings show it.
#include "tools/tests/ui_shot_fixture.hpp"

#include <fstream>
#include <string>

namespace zevo::ui_shot_testing {
namespace ui_shot_add_element_tests {

TEST_F(UiShot, AClockTileDraggedOntoTheStageIsAnchoredToTheQuarterItLandsIn) {
    std::ofstream(dir.file("empty.json"))
        << R"({"version": 3, "device_name": "Zevo Camera", "source_camera_index": 0,
        "check_updates": false, "web_annotation_control": false, "profiles": [{"name": "Empty"}]})";
    const std::vector<std::string> common = {"--size", "1280x720", "--settings", "empty.json"};

    // Where the tile is: a first run only looks.
    std::vector<std::string> look = common;
    look.insert(look.end(), {"--script", script("wait 1\n"), "--tree", "look.json", "panel:stage"});
    const Outcome first = shot(look);
    ASSERT_EQ(first.exit, 0) << first.output;
    const std::vector<json::JsonValue> tiles = nodes(tree("look.json"), "main", "Clock — Drag a clock onto the stage");
    ASSERT_EQ(tiles.size(), 1u);

    // At 1280 x 720 the picture is the whole window: (256, 576) is the
    // frame's point (0.2, 0.8), in its bottom-left quarter.
    std::vector<std::string> drop = common;
    drop.insert(drop.end(), {"--script", script("wait 1\ndrag " + centre_of(tiles[0]) + " 256 576\n"),
                             "--tree", "t.json", "panel:stage"});
    const Outcome out = shot(drop);
    ASSERT_EQ(out.exit, 0) << out.output;

    auto saved = json::value_from_str(read_file(dir.file("appdata") / "Zevox2" / "config.json"));
    ASSERT_TRUE(saved);
    const json::JsonValue& layers = (*saved)["profiles"][0]["layers"];
    ASSERT_TRUE(layers.as_array());
    ASSERT_EQ(layers.as_array()->size(), 1u);
    const json::JsonValue& layer = layers[0];
    EXPECT_EQ(layer["name"], json::JsonValue("Clock"));
    EXPECT_EQ(layer["kind"]["type"], json::JsonValue("Clock"));
    const json::JsonValue& placement = layer["placement"];
    EXPECT_EQ(placement["anchor"], json::JsonValue("BottomLeft"));
    EXPECT_EQ(placement["offset_x"].as_f64(), 0.0);
    EXPECT_EQ(placement["offset_y"].as_f64(), 0.0);
}

} // namespace ui_shot_add_element_tests
} // namespace zevo::ui_shot_testing
