// zevo-ui-shot on the strip of a real App: a scene duplicated from its menu
// lands in the settings file, last and active.
#include "tools/tests/ui_shot_fixture.hpp"

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace zevo::ui_shot_testing {
namespace ui_shot_strip_panel_tests {

// Red, at index 0, is active, so duplicating Blue must both add a scene and move the active index.
constexpr std::string_view four_scenes = R"({
  "version": 3,
  "device_name": "Zevo Studio",
  "source_camera_index": 0,
  "check_updates": false,
  "web_annotation_control": false,
  "profiles": [{"name": "Red"}, {"name": "Blue"}, {"name": "Green"}, {"name": "Grey"}],
  "active_profile": 0
})";

// The right-click names Blue by its full label: it is second in the list, hence "shortcut 2".
TEST_F(UiShot, DuplicateSceneFromTheMenuAddsTheNumberedCopyLastAndActive) {
    std::ofstream(dir.file("four.json")) << four_scenes;
    const Outcome out =
        shot({"--settings", "four.json", "--script",
              script("frames 2\nright-click Blue, shortcut 2\nclick Duplicate scene\nframes 2\n"), "--tree",
              "t.json", "panel:strip"});
    ASSERT_EQ(out.exit, 0) << out.output;

    const auto saved = json::value_from_str(read_file(dir.file("appdata") / "Zevox2" / "config.json"));
    ASSERT_TRUE(saved);
    const auto* scenes = (*saved)["profiles"].as_array();
    // Ends the test before the pointer is used if "profiles" is no array.
    ASSERT_NE(scenes, nullptr);
    ASSERT_EQ(scenes->size(), 5u);
    EXPECT_EQ((*scenes)[4]["name"], json::JsonValue("Blue 2"));
    // Indices count from zero: four scenes fill 0 to 3, so the copy sits at 4, and the active
    // index goes from 0 to 4.
    EXPECT_EQ((*saved)["active_profile"], json::JsonValue(4));

    const json::JsonValue t = tree("t.json");
    // The same scene in the tree: shortcuts count from one, so index 4 reads "shortcut 5", and
    // "current" agrees with the saved active index.
    EXPECT_EQ(nodes(t, "main", "Blue 2, current, shortcut 5").size(), 1u) << read_file(dir.file("t.json"));
    EXPECT_TRUE(nodes(t, "main", "Duplicate scene").empty()) << "the menu closed";
}

} // namespace ui_shot_strip_panel_tests
} // namespace zevo::ui_shot_testing
