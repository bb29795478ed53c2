// zevo-ui-shot on the rail's live toolbar: the X key of the window keys
// mirrors the output and saves it, and Expert mode's tiles describe
// themselves in the tree.
#include "tools/tests/ui_shot_fixture.hpp"

#include <fstream>
#include <string>
#include <vector>

namespace zevo::ui_shot_testing {
namespace ui_shot_rail_tests {

constexpr const char* expert_settings =
    R"({"version": 3, "device_name": "Zevo Camera", "source_camera_index": 0, "check_updates": false,
    "web_annotation_control": false, "flip_output": false, "ui": {"mode": "expert", "tour_done": true},
    "profiles": [{"name": "Talk"}, {"name": "Break"}], "active_profile": 0})";

TEST_F(UiShot, TheRailsXKeyMirrorsTheOutputAndSavesIt) {
    std::ofstream(dir.file("expert.json")) << expert_settings;
    const Outcome out = shot({"--settings", "expert.json", "--script", script("wait 1\nkey X\nframes 2\n"),
                              "--tree", "t.json", "panel:rail"});
    ASSERT_EQ(out.exit, 0) << out.output;

    auto saved = json::value_from_str(read_file(dir.file("appdata") / "Zevox2" / "config.json"));
    ASSERT_TRUE(saved);
    EXPECT_EQ((*saved)["flip_output"], json::JsonValue(true));
    const json::JsonValue t = tree("t.json");
    // The tile's own node, beside the node of its painted text.
    const auto tile = [&](const char* label, const char* role) {
        std::vector<json::JsonValue> found;
        for (const json::JsonValue& n : nodes(t, "main", label))
            if (n["role"] == json::JsonValue(role))
                found.push_back(n);
        return found;
    };
    for (const char* label : {"Capture", "Frame", "Pop-out switcher", "Remote Control"})
        EXPECT_EQ(tile(label, "button").size(), 1u) << label;
    for (const char* label : {"Record", "Stream", "Countdown"})
        EXPECT_EQ(tile(label, "check-box").size(), 1u) << label;
    const std::vector<json::JsonValue> freeze = tile("Freeze", "check-box");
    ASSERT_EQ(freeze.size(), 1u);
    EXPECT_EQ(freeze[0]["checked"], json::JsonValue(false));
}

} // namespace ui_shot_rail_tests
} // namespace zevo::ui_shot_testing
