/*
 * Turns H.264 byte-stream output into the length-prefixed form that containers store, and builds
 * the decoder configuration bytes that go beside it. split_annexb yields the picture data and,
 * apart from it, the SPS and PPS that avc_decoder_config takes. No state is kept between calls.
 */
#include "zevo-app/media/codec_config.hpp"

namespace zevo::media {
namespace {

void put_u16(Bytes& out, std::size_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

} // namespace

AvcAccessUnit split_annexb(std::span<const std::uint8_t> data) {
    // Start offsets of units and the offsets of the start codes that follow them.
    std::vector<std::size_t> starts;
    std::vector<std::size_t> codes;
    std::size_t i = 0;
    while (i + 3 <= data.size()) {
        if (data[i] == 0 && data[i + 1] == 0 && data[i + 2] == 1) {
            codes.push_back(i);
            starts.push_back(i + 3);
            i += 3;
        } else {
            ++i;
        }
    }
    AvcAccessUnit unit;
    std::optional<Bytes> sps;
    std::optional<Bytes> pps;
    for (std::size_t n = 0; n < starts.size(); ++n) {
        std::size_t begin = starts[n];
        std::size_t end = data.size();
        if (n + 1 < starts.size()) {
            // A start code is matched by its last three bytes, so zeros ahead of it belong to no
            // unit: in AA 00 00 00 01 the match is at offset 2 and the unit ends at 1.
            end = codes[n + 1];
            while (end > begin && data[end - 1] == 0)
                --end;
        }
        if (end <= begin)
            continue;
        auto nal = data.subspan(begin, end - begin);
        // The low five bits are the unit type. Delimiters (9) are dropped and parameter sets (7,
        // 8) are kept apart, the last of each winning.
        switch (nal[0] & 0x1F) {
        case 9:
            continue;
        case 7:
            sps = Bytes(nal.begin(), nal.end());
            continue;
        case 8:
            pps = Bytes(nal.begin(), nal.end());
            continue;
        case 5:
            unit.keyframe = true;
            break;
        default:
            break;
        }
        std::uint32_t len = static_cast<std::uint32_t>(nal.size());
        for (int shift = 24; shift >= 0; shift -= 8)
            unit.avcc.push_back(static_cast<std::uint8_t>(len >> shift));
        unit.avcc.insert(unit.avcc.end(), nal.begin(), nal.end());
    }
    if (sps && pps)
        unit.parameter_sets = std::pair{std::move(*sps), std::move(*pps)};
    return unit;
}

Bytes avc_decoder_config(std::span<const std::uint8_t> sps, std::span<const std::uint8_t> pps) {
    Bytes out{0x01};
    out.push_back(sps.size() >= 2 ? sps[1] : 77);
    out.push_back(sps.size() >= 3 ? sps[2] : 0);
    out.push_back(sps.size() >= 4 ? sps[3] : 42);
    // The low two bits hold the length size minus one: 3, for the four-byte lengths split_annexb
    // writes.
    out.push_back(0xFF);
    out.push_back(0xE1);
    put_u16(out, sps.size());
    out.insert(out.end(), sps.begin(), sps.end());
    out.push_back(0x01);
    put_u16(out, pps.size());
    out.insert(out.end(), pps.begin(), pps.end());
    return out;
}

Bytes aac_audio_specific_config() {
    return {0x11, 0x90}; // AAC-LC, 48 kHz, stereo
}

} // namespace zevo::media
