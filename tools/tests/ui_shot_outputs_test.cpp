// zevo-ui-shot on the output windows: on a settings file with the switcher
// open, its monitor on and two scenes, the monitor's pop-out button opens
// the "Zevox Monitor" window at its start size beside the Switcher, and
// every window is written as a picture of its own; with the Preview open
// too, all four windows are drawn in both themes for review.
#include "tools/tests/ui_shot_fixture.hpp"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

namespace zevo {
namespace ui_shot_outputs_tests {

using ui_shot_testing::Outcome;
using ui_shot_testing::UiShot;

// A settings file with two scenes, the switcher open and its monitor on,
// and that `ui` object.
std::string two_scenes(std::string_view ui) {
    return std::string(R"({
  "version": 3,
  "device_name": "Zevo Studio",
  "source_camera_index": 0,
  "check_updates": false,
  "web_annotation_control": false,
  "switcher_open": true,
  "switcher_show_monitor": true,
  "profiles": [{"name": "Intro"}, {"name": "Talk"}],
  "active_profile": 0,
  "ui": )") +
           std::string(ui) + "}";
}

// The window of the tree with that title.
std::optional<json::JsonValue> window_titled(const json::JsonValue& t, std::string_view title) {
    for (const json::JsonValue& w : *t["windows"].as_array())
        if (w["title"] == json::JsonValue(title))
            return w;
    return std::nullopt;
}

TEST_F(UiShot, TheMonitorPopsOutOfTheSwitcherIntoItsOwnWindow) {
    std::ofstream(dir.file("s.json")) << two_scenes(R"({"mode": "expert", "tour_done": true})");
    const Outcome out = tool({"--settings", "s.json", "--script", script("click-id monitor-pop-out\n"),
                              "--tree", "tree.json", "--png", "out.png", "window:outputs"});
    ASSERT_EQ(out.exit, 0) << out.output;
    const json::JsonValue t = tree();
    const std::optional<json::JsonValue> monitor = window_titled(t, "Zevox Monitor");
    ASSERT_TRUE(monitor) << ui_shot_testing::read_file(dir.file("tree.json"));
    EXPECT_EQ((*monitor)["w"].as_f64(), 320.0);
    EXPECT_EQ((*monitor)["h"].as_f64(), 180.0);
    const std::optional<json::JsonValue> switcher = window_titled(t, "Switcher");
    ASSERT_TRUE(switcher);
    EXPECT_EQ((*switcher)["w"].as_f64(), 240.0);
    EXPECT_EQ((*switcher)["h"].as_f64(), 44.0 * 2 + 471) << "sized as it opened, the monitor inside";
    EXPECT_TRUE(window_titled(t, "Interact \u2014 https://example.com/sign-in"));
    EXPECT_FALSE(window_titled(t, "Zevo Studio Preview")) << "not asked for";
    for (const char* picture : {"out.png", "out-switcher.png", "out-monitor.png", "out-interact.png"})
        EXPECT_TRUE(std::filesystem::exists(dir.file(picture))) << picture;
}

TEST_F(UiShot, TheOutputWindowsWithThePreviewAreDrawnInBothThemes) {
    std::ofstream(dir.file("s.json"))
        << two_scenes(R"({"mode": "expert", "tour_done": true, "preview_open": true})");
    for (const std::string theme : {"dark", "light"}) {
        const Outcome out =
            shot({"--settings", "s.json", "--theme", theme, "--script", script("click-id monitor-pop-out\n"),
                  "--tree", "tree.json", "window:outputs"});
        ASSERT_EQ(out.exit, 0) << theme << ": " << out.output;
        const std::optional<json::JsonValue> preview = window_titled(tree(), "Zevo Studio Preview");
        ASSERT_TRUE(preview) << theme;
        EXPECT_EQ((*preview)["w"].as_f64(), 480.0) << theme;
        EXPECT_EQ((*preview)["h"].as_f64(), 270.0) << theme;
        for (const char* title : {"Switcher", "Zevox Monitor", "Interact \u2014 https://example.com/sign-in"})
            EXPECT_TRUE(window_titled(tree(), title)) << theme << ": " << title;
    }
}

} // namespace ui_shot_outputs_tests
} // namespace zevo
