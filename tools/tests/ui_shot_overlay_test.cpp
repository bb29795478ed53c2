// zevo-ui-shot on the stage's overlays: a presenter note drawn on its own
// background over the picture, in both themes.
#include "tools/tests/ui_shot_fixture.hpp"

#include "zevo-core/pictures.hpp"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <span>
#include <string>

namespace zevo::ui_shot_testing {
namespace ui_shot_overlay_tests {

TEST_F(UiShot, TheStageDrawsANoteOnItsBackgroundInBothThemes) {
    std::ofstream(dir.file("note.json"))
        << R"({"version": 3, "device_name": "Zevo Camera", "source_camera_index": 0,
        "check_updates": false, "web_annotation_control": false,
        "profiles": [{"name": "Talk", "notes": [{"id": 1, "text": "- Intro **now**",
            "rect": {"x": 0.6, "y": 0.1, "w": 0.3, "h": 0.2},
            "font_color": {"r": 30, "g": 30, "b": 30}, "background": {"r": 255, "g": 244, "b": 168},
            "font_size": 18, "opacity": 1}]}]})";
    // At 1280 x 720 the picture is the whole window: the note covers
    // (768, 72) to (1152, 216), its text at the top left, so its bottom
    // right shows the background alone.
    for (const char* theme : {"dark", "light"}) {
        const std::string png = std::string(theme) + ".png";
        const Outcome out = tool({"--theme", theme, "--size", "1280x720", "--settings", "note.json",
                                  "--script", script("wait 1\n"), "--png", png, "panel:stage"});
        ASSERT_EQ(out.exit, 0) << theme << ": " << out.output;
        const std::string bytes = read_file(dir.file(png));
        const std::optional<RgbaImage> picture =
            pictures::decode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
        ASSERT_TRUE(picture) << theme;
        ASSERT_EQ(picture->width, 1280u);
        ASSERT_EQ(picture->height, 720u);
        const std::uint8_t* pixel = &picture->pixels[(205u * picture->width + 1130u) * 4];
        const int want[] = {255, 244, 168};
        for (int c = 0; c < 3; ++c)
            EXPECT_LE(std::abs(pixel[c] - want[c]), 4) << theme << ", channel " << c;
    }
}

} // namespace ui_shot_overlay_tests
} // namespace zevo::ui_shot_testing
