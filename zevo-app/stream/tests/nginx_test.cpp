// Publishing to a real RTMP server on loopback; what it recorded is checked
// with ffprobe.
#include "testing/files.hpp"
#include "testing/media_probe.hpp"
#include "testing/pulse_server.hpp"
#include "testing/rtmp_server.hpp"
#include "testing/stalled_peer.hpp"
#include "zevo-app/stream/session.hpp"
#include "zevo-core/log.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <mutex>
#include <thread>

namespace zevo {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Gives every second luma row a grey value that moves by 8 per picture, so row 2 of picture 1
// holds 2 + 8 = 10. The rows between them and the chroma stay at 128.
std::vector<std::uint8_t> test_frame(int n) {
    std::vector<std::uint8_t> f(stream::frame_bytes, 128);
    for (std::size_t y = 0; y < 1080; y += 2)
        std::fill_n(f.begin() + static_cast<long>(y * 1920), 1920,
                    static_cast<std::uint8_t>((y + n * 8) & 0xFF));
    return f;
}

// Pushes frames at 30 fps until `until` says stop or the limit passes.
template <typename Until> void push_frames(StreamSession& s, Clock::duration limit, Until until) {
    // Running into the limit is not reported, so callers test their condition again afterwards.
    // `until` is asked before each picture, which keeps the stream fed while a test waits for a
    // state.
    const auto start = Clock::now();
    // Eight pictures are made beforehand and reused in turn, so that filling them does not eat
    // into the 33 ms between pushes.
    std::vector<std::vector<std::uint8_t>> frames;
    for (int i = 0; i < 8; ++i)
        frames.push_back(test_frame(i));
    for (int n = 0; Clock::now() - start < limit && !until(); ++n) {
        s.push_frame(frames[static_cast<std::size_t>(n) % frames.size()]);
        // Each deadline is counted from the start, so sleep errors do not add up. After a delay
        // the overdue pictures go out back to back until the loop has caught up.
        std::this_thread::sleep_until(start + (n + 1) * 33333us);
    }
}

// Compares the variant's index, so callers depend on the order of the state alternatives: they
// pass 1 for Live, 2 for Retrying and 3 for Refused. An empty list counts as false, which keeps a
// wait from ending before there is a row to look at.
bool all_in(const StreamSession& s, std::size_t index_of_kind) {
    auto rows = s.destinations();
    for (const auto& r : rows)
        if (r.state.index() != index_of_kind)
            return false;
    return !rows.empty();
}

// Polls for at most about 60 * 50 ms = 3 s and returns silently if a destination has still not
// ended. The inner scope releases the mutex before the sleep, so that the threads changing the
// states can get at it.
void wait_stopped(const std::shared_ptr<StreamShared>& shared) {
    for (int i = 0; i < 60; ++i) {
        {
            std::lock_guard lock(shared->destinations.mutex);
            bool done = true;
            for (const auto& d : shared->destinations.list)
                done = done && is_ended(d.state);
            if (done)
                return;
        }
        std::this_thread::sleep_for(50ms);
    }
}

// Prints plain key=value lines without section wrappers. The tests search for several adjacent
// lines as one string, so they rely on the order in which ffprobe prints the fields.
std::string probe(const std::filesystem::path& file) {
    return testing::run_capture({"ffprobe", "-v", "error", "-show_entries",
                                 "stream=codec_name,profile,width,height,r_frame_rate,sample_rate,channels",
                                 "-of", "default=nw=1", file.string()});
}

class NginxStream : public ::testing::Test {
protected:
    void SetUp() override {
        // Lines may arrive from the session's threads while the test runs, hence the mutex around
        // the text.
        log::set_test_sink([this](std::string_view c, std::string_view m) {
            std::lock_guard lock(log_mutex);
            log += std::string(c) + ": " + std::string(m) + "\n";
        });
        ASSERT_TRUE(server.start()) << "nginx did not start";
    }
    // The sink captures this fixture, so it has to be removed before the members it writes to are
    // destroyed.
    void TearDown() override { log::set_test_sink(nullptr); }

