// The stream's sound against a PulseAudio daemon of the test's own, published
// to nginx on loopback; what nginx recorded is read back with the ffmpeg
// programs.
#include "testing/files.hpp"
#include "testing/pulse_server.hpp"
#include "testing/rtmp_server.hpp"
#include "testing/sound_expectations.hpp"
#include "zevo-app/stream/session.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace zevo {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

void wait_ended(const std::shared_ptr<StreamShared>& shared) {
    for (int i = 0; i < 100; ++i) {
        {
            std::lock_guard lock(shared->destinations.mutex);
            if (std::ranges::all_of(shared->destinations.list,
                                    [](const auto& d) { return is_ended(d.state); }))
                return;
        }
        std::this_thread::sleep_for(50ms);
    }
}

// A fixed-latency microphone (a 44.1 kHz sine source handing over two
// seconds at a time) beside a 48 kHz desktop playing another pitch, as the
// recorder's tests have it. The stream is heard from its first key frame
// after it went live; five seconds from there hold three of the
// microphone's blocks, and the mix that padded by sample counts made the
// sound half as long again.
TEST(StreamSound, AMicrophoneAndTheDesktopAtOtherRatesAreStreamedWhole) {
    testing::PulseServer pulse;
    ASSERT_TRUE(pulse.start()) << "pulseaudio did not start";
    ASSERT_TRUE(pulse.use_sine_microphone(440, 44'100));
    testing::TempDir dir;
    ASSERT_TRUE(testing::make_tone(dir.file("desk.wav"), 1'000, 20.0));
    pulse.play(dir.file("desk.wav"));
    testing::RtmpServer nginx;
    ASSERT_TRUE(nginx.start()) << "nginx did not start";
    auto session = stream::start({{"Custom RTMP", nginx.url(), "sound"}}, StreamQuality::Hd720, true, true);
    ASSERT_TRUE(session) << session.error();

    const std::vector<std::uint8_t> picture(stream::frame_bytes, 128);
    auto push_for = [&](Clock::duration length, auto until) {
        const auto start = Clock::now();
        for (int n = 0; Clock::now() - start < length && !until(); ++n) {
            session->push_frame(picture);
            std::this_thread::sleep_until(start + (n + 1) * 33333us);
        }
    };
    push_for(10s, [&] { return session->shared()->bytes_sent.load() > 0; });
    ASSERT_GT(session->shared()->bytes_sent.load(), 0u) << "the stream did not go live";
    push_for(5s, [] { return false; });
    auto shared = session->shared();
    session->stop();
    wait_ended(shared);
    std::this_thread::sleep_for(300ms); // nginx closes its file
    {
        std::lock_guard lock(shared->last_error.mutex);
        EXPECT_FALSE(shared->last_error.value) << *shared->last_error.value;
    }
    testing::expect_whole_sound(nginx.recording("sound"), {440, 1'000}, 0.15);
}

} // namespace
} // namespace zevo
