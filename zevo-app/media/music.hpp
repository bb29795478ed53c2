// Background music for blank screens and countdowns: one sound file played on
// an output device the user picks, with a fade-in, a fade-out and an optional
// repeat, on a music thread of its own. Also lists the output devices and
// marks those that look like virtual cables (what a call program can take as
// its microphone).
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "zevo-base/result.hpp"
#include "zevo-base/sync/channel.hpp"

namespace zevo {

struct MusicCommand {
    // Stop, fading out over about this many milliseconds.
    std::uint32_t fade_out_ms = 0;
};

// The sender to the current music thread; empty while nothing was started.
// It keeps the sender of the last started thread until the next stop or
// start, even after that thread has ended by itself. The player owns the
// current music thread and the one before it, which may still be fading out
// beside the new music; a start stops and waits for the one before that, and
// dropping the player stops and waits for both.
class MusicPlayer {
public:
    std::mutex mutex;
    std::optional<ChannelSender<MusicCommand>> sender;
    std::jthread thread;
    std::jthread fading;
};

struct OutputDevice {
    std::string name; // exactly as the system reports it
    bool virtual_cable = false;
};

namespace music {

// Blocks until the music plays or has failed. `device` absent: the default
// output. `volume` is clamped to 0 to 1.
Result<void> start_playback(MusicPlayer& player, const std::string& path,
                            const std::optional<std::string>& device, float volume, std::uint32_t fade_in_ms,
                            bool repeat);
// Returns at once; the fade runs on the music thread.
void stop_playback(MusicPlayer& player, std::uint32_t fade_out_ms);

// In the order the system lists them; empty when that fails.
std::vector<OutputDevice> list_output_devices();
bool is_virtual_cable(std::string_view name);

// Music threads still running.
int running_threads();

// The volume after `faded_ms` of a fade-in of `fade_in_ms` towards `target`.
float fade_in_volume(std::uint32_t faded_ms, std::uint32_t fade_in_ms, float target);
// The volumes of a fade-out from `from`, one per 25-ms step, ending at 0.
std::vector<float> fade_out_steps(float from, std::uint32_t fade_out_ms);
// The volume clamped to 0 to 1 (anything not a number counts as 0).
float clamp_volume(float volume);

} // namespace music
} // namespace zevo
