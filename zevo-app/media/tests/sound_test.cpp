// Capture buffers, the mix and its drift rule, with scripted inputs in place
// of a sound server.
#include "zevo-app/media/sound.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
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

// Frame f of the microphone's own sound, in both channels: a value that tells
// where on the time line it belongs.
std::int16_t mark(std::int64_t f) {
    return static_cast<std::int16_t>(1 + f % 30'000);
}

// How many frames a source has delivered by step s of 10 ms (480 frames).
using Delivered = std::function<std::int64_t(std::int64_t step)>;

struct TimelineRun {
    Samples out;                  // everything that came out, to the end
    std::int64_t end_due = 0;     // the frame the clock reached
    std::int64_t most_behind = 0; // the furthest the output lagged the clock
    std::int64_t ahead = 0;       // the furthest the output ran ahead of the clock
    std::size_t most_pending = 0; // the microphone's largest backlog, in frames
};

// Runs a mix of the microphone (marked samples) and the desktop (zeros, so
// that the output shows the microphone's placement) for `steps` steps of 10
// ms, taking what is due after each step and everything at the end.
TimelineRun run_timeline(std::int64_t steps, const Delivered& mic, const Delivered& desk) {
    record_audio::SoundTimeline line({true, true});
    TimelineRun run;
    std::int64_t mic_sent = 0, desk_sent = 0;
    for (std::int64_t step = 0; step <= steps; ++step) {
        const std::int64_t due = step * 480;
        if (const std::int64_t n = mic(step) - mic_sent; n > 0) {
            Samples part(static_cast<std::size_t>(n) * 2);
            std::int16_t* to = part.data();
            for (std::int64_t f = mic_sent; f < mic_sent + n; ++f, to += 2)
                to[0] = to[1] = mark(f);
            line.deliver(0, part, due);
            mic_sent += n;
        }
        if (const std::int64_t n = desk(step) - desk_sent; n > 0) {
            line.deliver(1, Samples(static_cast<std::size_t>(n) * 2, 0), due);
            desk_sent += n;
        }
        auto got = line.take(due);
        run.out.insert(run.out.end(), got.begin(), got.end());
        run.most_behind = std::max(run.most_behind, due - line.emitted());
        run.ahead = std::max(run.ahead, line.emitted() - due);
        run.most_pending = std::max(run.most_pending, line.lane(0).pending.size() / 2);
        run.end_due = due;
    }
    auto rest = line.take_all(run.end_due);
    run.out.insert(run.out.end(), rest.begin(), rest.end());
    return run;
}

// Over frames [from, to) of the output: the frames that are silent, the
// longest silent run, and the frames whose microphone sound sits elsewhere
// than the first one's does (where a source's sound starts on the time line
// is a guess: its packets say when they arrived, not when they were heard).
struct Placement {
    std::int64_t silent = 0;
    std::int64_t longest_silence = 0;
    std::int64_t misplaced = 0;
};
Placement placement(const Samples& out, std::int64_t from, std::int64_t to) {
    Placement p;
    std::optional<std::int64_t> shift;
    std::int64_t run = 0;
    to = std::min(to, static_cast<std::int64_t>(out.size() / 2));
    for (std::int64_t f = from; f < to; ++f) {
        const std::int16_t v = out[static_cast<std::size_t>(f) * 2];
        if (v == 0) {
            ++p.silent;
            p.longest_silence = std::max(p.longest_silence, ++run);
            continue;
        }
        run = 0;
        if (!shift)
            shift = f - (v - 1);
        if (v != mark(f - *shift) || out[static_cast<std::size_t>(f) * 2 + 1] != v)
            ++p.misplaced;
    }
    return p;
}

Delivered steady() {
    return [](std::int64_t step) { return step * 480; };
}
Delivered in_packets(std::int64_t frames) {
    return [frames](std::int64_t step) { return step * 480 / frames * frames; };
}

TEST(SoundTimeline, TheOutputFollowsTheClockAndKeepsEverySampleInPlace) {
    struct Case {
        const char* name;
        Delivered mic, desk;
        std::int64_t silent_at_most; // frames of the microphone's own time that come out silent
        std::int64_t behind_at_most; // how far the output may lag the clock
    };
    const std::int64_t hold = record_audio::hold_frames;
    const Case cases[] = {
        {"packets of other sizes", in_packets(1'024), in_packets(441), 0, 1'024 + 480},
        // A fixed-latency source such as a 44.1 kHz sine source hands over
        // two seconds at a time, at the start of each.
        {"two-second blocks that come early", [](std::int64_t step) { return (step / 200 + 1) * 96'000; },
         steady(), 0, 480},
        {"the desktop delivers nothing", steady(), [](std::int64_t) { return 0; }, 0, hold + 480},
        // Nothing for a second, then all of that second at once: what had
        // gone out as silence stays silent, the rest keeps its place.
        {"a second's stall",
         [](std::int64_t step) { return step >= 100 && step < 200 ? 99 * 480 : step * 480; }, steady(),
         100 * 480 - hold + 480, hold + 480},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TimelineRun run = run_timeline(600, c.mic, c.desk);
        EXPECT_EQ(static_cast<std::int64_t>(run.out.size() / 2), run.end_due);
        EXPECT_EQ(run.ahead, 0);
        EXPECT_LE(run.most_behind, c.behind_at_most);
        // From the microphone's first packet on; at the very end a source
        // that is behind is not waited for.
        const Placement p = placement(run.out, 1'024, run.end_due - hold);
        EXPECT_EQ(p.misplaced, 0);
        EXPECT_LE(p.silent, c.silent_at_most);
    }
}

TEST(SoundTimeline, AClockThatDriftsFromTheWallClockNeverChangesTheLength) {
    // Five per cent, far more than real devices drift, over 25 seconds: the
    // slow source is waited for until it is half a second behind, then the
    // few frames each of its packets is short come out as silence; the fast
    // one loses its oldest frames once it is a second ahead.
    const std::int64_t hold = record_audio::hold_frames;
    for (double rate : {0.95, 1.05}) {
        SCOPED_TRACE(rate);
        const TimelineRun run = run_timeline(
            2'500, [rate](std::int64_t step) { return static_cast<std::int64_t>(step * 480 * rate); },
            steady());
        EXPECT_EQ(static_cast<std::int64_t>(run.out.size() / 2), run.end_due);
        EXPECT_LE(run.most_behind, hold + 480);
        EXPECT_LE(run.most_pending, static_cast<std::size_t>(2 * hold + 960));
        const Placement p = placement(run.out, 1'024, run.end_due - hold);
        EXPECT_LE(p.longest_silence, 30);
        EXPECT_LE(p.silent, rate < 1 ? static_cast<std::int64_t>((1 - rate) * run.end_due) : 0);
    }
}

TEST(SoundTimeline, ADroppedSourceHoldsNothingBackAndTheOtherIsMixedWithSaturation) {
    record_audio::SoundTimeline line({true, true});
    line.deliver(0, Samples(960 * 2, 30'000), 960);
    line.deliver(1, Samples(480 * 2, 10'000), 480);
    // The desktop has delivered half as far: only the stretch that both
    // have delivered comes out.
    EXPECT_EQ(line.take(960), Samples(480 * 2, 32'767));
    // The desktop fails: the microphone's rest comes out at once.
    line.drop(1);
    EXPECT_EQ(line.take(960), Samples(480 * 2, 30'000));
    // The microphone, live and behind by less than its hold, is waited for;
    // once it is dropped too, the output keeps up with the clock in silence.
    EXPECT_TRUE(line.take(1'440).empty());
    line.drop(0);
    EXPECT_EQ(line.take(1'440), Samples(480 * 2, 0));
    EXPECT_EQ(line.emitted(), 1'440);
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
        // Silence from the start of the mix until the first packet came.
        Samples got;
        for (int i = 0; i < 200 && (got.empty() || got.back() != 1003); ++i) {
            auto part = record_audio::mix(mix);
            got.insert(got.end(), part.begin(), part.end());
            got.erase(got.begin(), std::find_if(got.begin(), got.end(), [](auto v) { return v != 0; }));
            std::this_thread::sleep_for(2ms);
        }
        Samples want = ramp(6, -3);
        for (std::int16_t v : {1000, 1001, 1002, 1003})
            want.push_back(v);
        EXPECT_EQ(got, want);
    }
}

TEST(AudioMixOfCaptures, AFailedSourceHoldsNothingBack) {
    // The microphone delivers 40 ms in one packet; the desktop cannot open.
    // What the microphone has comes out as soon as it is due, not after the
    // half second that a silent source is waited for.
    AudioMix mix(scripted(AudioSource::Microphone, {{Samples(3'840, 100)}}),
                 failing(AudioSource::Desktop, platform::AudioFailure::NoDevice, "gone"));
    ASSERT_TRUE(wait_error(*mix.desktop));
    Samples got;
    for (int i = 0; i < 500 && got.empty(); ++i) {
        got = record_audio::mix(mix, mix.started + 40ms);
        if (got.empty())
            std::this_thread::sleep_for(2ms);
    }
    EXPECT_EQ(got, Samples(3'840, 100));
    EXPECT_EQ(mix.output_end(), mix.started + 40ms);
}

TEST(AudioMixStart, NothingChosenMeansNoMix) {
    EXPECT_FALSE(AudioMix::start(false, false));
}

} // namespace
} // namespace zevo
