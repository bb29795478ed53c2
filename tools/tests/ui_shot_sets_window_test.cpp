// zevo-ui-shot on the Scene sets window of a real App: a click on the name
// of a parked set makes it the live set in the settings file, and the
// window stays open.
#include "tools/tests/ui_shot_fixture.hpp"

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace zevo::ui_shot_testing {
namespace ui_shot_sets_window_tests {

// Clicks a parked set's name in the window, then reads the outcome twice: from the saved
// config.json for the switch itself, and from the dumped tree for what the window shows
// afterwards. Two parked sets are given, so the click has to pick the right one by its name.
constexpr std::string_view three_sets = R"({
  "version": 3,
  "device_name": "Zevo Studio",
  "source_camera_index": 0,
  "check_updates": false,
  "web_annotation_control": false,
  "profiles": [{"name": "Intro"}, {"name": "Talk"}],
  "active_profile": 0,
  "scene_sets": {
    "active": "My scenes",
    "parked": [
      {"name": "Work", "scenes": [{"name": "Desk"}, {"name": "Board"}], "active_scene": 0},
      {"name": "Home", "scenes": [{"name": "Sofa"}], "active_scene": 0}
    ],
    "order": ["My scenes", "Work", "Home"]
  }
})";

TEST_F(UiShot, AClickOnASetsNameMakesItTheLiveSetAndTheWindowStays) {
    std::ofstream(dir.file("sets.json")) << three_sets;
    const Outcome out = shot({"--settings", "sets.json", "--script",
                              script("frames 2\nclick Work\nframes 2\n"), "--tree", "t.json", "window:sets"});
    ASSERT_EQ(out.exit, 0) << out.output;

    const auto saved = json::value_from_str(read_file(dir.file("appdata") / "Zevox2" / "config.json"));
    ASSERT_TRUE(saved);
    const json::JsonValue& sets = (*saved)["scene_sets"];
    EXPECT_EQ(sets["active"], json::JsonValue("Work"));
    const auto* scenes = (*saved)["profiles"].as_array();
    ASSERT_NE(scenes, nullptr);
    // Work's Desk and Board are as many as Intro and Talk were, so the count alone cannot show the
    // switch; the first scene's name below does.
    ASSERT_EQ(scenes->size(), 2u);
    EXPECT_EQ((*scenes)[0]["name"], json::JsonValue("Desk"));

    const json::JsonValue t = tree("t.json");
    // Stays false when no id ends in sets-close, so a closed window fails the check; a match must
    // also have the button role.
    bool close = false;
    for (const json::JsonValue& n : *t["nodes"].as_array())
        if (const auto* id = n["id"].as_string(); id && id->ends_with("sets-close"))
            close = n["role"] == json::JsonValue("button");
    EXPECT_TRUE(close) << "the window is still open: " << read_file(dir.file("t.json"));
    // The 2 counts Desk and Board; Home would show a single scene.
    EXPECT_FALSE(nodes(t, "main", "In use · 2 scenes").empty()) << "Work's row shows it in use";
}

} // namespace ui_shot_sets_window_tests
} // namespace zevo::ui_shot_testing
