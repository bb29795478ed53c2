// zevo-ui-shot on the sources surface: a click on "Show this" makes the
// active scene show that entry, saved as the program saves it.
#include "tools/tests/ui_shot_fixture.hpp"

#include <filesystem>
#include <fstream>

namespace zevo::ui_shot_testing {
namespace ui_shot_sources_tests {

// A library of a camera (shown by the active scene) and a colour.
constexpr std::string_view two_sources = R"({
  "version": 3,
  "device_name": "Zevo Studio",
  "source_camera_index": 0,
  "check_updates": false,
  "web_annotation_control": false,
  "sources": {
    "sources": [
      {"id": 1, "name": "Cam", "source": {"type": "Camera"}},
      {"id": 2, "name": "Board", "source": {"type": "Colour", "r": 20, "g": 60, "b": 110}}
    ],
    "next_id": 3
  },
  "profiles": [{"name": "Main", "source_id": 1}],
  "active_profile": 0
})";

// The node labelled `label` on the list row whose name is `name`.
json::JsonValue in_row(const json::JsonValue& t, std::string_view name, std::string_view label) {
    double row_y = -1;
    for (const json::JsonValue& n : *t["nodes"].as_array())
        if (n["label"] == json::JsonValue(name) && n["role"] == json::JsonValue("selectable"))
            row_y = n["rect"]["y"].as_f64().value_or(0) + n["rect"]["h"].as_f64().value_or(0) / 2;
    for (const json::JsonValue& n : *t["nodes"].as_array()) {
        const double y = n["rect"]["y"].as_f64().value_or(0) + n["rect"]["h"].as_f64().value_or(0) / 2;
        if (n["label"] == json::JsonValue(label) && row_y >= 0 && y > row_y - 6 && y < row_y + 6)
            return n;
    }
    return json::JsonValue();
}

TEST_F(UiShot, ShowThisMakesTheActiveSceneShowTheEntry) {
    std::ofstream(dir.file("two.json")) << two_sources;
    const Outcome out =
        shot({"--settings", "two.json", "--script", script("frames 2\nclick Show this\nframes 2\n"), "--tree",
              "t.json", "panel:sources"});
    ASSERT_EQ(out.exit, 0) << out.output;

    const auto saved = json::value_from_str(read_file(dir.file("appdata") / "Zevox2" / "config.json"));
    ASSERT_TRUE(saved);
    EXPECT_EQ((*saved)["profiles"][0]["source_id"], json::JsonValue(2));

    const json::JsonValue t = tree("t.json");
    const json::JsonValue showing = in_row(t, "Board", "Showing");
    ASSERT_TRUE(showing.is_object()) << "Board's row shows \"Showing\"";
    EXPECT_EQ(showing["enabled"], json::JsonValue(false));
    EXPECT_TRUE(in_row(t, "Cam", "Show this").is_object());
}

} // namespace ui_shot_sources_tests
} // namespace zevo::ui_shot_testing
