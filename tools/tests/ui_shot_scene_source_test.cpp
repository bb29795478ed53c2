// zevo-ui-shot on the scene source surface: a picked arrangement reaches
// the settings file with the boxes' sources kept.
#include "tools/tests/ui_shot_fixture.hpp"

namespace zevo::ui_shot_testing {
namespace ui_shot_scene_source_tests {

// One scene split "Presenter left, content right", a camera in the first
// box and the screen in the second.
constexpr std::string_view split_settings = R"({
  "version": 3,
  "device_name": "",
  "source_camera_index": 0,
  "profiles": [{
    "name": "Talk",
    "dual": {"slots": [
      {"source_id": 1, "rect": {"x": 0.019, "y": 0.083, "w": 0.136, "h": 0.327}},
      {"source_id": 2, "rect": {"x": 0.172, "y": 0.083, "w": 0.806, "h": 0.803}}
    ]}
  }],
  "sources": {"sources": [
    {"id": 1, "name": "Camera", "source": {"type": "Camera"}},
    {"id": 2, "name": "Screen", "source": {"type": "Screen", "cursor": false}}
  ], "next_id": 3}
})";

TEST_F(UiShot, PickingThreeBoxesKeepsTheSourcesOfTheFirstTwo) {
    std::ofstream(dir.file("s.json")) << split_settings;
    const Outcome out =
        shot({"--settings", "s.json", "--script",
              script("click-id dual-layout\nframes 2\nclick Three boxes side by side\nframes 2\n"), "--tree",
              "t.json", "card:scene-source"});
    ASSERT_EQ(out.exit, 0) << out.output;
    EXPECT_TRUE(has_label_starting(tree("t.json"), "Box 3"));

    auto saved = json::value_from_str(read_file(dir.file("appdata") / "Zevox2" / "config.json"));
    ASSERT_TRUE(saved);
    const json::JsonValue& scene = (*saved)["profiles"][0];
    const json::JsonValue& boxes = scene["dual"]["slots"];
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0]["source_id"].as_u64(), std::optional<std::uint64_t>(1));
    EXPECT_EQ(boxes[1]["source_id"].as_u64(), std::optional<std::uint64_t>(2));
    EXPECT_TRUE(boxes[2]["source_id"].is_null());
}

} // namespace ui_shot_scene_source_tests
} // namespace zevo::ui_shot_testing
