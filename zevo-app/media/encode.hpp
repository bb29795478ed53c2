// The stream's H.264 and AAC encoders: I420 pictures and 16-bit stereo PCM in,
// H.264 access units (Annex B, parameter sets before every key frame) and raw
// AAC frames out, synchronously on the calling thread.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "zevo-base/result.hpp"

namespace zevo {

struct EncodedPicture {
    std::vector<std::uint8_t> bytes;
    std::int64_t time = 0; // 100-ns units
};

class H264Encoder {
public:
    struct Impl;
    explicit H264Encoder(std::unique_ptr<Impl> impl);
    H264Encoder(H264Encoder&&) noexcept;
    H264Encoder& operator=(H264Encoder&&) noexcept;
    ~H264Encoder();
    Impl& impl() { return *impl_; }
    std::int64_t frame_duration() const;

private:
    std::unique_ptr<Impl> impl_;
};

class AacEncoder {
public:
    struct Impl;
    explicit AacEncoder(std::unique_ptr<Impl> impl);
    AacEncoder(AacEncoder&&) noexcept;
    AacEncoder& operator=(AacEncoder&&) noexcept;
    ~AacEncoder();
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

namespace encode {

// Main profile, constant bit rate, no B-frames, a key frame every 2 seconds.
Result<H264Encoder> h264_encoder_new(std::uint32_t width, std::uint32_t height, std::uint32_t bit_rate,
                                     std::uint32_t fps);
// 48 kHz stereo 16-bit PCM in, AAC-LC at 128 kbit/s out.
Result<AacEncoder> aac_encoder_new();

// `picture` is one I420 picture of the encoder's size; `time` in 100-ns units.
// The bytes are copied into a buffer of the encoder's own, reused once the
// encoder lets it go.
Result<std::vector<EncodedPicture>> encode_video(H264Encoder& encoder, std::span<const std::uint8_t> picture,
                                                 std::int64_t time);
// The same without a copy: the encoder holds the picture for as long as it
// reads it, so its bytes must not change while anyone holds it.
Result<std::vector<EncodedPicture>> encode_video(H264Encoder& encoder,
                                                 std::shared_ptr<const std::vector<std::uint8_t>> picture,
                                                 std::int64_t time);
// Interleaved stereo samples, any count; frames come out per 1,024 samples.
Result<std::vector<std::vector<std::uint8_t>>> encode_audio(AacEncoder& encoder,
                                                            std::span<const std::int16_t> samples);

} // namespace encode
} // namespace zevo
