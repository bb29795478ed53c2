// FLV tag bodies for RTMP media messages: the two sequence headers a server
// needs before any media, and the video and audio tag bodies.
#pragma once

#include "zevo-app/media/codec_config.hpp"

#include <cstdint>
#include <span>

namespace zevo::flv {

Bytes avc_sequence_header(std::span<const std::uint8_t> sps, std::span<const std::uint8_t> pps);
Bytes aac_sequence_header();
Bytes video_body(bool keyframe, std::span<const std::uint8_t> avcc);
Bytes audio_body(std::span<const std::uint8_t> aac_frame);

} // namespace zevo::flv
