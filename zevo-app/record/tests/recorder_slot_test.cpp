// A recording in the publisher's recorder slot, fed by the render loop tick
// by tick as the render thread feeds it, and started and stopped the way
// the application does.
#include "zevo-app/record/recorder_slot.hpp"

#include "testing/child_process.hpp"
#include "zevo-app/compositor/tests/publisher_test_util.hpp"
#include "zevo-core/watermark/i420.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

namespace zevo {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Every flag is off, so the file should hold the video track alone, which the last check of the
// first test relies on.
const RecordingSettings no_sound{false, false, false};

// The option -count_frames makes ffprobe decode the chosen streams, so nb_read_frames is the
// number of pictures that can really be read, not a figure taken from a header. The output is
// plain key=value lines, the form that number_after reads.
std::string probe(const std::filesystem::path& file, const std::string& entries,
                  const std::string& streams = "v:0") {
    return testing::run_capture({"ffprobe", "-v", "error", "-count_frames", "-select_streams", streams,
                                 "-show_entries", entries, "-of", "default=nw=1", file.string()});
}

// Reads the number behind the first "key=" in the text; atof stops at the line's end, so
// "width=1920" gives 1920. A missing key gives -1, which none of the expected values match, so a
// failed probe also fails the test.
double number_after(const std::string& text, const std::string& key) {
    const auto at = text.find(key + "=");
    return at == std::string::npos ? -1.0 : std::atof(text.c_str() + at + key.size() + 1);
}

// Adds nothing to the fixture but a suite name; shared, dir, context() and put_scene() are
// inherited.
class RecordingSlot : public testing::RenderFixture {};

TEST_F(RecordingSlot, TicksOfTheRenderLoopMakeAPlayableMp4OfEveryFrame) {
    put_scene(testing::colour_scene(Rgb{30, 160, 90}));
    const auto path = dir.path() / "Zevo-1.mp4";
    auto started = record::start_for_publisher_at(*shared, no_sound, path);
    ASSERT_TRUE(started.has_value()) << started.error();
    EXPECT_EQ(started->path, path);
    EXPECT_FALSE(started->audio_error.has_value());
    EXPECT_TRUE(record::recording_running(*shared));

    publisher::RenderLoop loop(context(), testing::quiet_options());
    constexpr int ticks = 60;
    const auto start = Clock::now();
    for (int n = 0; n < ticks; ++n) {
        loop.tick();
        // Each deadline is counted from the start, so one late tick does not push back those after
        // it. The sleep after the last tick also gives the last picture its time on screen.
        std::this_thread::sleep_until(start + (n + 1) * publisher::tick_period);
        // The render thread never waits for the encoder, which drops what it
        // cannot keep up with; here every picture is to be kept, so the ticks
        // go at the encoder's pace on a slow machine.
        while (record::pictures_waiting(*shared) >= record::queued_pictures / 2)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Taken before the stop, because the time spent writing the queued pictures is not part of
    // what was recorded.
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    EXPECT_TRUE(record::stop_for_publisher(*shared));
    EXPECT_FALSE(record::recording_running(*shared));
    EXPECT_FALSE(record::stop_for_publisher(*shared)) << "nothing left to stop";
    {
        std::lock_guard lock(shared->record_notice_lock);
        EXPECT_FALSE(shared->record_notice.has_value());
    }

    const auto video = probe(path, "stream=codec_name,width,height,nb_read_frames");
    EXPECT_NE(video.find("codec_name=h264"), std::string::npos) << video;
    EXPECT_EQ(number_after(video, "width"), 1920);
    EXPECT_EQ(number_after(video, "height"), 1080);
    // One picture for each tick: a dropped or repeated picture would change the count.
    EXPECT_EQ(number_after(video, "nb_read_frames"), ticks) << video;
    const double duration = number_after(probe(path, "format=duration"), "duration");
    EXPECT_NEAR(duration, seconds, 0.25) << "recorded " << seconds << " s";
    EXPECT_TRUE(probe(path, "stream=codec_type", "a").empty()) << "no sound was chosen";
}

TEST_F(RecordingSlot, ASecondStartLeavesTheRunningRecordingAlone) {
    auto first = record::start_for_publisher_at(*shared, no_sound, dir.path() / "first.mp4");
    ASSERT_TRUE(first.has_value()) << first.error();
    auto second = record::start_for_publisher_at(*shared, no_sound, dir.path() / "second.mp4");
    ASSERT_FALSE(second.has_value());
    EXPECT_EQ(second.error(), "a recording is already running");
    // The refusal must come without leaving a file behind, not even an empty one.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "second.mp4"));

    publisher::RenderLoop loop(context(), testing::quiet_options());
    // These ticks run without pauses, so only the number of pictures is checked afterwards, not
    // the duration.
    for (int n = 0; n < 5; ++n)
        loop.tick();
    EXPECT_TRUE(record::stop_for_publisher(*shared));
    EXPECT_EQ(number_after(probe(dir.path() / "first.mp4", "stream=nb_read_frames"), "nb_read_frames"), 5);
}

TEST_F(RecordingSlot, StoppingWritesEveryQueuedPictureTimedWhenItWasComposed) {
    const auto path = dir.path() / "queued.mp4";
    auto started = record::start_for_publisher_at(*shared, no_sound, path);
    ASSERT_TRUE(started.has_value()) << started.error();
    const SharedImage picture = testing::halves(Rgb{200, 0, 0}, Rgb{0, 0, 200});
    // Converted once and shared by all the frames below, so that handing them over costs little
    // and can outrun the encoder.
    const SharedI420 i420 =
        std::make_shared<const std::vector<std::uint8_t>>(watermark::rgba_to_i420(*picture));
    // Picture n is stamped n tick periods after this moment, although the loop hands them all over
    // almost at once.
    const auto composed = Clock::now();
    {
        // Handed over at once, as if composed a tick apart: the queue holds
        // them all while the encoder works on the first.
        std::lock_guard lock(shared->recorder_lock);
        // Offers exactly as many pictures as may wait, so each must be taken even if the encoder
        // has not yet removed one.
        for (std::size_t n = 0; n < record::queued_pictures; ++n)
            ASSERT_TRUE(shared->recorder->write_video(
                OutputFrame{*picture, i420, {}, composed + n * publisher::tick_period, nullptr}));
    }
    // The stop has to write the waiting pictures and finish the file before it returns, since the
    // file is probed straight away.
    EXPECT_TRUE(record::stop_for_publisher(*shared));

    EXPECT_EQ(number_after(probe(path, "stream=nb_read_frames"), "nb_read_frames"),
              static_cast<double>(record::queued_pictures));
    // The first and last picture lie one tick period less than the full length apart, and the last
    // one's own showing time makes up the rest. Timing by arrival would give a much shorter file.
    const double duration = number_after(probe(path, "format=duration"), "duration");
    EXPECT_NEAR(duration, static_cast<double>(record::queued_pictures) / 30.0, 0.1)
        << "the pictures are timed by when they were composed, not when they were encoded";
}

TEST_F(RecordingSlot, AFileThatCannotBeMadeFailsAndLeavesTheSlotEmpty) {
    // Neither "missing" nor "x" exists, so the file cannot be created there.
    auto started = record::start_for_publisher_at(*shared, no_sound, dir.path() / "missing" / "x" / "a.mp4");
    EXPECT_FALSE(started.has_value());
    EXPECT_FALSE(record::recording_running(*shared));
    EXPECT_FALSE(record::take_audio_error(*shared).has_value());
}

} // namespace
} // namespace zevo
