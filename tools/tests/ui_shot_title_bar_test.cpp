// zevo-ui-shot on the title bar of a real App: Preview shows the preview
// window, which the settings file keeps, and the toggle says it is on;
// the window buttons reach the stand-in for the window layer only.
#include "tools/tests/ui_shot_fixture.hpp"

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace zevo::ui_shot_testing {
namespace ui_shot_title_bar_tests {

constexpr std::string_view preview_closed = R"({
  "version": 3,
  "device_name": "Zevo Studio",
  "source_camera_index": 0,
  "check_updates": false,
  "web_annotation_control": false,
  "profiles": [{"name": "Intro"}],
  "active_profile": 0,
  "ui": {"tour_done": true, "preview_open": false}
})";

TEST_F(UiShot, PreviewIsSavedOpenAndShownSelected) {
    std::ofstream(dir.file("bar.json")) << preview_closed;
    const Outcome out = shot({"--settings", "bar.json", "--script",
                              script("frames 2\nclick Preview\nframes 2\nclick Maximize\nframes 2\n"),
                              "--tree", "t.json", "panel:title-bar"});
    ASSERT_EQ(out.exit, 0) << out.output;

    const auto saved = json::value_from_str(read_file(dir.file("appdata") / "Zevox2" / "config.json"));
    ASSERT_TRUE(saved);
    EXPECT_EQ((*saved)["ui"]["preview_open"], json::JsonValue(true));

    const json::JsonValue t = tree("t.json");
    std::vector<json::JsonValue> preview;
    for (const json::JsonValue& n : nodes(t, "main", "Preview"))
        if (n["role"] == json::JsonValue("button"))
            preview.push_back(n);
    ASSERT_EQ(preview.size(), 1u) << read_file(dir.file("t.json"));
    EXPECT_EQ(preview.front()["selected"], json::JsonValue(true));
    EXPECT_FALSE(nodes(t, "main", "Restore").empty()) << "the stand-in window is maximised";
    EXPECT_FALSE(nodes(t, "main", "Asked of the window: maximise").empty());
}

} // namespace ui_shot_title_bar_tests
} // namespace zevo::ui_shot_testing
