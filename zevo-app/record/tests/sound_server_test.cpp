// Sound against a real PulseAudio daemon of the test's own: paplay plays a
// 440 Hz tone into what the microphone hears and a 1 kHz tone as desktop sound;
// some tests make a 44.1 kHz sine source the microphone instead. Recordings
// are checked with ffprobe and by decoding their tracks.
#include "testing/pulse_server.hpp"
#include "testing/scoped_env.hpp"
#include "testing/sound_expectations.hpp"
#include "zevo-app/media/music.hpp"
#include "zevo-app/media/sound.hpp"
#include "zevo-app/record/recorder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "testing/files.hpp"
#include "testing/media_probe.hpp"

namespace zevo {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class SoundServer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pulse.start()) << "pulseaudio did not start";
        ASSERT_TRUE(testing::make_tone(dir.file("desk.wav"), 1000, 20.0));
        ASSERT_TRUE(testing::make_tone(dir.file("mic.wav"), 440, 20.0));
    }
    int play_mic() { return pulse.play(dir.file("mic.wav"), testing::PulseServer::mic_sink); }
    void TearDown() override {
        for (int i = 0; i < 200 && music::running_threads() > 0; ++i)
            std::this_thread::sleep_for(10ms);
    }

    testing::PulseServer pulse;
    testing::TempDir dir;
};

std::vector<std::int16_t> capture_for(AudioCapture& c, Clock::duration length) {
    std::vector<std::int16_t> all;
    const auto end = Clock::now() + length;
    while (Clock::now() < end) {
        auto got = c.take_samples();
        all.insert(all.end(), got.begin(), got.end());
        std::this_thread::sleep_for(20ms);
    }
    auto got = c.take_samples();
    all.insert(all.end(), got.begin(), got.end());
    return all;
}

// Waits until the capture delivers (a monitor starts slowly on a busy machine).
void wait_flowing(AudioCapture& c) {
    for (int i = 0; i < 300 && c.take_samples().empty(); ++i)
        std::this_thread::sleep_for(10ms);
}

// A null sink sleeps up to two seconds before it notices a new listener; one
// that already listens keeps it awake, so that the source is heard from the
// start of a recording.
AudioCapture listening(AudioSource source) {
    auto c = record_audio::spawn_capture(source);
    wait_flowing(c);
    return c;
}

