// zevo-ui-shot on the first-run tour.
#include "tools/tests/ui_shot_fixture.hpp"

#include <string>

namespace zevo::ui_shot_testing {
namespace ui_shot_tour_tests {

// Two runs from the same settings: the first checks only the saved file and so asks for no tree,
// the second checks only the tree.
TEST_F(UiShot, TourEscapeMarksItDoneAndGetStartedShowsTheInstallStep) {
    std::ofstream(dir.file("s.json")) << R"({"check_updates":false})";
    const Outcome closed =
        shot({"--settings", "s.json", "--script", script("wait 1\nkey Escape\nwait 1\n"), "window:tour"});
    ASSERT_EQ(closed.exit, 0) << closed.output;
    const auto saved = json::value_from_str(read_file(dir.file("appdata") / "Zevox2" / "config.json"));
    ASSERT_TRUE(saved);
    EXPECT_EQ((*saved)["ui"]["tour_done"], json::JsonValue(true));

    // The first run saved the tour as done. Removing its folder lets the second run start from
    // s.json alone.
    std::filesystem::remove_all(dir.file("appdata"));
    const Outcome started =
        shot({"--settings", "s.json", "--script", script("wait 1\nclick Get started\nwait 1\n"), "--tree",
              "t.json", "window:tour"});
    ASSERT_EQ(started.exit, 0) << started.output;
    const json::JsonValue t = tree("t.json");
    EXPECT_TRUE(has_label_starting(t, "Step 1 of 5 · Install camera")) << started.output;
    EXPECT_TRUE(has_label_starting(t, "Install the Zevo Studio camera"));
}

// The clicks walk the steps: "Get started" opens step 1, "Skip for now" step 2, "Next" the step
// with the starting scenes, and "Back" returns to step 2. The pick has to survive leaving its step
// backwards.
TEST_F(UiShot, TourStartingScenePickedThenBackIsMadeActiveAndSaved) {
    std::ofstream(dir.file("s.json")) << R"({"check_updates":false})";
    const Outcome out = shot({"--settings", "s.json", "--script",
                              script("wait 1\nclick Get started\nclick Skip for now\nclick Next\n"
                                     "click Two people\nclick Back\nwait 1\n"),
                              "--tree", "t.json", "window:tour"});
    ASSERT_EQ(out.exit, 0) << out.output;
    const auto saved = json::value_from_str(read_file(dir.file("appdata") / "Zevox2" / "config.json"));
    ASSERT_TRUE(saved);
    const auto* profiles = (*saved)["profiles"].as_array();
    // An empty list has to stop the test here, as back() would be invalid and size() - 1 would
    // wrap around.
    ASSERT_TRUE(profiles && !profiles->empty());
    EXPECT_EQ(profiles->back()["name"], json::JsonValue("Two people"));
    // The picked scene is last, so with three profiles the active index would be 2. A missing
    // field gives an empty optional and fails.
    EXPECT_EQ((*saved)["active_profile"].as_u64(), std::optional<std::uint64_t>(profiles->size() - 1));
    EXPECT_TRUE(has_label_starting(tree("t.json"), "Step 2 of 5 · Camera")) << out.output;
}

} // namespace ui_shot_tour_tests
} // namespace zevo::ui_shot_testing
