// Capture buffers, the mix and its drift rule, with scripted inputs in place
// of a sound server.
#include "zevo-app/media/sound.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <numeric>
#include <thread>

namespace zevo {
namespace {

using namespace std::chrono_literals;
using Samples = std::vector<std::int16_t>;

// Delivers the scripted packets once each, then nothing.
class ScriptedInput final : public platform::AudioInput {
public:
    struct Packet {
        Samples samples;
        bool silent = false;
    };
    explicit ScriptedInput(std::deque<Packet> packets) : packets_(std::move(packets)) {}
    platform::AudioResult<platform::CapturedPacket> read(std::span<std::int16_t> buffer) override {
        if (packets_.empty()) {
            std::this_thread::sleep_for(2ms);
            return platform::CapturedPacket{};
        }
        auto& p = packets_.front();
        // A packet larger than the reader's buffer comes in pieces.
        const std::size_t n = std::min(p.samples.size(), buffer.size() / 2 * 2);
        std::fill(buffer.begin(), buffer.end(), 7); // what a silent packet must not leak
        if (!p.silent)
            std::copy_n(p.samples.begin(), n, buffer.begin());
        platform::CapturedPacket got{n / 2, p.silent};
        p.samples.erase(p.samples.begin(), p.samples.begin() + static_cast<long>(n));
        if (p.samples.empty())
            packets_.pop_front();
        return got;
    }

private:
    std::deque<Packet> packets_;
};

AudioCapture scripted(AudioSource source, std::deque<ScriptedInput::Packet> packets) {
    return AudioCapture(source,
                        [packets = std::move(packets)]() mutable
                        -> platform::AudioResult<std::unique_ptr<platform::AudioInput>> {
                            return std::make_unique<ScriptedInput>(std::move(packets));
                        });
}

AudioCapture failing(AudioSource source, platform::AudioFailure kind, std::string cause) {
    return AudioCapture(source, [=]() -> platform::AudioResult<std::unique_ptr<platform::AudioInput>> {
        return std::unexpected(platform::AudioError{kind, cause});
    });
}

// Takes until `count` samples have arrived or a second has passed.
Samples take_at_least(AudioCapture& c, std::size_t count) {
    Samples all;
    for (int i = 0; i < 500 && all.size() < count; ++i) {
        auto got = c.take_samples();
        all.insert(all.end(), got.begin(), got.end());
        if (all.size() < count)
            std::this_thread::sleep_for(2ms);
    }
    return all;
}

std::optional<std::string> wait_error(const AudioCapture& c) {
    for (int i = 0; i < 500; ++i) {
        if (auto e = c.error_text())
            return e;
        std::this_thread::sleep_for(2ms);
    }
    return std::nullopt;
}

Samples ramp(std::size_t n, std::int16_t from = 1) {
    Samples s(n);
    std::iota(s.begin(), s.end(), from);
    return s;
}

TEST(AudioMixArithmetic, SaturatingSums) {
    struct Case {
        std::int16_t a, b, sum;
    };
    for (auto c : {Case{30000, 10000, 32767}, Case{-30000, -10000, -32768}, Case{32767, 1, 32767},
                   Case{-32768, -1, -32768}, Case{1000, -3000, -2000}, Case{0, 0, 0}}) {
        Samples a(37, c.a), b(37, c.b), out(37); // an odd length runs past whole blocks
        record_audio::add_saturating(a, b, out);
        for (auto v : out)
            ASSERT_EQ(v, c.sum) << c.a << " + " << c.b;
    }
}

TEST(AudioMixArithmetic, CommonLengthIsMixedAndTheRestStaysPending) {
    Samples mic = {100, 200, 300, 400, 500, 600};
    Samples desk = {1, 2, 3, 4};
    auto out = record_audio::mix_pending(mic, desk);
    EXPECT_EQ(out, (Samples{101, 202, 303, 404}));
    EXPECT_EQ(mic, (Samples{500, 600}));
    EXPECT_TRUE(desk.empty());
    // Nothing in common yet: nothing comes out and nothing is lost.
    EXPECT_TRUE(record_audio::mix_pending(mic, desk).empty());
    EXPECT_EQ(mic, (Samples{500, 600}));
}

TEST(AudioMixArithmetic, DriftRule) {
    struct Case {
        std::size_t ahead;     // how far the microphone runs ahead of the desktop
        std::size_t mixed;     // samples that come out
        std::size_t left_over; // microphone samples still pending
    };
    for (auto c : {Case{48'000, 10, 48'000}, Case{48'001, 48'011, 0}, Case{100'000, 100'010, 0}}) {
        Samples mic(10 + c.ahead, 5);
        Samples desk(10, 1);
        auto out = record_audio::mix_pending(mic, desk);
        ASSERT_EQ(out.size(), c.mixed) << c.ahead;
        EXPECT_EQ(mic.size(), c.left_over) << c.ahead;
        EXPECT_TRUE(desk.empty());
        EXPECT_EQ(out.front(), 6);
        // Past the desktop's samples the microphone is mixed with zeros.
        EXPECT_EQ(out.back(), c.left_over ? 6 : 5);
    }
    // The desktop running ahead is padded the same way.
    Samples mic, desk(48'002, 3);
    EXPECT_EQ(record_audio::mix_pending(mic, desk).size(), 48'002u);
}

TEST(CaptureBuffer, SilentPacketsAppendZerosAndTheNewestThirtySecondsStay) {
    Samples buffer;
    Samples data(20, 9);
    record_audio::append_packet(buffer, data, 10, true);
    EXPECT_EQ(buffer, Samples(20, 0));

    buffer = ramp(record_audio::buffer_limit - 4);
    auto more = ramp(10, 30000);
    record_audio::append_packet(buffer, more, 5, false);
    ASSERT_EQ(buffer.size(), record_audio::buffer_limit);
    // The six oldest samples went; order is kept.
    EXPECT_EQ(buffer.front(), 7);
    EXPECT_EQ(buffer[buffer.size() - 11], static_cast<std::int16_t>(record_audio::buffer_limit - 4));
    EXPECT_EQ(Samples(buffer.end() - 10, buffer.end()), more);
}

TEST(AudioCaptureThread, DeliversPacketsInOrderAndSilenceAsZeros) {
    auto c = scripted(AudioSource::Microphone, {{ramp(8)}, {Samples(6, 0), true}, {ramp(4, 50)}});
    auto got = take_at_least(c, 18);
    Samples want = ramp(8);
    want.insert(want.end(), 6, 0);
    for (std::int16_t v : {50, 51, 52, 53})
        want.push_back(v);
    EXPECT_EQ(got, want);
    EXPECT_FALSE(c.error_text());
    EXPECT_TRUE(c.take_samples().empty());
}

TEST(AudioCaptureThread, OpenFailuresAreWordedForTheSource) {
    using platform::AudioFailure;
    struct Case {
        AudioSource source;
        AudioFailure kind;
        const char* text;
    };
    for (auto c :
         {Case{AudioSource::Microphone, AudioFailure::NoDevice, "no microphone: Connection refused"},
          Case{AudioSource::Desktop, AudioFailure::NoDevice,
               "no playback device to record: Connection refused"},
          Case{AudioSource::Desktop, AudioFailure::OpenFailed, "open the audio device: Connection refused"},
          Case{AudioSource::Microphone, AudioFailure::FormatRefused,
               "the audio device refused 48 kHz stereo: Connection refused"}}) {
        auto capture = failing(c.source, c.kind, "Connection refused");
        EXPECT_EQ(wait_error(capture), std::optional<std::string>(c.text));
        EXPECT_TRUE(capture.take_samples().empty());
        const auto before = std::chrono::steady_clock::now();
        { auto gone = std::move(capture); }
        EXPECT_LT(std::chrono::steady_clock::now() - before, 100ms);
    }
}

TEST(AudioCaptureThread, AReadFailureEndsTheCaptureWithItsText) {
    class Broken final : public platform::AudioInput {
    public:
        platform::AudioResult<platform::CapturedPacket> read(std::span<std::int16_t>) override {
            return std::unexpected(
                platform::AudioError{platform::AudioFailure::StreamFailed, "Connection terminated"});
        }
    };
    AudioCapture c(AudioSource::Desktop,
                   []() -> platform::AudioResult<std::unique_ptr<platform::AudioInput>> {
                       return std::make_unique<Broken>();
                   });
    EXPECT_EQ(wait_error(c), std::optional<std::string>("the audio device stopped: Connection terminated"));
}

TEST(AudioMixOfCaptures, OneSourceComesOutUnchanged) {
    for (auto source : {AudioSource::Microphone, AudioSource::Desktop}) {
        auto c = scripted(source, {{ramp(6, -3)}, {ramp(4, 1000)}});
        std::optional<AudioCapture> mic, desk;
        (source == AudioSource::Microphone ? mic : desk).emplace(std::move(c));
        AudioMix mix(std::move(mic), std::move(desk));
        Samples got;
        for (int i = 0; i < 500 && got.size() < 10; ++i) {
            auto part = record_audio::mix(mix);
            got.insert(got.end(), part.begin(), part.end());
            std::this_thread::sleep_for(2ms);
        }
        Samples want = ramp(6, -3);
        for (std::int16_t v : {1000, 1001, 1002, 1003})
            want.push_back(v);
        EXPECT_EQ(got, want);
    }
}

TEST(AudioMixOfCaptures, AnIdleDesktopHoldsTheMicrophoneBackUntilHalfASecondIsReady) {
    // The microphone delivers 0.3 s at a time when the test lets it; the
    // desktop delivers nothing (as a failed or idle source does).
    auto allowed = std::make_shared<std::atomic<int>>(0);
    class Gated final : public platform::AudioInput {
    public:
        explicit Gated(std::shared_ptr<std::atomic<int>> a) : allowed_(std::move(a)) {}
        platform::AudioResult<platform::CapturedPacket> read(std::span<std::int16_t> buffer) override {
            if (left_ == 0 && delivered_ < allowed_->load()) {
                ++delivered_;
                left_ = 14'400; // frames
            }
            if (left_ == 0) {
                std::this_thread::sleep_for(1ms);
                return platform::CapturedPacket{};
            }
            const std::size_t frames = std::min(left_, buffer.size() / 2);
            std::fill_n(buffer.begin(), frames * 2, std::int16_t{100});
            left_ -= frames;
            return platform::CapturedPacket{frames, false};
        }

    private:
        std::shared_ptr<std::atomic<int>> allowed_;
        int delivered_ = 0;
        std::size_t left_ = 0;
    };
    AudioMix mix(AudioCapture(AudioSource::Microphone,
                              [allowed]() -> platform::AudioResult<std::unique_ptr<platform::AudioInput>> {
                                  return std::make_unique<Gated>(allowed);
                              }),
                 failing(AudioSource::Desktop, platform::AudioFailure::NoDevice, "gone"));
    // Calls the mix until `pending` microphone samples wait or something
    // comes out.
    auto mix_until = [&](std::size_t pending) {
        for (int i = 0; i < 2000; ++i) {
            auto out = record_audio::mix(mix);
            if (!out.empty() || mix.pending_microphone.size() >= pending)
                return out;
            std::this_thread::sleep_for(1ms);
        }
        return Samples{};
    };

    allowed->store(1);
    EXPECT_TRUE(mix_until(28'800).empty()); // 0.3 s ahead: held back
    EXPECT_EQ(mix.pending_microphone.size(), 28'800u);
    allowed->store(2);
    // More than half a second ahead: what waits comes out, over zeros.
    auto out = mix_until(SIZE_MAX);
    EXPECT_GT(out.size(), record_audio::drift_limit);
    EXPECT_EQ(out, Samples(out.size(), 100));
    EXPECT_TRUE(mix.pending_desktop.empty());
    // Whatever arrived after that call waits again; nothing is lost.
    auto rest = mix_until(57'600 - out.size());
    EXPECT_TRUE(rest.empty());
    EXPECT_EQ(out.size() + mix.pending_microphone.size(), 57'600u);
    mix.pending_microphone.clear();
    allowed->store(3);
    EXPECT_TRUE(mix_until(28'800).empty());
}

TEST(AudioMixStart, NothingChosenMeansNoMix) {
    EXPECT_FALSE(AudioMix::start(false, false));
}

} // namespace
} // namespace zevo
