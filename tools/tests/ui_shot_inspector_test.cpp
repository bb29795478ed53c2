// zevo-ui-shot on the property inspector: an Image layer selected from the
// element list, its header dragged 300 points left and 150 down, then
// folded; the saved settings hold the free position and the fold. And Fit
// on the first box of a split screen, which changes that box alone.
#include "tools/tests/ui_shot_fixture.hpp"

#include <cstdint>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace zevo::ui_shot_testing {
namespace ui_shot_inspector_tests {

// The one layer is named Logo, the label the scripts click. The ui object holds neither
// inspector_pos nor inspector_min, so a position or a fold found in the saved file was put there
// by the run itself.
constexpr const char* expert_settings =
    R"({"version": 3, "device_name": "Zevo Camera", "source_camera_index": 0, "check_updates": false,
    "web_annotation_control": false, "ui": {"mode": "expert", "tour_done": true},
    "profiles": [{"name": "Talk", "layers": [{"id": 7, "name": "Logo", "enabled": true,
        "kind": {"type": "Image", "media": {"scale": 0.22, "opacity": 1,
                 "rect": {"x": 0.1, "y": 0.1, "w": 0.5, "h": 0.25}}}}]}]})";

// The press at (1120, 46) has to land on the header strip left of its buttons, which start at 1428
// - 170 = 1258; further right it would meet a button instead. The release at (820, 196) gives the
// 300 left and 150 down. The fold comes after the drag and goes by label, so the script needs no
// coordinates for the moved panel.
TEST_F(UiShot, TheInspectorIsDraggedFreeAndFoldedAndSavesBoth) {
    std::ofstream(dir.file("expert.json")) << expert_settings;
    // Docked right in a 1440-point window: the header strip runs from 1068
    // to 1428, 12 points down; its buttons take the right 170 points.
    const Outcome out = shot({"--settings", "expert.json", "--script",
                              script("wait 1\nclick Logo\nframes 2\ndrag 1120 46 820 196\nframes 2\n"
                                     "click Fold this panel away\nframes 2\n"),
                              "--tree", "t.json", "panel:inspector"});
    ASSERT_EQ(out.exit, 0) << out.output;

    auto saved = json::value_from_str(read_file(dir.file("appdata") / "Zevox2" / "config.json"));
    ASSERT_TRUE(saved);
    const json::JsonValue& pos = (*saved)["ui"]["inspector_pos"];
    // A position that is absent or null stops the test here, with the whole file printed, before
    // the array is dereferenced below.
    ASSERT_TRUE(pos.is_array()) << read_file(dir.file("appdata") / "Zevox2" / "config.json");
    ASSERT_EQ(pos.as_array()->size(), 2u);
    // The position is saved as two fractions, across and then down, rather than in points. Both 0
    // and 1 are accepted as ends of the range.
    std::vector<double> fractions;
    for (const json::JsonValue& fraction : *pos.as_array()) {
        ASSERT_TRUE(fraction.as_f64());
        fractions.push_back(*fraction.as_f64());
        EXPECT_GE(fractions.back(), 0.0);
        EXPECT_LE(fractions.back(), 1.0);
    }
    // Only the direction is checked: less than 1 across and more than 0 down. No exact distance is
    // pinned, so the 300 and 150 points can change without touching these lines.
    EXPECT_LT(fractions[0], 1.0) << "moved left of the right edge";
    EXPECT_GT(fractions[1], 0.0) << "moved down";
    EXPECT_EQ((*saved)["ui"]["inspector_min"], json::JsonValue(true));
    const json::JsonValue t = tree("t.json");
    // The fold has to show on screen as well as in the file: a flag saved while the panel stayed
    // open would leave this label in the tree.
    EXPECT_TRUE(nodes(t, "main", "Fold this panel away").empty()) << "folded";
}

