// zevo-ui-shot on the Remote Control window.
#include "tools/tests/ui_shot_fixture.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>

namespace zevo::ui_shot_testing {
namespace ui_shot_remote_tests {

// A loopback port nobody listens on now.
std::uint16_t free_port() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t size = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(fd);
    return ntohs(address.sin_port);
}

TEST_F(UiShot, RemoteWindowSwitchedOnSavesAndShowsTheCodeOrTheNetworkHint) {
    // A port nobody listens on now, so runs side by side never meet.
    const std::uint16_t port = free_port();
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
