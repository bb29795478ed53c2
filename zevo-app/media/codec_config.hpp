// What the encoders' output needs before a container takes it: the H.264
// byte stream cut into length-prefixed NAL units with its parameter sets
// picked out, and the decoder configuration records that FLV sequence
// headers and MP4 sample descriptions carry.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace zevo {

using Bytes = std::vector<std::uint8_t>;

struct AvcAccessUnit {
    Bytes avcc;
    std::optional<std::pair<Bytes, Bytes>> parameter_sets; // (SPS, PPS)
    bool keyframe = false;
};

namespace media {

AvcAccessUnit split_annexb(std::span<const std::uint8_t> data);
// The H.264 decoder configuration record (avcC) and the AAC decoder
// configuration (AAC-LC, 48 kHz, stereo).
Bytes avc_decoder_config(std::span<const std::uint8_t> sps, std::span<const std::uint8_t> pps);
Bytes aac_audio_specific_config();

} // namespace media
} // namespace zevo
