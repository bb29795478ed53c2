// zevo-ui-shot on the Remote Control window.
#include "testing/child_process.hpp"
#include "tools/tests/ui_shot_fixture.hpp"

#include <cstdint>
#include <string>

namespace zevo::ui_shot_testing {
namespace ui_shot_remote_tests {

TEST_F(UiShot, RemoteWindowSwitchedOnSavesAndShowsTheCodeOrTheNetworkHint) {
    // A port nobody listens on now, so runs side by side never meet.
    const auto port = static_cast<std::uint16_t>(zevo::testing::free_port());
    std::ofstream(dir.file("s.json"))
        << R"({"remote_enabled":false,"check_updates":false,"remote_port":)" << port << "}";
    const Outcome out =
        shot({"--settings", "s.json", "--script", script("wait 1\nclick Allow remote control\nwait 1\n"),
              "--tree", "t.json", "window:remote"});
    ASSERT_EQ(out.exit, 0) << out.output;

    const auto saved = json::value_from_str(read_file(dir.file("appdata") / "Zevox2" / "config.json"));
    ASSERT_TRUE(saved);
    EXPECT_EQ((*saved)["remote_enabled"], json::JsonValue(true));

    const json::JsonValue t = tree("t.json");
    // The row paints its title and hint as one text.
    EXPECT_TRUE(has_label_starting(t, "Scan with your phone camera") ||
                has_label_starting(t, "Link\nNo network address found"))
        << out.output;
    EXPECT_TRUE(has_label_starting(t, "Remote ready on port " + std::to_string(port) + "."));
}

} // namespace ui_shot_remote_tests
} // namespace zevo::ui_shot_testing
