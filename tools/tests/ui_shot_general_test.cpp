// zevo-ui-shot on the settings window's General page: picking Deutsch in
// the language list writes "de" to the settings file and closes the list,
// and the page is drawn in both themes for review.
#include "tools/tests/ui_shot_fixture.hpp"

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace zevo::ui_shot_testing {
namespace ui_shot_general_tests {

constexpr std::string_view english = R"({
  "version": 3,
  "device_name": "Zevo Studio",
  "source_camera_index": 0,
  "check_updates": false,
  "web_annotation_control": false,
  "language": "en",
  "setup_dismissed": true,
  "profiles": [{"name": "Intro"}],
  "active_profile": 0,
  "ui": {"mode": "expert", "tour_done": true, "suggested": true}
})";

constexpr std::string_view to_general = "click General, Recordings, start-up, look\nframes 2\n";

} // namespace ui_shot_general_tests
} // namespace zevo::ui_shot_testing

using namespace zevo::ui_shot_testing;
using namespace zevo::ui_shot_testing::ui_shot_general_tests;

TEST_F(UiShot, GeneralPagePickingDeutschSavesTheCodeAndClosesTheList) {
    std::ofstream(dir.file("english.json")) << english;
    const std::string pick = std::string(to_general) + "click English\nclick Deutsch\nframes 2\n";
    Outcome out = shot(
        {"--settings", "english.json", "--script", script(pick), "--tree", "picked.json", "window:settings"});
    ASSERT_EQ(out.exit, 0) << out.output;
    const std::filesystem::path saved = dir.file("appdata") / "Zevox2" / "config.json";
    const auto file = zevo::json::value_from_str(read_file(saved));
    ASSERT_TRUE(file) << read_file(saved);
    EXPECT_EQ((*file)["language"], zevo::json::JsonValue("de"));
    const zevo::json::JsonValue t = tree("picked.json");
    EXPECT_TRUE(nodes(t, "main", "Español").empty()) << "the list closed";
    EXPECT_FALSE(nodes(t, "main", "Deutsch").empty()) << "the drop-down names the new language";
}

TEST_F(UiShot, GeneralPageIsDrawnInBothThemes) {
    std::ofstream(dir.file("english.json")) << english;
    for (const char* theme : {"dark", "light"}) {
        Outcome out = shot({"--settings", "english.json", "--theme", theme, "--script",
                            script(std::string(to_general)), "window:settings"});
        ASSERT_EQ(out.exit, 0) << theme << ": " << out.output;
    }
}
