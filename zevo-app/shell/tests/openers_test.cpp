#include "zevo-app/shell/openers.hpp"

#include "testing/files.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

void write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

TEST(Openers, StreamDeckPageAndRefusedTargets) {
    using namespace zevo::app_paths;
    EXPECT_EQ(streamdeck_page_url("https://example.test///"), "https://example.test/streamdeck");
    EXPECT_EQ(streamdeck_page_url("https://example.test"), "https://example.test/streamdeck");
    EXPECT_FALSE(open_with_shell("--help"));
    EXPECT_FALSE(open_with_shell(""));
    EXPECT_FALSE(stream_deck_file(std::nullopt, "com.meridune.zevo.streamDeckPlugin"));
    zevo::testing::TempDir dir;
    EXPECT_FALSE(stream_deck_file(dir.path(), "com.meridune.zevo.streamDeckPlugin"));
    write(dir.path() / "streamdeck" / "com.meridune.zevo.streamDeckPlugin", "x");
    EXPECT_EQ(stream_deck_file(dir.path(), "com.meridune.zevo.streamDeckPlugin"),
              dir.path() / "streamdeck" / "com.meridune.zevo.streamDeckPlugin");
}

// The spawner passes its arguments as they are (the refusal of "-" belongs
// to the opener) and does not wait; a program that is not there fails with
// the system's error.
TEST(Openers, SpawnedProgramsRunWithTheirArgumentsAndMissingOnesFail) {
    zevo::testing::TempDir dir;
    const fs::path marker = dir.file("started");
    for (const std::string program : {"sh", "/bin/sh"}) {
        fs::remove(marker);
        ASSERT_TRUE(
            zevo::app_paths::spawn_detached(program, {"-c", "echo \"$0\" > \"$1\"", "ran", marker.string()}))
            << program;
        for (int i = 0; i < 100 && zevo::testing::read_file(marker) != "ran\n"; ++i)
            std::this_thread::sleep_for(20ms);
        EXPECT_EQ(zevo::testing::read_file(marker), "ran\n") << program;
    }
    const auto missing = zevo::app_paths::spawn_detached((dir.path() / "no-such-program").string(), {});
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().value(), ENOENT);
}

} // namespace
