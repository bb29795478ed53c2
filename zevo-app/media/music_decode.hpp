// Sound files for background music: MP3, Ogg Vorbis, FLAC and WAV, told
// apart by their content and decoded to 48 kHz stereo 16-bit samples as they
// are played.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include "zevo-base/result.hpp"

namespace zevo::music {

// A source of interleaved stereo samples at 48 kHz.
class SoundSource {
public:
    virtual ~SoundSource() = default;
    // Fills the front of `out`; returns how many samples it wrote, 0 at the end.
    virtual std::size_t read(std::span<std::int16_t> out) = 0;
};

// Fails with "open {path}: {reason}" when the file cannot be read and with
// "decode {path}: {reason}" when it is not a sound file of the four kinds.
Result<std::unique_ptr<SoundSource>> open_sound_file(const std::filesystem::path& path);

// Plays `inner` once, keeping what it delivered, then starts again from the
// beginning each time it ends, without end.
class RepeatingSource final : public SoundSource {
public:
    explicit RepeatingSource(std::unique_ptr<SoundSource> inner) : inner_(std::move(inner)) {}
    std::size_t read(std::span<std::int16_t> out) override;

private:
    std::unique_ptr<SoundSource> inner_;
    std::vector<std::int16_t> memory_;
    std::size_t position_ = 0;
    bool replaying_ = false;
};

} // namespace zevo::music
