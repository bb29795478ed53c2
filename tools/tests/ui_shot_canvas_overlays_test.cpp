// zevo-ui-shot on the real program over a scene with nothing to show: the
// main window's preview notice says so over the canvas with its "Choose a
// source" button, which opens the settings on the Scene page; the window
// with the notice, the first-use tip and the canvas toolbar is drawn in
// both themes for review.
#include "tools/tests/ui_shot_fixture.hpp"

#include "zevo-core/config/app_config.hpp"

#include <filesystem>
#include <fstream>
#include <string>

namespace zevo::ui_shot_testing {
namespace ui_shot_canvas_overlays_tests {

constexpr const char* nothing_to_show = "This scene has nothing to show yet, so the picture is black.";

// One scene without a main source but with a text layer, so that the
// program does not offer the New scene window by itself; the tour done.
std::string settings() {
    AppConfig c;
    c.check_updates = false;
    c.web_annotation_control = false;
    c.ui.tour_done = true;
    Profile scene = Profile::make("Talk");
    Layer text = Layer::make_of_kind(NewLayerKind::Text, 7);
    text.name = "Title";
    scene.layers.push_back(text);
    c.profiles = {scene};
    c.active_profile = 0;
    return c.serialize();
}

TEST_F(UiShot, TheNoticeOverTheCanvasSaysThereIsNothingToShowAndOffersASource) {
    std::ofstream(dir.file("s.json")) << settings();
    const Outcome out = shot({"--settings", "s.json", "--size", "1600x1000", "--script",
                              script("wait 1\nmove 800 600\nframes 3\n"), "--tree", "t.json", "app"});
    ASSERT_EQ(out.exit, 0) << out.output;
    const json::JsonValue t = tree("t.json");
    const auto message = nodes(t, "main", nothing_to_show);
    ASSERT_FALSE(message.empty()) << "the notice's message";
    int buttons = 0;
    for (const json::JsonValue& n : nodes(t, "main", "Choose a source"))
        buttons += n["role"] == json::JsonValue("button") ? 1 : 0;
    EXPECT_EQ(buttons, 1);
    // 16 points in from the canvas's left edge (right of the 92-point rail).
    const auto dismiss = nodes(t, "main", "Dismiss");
    ASSERT_EQ(dismiss.size(), 1u);
    EXPECT_GT(message[0]["rect"]["x"].as_f64().value_or(0), 92 + 16);
    EXPECT_FALSE(nodes(t, "main", "Got it").empty()) << "the first-use tip";
    EXPECT_FALSE(nodes(t, "main", "Undo").empty()) << "the canvas toolbar under the pointer";
}

// The click opens the settings on the Scene page, and the first-use tip
// keeps away from that window.
TEST_F(UiShot, ChooseASourceOpensTheSettingsOnTheScenePage) {
    std::ofstream(dir.file("s.json")) << settings();
    const Outcome out =
        shot({"--settings", "s.json", "--size", "1600x1000", "--script",
              script("wait 1\nclick Choose a source\nframes 3\n"), "--tree", "t.json", "app"});
    ASSERT_EQ(out.exit, 0) << out.output;
    const json::JsonValue t = tree("t.json");
    EXPECT_TRUE(nodes(t, "main", "Got it").empty());
    const auto row = nodes(t, "main", "Scene, Source, layers, look");
    ASSERT_EQ(row.size(), 1u);
    EXPECT_EQ(row[0]["selected"], json::JsonValue(true));
}

TEST_F(UiShot, TheCanvasOverlaysAreDrawnInBothThemes) {
    std::ofstream(dir.file("s.json")) << settings();
    for (const char* theme : {"dark", "light"}) {
        const Outcome out = shot({"--settings", "s.json", "--size", "1600x1000", "--theme", theme, "--script",
                                  script("wait 1\nmove 800 600\nframes 3\n"), "app"});
        ASSERT_EQ(out.exit, 0) << theme << ": " << out.output;
    }
}

} // namespace ui_shot_canvas_overlays_tests
} // namespace zevo::ui_shot_testing