// Root mean square of each tenth of a second.
std::vector<double> tenths(const std::vector<std::int16_t>& s) {
    std::vector<double> out;
    for (std::size_t at = 0; at + 9'600 <= s.size(); at += 9'600)
        out.push_back(testing::rms(std::vector<short>(s.begin() + static_cast<long>(at),
                                                      s.begin() + static_cast<long>(at + 9'600))));
    return out;
}

double rms16(const std::vector<std::int16_t>& s, std::size_t from = 0, std::size_t count = SIZE_MAX) {
    return testing::rms(std::vector<short>(s.begin(), s.end()), from, count);
}

RgbaImage grey_frame() {
    RgbaImage img;
    img.width = 1920;
    img.height = 1080;
    img.pixels.assign(1920u * 1080u * 4u, 128);
    return img;
}

// How long a recording of pictures handed over from `first` to `last` lasts:
// the last one shows for a frame time.
double seconds_shown(Clock::time_point first, Clock::time_point last) {
    return std::chrono::duration<double>(last - first).count() + 1.0 / 30.0;
}

// Writes frames at 30 a second (or as fast as they go) for `length`; returns
// the seconds they show. A large picture may take long to encode on a loaded
// machine; the recording ends with the last one, not with its encoding.
double record_for(Recorder& r, Clock::duration length) {
    const auto frame = grey_frame();
    const auto start = Clock::now();
    auto last = start;
    for (int n = 0; Clock::now() - start < length; ++n) {
        last = Clock::now();
        auto w = r.write_video(frame);
        EXPECT_TRUE(w) << w.error();
        if (!w)
            break;
        std::this_thread::sleep_until(start + (n + 1) * 33333us);
    }
    return seconds_shown(start, last);
}

std::string probe(const std::filesystem::path& file) {
    return testing::run_capture(
        {"ffprobe", "-v", "error", "-show_entries",
         "stream=codec_type,codec_name,width,height,r_frame_rate,sample_rate,channels", "-of", "default=nw=1",
         file.string()});
}

std::size_t count(const std::string& text, const std::string& word) {
    std::size_t n = 0;
    for (auto pos = text.find(word); pos != std::string::npos; pos = text.find(word, pos + 1))
        ++n;
    return n;
}

double duration_of(const std::filesystem::path& file) {
    auto out = testing::run_capture(
        {"ffprobe", "-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", file.string()});
    return std::atof(out.c_str());
}

TEST_F(SoundServer, CapturesTheMicrophoneAndTheDesktop) {
    int mic_player = play_mic();
    int desk_player = pulse.play(dir.file("desk.wav"));
    auto mic = record_audio::spawn_capture(AudioSource::Microphone);
    auto desk = record_audio::spawn_capture(AudioSource::Desktop);
    wait_flowing(mic);
    wait_flowing(desk);
    std::vector<std::int16_t> m, d;
    const auto start = Clock::now();
    while (Clock::now() - start < 1500ms) {
        std::this_thread::sleep_for(20ms);
        for (auto [c, all] : {std::pair{&mic, &m}, std::pair{&desk, &d}}) {
            auto got = c->take_samples();
            all->insert(all->end(), got.begin(), got.end());
        }
    }
    pulse.stop_playing(mic_player);
    pulse.stop_playing(desk_player);
    EXPECT_FALSE(mic.error_text());
    EXPECT_FALSE(desk.error_text());
    for (const auto* all : {&m, &d}) {
        // At least a third of the time's worth (a busy server delivers in
        // bursts).
        EXPECT_GT(static_cast<double>(all->size()), 0.5 * 96'000.0);
        EXPECT_GT(rms16(*all, all->size() / 2), 1000.0);
    }
}

TEST_F(SoundServer, MuteSilencesTheDefaultMicrophone) {
    int player = play_mic();
    ASSERT_EQ(record_audio::mic_muted(), false);
    ASSERT_TRUE(record_audio::set_mic_muted(true));
    EXPECT_EQ(record_audio::mic_muted(), true);
    {
        auto mic = record_audio::spawn_capture(AudioSource::Microphone);
        wait_flowing(mic);
        auto quiet = capture_for(mic, 600ms);
        EXPECT_FALSE(quiet.empty());
        EXPECT_LT(rms16(quiet), 1.0);
    }
    ASSERT_TRUE(record_audio::set_mic_muted(false));
    EXPECT_EQ(record_audio::mic_muted(), false);
    pulse.stop_playing(player);
    pulse.kill();
    auto gone = record_audio::mic_muted();
    ASSERT_FALSE(gone);
    EXPECT_TRUE(gone.error().starts_with("no default microphone: ")) << gone.error();
}

TEST_F(SoundServer, RecordsOneMixedTrack) {
    int player = pulse.play(dir.file("desk.wav"));
    int mic_player = play_mic();
    auto microphone = listening(AudioSource::Microphone);
    auto desktop = listening(AudioSource::Desktop);
    auto path = dir.file("mixed.mp4");
    auto r =
        Recorder::start(path, 1920, 1080, {.microphone = true, .desktop = true, .separate_tracks = false});
    ASSERT_TRUE(r) << r.error();
    const auto took = record_for(*r, 3s);
    const double fps = static_cast<double>(r->frames_written()) / took;
    EXPECT_FALSE(r->take_audio_error());
    { auto done = std::move(*r); }
    pulse.stop_playing(player);
    pulse.stop_playing(mic_player);

    auto streams = probe(path);
    EXPECT_NE(streams.find("codec_name=h264"), std::string::npos) << streams;
    EXPECT_NE(streams.find("width=1920\nheight=1080"), std::string::npos) << streams;
    // The file carries the pictures at the rate they were recorded: 30 a
    // second unless this machine could not encode that fast.
    EXPECT_NEAR(testing::pictures_per_second(path), fps, 1.5) << streams;
    EXPECT_EQ(count(streams, "codec_name=aac"), 1u) << streams;
    EXPECT_NE(streams.find("sample_rate=48000\nchannels=2"), std::string::npos) << streams;
    EXPECT_NEAR(duration_of(path), took, 0.5);
    // The sound ends with the recording and starts once the devices
    // delivered; the middle holds both tones.
    auto sound = testing::decode_track(path, 0);
    EXPECT_LT(static_cast<double>(sound.size()) / 96'000.0, took + 0.3);
    EXPECT_GT(static_cast<double>(sound.size()) / 96'000.0, 1.0);
    EXPECT_GT(testing::rms(sound, sound.size() / 2, 48'000), 1500.0);
}

TEST_F(SoundServer, RecordsTheMicrophoneAndTheDesktopOnSeparateTracks) {
    // Each track runs from the first picture on, silent where its source
    // had nothing yet: the microphone's null sink is kept awake, so that it
    // is heard from the start.
    int mic_player = play_mic();
    auto microphone = listening(AudioSource::Microphone);
    auto path = dir.file("separate.mp4");
    auto r =
        Recorder::start(path, 1920, 1080, {.microphone = true, .desktop = true, .separate_tracks = true});
    ASSERT_TRUE(r) << r.error();
    double took = record_for(*r, 3s);
    EXPECT_FALSE(r->take_audio_error());
    { auto done = std::move(*r); }
    pulse.stop_playing(mic_player);

    auto streams = probe(path);
    EXPECT_EQ(count(streams, "codec_name=aac"), 2u) << streams;
    EXPECT_NEAR(duration_of(path), took, 0.5);
    // The microphone's tone on the first track; the desktop played nothing.
    auto mic = testing::decode_track(path, 0);
    auto desk = testing::decode_track(path, 1);
    EXPECT_GT(testing::rms(mic, mic.size() / 2, 48'000), 1000.0);
    EXPECT_GT(desk.size(), 48'000u);
    EXPECT_LT(testing::rms(desk), 10.0);
}

TEST_F(SoundServer, SeparateTracksWithOneSourceGiveOneTrack) {
    auto path = dir.file("one.mp4");
    auto r =
        Recorder::start(path, 1920, 1080, {.microphone = true, .desktop = false, .separate_tracks = true});
    ASSERT_TRUE(r) << r.error();
    record_for(*r, 1s);
    { auto done = std::move(*r); }
    EXPECT_EQ(count(probe(path), "codec_name=aac"), 1u);
}

RgbaImage small_frame() {
    RgbaImage img;
    img.width = 320;
    img.height = 180;
    img.pixels.assign(320u * 180u * 4u, 128);
    return img;
}

// Writes pictures to a small recording as a loaded render thread delivers
// them: the first 0.3 s after the start, then 15 a second, none for 0.6 s
// after the first second, each timed by when it comes. `beside` runs every
// 30th of a second. Returns the seconds the pictures show and the sound
// failures that the recording reported meanwhile.
std::pair<double, std::vector<std::string>> record_late_pictures(Recorder& r, Clock::duration length,
                                                                 const std::function<void()>& beside = {}) {
    const auto frame = small_frame();
    std::vector<std::string> errors;
    const auto start = Clock::now();
    std::optional<Clock::time_point> first;
    auto last = start;
    for (int n = 0; Clock::now() - start < length; ++n) {
        if (beside)
            beside();
        const auto at = Clock::now() - start;
        if (n % 2 == 0 && at > 300ms && !(at > 1s && at < 1600ms)) {
            last = Clock::now();
            if (!first)
                first = last;
            auto w = r.write_video(frame);
            EXPECT_TRUE(w) << w.error();
            if (!w)
                break;
        }
        while (auto e = r.take_audio_error())
            errors.push_back(std::move(*e));
        std::this_thread::sleep_until(start + (n + 1) * 33333us);
    }
    return {seconds_shown(first.value_or(start), last), errors};
}

// A fixed-latency microphone (a 44.1 kHz sine source handing over two
// seconds at a time) beside a 48 kHz desktop playing another pitch. Five
// seconds hold three of the microphone's blocks: the mix that padded by
// sample counts broke the sound at each of them and made it half as long
// again. The stream tests do the same through nginx.
TEST_F(SoundServer, AMicrophoneAndTheDesktopAtOtherRatesAreRecordedWhole) {
    ASSERT_TRUE(pulse.use_sine_microphone(440, 44'100));
    pulse.play(dir.file("desk.wav"));
    auto desktop = listening(AudioSource::Desktop);
    const auto path = dir.file("both.mp4");
    auto r = Recorder::start(path, 320, 180, {.microphone = true, .desktop = true, .separate_tracks = false});
    ASSERT_TRUE(r) << r.error();
    const auto [took, errors] = record_late_pictures(*r, 5s);
    { auto done = std::move(*r); }
    EXPECT_TRUE(errors.empty()) << errors.front();
    // Pictures 15 a second with a gap are timed by when they came, not by
    // their count; the sound starts with the first of them, which came late.
    testing::expect_whole_sound(path, {440, 1'000}, 0, took);
}

TEST_F(SoundServer, WhileTheDesktopDeliversNothingTheMicrophoneComesOutWholeAndAsLongAsThePictures) {
    ASSERT_TRUE(pulse.use_sine_microphone(440, 44'100));
    // A suspended output plays nothing and its monitor delivers nothing at
    // all, as a desktop capture elsewhere does while nothing plays.
    ASSERT_TRUE(pulse.suspend_output(true));
    const auto path = dir.file("mic.mp4");
    auto r = Recorder::start(path, 320, 180, {.microphone = true, .desktop = true, .separate_tracks = false});
    ASSERT_TRUE(r) << r.error();
    // Not a whole number of the microphone's blocks: what it hands over
    // early must wait for its time.
    const auto [took, errors] = record_late_pictures(*r, 3s);
    { auto done = std::move(*r); }
    EXPECT_TRUE(errors.empty()) << errors.front();
    testing::expect_whole_sound(path, {440});
}

TEST_F(SoundServer, AMicrophoneThatFailsLeavesTheDesktopInTheRecording) {
    testing::ScopedEnv env;
    env.set("PULSE_SOURCE", "zevo_no_such_microphone"); // the default microphone cannot be opened
    pulse.play(dir.file("desk.wav"));
    auto desktop = listening(AudioSource::Desktop);
    const auto path = dir.file("desk.mp4");
    auto r = Recorder::start(path, 320, 180, {.microphone = true, .desktop = true, .separate_tracks = false});
    ASSERT_TRUE(r) << r.error();
    const auto [took, errors] = record_late_pictures(*r, 3s);
    { auto done = std::move(*r); }
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].starts_with("no microphone: ")) << errors[0];
    testing::expect_whole_sound(path, {1'000});
}

TEST_F(SoundServer, ListsTheOutputsAndRefusesANameInOtherLetterCase) {
    auto devices = music::list_output_devices();
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0].name, "ZevoNull");
    EXPECT_FALSE(devices[0].virtual_cable);
    EXPECT_EQ(devices[1].name, "MicFeed");
    MusicPlayer player;
    auto r = music::start_playback(player, dir.file("desk.wav").string(), "zevonull", 1.0f, 0, false);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "audio device \"zevonull\" not found");
    EXPECT_FALSE(player.sender);
}

TEST_F(SoundServer, MusicFadesInAndOutOnTheNamedOutput) {
    auto monitor = record_audio::spawn_capture(AudioSource::Desktop);
    wait_flowing(monitor);
    ASSERT_TRUE(testing::make_tone(dir.file("music.flac"), 500, 0.5));
    MusicPlayer player;
    auto r = music::start_playback(player, dir.file("music.flac").string(), "ZevoNull", 2.0f, 1000, true);
    ASSERT_TRUE(r) << r.error();
    EXPECT_TRUE(player.sender);
    auto rising = capture_for(monitor, 1800ms);
    music::stop_playback(player, 500);
    EXPECT_FALSE(player.sender);
    auto falling = capture_for(monitor, 1500ms);

    // From where the music is first heard it grows louder over about a
    // second (the half-second file repeats), then stays at full volume.
    auto levels = tenths(rising);
    auto first = std::find_if(levels.begin(), levels.end(), [](double v) { return v > 30.0; });
    ASSERT_NE(first, levels.end());
    const double full = *std::max_element(levels.begin(), levels.end());
    EXPECT_GT(full, 1500.0); // the tone at full volume (a volume above 1 counts as 1)
    EXPECT_LT(*first, 0.5 * full);
    ASSERT_GE(levels.end() - first, 8);
    EXPECT_LT(first[1], first[6]);
    // Silence within about half a second of the stop.
    auto after = tenths(falling);
    ASSERT_GE(after.size(), 10u);
    EXPECT_LT(after.back(), 1.0);
    EXPECT_LT(after[after.size() - 4], 1.0);
    for (int i = 0; i < 200 && music::running_threads() > 0; ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(music::running_threads(), 0);
}

TEST_F(SoundServer, MusicWithoutRepeatEndsByItselfAndASecondStartReplacesTheFirst) {
    ASSERT_TRUE(testing::make_tone(dir.file("short.wav"), 700, 0.3));
    MusicPlayer player;
    ASSERT_TRUE(music::start_playback(player, dir.file("short.wav").string(), std::nullopt, 0.5f, 0, false));
    for (int i = 0; i < 500 && music::running_threads() > 0; ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(music::running_threads(), 0);
    music::stop_playback(player, 200); // harmless after the end

    ASSERT_TRUE(music::start_playback(player, dir.file("desk.wav").string(), std::nullopt, 1.0f, 0, true));
    ASSERT_TRUE(music::start_playback(player, dir.file("short.wav").string(), std::nullopt, 1.0f, 0, true));
    // The first was told to stop at once; the second plays on.
    for (int i = 0; i < 300 && music::running_threads() > 1; ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(music::running_threads(), 1);
    music::stop_playback(player, 0);
}

} // namespace
} // namespace zevo
