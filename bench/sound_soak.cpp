// A recording of both sound sources against a PulseAudio daemon of its own, as
// a presenter's default makes it: a 44.1 kHz sine source as the microphone
// (440 Hz, handing over two seconds at a time) and a 1 kHz tone playing on the
// 48 kHz desktop output. It records 1920x1080 pictures at 30 a second through
// the recorder's queue, as the render thread hands them over, for 60 seconds
// (or the seconds given as the first argument), then prints how long the
// pictures and the sound last, the longest silence, and where each tone is
// missing. With "quiet" as the second argument nothing plays on the desktop,
// so that the longest silence is the microphone's. Exit status 0 when the
// sound is within 0.1 s of the pictures and no silence is longer than 50 ms. Run by hand
// (build/release/bench/sound_soak); needs pulseaudio, paplay and the ffmpeg programs.
#include "testing/media_probe.hpp"
#include "testing/pulse_server.hpp"
#include "testing/sound_checks.hpp"
#include "zevo-app/record/recorder.hpp"
#include "zevo-app/record/recorder_slot.hpp"
#include "zevo-core/watermark/i420.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <thread>

#include <stdlib.h>

namespace {

using namespace zevo;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The seconds, in tenths, within [from, to) in which a tone is not heard.
double seconds_missing(const std::vector<short>& sound, double hz, double from, double to) {
    double missing = 0;
    for (double at = from; at + 0.1 <= to; at += 0.1)
        if (testing::tone_level(sound, hz, at, 0.1) < 1'000.0)
            missing += 0.1;
    return missing;
}

} // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 60.0;
    const bool quiet = argc > 2 && std::string_view(argv[2]) == "quiet";
    if (seconds < 3 || (argc > 2 && !quiet) || argc > 3) {
        std::fprintf(stderr, "usage: sound_soak [seconds, at least 3] [quiet]\n");
        return 2;
    }
    char folder_template[] = "/tmp/zevo-sound-soak-XXXXXX";
    const std::filesystem::path folder = ::mkdtemp(folder_template);
    testing::PulseServer pulse;
    if (!pulse.start() || !pulse.use_sine_microphone(440, 44'100)) {
        std::fprintf(stderr, "the PulseAudio daemon did not start\n");
        return 2;
    }
    const auto tone = folder / "desktop.wav";
    if (!testing::make_tone(tone, 1'000, seconds + 5)) {
        std::fprintf(stderr, "no tone file\n");
        return 2;
    }
    if (!quiet)
        pulse.play(tone);

    const auto path = folder / "soak.mp4";
    auto recorder = Recorder::start(path, 1920, 1080, {.microphone = true, .desktop = true});
    if (!recorder) {
        std::fprintf(stderr, "the recording did not start: %s\n", recorder.error().c_str());
        return 2;
    }
    RgbaImage picture = RgbaImage::make(1920, 1080);
    std::uint64_t dropped = 0;
    double took = 0;
    {
        record::SlotRecording recording(std::move(*recorder), true);
        const auto start = Clock::now();
        for (int n = 0; Clock::now() - start < std::chrono::duration<double>(seconds); ++n) {
            // A bar that moves, so that the encoder has something to do.
            for (std::size_t i = 0; i < picture.pixels.size(); i += 4)
                picture.pixels[i] = static_cast<std::uint8_t>((i / 4 % 1920 + n * 8) & 0xFF);
            const auto i420 =
                std::make_shared<const std::vector<std::uint8_t>>(watermark::rgba_to_i420(picture));
            if (auto w = recording.write_video(OutputFrame{picture, i420, {}, Clock::now(), nullptr}); !w) {
                std::fprintf(stderr, "writing failed: %s\n", w.error().c_str());
                return 1;
            }
            if (auto e = recording.take_audio_error())
                std::fprintf(stderr, "sound: %s\n", e->c_str());
            std::this_thread::sleep_until(start + (n + 1) * 33333us);
        }
        took = std::chrono::duration<double>(Clock::now() - start).count();
        dropped = recording.dropped();
    }

    const auto times = testing::all_packet_times(path);
    const double pictures = testing::video_length(times.video);
    const auto sound = testing::decode_track(path, 0);
    const double heard = testing::sound_seconds(sound);
    const auto mic_from = testing::tone_starts_at(sound, 440, 1'000.0);
    const auto desk_from = testing::tone_starts_at(sound, 1'000, 1'000.0);
    const double both_from =
        quiet ? mic_from.value_or(heard) : std::max(mic_from.value_or(heard), desk_from.value_or(heard));
    const double silence = testing::longest_silence(sound, 0.05);
    const double silence_both = testing::longest_silence(sound, both_from);
    std::printf("recorded           %.3f s (%zu pictures written, %llu dropped by the queue)\n", took,
                times.video.size(), static_cast<unsigned long long>(dropped));
    std::printf("video duration     %.3f s\n", pictures);
    std::printf("sound duration     %.3f s (sound - video %+.3f s)\n", heard, heard - pictures);
    std::printf("sound starts at    %.3f s, video at %.3f s\n",
                times.sound.empty() ? -1.0 : times.sound.front(),
                times.video.empty() ? -1.0 : times.video.front());
    std::printf("microphone heard   from %.1f s, missing %.1f s after that\n", mic_from.value_or(-1),
                mic_from ? seconds_missing(sound, 440, *mic_from, heard - 0.6) : heard);
    if (quiet)
        std::printf("desktop            plays nothing\n");
    else
        std::printf("desktop heard      from %.1f s, missing %.1f s after that\n", desk_from.value_or(-1),
                    desk_from ? seconds_missing(sound, 1'000, *desk_from, heard - 0.6) : heard);
    std::printf("longest silence    %.3f s (%.3f s while %s)\n", silence, silence_both,
                quiet ? "the microphone plays" : "both play");
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    const bool pass = std::abs(heard - pictures) <= 0.1 && silence <= 0.05;
    std::printf("%s\n", pass ? "pass" : "FAIL");
    return pass ? 0 : 1;
}
