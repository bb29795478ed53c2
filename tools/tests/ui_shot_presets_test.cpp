// zevo-ui-shot on the presets card: saving the current setup under a typed
// name lists it at once, and the save form closes.
#include "tools/tests/ui_shot_fixture.hpp"

#include <filesystem>
#include <fstream>

namespace zevo::ui_shot_testing {
namespace ui_shot_presets_tests {

// Starts the panel from a settings file with two scenes, drives the save form by script, and then
// checks two products of that one run: the dumped tree and the preset file on disk.
constexpr std::string_view two_scenes =
    R"({"version": 3, "device_name": "Cam", "source_camera_index": 0, "check_updates": false,)"
    R"( "web_annotation_control": false, "profiles": [{"name": "Morning"}, {"name": "Evening"}]})";

bool has_id_ending(const json::JsonValue& t, std::string_view end) {
    for (const json::JsonValue& n : *t["nodes"].as_array())
        if (const auto* id = n["id"].as_string(); id && id->ends_with(end))
            return true;
    return false;
}

} // namespace ui_shot_presets_tests

TEST_F(UiShot, SavingTheSetupUnderATypedNameListsIt) {
    std::ofstream(dir.file("s.json")) << ui_shot_presets_tests::two_scenes;
    // Ctrl+A selects what the name field already holds, so the typed text replaces it instead of
    // joining it.
    const Outcome out = shot({"--settings", "s.json", "--script",
                              script("click Save current setup...\nkey Ctrl+A\ntype Talk day\nclick Save\n"),
                              "--tree", "t.json", "panel:presets"});
    ASSERT_EQ(out.exit, 0) << out.output;

    const json::JsonValue t = tree("t.json");
    EXPECT_FALSE(nodes(t, "main", "Talk day").empty());
    // The 2 counts Morning and Evening from two_scenes, so a scene added there changes this label.
    EXPECT_FALSE(nodes(t, "main", "just now • 2 scenes").empty());
    EXPECT_FALSE(ui_shot_presets_tests::has_id_ending(t, "preset-name"));
    // The file name is the typed name in lower case with a hyphen for the space.
    EXPECT_TRUE(std::filesystem::exists(dir.file("appdata") / "Zevox2" / "presets" / "talk-day.json"));
}

} // namespace zevo::ui_shot_testing