// The rectangle's sides differ, 0.4 by 0.3, so a quarter turn that swapped the saved width and
// height would be caught; equal sides would hide it.
TEST_F(UiShot, TheRotationOfAnImageLayerIsPickedInMoreOptionsAndItsRectangleStays) {
    std::ofstream(dir.file("expert.json"))
        << R"({"version": 3, "device_name": "Zevo Camera", "source_camera_index": 0, "check_updates": false,
    "web_annotation_control": false, "ui": {"mode": "expert", "tour_done": true},
    "profiles": [{"name": "Talk", "layers": [{"id": 7, "name": "Logo", "enabled": true,
        "kind": {"type": "Image", "media": {"scale": 0.22, "opacity": 1,
                 "rect": {"x": 0.1, "y": 0.1, "w": 0.4, "h": 0.3}}}}]}]})";
    const Outcome out = shot({"--settings", "expert.json", "--script",
                              script("wait 1\nclick Logo\nframes 2\nclick More options\nframes 2\n"
                                     "click 90°\nframes 2\n"),
                              "panel:inspector"});
    ASSERT_EQ(out.exit, 0) << out.output;

    const std::string text = read_file(dir.file("appdata") / "Zevox2" / "config.json");
    auto saved = json::value_from_str(text);
    ASSERT_TRUE(saved) << text;
    const json::JsonValue& layer = (*saved)["profiles"][0]["layers"][0];
    // The 90° choice is saved as the number 1, not as degrees.
    EXPECT_EQ(layer["placement"]["rotate"], json::JsonValue(1)) << text;
    const json::JsonValue& rect = layer["kind"]["media"]["rect"];
    const std::pair<const char*, double> sides[] = {{"x", 0.1}, {"y", 0.1}, {"w", 0.4}, {"h", 0.3}};
    for (const auto& [key, want] : sides) {
        ASSERT_TRUE(rect[key].as_f64()) << key << " " << text;
        EXPECT_NEAR(*rect[key].as_f64(), want, 1e-6) << key;
    }
}

// Neither slot names a fit in the input, so both values checked below are written by the program.
// Red is source 1, which the left slot shows, so clicking that label picks the first box before
// Fit is pressed.
TEST_F(UiShot, FitOnTheFirstBoxOfASplitScreenChangesThatBoxAlone) {
    std::ofstream(dir.file("boxes.json"))
        << R"({"version": 3, "device_name": "Zevo Camera", "source_camera_index": 0, "check_updates": false,
    "web_annotation_control": false, "ui": {"tour_done": true},
    "sources": {"sources": [{"id": 1, "name": "Red", "source": {"type": "Colour", "r": 200, "g": 0, "b": 0}},
                            {"id": 2, "name": "Blue", "source": {"type": "Colour", "r": 0, "g": 0, "b": 200}}],
                "next_id": 3},
    "profiles": [{"name": "Talk", "dual": {"slots": [
        {"source_id": 1, "rect": {"x": 0.0, "y": 0.0, "w": 0.5, "h": 1.0}},
        {"source_id": 2, "rect": {"x": 0.5, "y": 0.0, "w": 0.5, "h": 1.0}}]}}]})";
    const Outcome out =
        shot({"--settings", "boxes.json", "--script",
              script("wait 1\nclick Red\nframes 2\nclick Fit\nframes 2\n"), "panel:inspector"});
    ASSERT_EQ(out.exit, 0) << out.output;

    const std::string text = read_file(dir.file("appdata") / "Zevox2" / "config.json");
    auto saved = json::value_from_str(text);
    ASSERT_TRUE(saved) << text;
    const json::JsonValue& slots = (*saved)["profiles"][0]["dual"]["slots"];
    EXPECT_EQ(slots[0]["fit"], json::JsonValue("Contain")) << text;
    EXPECT_EQ(slots[1]["fit"], json::JsonValue("Fill")) << text;
    // The source id ties the unchanged Fill to Blue's box, so swapped slots would not pass.
    EXPECT_EQ(slots[1]["source_id"], json::JsonValue(2)) << text;
}

} // namespace ui_shot_inspector_tests
} // namespace zevo::ui_shot_testing
