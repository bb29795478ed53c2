/*
 * Runs a private PulseAudio daemon out of a temporary folder, and makes and measures the sound
 * that goes through it. Constructing a PulseServer only writes the configuration; start() launches
 * the daemon and points this process's PULSE_SERVER at it, and kill() ends the players, then the
 * daemon, and puts the variable back. The free functions stand apart from the daemon: make_tone
 * writes a file that play() can send to a sink, while decode_track and rms turn a recording into a
 * loudness.
 */
#include "testing/pulse_server.hpp"

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <numbers>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "testing/child_process.hpp"

namespace zevo::testing {

PulseServer::PulseServer() {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array.
    char tmpl[] = "/tmp/zevo-pulse-XXXXXX";
    dir_ = ::mkdtemp(tmpl);
    std::filesystem::create_directories(dir_ / "runtime");
    std::filesystem::create_directories(dir_ / "state");
    // The daemon runs these lines in order, so each sink stands before the lines that refer to it.
    // zevo_mic takes its sound from the monitor of zevo_mic_feed: what is played into that sink is
    // heard on the default microphone.
    std::ofstream script(dir_ / "default.pa");
    script << "load-module module-null-sink sink_name=zevo_out rate=48000 "
              "sink_properties=device.description=ZevoNull\n"
           << "load-module module-null-sink sink_name=zevo_mic_feed rate=48000 "
              "sink_properties=device.description=MicFeed\n"
           << "load-module module-remap-source source_name=zevo_mic master=zevo_mic_feed.monitor "
              "source_properties=device.description=ZevoMic\n"
           << "load-module module-native-protocol-unix auth-anonymous=1 socket=" << (dir_ / "native").string()
           << "\n"
           << "set-default-sink zevo_out\n"
           << "set-default-source zevo_mic\n";
}

PulseServer::~PulseServer() {
    kill();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

bool PulseServer::start() {
    if (pid_ > 0)
        return true;
    const char* old = std::getenv("PULSE_SERVER");
    // An optional keeps "was not set" apart from "was set to an empty string", so kill() can
    // restore either.
    old_server_ = old ? std::optional<std::string>(old) : std::nullopt;
    const std::string home = dir_.string();
    pid_ = spawn_child({"pulseaudio", "-n", "-F", (dir_ / "default.pa").string(), "--daemonize=no",
                        "--system=false", "--exit-idle-time=60", "--use-pid-file=false",
                        "--disallow-exit=false", "--log-target=file:" + (dir_ / "pulse.log").string()},
                       {"HOME=" + home, "XDG_CONFIG_HOME=" + home,
                        "PULSE_RUNTIME_PATH=" + (dir_ / "runtime").string(),
                        "PULSE_STATE_PATH=" + (dir_ / "state").string()});
    ::setenv("PULSE_SERVER", server().c_str(), 1);
    // Waits for the socket to accept, since the daemon's process exists well before its protocol
    // module has loaded. If the daemon exits first, pid_ becomes -1.
    return wait_until_ready(
        pid_, [this] { return unix_socket_answers((dir_ / "native").string()); }, std::chrono::seconds(5));
}

void PulseServer::kill() {
    for (int p : players_)
        end_child(p);
    players_.clear();
    // Makes a repeated call harmless, such as the destructor's after an explicit kill().
    if (pid_ <= 0)
        return;
    end_child(pid_);
    pid_ = -1;
    if (old_server_)
        ::setenv("PULSE_SERVER", old_server_->c_str(), 1);
    else
        ::unsetenv("PULSE_SERVER");
}

int PulseServer::play(const std::filesystem::path& file, const std::string& sink) {
    int pid = spawn_child({"paplay", "--server=" + server(), "--device=" + sink, file.string()}, {});
    // A failed spawn stores -1 here, which end_child ignores.
    players_.push_back(pid);
    return pid;
}

void PulseServer::stop_playing(int pid) {
    end_child(pid);
    // Forgotten once reaped, so that kill() does not signal the same number again.
    std::erase(players_, pid);
}

bool PulseServer::pactl(const std::vector<std::string>& args) const {
    std::vector<std::string> argv{"pactl", "--server=" + server()};
    argv.insert(argv.end(), args.begin(), args.end());
    const int pid = spawn_child(argv, {});
    if (pid <= 0)
        return false;
    int status = 0;
    // A signal handled in this process can interrupt the wait, which is then simply repeated.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool PulseServer::use_sine_microphone(int hz, int rate) {
    // The default source is switched only if the module loaded.
    return pactl({"load-module", "module-sine-source", "source_name=zevo_sine_mic",
                  "rate=" + std::to_string(rate), "frequency=" + std::to_string(hz)}) &&
           pactl({"set-default-source", "zevo_sine_mic"});
}

bool PulseServer::suspend_output(bool suspended) {
    return pactl({"suspend-sink", output_sink, suspended ? "1" : "0"});
}

namespace {
// Shifts put the low byte first, as WAV requires, whatever the byte order of the host.
void put_u32(std::ofstream& out, std::uint32_t v) {
    const char b[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
    out.write(b, 4);
}
void put_u16(std::ofstream& out, std::uint16_t v) {
    const char b[2] = {char(v & 0xFF), char(v >> 8)};
    out.write(b, 2);
}

// The tone as 16-bit stereo PCM at 48 kHz, written here: the ffmpeg program
// takes a good part of a second just to start.
bool write_wav_tone(const std::filesystem::path& file, int hz, double seconds) {
    const auto frames = static_cast<std::uint32_t>(seconds * 48'000);
    std::ofstream out(file, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 bytes for "WAVE", 24 for the format chunk
    // and 8 for the data header make 36. Half a second is 24,000 frames of 4 bytes, so 96,036 is
    // written.
    put_u32(out, 36 + frames * 4);
    out.write("WAVEfmt ", 8);
    put_u32(out, 16);
    put_u16(out, 1); // PCM
    put_u16(out, 2);
    put_u32(out, 48'000);
    // Bytes a second: 48,000 frames of two 2-byte samples.
    put_u32(out, 192'000);
    put_u16(out, 4);
    put_u16(out, 16);
    out.write("data", 4);
    put_u32(out, frames * 4);
    std::vector<char> data(std::size_t{frames} * 4);
    for (std::uint32_t i = 0; i < frames; ++i) {
        // An eighth of full scale, as ffmpeg's sine source makes it.
        const auto v = static_cast<std::uint16_t>(static_cast<std::int16_t>(
            std::lround(4096.0 * std::sin(2 * std::numbers::pi * hz * i / 48'000.0))));
        // Both channels get the same sample. v holds its two's complement bits, so -4096 is 0xF000
        // and is stored as 00, F0; frame 1's right channel lands in bytes 6 and 7.
        for (int c = 0; c < 2; ++c) {
            data[4 * i + 2 * c] = char(v & 0xFF);
            data[4 * i + 2 * c + 1] = char(v >> 8);
        }
    }
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    return bool(out);
}
} // namespace

bool make_tone(const std::filesystem::path& file, int hz, double seconds) {
    if (file.extension() == ".wav")
        return write_wav_tone(file, hz, seconds);
    run_capture(
        {"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i",
         "sine=frequency=" + std::to_string(hz) + ":sample_rate=48000:duration=" + std::to_string(seconds),
         "-ac", "2", file.string()});
    std::error_code ec;
    // run_capture drops ffmpeg's exit status, so the file itself is the evidence. On error
    // file_size returns the largest value, which passes the first test, hence the check of ec.
    return std::filesystem::file_size(file, ec) > 0 && !ec;
}

std::vector<short> decode_track(const std::filesystem::path& file, int track) {
    auto bytes =
        run_capture({"ffmpeg", "-v", "error", "-i", file.string(), "-map", "0:a:" + std::to_string(track),
                     "-f", "s16le", "-ac", "2", "-ar", "48000", "-"});
    // Left and right alternate, so one second gives 96,000 entries.
    std::vector<short> out(bytes.size() / 2);
    if (!out.empty()) // an empty vector's data may be null, which memcpy must not get
        std::memcpy(out.data(), bytes.data(), out.size() * 2);
    return out;
}

double rms(const std::vector<short>& samples, std::size_t from, std::size_t count) {
    if (from >= samples.size())
        return 0;
    // Compared by subtraction because from + count could wrap for a huge count. With 10 samples,
    // from 8 and count 5, only the last 2 are averaged. Both arguments count single samples, not
    // stereo frames.
    std::size_t to = count > samples.size() - from ? samples.size() : from + count;
    double sum = 0;
    for (std::size_t i = from; i < to; ++i)
        sum += double(samples[i]) * samples[i];
    // Over whole cycles, a sine peaking at 4096 gives about 2896.
    return to > from ? std::sqrt(sum / double(to - from)) : 0;
}

} // namespace zevo::testing
