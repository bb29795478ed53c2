/*
 * Tests the video player on small clips that the ffmpeg program generates when the tests run, so
 * that program must be on the path. The player works in the background: each test starts one with
 * spawn_decoder() and polls until a frame or an error appears, then checks sizes, pace, looping,
 * messages or shutdown. The clips share one folder, which is made before the first of these tests
 * and removed after the last.
 */
#include "zevo-app/capture/video.hpp"

#include "zevo-app/capture/tests/capture_test_util.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

namespace zevo::video {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A folder of clips made with the ffmpeg program's test source.
class Clips : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The process id keeps test runs that overlap from sharing or deleting each other's
        // folder.
        folder_ = fs::temp_directory_path() / ("zevo-video-test-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
    }
    static void TearDownTestSuite() { fs::remove_all(folder_); }

    // The clip lasts frames / rate seconds. The path is put in single quotes for the shell, so the
    // name must not contain one. If ffmpeg fails, the test is marked as failed but the path is
    // still returned.
    static std::string make_clip(const std::string& name, int width, int height, int rate, int frames) {
        const fs::path path = folder_ / name;
        const std::string command = "ffmpeg -v error -y -f lavfi -i testsrc=size=" + std::to_string(width) +
                                    "x" + std::to_string(height) + ":rate=" + std::to_string(rate) +
                                    " -frames:v " + std::to_string(frames) +
                                    " -c:v mpeg4 -q:v 2 -pix_fmt yuv420p '" + path.string() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return path.string();
    }

    static inline fs::path folder_;
};

TEST(FramePeriod, RateRulesAndClamp) {
    struct Case {
        std::int64_t num, den;
        std::chrono::nanoseconds expected;
    };
    // The period is a second times den / num with the fraction dropped, so 30000/1001 gives
    // 33366666 ns. A zero or negative rate falls back to 30 frames a second. Results are held
    // between 1/240 s and 1 s: 1000/1 is raised to 4166666 ns, and 1/2, which would be 2 s, is cut
    // to 1 s.
    const Case cases[] = {
        {0, 0, 33'333'333ns},   {0, 1, 33'333'333ns},    {30, 0, 33'333'333ns},       {25, 1, 40'000'000ns},
        {1000, 1, 4'166'666ns}, {1, 2, 1'000'000'000ns}, {30000, 1001, 33'366'666ns}, {-5, 1, 33'333'333ns},
    };
    for (const auto& c : cases)
        EXPECT_EQ(frame_period(c.num, c.den), c.expected) << c.num << "/" << c.den;
}

TEST_F(Clips, FramesComeAtTheClipsSizeAndOpaque) {
    struct Case {
        int width, height, rate;
    };
    for (const Case c : {Case{160, 120, 10}, Case{320, 240, 25}, Case{1280, 720, 30}}) {
        const auto path = make_clip("size-" + std::to_string(c.width) + ".mp4", c.width, c.height, c.rate, 3);
        auto player = spawn_decoder(path);
        ASSERT_TRUE(test::wait_until([&] { return player->latest_frame() != nullptr; }))
            << player->error().value_or("no error");
        const auto frame = player->latest_frame();
        EXPECT_EQ(frame->width, static_cast<std::uint32_t>(c.width));
        EXPECT_EQ(frame->height, static_cast<std::uint32_t>(c.height));
        // Has to stop the test on a mismatch, because the loop below reads four bytes at a time up
        // to the buffer's size.
        ASSERT_EQ(frame->pixels.size(), RgbaImage::byte_size(frame->width, frame->height));
        std::set<std::uint32_t> colours;
        for (std::size_t i = 0; i < frame->pixels.size(); i += 4) {
            ASSERT_EQ(frame->pixels[i + 3], 255);
            colours.insert(frame->pixels[i] << 16 | frame->pixels[i + 1] << 8 | frame->pixels[i + 2]);
        }
        EXPECT_GT(colours.size(), 8u) << "the test source is colourful, not a blank picture";
        EXPECT_FALSE(player->error());
    }
}

TEST_F(Clips, PlaysAtTheFilesRate) {
    // Forty frames at 10 a second last 4 s, so the one second measured below does not reach the
    // end of the clip.
    const auto path = make_clip("rate10.mp4", 96, 64, 10, 40);
    auto player = spawn_decoder(path);
    ASSERT_TRUE(test::wait_until([&] { return player->latest_frame() != nullptr; }));
    std::set<const RgbaImage*> seen;
    std::vector<SharedImage> keep; // holding them keeps their addresses unique
    const auto until = std::chrono::steady_clock::now() + 1s;
    while (std::chrono::steady_clock::now() < until) {
        auto frame = player->latest_frame();
        if (seen.insert(frame.get()).second)
            keep.push_back(std::move(frame));
        std::this_thread::sleep_for(2ms);
    }
    // About ten new frames are due in one second; the margin of three either way allows for uneven
    // scheduling.
    EXPECT_GE(seen.size(), 7u);
    EXPECT_LE(seen.size(), 13u);
}

TEST_F(Clips, RewindsAtTheEndAndPlaysFromTheFirstFrame) {
    const auto path = make_clip("short.mp4", 128, 96, 25, 5);
    auto player = spawn_decoder(path);
    ASSERT_TRUE(test::wait_until([&] { return player->latest_frame() != nullptr; }));
    // Copied by value, since the checks below compare pixels and not addresses.
    const RgbaImage first = *player->latest_frame();
    // A different picture must be seen before waiting for the first one again, or that wait would
    // succeed at once without any rewind. The clip lasts only 5 / 25 = 0.2 s, so 3 s leaves room
    // for many rounds.
    ASSERT_TRUE(test::wait_until([&] { return *player->latest_frame() != first; })) << "the clip moves on";
    EXPECT_TRUE(test::wait_until([&] { return *player->latest_frame() == first; }, 3000ms))
        << "after the last frame the first one shows again";
    EXPECT_FALSE(player->error());
}

TEST_F(Clips, UnplayableFilesReportTheirOpenError) {
    const fs::path missing = folder_ / "missing.mp4";
    const fs::path garbage = folder_ / "garbage.mp4";
    std::ofstream(garbage) << "this is not a video file at all";
    for (const auto& path : {missing, garbage}) {
        auto player = spawn_decoder(path.string());
        ASSERT_TRUE(test::wait_until([&] { return player->error().has_value(); })) << path;
        const std::string prefix = "open " + path.string() + ": ";
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(player->error()->rfind(prefix, 0), 0u) << *player->error();
        EXPECT_GT(player->error()->size(), prefix.size());
        EXPECT_EQ(player->latest_frame(), nullptr);
    }
    auto player = spawn_decoder(missing.string());
    ASSERT_TRUE(test::wait_until([&] { return player->error().has_value(); }));
    EXPECT_EQ(*player->error(), "open " + missing.string() + ": No such file or directory");
}

TEST_F(Clips, DroppingThePlayerStopsItPromptly) {
    const auto path = make_clip("slow.mp4", 64, 48, 1, 3);
    auto player = spawn_decoder(path);
    ASSERT_TRUE(test::wait_until([&] { return player->latest_frame() != nullptr; }));
    // Taken before the reset, because the player can no longer be asked for its slots afterwards.
    auto slots = player->slots();
    const auto start = std::chrono::steady_clock::now();
    player.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 300ms) << "the one-second frame wait is cut short";
    EXPECT_TRUE(slots->stop.requested());
    EXPECT_NE(slots->latest.read(), nullptr) << "the last picture stays readable";
}

} // namespace
} // namespace zevo::video
