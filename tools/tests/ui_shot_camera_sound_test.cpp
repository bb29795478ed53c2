// zevo-ui-shot on the settings window's Camera & sound page of a real App
// in Expert mode: the camera name typed into its field is what the saved
// settings hold, and the page with both cards open is drawn in each theme.
#include "tools/tests/ui_shot_fixture.hpp"

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace zevo::ui_shot_testing {
namespace ui_shot_camera_sound_tests {

constexpr std::string_view to_the_page = "click Camera & sound, What other apps receive\nframes 2\n";

} // namespace ui_shot_camera_sound_tests
} // namespace zevo::ui_shot_testing

using namespace zevo::ui_shot_testing;
using namespace zevo::ui_shot_testing::ui_shot_camera_sound_tests;

TEST_F(UiShot, CameraSoundPageSavesTheTypedCameraName) {
    std::ofstream(dir.file("expert.json")) << expert_settings;
    const std::string typing =
        std::string(to_the_page) + "click-id device-name\nkey Ctrl+A\ntype Studio Cam\nframes 2\n";
    const Outcome out = shot({"--settings", "expert.json", "--script", script(typing), "window:settings"});
    ASSERT_EQ(out.exit, 0) << out.output;
    const std::filesystem::path saved = dir.file("appdata") / "Zevox2" / "config.json";
    const auto settings = zevo::json::value_from_str(read_file(saved));
    ASSERT_TRUE(settings) << read_file(saved);
    EXPECT_EQ((*settings)["device_name"], zevo::json::JsonValue("Studio Cam")) << read_file(saved);
}

TEST_F(UiShot, CameraSoundPageWithBothCardsOpenInEachTheme) {
    std::ofstream(dir.file("expert.json")) << expert_settings;
    const std::string opening = std::string(to_the_page) +
                                // The cards sit below the fold: the body's scroll
                                // bar at the window's right edge is dragged to its
                                // end before each.
                                "drag 1175 200 1175 700\nframes 3\nclick Background removal\nframes 2\n"
                                "drag 1175 200 1175 700\nframes 3\nclick Background web pages\nframes 2\n"
                                "drag 1175 200 1175 900\nframes 3\n";
    for (const char* theme : {"dark", "light"}) {
        const Outcome out = shot({"--theme", theme, "--settings", "expert.json", "--script", script(opening),
                                  "--tree", "page.json", "window:settings"});
        ASSERT_EQ(out.exit, 0) << out.output;
        const zevo::json::JsonValue t = tree("page.json");
        EXPECT_FALSE(nodes(t, "main", "0 headless browser(s) running right now.").empty())
            << read_file(dir.file("page.json"));
        EXPECT_FALSE(nodes(t, "main", "Track who is cut out, frame to frame").empty()) << theme;
    }
}
