// zevo-ui-shot on the Layers panel and the Border card: the visibility box
// of one layer hides that layer alone, saved as the program saves it; the
// card lists its switch and its Reset button.
#include "tools/tests/ui_shot_fixture.hpp"

#include <fstream>

namespace zevo::ui_shot_testing {
namespace ui_shot_layers_tests {

// Layers "A", "B" and "C" (ids 1 to 3), all shown.
constexpr std::string_view three_layers = R"({
  "version": 3,
  "device_name": "Zevo Studio",
  "source_camera_index": 0,
  "check_updates": false,
  "web_annotation_control": false,
  "profiles": [{"name": "Main", "layers": [
    {"id": 1, "name": "A", "enabled": true, "visibility": {"live": true, "blanked": false, "counting": false},
     "placement": {"anchor": "TopLeft", "offset_x": 0.1, "offset_y": 0.1, "flip_h": false, "flip_v": false},
     "kind": {"type": "Image", "path": "/media/logo.png", "media": {"scale": 0.5, "opacity": 1}}},
    {"id": 2, "name": "B", "enabled": true, "visibility": {"live": true, "blanked": false, "counting": false},
     "placement": {"anchor": "TopLeft", "offset_x": 0.2, "offset_y": 0.2, "flip_h": false, "flip_v": false},
     "kind": {"type": "Image", "path": "/media/badge.png", "media": {"scale": 0.25, "opacity": 1}}},
    {"id": 3, "name": "C", "enabled": true, "visibility": {"live": true, "blanked": false, "counting": false},
     "placement": {"anchor": "TopLeft", "offset_x": 0.3, "offset_y": 0.3, "flip_h": false, "flip_v": false},
     "kind": {"type": "Image", "path": "/media/inset.png", "media": {"scale": 0.75, "opacity": 1}}}
  ]}],
  "active_profile": 0
})";

// Reads what the latest run left on disk, so call it after a shot has exited. The result is
// returned by value, which lets a caller keep one run's layers while the next run rewrites the
// file. The check is an EXPECT because a fatal ASSERT cannot be used in a function that returns a
// value; a file that does not parse gives a default value.
json::JsonValue saved_layers(const TempDir& dir) {
    const auto saved = json::value_from_str(read_file(dir.file("appdata") / "Zevox2" / "config.json"));
    EXPECT_TRUE(saved);
    return saved ? (*saved)["profiles"][0]["layers"] : json::JsonValue();
}

// Two runs on the same settings file: the first clicks nothing and gives the baseline, the second
// hides C. Comparing with the baseline instead of the input text keeps anything the program adds
// or reformats on saving from counting as a change.
TEST_F(UiShot, TheVisibilityBoxHidesThatLayerAlone) {
    std::ofstream(dir.file("layers.json")) << three_layers;
    // The layers as the program writes them, before any click.
    const Outcome before =
        shot({"--settings", "layers.json", "--script", script("frames 2\n"), "panel:layers"});
    ASSERT_EQ(before.exit, 0) << before.output;
    const json::JsonValue untouched = saved_layers(dir);
    ASSERT_EQ(untouched.as_array()->size(), 3u);

    // The label ends in the layer's name, which is how the click reaches the box of C and not that
    // of A or B. C is third in the list, so its result is at index 2.
    const Outcome out =
        shot({"--settings", "layers.json", "--script",
              script("frames 2\nclick Show or hide this layer without deleting it C\nframes 2\n"), "--tree",
              "t.json", "panel:layers"});
    ASSERT_EQ(out.exit, 0) << out.output;

    const json::JsonValue layers = saved_layers(dir);
    ASSERT_EQ(layers.as_array()->size(), 3u);
    // A and B are compared as whole objects, so a change to any of their fields fails. C cannot
    // be, since its enabled flag must differ; its id and kind are compared separately to show it
    // is still the same layer.
    EXPECT_EQ(layers[0], untouched[0]);
    EXPECT_EQ(layers[1], untouched[1]);
    EXPECT_EQ(layers[2]["id"], json::JsonValue(3));
    EXPECT_EQ(layers[2]["enabled"], json::JsonValue(false));
    EXPECT_EQ(layers[2]["kind"], untouched[2]["kind"]);

    // Exactly one match is required before box[0] is read, and its unticked state must agree with
    // the false saved above.
    const auto box = nodes(tree("t.json"), "main", "Show or hide this layer without deleting it C");
    ASSERT_EQ(box.size(), 1u);
    EXPECT_EQ(box[0]["checked"], json::JsonValue(false));
}

// Runs without a settings file or a script, since only the card's first appearance matters. The
// switch must be listed once, while Reset may occur more than once and only its first node is
// checked.
TEST_F(UiShot, TheBorderCardListsItsSwitchAndReset) {
    const Outcome out = shot({"--tree", "t.json", "panel:border-card"});
    ASSERT_EQ(out.exit, 0) << out.output;
    const json::JsonValue t = tree("t.json");
    const auto frame = nodes(t, "main", "Frame the whole picture");
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_EQ(frame[0]["role"], json::JsonValue("check-box"));
    const auto reset = nodes(t, "main", "Reset");
    ASSERT_FALSE(reset.empty());
    EXPECT_EQ(reset[0]["role"], json::JsonValue("button"));
}

} // namespace ui_shot_layers_tests
} // namespace zevo::ui_shot_testing
