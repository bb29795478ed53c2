// The MP4 recorder without sound devices: file names, sample timing, the
// written file as ffprobe reads it, a full disk, and a file read while the
// recording is still running (as a crash would leave it).
#include "zevo-app/record/recorder.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <sched.h>
#include <sys/mount.h>
#include <thread>

#include "testing/files.hpp"
#include "testing/media_probe.hpp"
#include "testing/rtmp_server.hpp"
#include "testing/scoped_env.hpp"

namespace zevo {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

RgbaImage test_frame(std::uint32_t w, std::uint32_t h, int n) {
    RgbaImage img;
    img.width = w;
    img.height = h;
    img.pixels.resize(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < img.pixels.size(); i += 4) {
        img.pixels[i] = static_cast<std::uint8_t>((i / 4 + static_cast<std::size_t>(n) * 16) & 0xFF);
        img.pixels[i + 1] = 80;
        img.pixels[i + 2] = static_cast<std::uint8_t>(n * 3);
        img.pixels[i + 3] = 255;
    }
    return img;
}

// Writes `count` frames at 30 a second (or as fast as the encoder allows);
// stops at the first failure. Returns how long the recording took.
Result<double> record_frames(Recorder& r, int count) {
    std::vector<RgbaImage> frames;
    for (int i = 0; i < 4; ++i)
        frames.push_back(test_frame(1920, 1080, i));
    const auto start = Clock::now();
    for (int n = 0; n < count; ++n) {
        if (auto w = r.write_video(frames[static_cast<std::size_t>(n) % frames.size()]); !w)
            return fail(w.error());
        std::this_thread::sleep_until(start + (n + 1) * 33333us);
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string probe(const std::filesystem::path& file, const std::string& entries) {
    return testing::run_capture(
        {"ffprobe", "-v", "error", "-show_entries", entries, "-of", "default=nw=1", file.string()});
}

int read_frames(const std::filesystem::path& file) {
    auto out =
        testing::run_capture({"ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0",
                              "-show_entries", "stream=nb_read_frames", "-of", "csv=p=0", file.string()});
    return std::atoi(out.c_str());
}

double probe_duration(const std::filesystem::path& file) {
    auto out = probe(file, "format=duration");
    auto pos = out.find("duration=");
    return pos == std::string::npos ? -1 : std::atof(out.c_str() + pos + 9);
}

TEST(RecordingPath, NamedAfterTheSecondAndNeverReused) {
    testing::TempDir dir;
    const auto before = std::time(nullptr);
    auto first = record::new_recording_path_in(dir.path() / "Videos");
    auto second = record::new_recording_path_in(dir.path() / "Videos");
    auto third = record::new_recording_path_in(dir.path() / "Videos");
    const auto after = std::time(nullptr);
    EXPECT_EQ(first.parent_path(), dir.path() / "Videos");
    const auto name = first.filename().string();
    ASSERT_TRUE(name.starts_with("Zevo-") && name.ends_with(".mp4")) << name;
    const long secs = std::stol(name.substr(5));
    EXPECT_GE(secs, before);
    EXPECT_LE(secs, after);
    EXPECT_TRUE(std::filesystem::exists(first)); // reserved at once
    EXPECT_NE(first, second);
    EXPECT_NE(second, third);
    if (before == after) {
        EXPECT_EQ(second.filename().string(), "Zevo-" + std::to_string(secs) + "-2.mp4");
        EXPECT_EQ(third.filename().string(), "Zevo-" + std::to_string(secs) + "-3.mp4");
    }
}

TEST(RecordingPath, LandsInTheVideosFolder) {
    testing::TempDir dir;
    testing::ScopedEnv env;
    env.set("XDG_VIDEOS_DIR", (dir.path() / "clips").string());
    auto path = record::new_recording_path();
    EXPECT_EQ(path.parent_path(), dir.path() / "clips");
}

TEST(RecordingTimes, VideoSamplesStrictlyIncrease) {
    struct Case {
        std::int64_t elapsed, last, time, duration;
    };
    for (auto c : {Case{0, -1, 0, 333'333}, Case{5'000, -1, 5'000, 333'333},
                   Case{333'400, 0, 333'400, 333'400}, Case{700, 700, 701, 1}, Case{650, 700, 701, 1}}) {
        auto t = record::video_sample_time(c.elapsed, c.last);
        EXPECT_EQ(t.time, c.time) << c.elapsed << " after " << c.last;
        EXPECT_EQ(t.duration, c.duration) << c.elapsed << " after " << c.last;
    }
}

TEST(RecordingTimes, SoundTracksAnchorAtTheirFirstChunk) {
    TrackClock clock;
    // 0.1 s of sound written 0.5 s after the start ends at 0.5 s.
    auto first = clock.advance(5'000'000, 4'800);
    EXPECT_EQ(first.time, 4'000'000);
    EXPECT_EQ(first.duration, 1'000'000);
    // From then on only the sample count moves it, whatever the clock says.
    auto second = clock.advance(9'000'000, 2'400);
    EXPECT_EQ(second.time, 5'000'000);
    EXPECT_EQ(clock.frames_written, 7'200u);

    TrackClock early;
    EXPECT_EQ(early.advance(1'000'000, 48'000).time, 0); // longer than the time since the start
}

TEST(Recorder, WritesH264At1080p30WithoutSound) {
    testing::TempDir dir;
    auto path = dir.file("plain.mp4");
    auto r = Recorder::start(path, 1920, 1080, {});
    ASSERT_TRUE(r) << r.error();
    EXPECT_FALSE(r->take_audio_error());
    auto took = record_frames(*r, 60);
    ASSERT_TRUE(took) << took.error();
    // A frame of another size is skipped and changes nothing.
    const auto last = r->last_video_time();
    EXPECT_TRUE(r->write_video(test_frame(1280, 720, 0)));
    EXPECT_EQ(r->frames_written(), 60u);
    EXPECT_EQ(r->last_video_time(), last);
    { auto done = std::move(*r); }

    auto streams = probe(path, "stream=codec_type,codec_name,width,height,r_frame_rate");
    EXPECT_NE(streams.find("codec_name=h264"), std::string::npos) << streams;
    EXPECT_NE(streams.find("width=1920\nheight=1080"), std::string::npos) << streams;
    EXPECT_EQ(streams.find("codec_type=audio"), std::string::npos) << streams;
    // Frames are timed by the clock: the file lasts as long as the recording.
    EXPECT_NEAR(probe_duration(path), *took, 0.3);
    // Every picture is in the file, at the rate it was recorded: 30 a second
    // unless this machine could not encode that fast.
    EXPECT_EQ(testing::video_packet_times(path).size(), 60u);
    EXPECT_NEAR(testing::pictures_per_second(path), 60.0 / *took, 1.5) << streams;
}

TEST(Recorder, AFileReadMidRecordingPlaysUpToTheLastFragment) {
    testing::TempDir dir;
    auto path = dir.file("live.mp4");
    auto r = Recorder::start(path, 1920, 1080, {});
    ASSERT_TRUE(r) << r.error();
    // Key frames come every 60 frames; the second one closes the first fragment.
    ASSERT_TRUE(record_frames(*r, 75));
    // What a crash now would leave behind: the file as it is on disk.
    std::filesystem::copy_file(path, dir.file("crash.mp4"));
    EXPECT_GE(read_frames(dir.file("crash.mp4")), 60);
    EXPECT_GE(probe_duration(dir.file("crash.mp4")), 1.5);
}

// A file system of 3 MB in a mount namespace of this thread's own.
bool small_file_system(const std::filesystem::path& dir) {
    if (::unshare(CLONE_NEWNS) != 0)
        return false;
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return false;
    return ::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=3m") == 0;
}

TEST(Recorder, AFullDiskIsAWriteFailureAndKeepsWhatWasWritten) {
    testing::TempDir dir;
    auto disk = dir.path() / "disk";
    std::filesystem::create_directories(disk);
    if (!small_file_system(disk))
        GTEST_SKIP() << "no small file system to fill (needs the right to mount)";
    auto path = disk / "full.mp4";
    {
        auto r = Recorder::start(path, 1920, 1080, {});
        ASSERT_TRUE(r) << r.error();
        // At 8 Mbit/s a two-second fragment is about 2 MB: the second one
        // does not fit.
        auto w = record_frames(*r, 400);
        ASSERT_FALSE(w);
        EXPECT_EQ(w.error(), "write a frame: No space left on device");
    }
    EXPECT_GE(read_frames(path), 60);
    ::umount2(disk.c_str(), MNT_DETACH);
}

TEST(Recorder, AFileThatCannotBeCreatedFailsTheStart) {
    testing::TempDir dir;
    auto r = Recorder::start(dir.path() / "missing" / "x.mp4", 1920, 1080, {});
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "create the file: No such file or directory");
}

TEST(Recorder, AFailedStartLeavesNoEmptyFile) {
    testing::TempDir dir;
    auto path = record::new_recording_path_in(dir.path());
    auto r = Recorder::start(path, 1921, 1080, {});
    ASSERT_FALSE(r);
    EXPECT_TRUE(r.error().starts_with("the H.264 encoder refused I420 input: ")) << r.error();
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(Recorder, AStopBeforeTheFirstFrameLeavesNoFile) {
    testing::TempDir dir;
    auto path = record::new_recording_path_in(dir.path());
    {
        auto r = Recorder::start(path, 1920, 1080, {});
        ASSERT_TRUE(r) << r.error();
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(Recorder, WithoutASoundServerTheRecordingGoesOnSilently) {
    testing::TempDir dir;
    testing::ScopedEnv env;
    env.set("PULSE_SERVER", "unix:" + (dir.path() / "nobody").string());
    auto path = dir.file("quiet.mp4");
    auto r =
        Recorder::start(path, 1920, 1080, {.microphone = true, .desktop = false, .separate_tracks = false});
    ASSERT_TRUE(r) << r.error();
    std::optional<std::string> error;
    for (int i = 0; i < 100 && !error; ++i) {
        ASSERT_TRUE(r->write_video(test_frame(1920, 1080, i)));
        error = r->take_audio_error();
        std::this_thread::sleep_for(20ms);
    }
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->starts_with("no microphone: ")) << *error;
    EXPECT_FALSE(r->take_audio_error()); // once only
    ASSERT_TRUE(record_frames(*r, 15));
    { auto done = std::move(*r); }
    auto streams = probe(path, "stream=codec_type,codec_name");
    EXPECT_NE(streams.find("codec_name=h264"), std::string::npos) << streams;
}

} // namespace
} // namespace zevo
