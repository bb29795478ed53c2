// zevo-ui-shot on the support surface.
#include "tools/tests/ui_shot_fixture.hpp"

#include <filesystem>

namespace zevo::ui_shot_testing {
namespace ui_shot_support_tests {

// The label of the first node that starts with `start`.
std::string label_starting(const json::JsonValue& t, std::string_view start) {
    // A label that is no string gives a null pointer, which is tested before starts_with.
    for (const json::JsonValue& n : *t["nodes"].as_array())
        if (const auto* label = n["label"].as_string(); label && label->starts_with(start))
            return *label;
    // An empty string means no match, and both uses below fail on it.
    return {};
}

} // namespace ui_shot_support_tests
} // namespace zevo::ui_shot_testing

using namespace zevo::ui_shot_testing;
using namespace zevo::ui_shot_testing::ui_shot_support_tests;

// The server address is a port on the local machine, so the offline message depends on the
// connection failing there. The wait comes before the click on the save button.
TEST_F(UiShot, SupportWindowOfflineSavesTheDiagnosticsFile) {
    std::ofstream(dir.file("s.json")) << R"({"server_url":"https://127.0.0.1:1","check_updates":false})";
    const Outcome out =
        shot({"--settings", "s.json", "--script", script("wait 7\nclick Save diagnostics file…\n"), "--tree",
              "t.json", "window:support"});
    ASSERT_EQ(out.exit, 0) << out.output;
    const zevo::json::JsonValue t = tree("t.json");
    EXPECT_TRUE(has_label_starting(t, "You seem to be offline"));

    const std::string saved = label_starting(t, "Diagnostics saved: ");
    ASSERT_FALSE(saved.empty()) << out.output;
    // Cuts off the 19 characters of the prefix, which leaves the path the surface reported.
    const std::filesystem::path file = saved.substr(std::string_view("Diagnostics saved: ").size());
    EXPECT_TRUE(file.filename().string().starts_with("zevo-diagnostics-")) << file;
    EXPECT_EQ(file.extension(), ".txt");
    EXPECT_TRUE(read_file(file).starts_with("Zevo Studio diagnostics\n"));
    // The folder is handed to the opener, which the surface shows.
    EXPECT_EQ(label_starting(t, "Opened: "), "Opened: " + file.parent_path().string());
    // Failed EXPECT checks still reach this line and the file is removed, but a failed ASSERT
    // above returns first and leaves it behind.
    std::filesystem::remove(file);
}
