// zevo-ui-shot on the General page's Backups card: Import takes the scenes
// of the file the dialog answers, appends them to the settings file and says
// so; the cards are drawn in both themes for review.
#include "tools/tests/ui_shot_fixture.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace zevo::ui_shot_testing {
namespace ui_shot_backups_tests {

// The scenes carry nothing but a name, which is all that the test compares.
constexpr std::string_view two_scenes = R"({"profiles": [{"name": "Guest"}, {"name": "Outro"}]})";

// Frames pass after each click, so that the interface can react before the next step and before
// the tree is taken.
constexpr std::string_view import_script = "click Backups\nframes 2\nclick Import…\nframes 2\n";

// Keeps the order of the file, so a comparison also checks where a scene was added. Without a
// profiles list the result is empty, and a profile whose name is not a string is left out.
std::vector<std::string> scene_names(const json::JsonValue& file) {
    std::vector<std::string> names;
    if (const auto* profiles = file["profiles"].as_array())
        for (const json::JsonValue& p : *profiles)
            if (const auto* name = p["name"].as_string())
                names.push_back(*name);
    return names;
}

} // namespace ui_shot_backups_tests
} // namespace zevo::ui_shot_testing

using namespace zevo::ui_shot_testing;
using namespace zevo::ui_shot_testing::ui_shot_backups_tests;

// Runs one import from start to end and checks it twice: in the settings file that was saved and
// in the message on the page.
TEST_F(UiShot, BackupsImportAppendsTheFilesTwoScenesAndSaysSo) {
    std::ofstream(dir.file("settings.json")) << expert_settings;
    std::ofstream(dir.file("scenes.json")) << two_scenes;
    // Stands in for the file dialog: the path written here is the answer that Import gets, and
    // ZEVO_UI_SHOT_FILES names the file that holds it.
    std::ofstream(dir.file("answers.txt")) << dir.file("scenes.json").string() << "\n";
    ::setenv("ZEVO_UI_SHOT_FILES", dir.file("answers.txt").c_str(), 1);
    const Outcome out = shot({"--settings", "settings.json", "--script", script(std::string(import_script)),
                              "--tree", "tree.json", "card:general"});
    ::unsetenv("ZEVO_UI_SHOT_FILES");
    // Checked only after the variable is unset: a failing ASSERT leaves the test at once, and the
    // variable would stay set for later tests in this process.
    ASSERT_EQ(out.exit, 0) << out.output;

    const std::filesystem::path saved = dir.file("appdata") / "Zevox2" / "config.json";
    const auto file = zevo::json::value_from_str(read_file(saved));
    ASSERT_TRUE(file) << read_file(saved);
    // "Intro" comes from expert_settings, the other two from two_scenes. The order matters:
    // imported scenes in front of "Intro" would fail.
    EXPECT_EQ(scene_names(*file), (std::vector<std::string>{"Intro", "Guest", "Outro"}))
        << "the file's scenes after the existing one";
    EXPECT_FALSE(nodes(tree(), "main", "Imported 2 scene(s).").empty()) << out.output;
}

// Passes when both runs exit with 0; how the cards look is not compared with anything. A failure
// in the dark theme ends the test before the light one is drawn.
TEST_F(UiShot, BackupsAndGuideCardsAreDrawnInBothThemes) {
    std::ofstream(dir.file("settings.json")) << expert_settings;
    for (const char* theme : {"dark", "light"}) {
        const Outcome out =
            shot({"--settings", "settings.json", "--theme", theme, "--script",
                  script("click Backups\nclick Guide & support\nframes 2\n"), "card:general"});
        ASSERT_EQ(out.exit, 0) << theme << ": " << out.output;
    }
}
