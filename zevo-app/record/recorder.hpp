// Recording what the studio shows into an MP4 file: H.264 video from the
// composed frames and AAC sound from the chosen sources, either mixed into one
// track or as a microphone track and a desktop track.
//
// The file is written as fragmented MP4 (one fragment per key frame, about
// every two seconds), so a crash or a full disk leaves a file that plays up
// to the last fragment that reached the disk.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "zevo-base/result.hpp"
#include "zevo-core/image.hpp"

namespace zevo {

namespace record {

// The sound the user chose for recordings.
struct SoundOptions {
    bool microphone = false;
    bool desktop = false;
    bool separate_tracks = false; // with both sources: two tracks, not one mix
};

// A new file "Zevo-<unix seconds>.mp4" in the Videos folder (the temporary
// folder when there is none). The name is reserved by creating the file, so
// a second recording within the same second gets "Zevo-<seconds>-2.mp4" and
// so on instead of overwriting the first.
std::filesystem::path new_recording_path();
// The same in a given folder (created when missing).
std::filesystem::path new_recording_path_in(const std::filesystem::path& folder);

// 100-ns time of a video sample: strictly after the previous one; the first
// frame lasts one frame at 30 fps, later ones the gap to the previous frame.
struct SampleTime {
    std::int64_t time = 0;
    std::int64_t duration = 0;
};
SampleTime video_sample_time(std::int64_t elapsed, std::int64_t last_time);

} // namespace record

// Where one sound track stands: anchored at its first chunk, then advanced by
// its sample count at exactly 48,000 frames a second. That the count follows
// the wall clock is the sound's own business: its mix is paced by it.
struct TrackClock {
    bool started = false;
    std::int64_t base_time = 0;       // 100-ns units
    std::uint64_t frames_written = 0; // stereo frames

    // Times a chunk of `frames` whose last frame belongs `elapsed` (100 ns)
    // after the start; the first chunk of a track ends there.
    record::SampleTime advance(std::int64_t elapsed, std::uint64_t frames);
};

class Recorder {
public:
    static Result<Recorder> start(const std::filesystem::path& path, std::uint32_t width,
                                  std::uint32_t height, record::SoundOptions sound);

    Recorder(Recorder&&) noexcept;
    Recorder& operator=(Recorder&&) noexcept;
    ~Recorder(); // finishes the file

    // A sound failure since the start or the last call, once; the failed
    // source is dropped and the recording goes on without it.
    std::optional<std::string> take_audio_error();
    // Moves the captured sound into the file, then writes the frame. A frame
    // of another size is skipped.
    Result<void> write_video(const RgbaImage& frame);
    // The same with the frame already in I420, composed at `at`: it is
    // timed from then, not from when it is encoded. A picture of another
    // size is skipped.
    Result<void> write_i420(std::span<const std::uint8_t> picture, std::chrono::steady_clock::time_point at);

    const std::filesystem::path& path() const;
    std::uint64_t frames_written() const;
    std::int64_t last_video_time() const;

    struct Impl;

private:
    explicit Recorder(std::unique_ptr<Impl> impl);
    void finish();
    std::unique_ptr<Impl> impl_;
};

} // namespace zevo
