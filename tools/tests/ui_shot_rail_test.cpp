// zevo-ui-shot on the rail's live toolbar: the X key of the window keys
// mirrors the output and saves it, and Expert mode's tiles describe
// themselves in the tree; both modes' rails, compact and not, are drawn in
// both themes for review.
#include "tools/tests/ui_shot_fixture.hpp"

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zevo::ui_shot_testing {
namespace ui_shot_rail_tests {

// A settings file with two scenes in that mode ("starter" or "expert").
std::string settings_in(std::string_view mode) {
    return R"({"version": 3, "device_name": "Zevo Camera", "source_camera_index": 0, "check_updates": false,
    "web_annotation_control": false, "flip_output": false, "ui": {"mode": ")" +
           std::string(mode) + R"(", "tour_done": true},
    "profiles": [{"name": "Talk"}, {"name": "Break"}], "active_profile": 0})";
}

TEST_F(UiShot, TheRailsXKeyMirrorsTheOutputAndSavesIt) {
    std::ofstream(dir.file("expert.json")) << settings_in("expert");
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

TEST_F(UiShot, TheRailIsDrawnInBothModesCompactAndNotInBothThemes) {
    for (const char* mode : {"starter", "expert"}) {
        const std::string file = std::string(mode) + ".json";
        std::ofstream(dir.file(file)) << settings_in(mode);
        // The surface's rail is compact in a window under 900 points high.
        for (const auto& [size, height] : {std::pair{"420x800", "compact"}, std::pair{"420x960", "full"}})
            for (const char* theme : {"dark", "light"}) {
                const Outcome out =
                    shot({"--settings", file, "--size", size, "--theme", theme, "panel:rail"});
                ASSERT_EQ(out.exit, 0) << mode << " " << height << " " << theme << ": " << out.output;
            }
    }
}

} // namespace ui_shot_rail_tests
} // namespace zevo::ui_shot_testing
