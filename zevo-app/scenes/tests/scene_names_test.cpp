// Names for copied and restored scenes: the base of a numbered name, the
// first free number, blanks, letter case and a full range.
#include "zevo-app/scenes/scene_names.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zevo::strip {
namespace scene_names_tests {

std::vector<Profile> scenes_named(const std::vector<std::string>& names) {
    std::vector<Profile> scenes;
    for (const std::string& name : names)
        scenes.push_back(Profile::make(name));
    return scenes;
}

TEST(UniqueSceneName, TheRuleOnAListWithNumberedNames) {
    const std::vector<Profile> scenes = scenes_named({"Intro", "Talk", "Talk 2", "Talk +5", "Q&A 7"});
    const struct {
        std::string given;
        std::string want;
    } cases[] = {
        {"Outro", "Outro"},
        {"  \tOutro \n", "Outro"},
        {"", "Scene"},
        {"   ", "Scene"},
        {"Intro", "Intro 2"},
        {"Talk", "Talk 3"},
        {"Talk 2", "Talk 3"},
        {"Talk +5", "Talk 3"},
        {"Q&A 7", "Q&A 2"},
        // Trimmed first, so a padded taken name is still taken.
        {" Intro ", "Intro 2"},
        // Letter case makes another name.
        {"intro", "intro"},
        {"TALK", "TALK"},
        // Ideographic spaces are white space too.
        {"\u3000Intro\u3000", "Intro 2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(unique_scene_name(scenes, c.given), c.want) << '"' << c.given << '"';
}

TEST(UniqueSceneName, OnlyAnUnsignedThirtyTwoBitNumberEndsTheBase) {
    const struct {
        std::string taken;
        std::string want;
    } cases[] = {
        {"Scene 007", "Scene 2"},
        {"Scene -3", "Scene -3 2"},
        {"Scene 4294967295", "Scene 2"},
        {"Scene 4294967296", "Scene 4294967296 2"},
        {"Scene +", "Scene + 2"},
        {"Scene ++4", "Scene ++4 2"},
        {"Scene 5x", "Scene 5x 2"},
        {"Scene 1.5", "Scene 1.5 2"},
        {"Scene 00000000000000000000042", "Scene 2"},
        {"42", "42 2"},
        {"Take  3", "Take  2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(unique_scene_name(scenes_named({c.taken}), c.taken), c.want) << c.taken;
}

TEST(UniqueSceneName, ABlankNameAmongScenesNamedSceneIsNumbered) {
    EXPECT_EQ(unique_scene_name(scenes_named({"Scene"}), " "), "Scene 2");
    EXPECT_EQ(unique_scene_name(scenes_named({}), "Anything"), "Anything");
}

TEST(UniqueSceneName, WhenEveryNumberIsTakenTheNameComesBackAsGiven) {
    std::vector<std::string> names = {"Talk"};
    for (int n = 2; n <= 999; ++n)
        names.push_back("Talk " + std::to_string(n));
    std::vector<Profile> scenes = scenes_named(names);
    EXPECT_EQ(unique_scene_name(scenes, " Talk "), "Talk");
    EXPECT_EQ(unique_scene_name(scenes, "Talk 500"), "Talk 500");

    // One free number is found wherever it is.
    scenes[700].name = "Free";
    EXPECT_EQ(unique_scene_name(scenes, "Talk"), "Talk 701");
}

} // namespace scene_names_tests
} // namespace zevo::strip
