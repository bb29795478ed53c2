/*
 * Each piece of music runs on its own thread, which opens the output and the sound file, starts a
 * MusicSink and then turns its volume up or down in small steps. start_playback first stops the
 * music before it, then waits for the new thread's single reply and only on success stores the
 * command sender in the player. stop_playback takes that sender out again and sends one command
 * through it, so the thread does all the fading. The player's mutex guards its sender and threads
 * but is not held while waiting for a thread.
 */
#include "zevo-app/media/music.hpp"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <thread>

#include <fmt/format.h>

#include "zevo-app/media/music_decode.hpp"
#include "zevo-app/media/music_sink.hpp"
#include "zevo-app/shell/threads.hpp"
#include "zevo-platform/audio_device.hpp"

namespace zevo::music {
namespace {

using namespace std::chrono_literals;
// Length of one turn of the music thread: the wait for a command and the gap between two volume
// steps of a fade.
constexpr std::uint32_t turn_ms = 25;

// Raised before a thread is spawned and lowered on each way out of playback_thread, or by
// start_playback when the spawn fails.
std::atomic<int> running{0};

using StartReply = std::optional<std::string>; // a failure text, or none for success

struct Playback {
    std::string path;
    std::optional<std::string> device;
    float volume = 1.0f;
    std::uint32_t fade_in_ms = 0;
    bool repeat = false;
};

// A named device is looked up afresh by its exact name, and the first match wins if two share it.
// A failure to list the devices is reported as "not found" too.
Result<std::unique_ptr<platform::AudioOutput>> open_output(const std::optional<std::string>& device) {
    if (!device) {
        auto out = platform::open_audio_output(std::nullopt);
        if (!out)
            return fail(fmt::format("open default audio output: {}", out.error().cause));
        return std::move(*out);
    }
    const std::string not_found = fmt::format("audio device \"{}\" not found", *device);
    auto devices = platform::list_audio_outputs();
    if (!devices)
        return fail(not_found);
    auto it =
        std::find_if(devices->begin(), devices->end(), [&](const auto& d) { return d.name == *device; });
    if (it == devices->end())
        return fail(not_found);
    auto out = platform::open_audio_output(*it);
    if (!out)
        return fail(fmt::format("open \"{}\": {}", *device, out.error().cause));
    return std::move(*out);
}

// The output is opened before the file, so with both unusable the caller hears about the device.
Result<std::unique_ptr<MusicSink>> open_sink(const Playback& p) {
    auto output = open_output(p.device);
    if (!output)
        return fail(output.error());
    auto sound = open_sound_file(p.path);
    if (!sound)
        return fail(sound.error());
    std::unique_ptr<SoundSource> queued = std::move(*sound);
    if (p.repeat)
        queued = std::make_unique<RepeatingSource>(std::move(queued));
    auto sink = MusicSink::start(std::move(*output), std::move(queued));
    if (!sink)
        return fail(fmt::format("audio sink: {}", sink.error()));
    return sink;
}

// The single reply goes out once the sink exists or has failed to start, and the caller waits for
// it. After that the thread lives until the sound ends, a command arrives, the command channel
// closes or a stop is requested.
void playback_thread(ChannelSender<StartReply>& reply, ChannelReceiver<MusicCommand>& commands,
                     const Playback& p, const std::stop_token& stop) {
    auto sink = open_sink(p);
    if (!sink) {
        reply.try_send(sink.error());
        --running;
        return;
    }
    reply.try_send(std::nullopt);
    reply.reset();
    auto& s = **sink;
    const float target = clamp_volume(p.volume);
    // Set before play(), so a fade-in does not begin with a piece at full volume.
    s.set_volume(p.fade_in_ms > 0 ? 0.0f : target);
    s.play();

    std::uint32_t faded = 0;
    while (!stop.stop_requested()) {
        std::optional<MusicCommand> cmd;
        auto got = commands.receive_for(std::chrono::milliseconds(turn_ms), cmd);
        // Empty means that a whole turn passed without a command. With a fade-in of 60 ms the
        // turns give 25, 50 and then 60, capped by the min, so the last step lands on the target
        // exactly. The end of the sound is looked at only once the fade-in is over.
        if (got == Received::Empty) {
            if (faded < p.fade_in_ms) {
                faded = std::min(p.fade_in_ms, faded + turn_ms);
                s.set_volume(fade_in_volume(faded, p.fade_in_ms, target));
            } else if (s.empty()) {
                break;
            }
            continue;
        }
        // The fade starts from the current volume, so a stop in the middle of a fade-in goes down
        // from there without a jump. A closed channel or a fade of 0 skips this and stops at once.
        if (got == Received::Item && cmd->fade_out_ms > 0) {
            for (float v : fade_out_steps(s.volume(), cmd->fade_out_ms)) {
                if (stop.stop_requested())
                    break;
                s.set_volume(v);
                std::this_thread::sleep_for(std::chrono::milliseconds(turn_ms));
            }
        }
        // A stop, with or without a fade, or the player is gone.
        s.stop();
        break;
    }
    // Releases the output and joins the sink's thread before the count goes down, so a thread no
    // longer counted holds no device.
    sink->reset();
    --running;
}

} // namespace

float clamp_volume(float volume) {
    // Written as a negated comparison because every comparison with NaN is false, which sends NaN
    // here as well as negative values.
    if (!(volume >= 0.0f))
        return 0.0f;
    return std::min(volume, 1.0f);
}

float fade_in_volume(std::uint32_t faded_ms, std::uint32_t fade_in_ms, float target) {
    // The zero test also keeps the division below from dividing by 0. Example: 250 of 1,000 ms
    // towards 0.8 gives 0.2.
    if (fade_in_ms == 0 || faded_ms >= fade_in_ms)
        return target;
    return static_cast<float>(faded_ms) / static_cast<float>(fade_in_ms) * target;
}

// Returns n + 1 values, both ends included: 100 ms gives n = 4 and, from 1.0, the steps 1, 0.75,
// 0.5, 0.25 and 0. A fade shorter than one turn still gets n = 1, so it has a start and a 0.
std::vector<float> fade_out_steps(float from, std::uint32_t fade_out_ms) {
    const std::uint32_t n = std::max<std::uint32_t>(1, fade_out_ms / turn_ms);
    std::vector<float> steps;
    steps.reserve(n + 1);
    for (std::uint32_t i = 0; i <= n; ++i)
        steps.push_back(from * (1.0f - static_cast<float>(i) / static_cast<float>(n)));
    return steps;
}

Result<void> start_playback(MusicPlayer& player, const std::string& path,
                            const std::optional<std::string>& device, float volume, std::uint32_t fade_in_ms,
                            bool repeat) {
    // Cuts off music that still has its sender. Music already told to fade has lost its sender and
    // goes on fading.
    stop_playback(player, 0);
    auto [commands_tx, commands_rx] = make_channel<MusicCommand>(8);
    auto [reply_tx, reply_rx] = make_channel<StartReply>(1);
    // The thread's end of both channels; the body must be copyable.
    struct Ends {
        ChannelSender<StartReply> reply;
        ChannelReceiver<MusicCommand> commands;
        Playback playback;
    };
    auto ends = std::make_shared<Ends>(std::move(reply_tx), std::move(commands_rx),
                                       Playback{path, device, volume, fade_in_ms, repeat});
    ++running;
    std::jthread thread = threads::spawn_named("music", [ends](std::stop_token stop) {
        playback_thread(ends->reply, ends->commands, ends->playback, stop);
    });
    if (!thread.joinable()) {
        --running;
        return fail("audio thread failed to start");
    }
    // Held here, the reply sender would stay alive, and a thread that ended without replying could
    // not show as Closed below.
    ends.reset(); // the thread's copy holds them now
    std::jthread older;
    {
        std::lock_guard lock(player.mutex);
        // Shifts the threads by one place: with A fading and B current, starting C makes C current
        // and B fading, and leaves A in older.
        older = std::exchange(player.fading, std::exchange(player.thread, std::move(thread)));
    }
    older = {}; // stops and waits, outside the lock
    for (;;) {
        std::optional<StartReply> reply;
        auto got = reply_rx.receive_for(std::chrono::milliseconds(100), reply);
        if (got == Received::Empty)
            continue;
        if (got == Received::Closed)
            return fail("audio thread failed to start");
        if (*reply)
            return fail(**reply);
        std::lock_guard lock(player.mutex);
        player.sender.emplace(std::move(commands_tx));
        return {};
    }
}

// The sender leaves the player under the lock, so a second stop finds none and does nothing. It is
// destroyed when this call returns, and the music thread treats the closed channel as a stop too.
void stop_playback(MusicPlayer& player, std::uint32_t fade_out_ms) {
    std::optional<ChannelSender<MusicCommand>> sender;
    {
        std::lock_guard lock(player.mutex);
        sender = std::move(player.sender);
        player.sender.reset();
    }
    if (sender)
        sender->try_send(MusicCommand{fade_out_ms});
}

bool is_virtual_cable(std::string_view name) {
    std::string lower(name);
    // The lambda takes unsigned char because tolower is undefined for negative values, which bytes
    // of non-ASCII names can be where char is signed.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (std::string_view word : {"cable", "voicemeeter", "virtual", "loopback"})
        if (lower.find(word) != std::string::npos)
            return true;
    return false;
}

std::vector<OutputDevice> list_output_devices() {
    std::vector<OutputDevice> out;
    auto devices = platform::list_audio_outputs();
    if (!devices)
        return out;
    for (const auto& d : *devices) {
        if (d.name.empty())
            continue; // a device without a readable name cannot be picked
        out.push_back({d.name, is_virtual_cable(d.name)});
    }
    return out;
}

int running_threads() {
    return running.load();
}

} // namespace zevo::music
