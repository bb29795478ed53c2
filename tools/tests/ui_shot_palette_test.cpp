// zevo-ui-shot on the element palette and the Tools window: the Border
// tile of the Tools window switches the active scene's border on, and the
// palette's Switch and Flip change the mode and the mirrored output, as the
// saved settings show them.
#include "tools/tests/ui_shot_fixture.hpp"

#include <fstream>
#include <string>

namespace zevo::ui_shot_testing {
namespace ui_shot_palette_tests {

// The second scene, Break, is the active one, so a change wrongly made to the first scene shows
// up. There is no ui object either, so expert mode is not preset and has to come from the click.
constexpr const char* blank_settings =
    R"({"version": 3, "device_name": "Zevo Camera", "source_camera_index": 0, "check_updates": false,
    "web_annotation_control": false, "profiles": [{"name": "Talk"}, {"name": "Break"}], "active_profile": 1})";

// The click and the lookups below use a tile's whole label, name and description together, so
// rewording a description in the program means changing it here too.
TEST_F(UiShot, TheToolsWindowsBorderTileSwitchesTheActiveScenesBorderOn) {
    std::ofstream(dir.file("blank.json")) << blank_settings;
    const Outcome out = shot({"--settings", "blank.json", "--script",
                              script("wait 1\nclick Border — A frame around the whole picture.\nframes 2\n"),
                              "--tree", "t.json", "window:tools"});
    ASSERT_EQ(out.exit, 0) << out.output;

    auto saved = json::value_from_str(read_file(dir.file("appdata") / "Zevox2" / "config.json"));
    ASSERT_TRUE(saved);
    EXPECT_EQ((*saved)["profiles"][1]["border"]["enabled"], json::JsonValue(true));
    // Asks only that the value is not true, so Talk's border need not be saved as an explicit
    // false.
    EXPECT_NE((*saved)["profiles"][0]["border"]["enabled"], json::JsonValue(true)) << "only the active scene";
    const json::JsonValue t = tree("t.json");
    EXPECT_EQ(nodes(t, "main",
                    "Annotation — Draw over whatever is going out, from your phone or browser. Switches off when you change scene.").size(), 1u) << "the annotation toggle";
    EXPECT_EQ(nodes(t, "main", "Float this panel, or dock it back").size(), 1u);
}

// The script switches the mode first and flips second, and both are then checked in the saved file
// and on screen: expert mode by its cards and the vanished switch, the flip by its ticked box.
TEST_F(UiShot, ThePalettesSwitchShowsEveryCaptureCardAndFlipMirrorsTheOutput) {
    std::ofstream(dir.file("blank.json")) << blank_settings;
    const Outcome out = shot({"--settings", "blank.json", "--script",
                              script("wait 1\nclick Switch to Expert\nframes 2\nclick Flip\nframes 2\n"),
                              "--tree", "t.json", "panel:palette"});
    ASSERT_EQ(out.exit, 0) << out.output;

    auto saved = json::value_from_str(read_file(dir.file("appdata") / "Zevox2" / "config.json"));
    ASSERT_TRUE(saved);
    EXPECT_EQ((*saved)["ui"]["mode"], json::JsonValue("expert"));
    EXPECT_EQ((*saved)["flip_output"], json::JsonValue(true));
    const json::JsonValue t = tree("t.json");
    // Matched by the start of the label up to the dash, so the description that follows can change
    // freely.
    EXPECT_TRUE(has_label_starting(t, "Remote Camera \u2014 "));
    EXPECT_TRUE(has_label_starting(t, "Window \u2014 "));
    EXPECT_TRUE(nodes(t, "main", "Switch to Expert").empty());
    const std::vector<json::JsonValue> flip = nodes(t, "main", "Flip");
    // Guards flip[0] below, since an empty list has no first node to read.
    ASSERT_FALSE(flip.empty());
    EXPECT_EQ(flip[0]["role"], json::JsonValue("check-box"));
    EXPECT_EQ(flip[0]["checked"], json::JsonValue(true));
}

} // namespace ui_shot_palette_tests
} // namespace zevo::ui_shot_testing
