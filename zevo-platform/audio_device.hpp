// The computer's sound devices as the program uses them: the default
// microphone and everything the default output plays, captured as 48 kHz
// stereo 16-bit samples; the microphone's own mute switch; the list of output
// devices by readable name; and a playback stream on one of them.
//
// Backed by the PulseAudio client library (PipeWire's Pulse server works the
// same way): the microphone is the server's default source, desktop sound is
// the monitor of the default sink, and an output device is a sink.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zevo::platform {

// Which step failed, so that callers can word the failure for their user.
enum class AudioFailure {
    NoDevice,      // no sound server, or no such default device
    OpenFailed,    // the device or the stream could not be opened
    FormatRefused, // the device would not take 48 kHz stereo 16-bit
    StreamFailed,  // reading, writing or a device request failed later on
};

struct AudioError {
    AudioFailure kind = AudioFailure::OpenFailed;
    std::string cause; // the sound system's own sentence
};

template <typename T> using AudioResult = std::expected<T, AudioError>;

enum class CaptureSourceKind { DefaultMicrophone, DefaultOutputMonitor };

// What one read delivered: `frames` stereo frames; when `silent` is set the
// device reported silence and the buffer's contents are to be taken as zeros.
struct CapturedPacket {
    std::size_t frames = 0;
    bool silent = false;
};

// One open capture stream. Reads wait at most about 10 ms.
class AudioInput {
public:
    virtual ~AudioInput() = default;
    // Fills the front of `buffer` (interleaved stereo samples); 0 frames when
    // nothing arrived in time.
    virtual AudioResult<CapturedPacket> read(std::span<std::int16_t> buffer) = 0;
};

AudioResult<std::unique_ptr<AudioInput>> open_audio_input(CaptureSourceKind source);

struct AudioOutputDevice {
    std::string name; // readable, as the sound system shows it to people
    std::string id;   // what opens it
};

// The output devices in the order the sound system lists them.
AudioResult<std::vector<AudioOutputDevice>> list_audio_outputs();

// One open playback stream of 48 kHz stereo 16-bit samples.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Waits while the device's buffer (about 100 ms) is full.
    virtual AudioResult<void> write(std::span<const std::int16_t> samples) = 0;
    // Drops what is queued and not yet played.
    virtual void flush() = 0;
    // Waits until everything written has played.
    virtual void drain() = 0;
};

// `device` absent: the default output.
AudioResult<std::unique_ptr<AudioOutput>> open_audio_output(const std::optional<AudioOutputDevice>& device);

// The default microphone's own mute switch, looked up anew on every call.
AudioResult<bool> default_microphone_muted();
AudioResult<void> set_default_microphone_muted(bool muted);

} // namespace zevo::platform
