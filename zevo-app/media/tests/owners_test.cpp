// Every sound thread belongs to one handle: dropping the handle while its
// thread is busy (capturing, playing, fading out) ends the thread within a
// few of its steps and leaves none behind.
#include "zevo-app/media/music.hpp"
#include "zevo-app/media/music_sink.hpp"
#include "zevo-app/media/sound.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "testing/files.hpp"
#include "testing/pulse_server.hpp"
#include "testing/threads.hpp"

namespace zevo {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A microphone that always has another quiet packet.
class EndlessInput final : public platform::AudioInput {
public:
    platform::AudioResult<platform::CapturedPacket> read(std::span<std::int16_t> buffer) override {
        std::this_thread::sleep_for(10ms);
        return platform::CapturedPacket{buffer.size() / 2, true};
    }
};

// A device that takes 10 ms of sound every 10 ms, as a real one does.
class PacedOutput final : public platform::AudioOutput {
public:
    platform::AudioResult<void> write(std::span<const std::int16_t>) override {
        std::this_thread::sleep_for(10ms);
        return {};
    }
    void flush() override {}
    void drain() override {}
};

class EndlessSound final : public music::SoundSource {
public:
    std::size_t read(std::span<std::int16_t> out) override {
        std::fill(out.begin(), out.end(), std::int16_t{100});
        return out.size();
    }
};

bool back_to(std::size_t count) {
    const auto deadline = Clock::now() + 2s;
    while (testing::thread_count() != count && Clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    return testing::thread_count() == count;
}

struct Owner {
    const char* name;
    std::function<std::shared_ptr<void>(const testing::TempDir& dir)> start;
    // How long dropping it may take: closing a stream of the sound server
    // takes a few hundred milliseconds of its own.
    std::chrono::milliseconds bound;
};

TEST(SoundOwners, DroppingTheOwnerWhileItsThreadIsBusyIsPromptAndLeavesNoThread) {
    testing::PulseServer pulse;
    ASSERT_TRUE(pulse.start()) << "pulseaudio did not start";
    testing::TempDir dir;
    ASSERT_TRUE(testing::make_tone(dir.file("tone.wav"), 440, 0.5));
    const std::vector<Owner> owners = {
        {"sound capture",
         [](const testing::TempDir&) {
             return std::make_shared<AudioCapture>(
                 AudioSource::Microphone,
                 []() -> platform::AudioResult<std::unique_ptr<platform::AudioInput>> {
                     return std::make_unique<EndlessInput>();
                 });
         },
         500ms},
        {"music sink",
         [](const testing::TempDir&) -> std::shared_ptr<void> {
             auto sink =
                 music::MusicSink::start(std::make_unique<PacedOutput>(), std::make_unique<EndlessSound>());
             if (!sink)
                 return nullptr;
             (*sink)->play();
             return std::shared_ptr<music::MusicSink>(std::move(*sink));
         },
         500ms},
        {"music player fading out",
         [](const testing::TempDir& dir) -> std::shared_ptr<void> {
             auto player = std::make_shared<MusicPlayer>();
             if (!music::start_playback(*player, dir.file("tone.wav").string(), std::nullopt, 1.0f, 0, true))
                 return nullptr;
             music::stop_playback(*player, 20'000); // a fade far longer than the wait below
             return player;
         },
         2000ms},
    };
    for (const auto& owner : owners) {
        SCOPED_TRACE(owner.name);
        const std::size_t before = testing::settled_thread_count();
        auto started = owner.start(dir);
        ASSERT_TRUE(started);
        std::this_thread::sleep_for(100ms);
        EXPECT_GT(testing::thread_count(), before);
        const auto start = Clock::now();
        started.reset();
        EXPECT_LT(Clock::now() - start, owner.bound);
        EXPECT_TRUE(back_to(before));
        EXPECT_EQ(music::running_threads(), 0);
    }
}

} // namespace
} // namespace zevo
