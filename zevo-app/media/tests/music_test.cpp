// Background music without a sound server: device names, the fade
// arithmetic, repetition, decoding of the four file kinds and the start
// failures that come before any device is touched.
#include "zevo-app/media/music.hpp"
#include "zevo-app/media/music_decode.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <limits>
#include <thread>

#include "testing/pulse_server.hpp"
#include "testing/files.hpp"
#include "testing/scoped_env.hpp"
#include "testing/rtmp_server.hpp"

namespace zevo {
namespace {

TEST(MusicDevices, VirtualCablesAreToldByTheirNames) {
    struct Case {
        const char* name;
        bool cable;
    };
    // The matches come in upper and mixed case, so case must not count; "cabl e" shows that a word
    // split by a space is no match.
    for (auto c : {Case{"CABLE Input (VB-Audio Virtual Cable)", true}, Case{"VoiceMeeter Input", true},
                   Case{"Speakers (VIRTUAL Audio Device)", true}, Case{"Monitor of Loopback", true},
                   Case{"Built-in Audio Analog Stereo", false}, Case{"", false}, Case{"cabl e", false}})
        EXPECT_EQ(music::is_virtual_cable(c.name), c.cable) << c.name;
}

TEST(MusicFades, FadeInReachesTheTargetInTwentyFiveMillisecondTurns) {
    // The rise is linear: 25 of 100 ms gives a quarter of 0.8, which is 0.2. A fade of 0 ms has to
    // skip that division.
    EXPECT_FLOAT_EQ(music::fade_in_volume(25, 100, 0.8f), 0.2f);
    EXPECT_FLOAT_EQ(music::fade_in_volume(75, 100, 0.8f), 0.6f);
    EXPECT_FLOAT_EQ(music::fade_in_volume(100, 100, 0.8f), 0.8f);
    EXPECT_FLOAT_EQ(music::fade_in_volume(0, 0, 0.8f), 0.8f); // no fade: full at once
}

TEST(MusicFades, FadeOutStepsEndInSilence) {
    struct Case {
        std::uint32_t ms;
        std::vector<float> steps;
    };
    // The number of steps down is ms / 25 rounded down, but at least one: 49 ms gives one, 50 ms
    // two, 100 ms four. The starting volume comes on top, so 100 ms yields five entries.
    for (const auto& c : {Case{0, {1.0f, 0.0f}}, Case{49, {1.0f, 0.0f}}, Case{50, {1.0f, 0.5f, 0.0f}},
                          Case{100, {1.0f, 0.75f, 0.5f, 0.25f, 0.0f}}}) {
        auto steps = music::fade_out_steps(1.0f, c.ms);
        ASSERT_EQ(steps.size(), c.steps.size()) << c.ms;
        for (std::size_t i = 0; i < steps.size(); ++i)
            EXPECT_FLOAT_EQ(steps[i], c.steps[i]) << c.ms << " step " << i;
    }
    EXPECT_FLOAT_EQ(music::fade_out_steps(0.4f, 50)[1], 0.2f); // from where the fade-in got to
}

TEST(MusicFades, VolumeIsClampedToZeroToOne) {
    EXPECT_EQ(music::clamp_volume(1.5f), 1.0f);
    EXPECT_EQ(music::clamp_volume(-0.5f), 0.0f);
    EXPECT_EQ(music::clamp_volume(0.25f), 0.25f);
    // NaN compares false with both bounds, so std::clamp alone would hand it back; it has to come
    // out as silence.
    EXPECT_EQ(music::clamp_volume(std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

// A finite sound that cannot be rewound: once read to its end it returns 0 for good. Whoever
// repeats it must have kept the samples.
class Scripted final : public music::SoundSource {
public:
    explicit Scripted(std::vector<std::int16_t> s) : samples_(std::move(s)) {}
    std::size_t read(std::span<std::int16_t> out) override {
        // pos_ never passes the size, so the unsigned subtraction cannot wrap; at the end it gives
        // 0.
        std::size_t n = std::min(out.size(), samples_.size() - pos_);
        std::copy_n(samples_.begin() + static_cast<long>(pos_), n, out.begin());
        pos_ += n;
        return n;
    }

private:
    std::vector<std::int16_t> samples_;
    std::size_t pos_ = 0;
};

TEST(MusicRepeat, StartsAgainFromTheBeginningWithoutEnd) {
    music::RepeatingSource source(std::make_unique<Scripted>(std::vector<std::int16_t>{1, 2, 3, 4, 5}));
    std::vector<std::int16_t> got, piece(4);
    // Five reads of four samples bring at most 20. Stopping short at each seam would bring only 4
    // + 1 + 4 + 1 + 4 = 14, so the 15 asked for below also require a read to carry on across a
    // seam.
    for (int i = 0; i < 5; ++i) {
        auto n = source.read(piece);
        got.insert(got.end(), piece.begin(), piece.begin() + static_cast<long>(n));
    }
    ASSERT_GE(got.size(), 15u);
    EXPECT_EQ(std::vector<std::int16_t>(got.begin(), got.begin() + 15),
              (std::vector<std::int16_t>{1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 1, 2, 3, 4, 5}));

    music::RepeatingSource nothing(std::make_unique<Scripted>(std::vector<std::int16_t>{}));
    EXPECT_EQ(nothing.read(piece), 0u); // an empty sound does not spin
}

TEST(MusicFiles, TheFourKindsDecodeToFortyEightKilohertzStereo) {
    testing::TempDir dir;
    for (const char* ext : {"wav", "mp3", "ogg", "flac"}) {
        auto file = dir.file(std::string("tone.") + ext);
        ASSERT_TRUE(testing::make_tone(file, 440, 1.0)) << ext;
        auto source = music::open_sound_file(file);
        ASSERT_TRUE(source) << source.error();
        std::vector<std::int16_t> all, piece(4096);
        // A read of 0 samples is the end of the sound and ends the loop; shorter pieces before
        // that are fine, as only n samples are kept.
        while (auto n = (*source)->read(piece))
            all.insert(all.end(), piece.begin(), piece.begin() + static_cast<long>(n));
        // One second of stereo, give or take the codec's padding.
        EXPECT_NEAR(static_cast<double>(all.size()), 96'000.0, 6'000.0) << ext;
        std::vector<short> as_short(all.begin(), all.end());
        // The level is taken well inside the sound, away from any padding at its start, and proves
        // that the decoder gave a tone and not just the right amount of silence.
        EXPECT_GT(testing::rms(as_short, 20'000, 40'000), 1000.0) << ext;
    }
}

TEST(MusicFiles, UnreadableAndForeignFilesFailWithTheirStep) {
    testing::TempDir dir;
    auto missing = dir.file("missing.mp3");
    auto r = music::open_sound_file(missing);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "open " + missing.string() + ": No such file or directory");

    // On Linux a directory can be opened for reading and only the read fails, yet the error has to
    // name the open step.
    auto folder = music::open_sound_file(dir.path());
    ASSERT_FALSE(folder);
    EXPECT_EQ(folder.error(), "open " + dir.path().string() + ": Is a directory");

    auto text = dir.file("notes.mp3");
    // The file opens, so the failure moves on to the decode step: an .mp3 name does not make up
    // for the content. Only the start of the message is compared.
    std::ofstream(text) << "these are not sounds\n";
    auto t = music::open_sound_file(text);
    ASSERT_FALSE(t);
    EXPECT_TRUE(t.error().starts_with("decode " + text.string() + ": ")) << t.error();

    // A real media file of another kind is refused too.
    auto video = dir.file("clip.mp4");
    testing::run_capture(
        {"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "sine=duration=0.5", video.string()});
    auto v = music::open_sound_file(video);
    ASSERT_FALSE(v);
    // The full text also proves that the clip was written, since a missing file would have failed
    // with the open step.
    EXPECT_EQ(v.error(), "decode " + video.string() + ": not an MP3, Ogg Vorbis, FLAC or WAV file");
}

TEST(MusicStart, WithoutASoundServerTheStartFailsAndNothingKeepsRunning) {
    testing::TempDir dir;
    testing::ScopedEnv env;
    // The socket path lies in the new, empty directory, so nobody answers there and a sound server
    // running on the machine is not reached.
    env.set("PULSE_SERVER", "unix:" + (dir.path() / "nobody").string());
    auto tone = dir.file("tone.wav");
    ASSERT_TRUE(testing::make_tone(tone, 440, 0.5));
    MusicPlayer player;
    // A named device is looked up first, so the missing server shows as a device that is not
    // found; without a name the start gets as far as opening the default output.
    auto r = music::start_playback(player, tone.string(), "Speakers", 1.0f, 0, false);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "audio device \"Speakers\" not found");
    auto d = music::start_playback(player, tone.string(), std::nullopt, 1.0f, 0, false);
    ASSERT_FALSE(d);
    EXPECT_TRUE(d.error().starts_with("open default audio output: ")) << d.error();
    // A failed start must not leave a sender behind, or the stop below would find something to
    // fade out.
    EXPECT_FALSE(player.sender);
    EXPECT_TRUE(music::list_output_devices().empty());
    music::stop_playback(player, 100); // nothing playing: nothing happens
    // A thread may still be on its way out after the failed starts, so the count gets up to 100
    // turns of 10 ms, about a second, to reach zero.
    for (int i = 0; i < 100 && music::running_threads() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(music::running_threads(), 0);
}

} // namespace
} // namespace zevo
