/*
 * Builds each body as a short fixed header followed by the payload, whose second byte tells
 * decoder configuration (0) from media data (1).
 */
#include "zevo-app/stream/flv.hpp"

#include <algorithm>

namespace zevo::flv {

Bytes avc_sequence_header(std::span<const std::uint8_t> sps, std::span<const std::uint8_t> pps) {
    Bytes out{0x17, 0x00, 0x00, 0x00, 0x00};
    auto config = media::avc_decoder_config(sps, pps);
    out.insert(out.end(), config.begin(), config.end());
    return out;
}

Bytes aac_sequence_header() {
    Bytes out{0xAF, 0x00};
    auto config = media::aac_audio_specific_config();
    out.insert(out.end(), config.begin(), config.end());
    return out;
}

Bytes video_body(bool keyframe, std::span<const std::uint8_t> avcc) {
    // Bytes 2 to 4, the composition time offset, stay zero from this initialisation: pictures are
    // shown in the order they are sent.
    Bytes out(5 + avcc.size());
    out[0] = keyframe ? 0x17 : 0x27;
    out[1] = 0x01;
    std::copy(avcc.begin(), avcc.end(), out.begin() + 5);
    return out;
}

Bytes audio_body(std::span<const std::uint8_t> aac_frame) {
    Bytes out(2 + aac_frame.size());
    out[0] = 0xAF;
    out[1] = 0x01;
    std::copy(aac_frame.begin(), aac_frame.end(), out.begin() + 2);
    return out;
}

} // namespace zevo::flv