    testing::RtmpServer server;
    std::mutex log_mutex;
    std::string log;
};

TEST_F(NginxStream, TwoDestinationsRecordH264MainAndAacAndASecondPublisherIsRefused) {
    // The third destination occupies the address and key that the second session asks for below.
    auto session = stream::start({{"YouTube", server.url(), "alpha-secret"},
                                  {"Custom RTMP", server.url(), "beta"},
                                  {"LinkedIn Live", server.url("solo"), "gamma-secret"}},
                                 StreamQuality::Hd1080, false, false);
    ASSERT_TRUE(session) << session.error();
    push_frames(*session, 8s, [&] { return all_in(*session, 1); });
    ASSERT_TRUE(all_in(*session, 1)) << display_text(session->destinations()[0].state);

    // The same key again: refused, and the live destinations go on.
    auto second = stream::start({{"Custom RTMP", server.url("solo"), "gamma-secret"}}, StreamQuality::Hd1080,
                                false, false);
    ASSERT_TRUE(second);
    // Pictures keep going to the first session while the second waits for its answer, so the
    // refusal is tested against a publisher that is still sending.
    push_frames(*session, 3s, [&] { return all_in(*second, 3); });
    auto refused = second->destinations().at(0).state;
    ASSERT_TRUE(std::holds_alternative<destination::Refused>(refused)) << display_text(refused);
    // Just the beginning is compared, which leaves open whatever text follows it.
    EXPECT_TRUE(std::get<destination::Refused>(refused).text.starts_with(
        "the stream key is already in use, or not valid for this address"));
    // A refusal is final, unlike Retrying: the session counts as ended without stop() having been
    // called.
    EXPECT_TRUE(second->all_ended());
    second->stop();

    // Video starts at the next key frame; a loaded machine encodes fewer frames a second.
    push_frames(*session, 20s, [&] { return session->shared()->bytes_sent.load() > 300'000u; });
    push_frames(*session, 1s, [] { return false; });
    EXPECT_TRUE(all_in(*session, 1));
    EXPECT_GT(session->shared()->bytes_sent.load(), 300'000u);
    // Holds on to the shared state so that the destinations can still be watched once the session
    // has been stopped.
    auto shared = session->shared();
    session->stop();
    wait_stopped(shared);
    // The server finishes its file after the publisher has gone, so the recording is given a
    // moment before it is probed.
    std::this_thread::sleep_for(300ms);

    for (const char* key : {"alpha-secret", "beta"}) {
        auto info = probe(server.recording(key));
        EXPECT_NE(info.find("codec_name=h264\nprofile=Main\nwidth=1920\nheight=1080\n"), std::string::npos)
            << info;
        // 30 a second at most: frames the encoder drops on a loaded machine
        // lower the rate, and a late frame pushed right after its
        // predecessor raises it only a little.
        const double rate = testing::pictures_per_second(server.recording(key));
        EXPECT_GT(rate, 10.0) << info;
        EXPECT_LE(rate, 31.5) << info;
        EXPECT_NE(info.find("codec_name=aac\nprofile=LC\nsample_rate=48000\nchannels=2"), std::string::npos)
            << info;
    }
    // Log text is read under the same mutex the sink takes, since a late line could still be
    // appended.
    std::lock_guard lock(log_mutex);
    EXPECT_NE(log.find("stream: YouTube: live"), std::string::npos) << log;
    EXPECT_NE(log.find("stream: Custom RTMP: refused: "), std::string::npos) << log;
    // Destinations are logged by name; their stream keys must not show up anywhere in the text.
    EXPECT_EQ(log.find("alpha-secret"), std::string::npos) << log;
    EXPECT_EQ(log.find("gamma-secret"), std::string::npos) << log;
}

TEST_F(NginxStream, AStalledDestinationNeitherSlowsTheOtherNorStaysConnecting) {
    testing::StalledPeer stalled;
    ASSERT_TRUE(stalled.listening());
    auto session =
        stream::start({{"YouTube", server.url(), "working"}, {"Custom RTMP", stalled.url(), "stuck"}},
                      StreamQuality::Hd1080, false, false);
    ASSERT_TRUE(session) << session.error();
    // Returns a copy of the state, a snapshot that later changes in the session do not touch.
    auto row = [&](std::size_t i) { return session->destinations().at(i).state; };
    push_frames(*session, 8s, [&] { return std::holds_alternative<destination::Live>(row(0)); });
    ASSERT_TRUE(std::holds_alternative<destination::Live>(row(0))) << display_text(row(0));
    // The stalled one fails once the wait for its answer has timed out.
    push_frames(*session, 14s, [&] { return std::holds_alternative<destination::Retrying>(row(1)); });
    // One copy serves both the check and the messages: the destination may leave Retrying between
    // two calls, and the text would then describe another state.
    const auto stuck = row(1);
    ASSERT_TRUE(std::holds_alternative<destination::Retrying>(stuck)) << display_text(stuck);
    EXPECT_TRUE(display_text(stuck).starts_with("Reconnecting: ")) << display_text(stuck);
    push_frames(*session, 2s, [] { return false; });
    EXPECT_TRUE(std::holds_alternative<destination::Live>(row(0))) << display_text(row(0));
    // Read before stop(), so the number covers just the time in which pictures were being pushed.
    const auto dropped = session->shared()->frames_dropped.load();
    auto shared = session->shared();
    session->stop();
    wait_stopped(shared);
    std::this_thread::sleep_for(300ms);

    const double rate = testing::pictures_per_second(server.recording("working"));
    std::cout << "the working destination got " << rate << " pictures a second, " << dropped
              << " frames dropped\n";
    // A machine running more threads than it has cores loses frames to its
    // scheduler, stalled destination or not; a stalled destination that
    // slowed the encoder would cost about half of them.
    double load = 0;
    // getloadavg returns how many averages it filled in. If it fails, `crowded` is false and the
    // stricter bound applies.
    const bool crowded = ::getloadavg(&load, 1) == 1 && load > std::thread::hardware_concurrency();
    // Losing half of 30 pictures a second would leave about 15, so even the relaxed bound of 24
    // still catches a stalled destination that holds up the encoder.
    EXPECT_GE(rate, crowded ? 24.0 : 29.0) << dropped << " frames dropped, load " << load;
    EXPECT_LE(rate, 31.5);
}

TEST_F(NginxStream, Hd720IsScaledAndReconnectsAfterTheServerRestarts) {
    auto session =
        stream::start({{"Custom RTMP", server.url(), "small"}}, StreamQuality::Hd720, false, false);
    ASSERT_TRUE(session) << session.error();
    push_frames(*session, 8s, [&] { return all_in(*session, 1); });
    ASSERT_TRUE(all_in(*session, 1));
    push_frames(*session, 1500ms, [] { return false; });

    server.kill();
    // Pushing goes on while the server is down, so the loss is noticed by a session that is still
    // sending.
    push_frames(*session, 12s, [&] { return all_in(*session, 2); });
    auto state = session->destinations().at(0).state;
    ASSERT_TRUE(std::holds_alternative<destination::Retrying>(state)) << display_text(state);
    EXPECT_TRUE(display_text(state).starts_with("Reconnecting: ")) << display_text(state);

    // Just the server is started again. The session is left alone and has to find its way back to
    // Live by its own retries.
    ASSERT_TRUE(server.start());
    push_frames(*session, 12s, [&] { return all_in(*session, 1); });
    EXPECT_TRUE(all_in(*session, 1)) << display_text(session->destinations().at(0).state);
    // The total already contains what was sent before the outage, so the wait asks for 150,000
    // bytes beyond this point, which have to come from the new connection.
    const auto before = session->shared()->bytes_sent.load();
    push_frames(*session, 20s, [&] { return session->shared()->bytes_sent.load() > before + 150'000u; });
    push_frames(*session, 1s, [] { return false; });
    auto shared = session->shared();
    session->stop();
    wait_stopped(shared);
    std::this_thread::sleep_for(300ms);
    auto info = probe(server.recording("small"));
    // The pushed pictures are 1920x1080, so this size shows that they were scaled before encoding.
    EXPECT_NE(info.find("codec_name=h264\nprofile=Main\nwidth=1280\nheight=720\n"), std::string::npos)
        << info;
    EXPECT_NE(info.find("sample_rate=48000\nchannels=2"), std::string::npos) << info;
}

TEST_F(NginxStream, CarriesTheMicrophone) {
    testing::PulseServer pulse;
    ASSERT_TRUE(pulse.start()) << "pulseaudio did not start";
    testing::TempDir dir;
    ASSERT_TRUE(testing::make_tone(dir.file("mic.wav"), 440, 30.0));
    // The tone is playing before the session starts, so there is sound to capture from the outset.
    pulse.play(dir.file("mic.wav"), testing::PulseServer::mic_sink);
    // The first of the two flags is on here, unlike in the other tests of this fixture, which
    // stream without the microphone.
    auto session = stream::start({{"Custom RTMP", server.url(), "voice"}}, StreamQuality::Hd720, true, false);
    ASSERT_TRUE(session) << session.error();
    push_frames(*session, 8s, [&] { return all_in(*session, 1); });
    ASSERT_TRUE(all_in(*session, 1));
    push_frames(*session, 20s, [&] { return session->shared()->bytes_sent.load() > 400'000u; });
    push_frames(*session, 1500ms, [] { return false; });
    // A capture that failed could leave the destination live, so the session's own error is
    // checked as well.
    EXPECT_FALSE(session->last_error()) << *session->last_error();
    auto shared = session->shared();
    session->stop();
    wait_stopped(shared);
    std::this_thread::sleep_for(300ms);
    auto sound = testing::decode_track(server.recording("voice"), 0);
    // Guards the measurement below: with more than 96,000 samples, the half after the middle has
    // room for a window of 48,000.
    ASSERT_GT(sound.size(), 96'000u);
    // Measures from the middle of the recording, away from its start and end. Silence would give a
    // value near 0, so the bound shows that the tone came through.
    EXPECT_GT(testing::rms(sound, sound.size() / 2, 48'000), 1000.0);
}

} // namespace
} // namespace zevo
