// Test peer: a PulseAudio daemon of the test's own, with its runtime and state
// folders in a fresh temporary folder, a null sink "ZevoNull" as the default
// output, and as the default microphone the monitor of a second null sink
// (`mic_sink`) into which tests play what the microphone hears. The
// test process is pointed at it through PULSE_SERVER; the daemon is killed on
// destruction and exits by itself when left idle.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zevo::testing {

class PulseServer {
public:
    PulseServer();
    ~PulseServer();
    PulseServer(const PulseServer&) = delete;
    PulseServer& operator=(const PulseServer&) = delete;

    bool start();
    void kill();
    const std::filesystem::path& dir() const { return dir_; }
    std::string server() const { return "unix:" + (dir_ / "native").string(); }

    static constexpr const char* output_sink = "zevo_out";
    static constexpr const char* mic_sink = "zevo_mic_feed";

    // Plays a sound file on a sink with paplay; returns its process id. The
    // process is ended by `stop_playing` or the destructor.
    int play(const std::filesystem::path& file, const std::string& sink = output_sink);
    void stop_playing(int pid);

    // Runs pactl against this server; true when it succeeded.
    bool pactl(const std::vector<std::string>& args) const;
    // Makes a sine source of `hz` at `rate` frames a second the default
    // microphone. Its latency is fixed: it hands over two seconds of sound
    // at a time, at the start of each.
    bool use_sine_microphone(int hz, int rate);
    // A suspended output plays nothing and its monitor delivers nothing.
    bool suspend_output(bool suspended);

private:
    std::filesystem::path dir_;
    std::optional<std::string> old_server_;
    int pid_ = -1;
    std::vector<int> players_;
};

// Makes a sound file with the ffmpeg program: a sine of `hz` for `seconds`,
// stereo, format from the file name's extension.
bool make_tone(const std::filesystem::path& file, int hz, double seconds);

// Decodes one sound track of a media file to 48 kHz stereo 16-bit samples
// with the ffmpeg program.
std::vector<short> decode_track(const std::filesystem::path& file, int track);

// Root mean square of a stretch of samples.
double rms(const std::vector<short>& samples, std::size_t from = 0, std::size_t count = SIZE_MAX);

} // namespace zevo::testing
