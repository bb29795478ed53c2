// The program itself on the test display: start-up, the single-instance
// hand-over, closing the window, and the install and uninstall modes.
#include "zevo-app/entry/tests/program_harness.hpp"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <chrono>
#include <filesystem>
#include <string>

#include <signal.h>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace zevo::testing::program;

TEST(Program, StartsOnceAndClosesWithItsWindow) {
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr) << "run the tests under xvfb-run";
    Folders folders;
    const pid_t first = start(ZEVO_APP, {}, folders.environment());
    const auto window = wait_window(display, 90s);
    ASSERT_TRUE(window) << "no window titled Zevo Studio";
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, *window, &attributes);
    EXPECT_EQ(attributes.width, 1600);
    EXPECT_EQ(attributes.height, 1000);
    EXPECT_NE(folders.log().find("log: Zevo Studio 0.3.1 started"), std::string::npos) << folders.log();

    // A second instance hands over and ends; the first one stays. The log
    // tells one start and one hand-over.
    EXPECT_EQ(run(ZEVO_APP, {}, folders).code, 0);
    EXPECT_FALSE(wait_exit(first, 500ms));
    const std::string log = folders.log();
    const std::string started = "log: Zevo Studio 0.3.1 started";
    EXPECT_EQ(log.find(started), log.rfind(started)) << log;
    EXPECT_NE(log.find("log: Zevo Studio 0.3.1 handed over to the window already open"), std::string::npos)
        << log;

    request_close(display, *window);
    EXPECT_EQ(finish(first, 60s), 0);
    XCloseDisplay(display);
}

// A second start while the first window is minimised brings that window
// back: it is mapped again and its activation is asked for.
TEST(Program, SecondInstanceRestoresAMinimisedWindow) {
    isolate_network();
    Folders folders;
    Running app(folders);
    ASSERT_TRUE(app.up()) << folders.log();
    iconify(app.display(), app.window());
    EXPECT_EQ(run(ZEVO_APP, {}, folders).code, 0);
    const Restored restored = wait_restored(app.display(), app.window(), 10s);
    EXPECT_TRUE(restored.mapped);
    EXPECT_TRUE(restored.activation_requested);
    XWindowAttributes attributes{};
    XGetWindowAttributes(app.display(), app.window(), &attributes);
    EXPECT_EQ(attributes.map_state, IsViewable);
    EXPECT_TRUE(app.still_running());
    EXPECT_EQ(app.close(), 0);
}

TEST(Program, InstallAndUninstallModes) {
    Folders folders;
    const auto registry = folders.data / "Zevox" / "registry.json";
    EXPECT_EQ(run(ZEVO_APP, {"--uninstall", "--install"}, folders).code, 0);
    EXPECT_NE(zevo::testing::read_file(registry).find("libzevo_mf.so"), std::string::npos);
    EXPECT_TRUE(fs::exists(folders.data / "Zevox" / "lib" / "libzevo_mf.so"));
    EXPECT_EQ(run(ZEVO_APP, {"--uninstall"}, folders).code, 0);
    EXPECT_EQ(zevo::testing::read_file(registry).find("libzevo_mf.so"), std::string::npos);
    const std::string log = folders.log();
    EXPECT_NE(log.find("install: elevated install requested"), std::string::npos) << log;
    EXPECT_NE(log.find("install: backend registered successfully"), std::string::npos) << log;
    EXPECT_NE(log.find("install: backend unregistered successfully"), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(folders.temp / "zevo-install-error.txt"));
}

} // namespace
