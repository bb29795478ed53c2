// zevo-ui-shot on the Scene sets menu of a real App: a set chosen from the
// drop-down becomes the live set in the settings file, the one it replaced
// parked.
#include "tools/tests/ui_shot_fixture.hpp"

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace zevo::ui_shot_testing {
namespace ui_shot_sets_menu_tests {

// Starts from one live set and one parked set, picks the parked one through the drop-down, and
// compares the saved config.json and the dumped tree of that single run. The live set keeps its
// scenes in the top-level profiles, while a parked set carries its own, so a switch has to move
// scenes both ways.
constexpr std::string_view two_sets = R"({
  "version": 3,
  "device_name": "Zevo Studio",
  "source_camera_index": 0,
  "check_updates": false,
  "web_annotation_control": false,
  "profiles": [{"name": "Intro"}, {"name": "Talk"}],
  "active_profile": 0,
  "scene_sets": {
    "active": "My scenes",
    "parked": [{"name": "Work", "scenes": [{"name": "Desk"}], "active_scene": 0}],
    "order": ["My scenes", "Work"]
  }
})";

TEST_F(UiShot, AChosenSetIsSavedAsTheLiveSetWithTheOtherParked) {
    std::ofstream(dir.file("sets.json")) << two_sets;
    // Work can be clicked only once the drop-down shows it, hence the frames between the two
    // clicks.
    const Outcome out =
        shot({"--settings", "sets.json", "--script",
              script("frames 2\nclick Scene set: My scenes\nframes 2\nclick Work\nframes 2\n"), "--tree",
              "t.json", "panel:sets-menu"});
    ASSERT_EQ(out.exit, 0) << out.output;

    const auto saved = json::value_from_str(read_file(dir.file("appdata") / "Zevox2" / "config.json"));
    ASSERT_TRUE(saved);
    const json::JsonValue& sets = (*saved)["scene_sets"];
    EXPECT_EQ(sets["active"], json::JsonValue("Work"));
    const auto* parked = sets["parked"].as_array();
    ASSERT_NE(parked, nullptr);
    // Still one entry: Work left the list as My scenes entered it.
    ASSERT_EQ(parked->size(), 1u);
    EXPECT_EQ((*parked)[0]["name"], json::JsonValue("My scenes"));
    const auto* scenes = (*saved)["profiles"].as_array();
    ASSERT_NE(scenes, nullptr);
    // Intro and Talk made two profiles before the switch; Work brings only Desk.
    ASSERT_EQ(scenes->size(), 1u);
    EXPECT_EQ((*scenes)[0]["name"], json::JsonValue("Desk"));

    const json::JsonValue t = tree("t.json");
    std::size_t buttons = 0;
    // Nodes of other roles may carry the same label, so only buttons are counted.
    for (const json::JsonValue& n : nodes(t, "main", "Scene set: Work"))
        buttons += n["role"] == json::JsonValue("button") ? 1 : 0;
    EXPECT_EQ(buttons, 1u) << "the button names the new set: " << read_file(dir.file("t.json"));
    EXPECT_TRUE(nodes(t, "main", "Manage sets…").empty()) << "the drop-down closed";
}

} // namespace ui_shot_sets_menu_tests
} // namespace zevo::ui_shot_testing
