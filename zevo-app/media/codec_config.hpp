// FLV tag bodies for RTMP media messages: the H.264 byte stream cut into
// length-prefixed NAL units, and the two sequence headers a server needs
// before any media.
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

namespace flv {

AvcAccessUnit split_annexb(std::span<const std::uint8_t> data);
// The H.264 decoder configuration record (avcC) and the AAC decoder
// configuration that FLV sequence headers and MP4 sample descriptions carry.
Bytes avc_decoder_config(std::span<const std::uint8_t> sps, std::span<const std::uint8_t> pps);
Bytes aac_audio_specific_config();
Bytes avc_sequence_header(std::span<const std::uint8_t> sps, std::span<const std::uint8_t> pps);
Bytes aac_sequence_header();
Bytes video_body(bool keyframe, std::span<const std::uint8_t> avcc);
Bytes audio_body(std::span<const std::uint8_t> aac_frame);

} // namespace flv
} // namespace zevo
