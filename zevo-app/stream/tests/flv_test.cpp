/*
 * Compares the FLV audio and video tag bodies, sequence headers included, with literal bytes, and
 * checks the fallbacks for an SPS too short to name its profile and level.
 */
#include "zevo-app/stream/flv.hpp"

#include <gtest/gtest.h>

namespace zevo {
namespace {

TEST(Flv, SequenceHeadersAndBodies) {
    EXPECT_EQ(flv::avc_sequence_header(Bytes{0x67, 0x4D, 0x40, 0x28}, Bytes{0x68, 0xEE, 0x3C, 0x80}),
              (Bytes{0x17, 0,    0,    0,    0,    0x01, 0x4D, 0x40, 0x28, 0xFF, 0xE1, 0x00,
                     0x04, 0x67, 0x4D, 0x40, 0x28, 0x01, 0x00, 0x04, 0x68, 0xEE, 0x3C, 0x80}));
    // Short SPS: missing profile, compatibility and level take Main, 0 and 4.2.
    auto short1 = flv::avc_sequence_header(Bytes{0x67}, Bytes{0x68});
    // Five bytes of video tag header and the configuration version come first, so profile,
    // compatibility and level are bytes 6 to 8.
    EXPECT_EQ((Bytes{short1.begin() + 6, short1.begin() + 9}), (Bytes{77, 0, 42}));
    auto short3 = flv::avc_sequence_header(Bytes{0x67, 0x64, 0x08}, Bytes{0x68});
    EXPECT_EQ((Bytes{short3.begin() + 6, short3.begin() + 9}), (Bytes{0x64, 0x08, 42}));

    EXPECT_EQ(flv::aac_sequence_header(), (Bytes{0xAF, 0x00, 0x11, 0x90}));
    // The high half of the first byte is 1 for a key frame and 2 for others; the low 7 is AVC. The
    // next byte is 1 for pictures, 0 for the sequence header.
    EXPECT_EQ(flv::video_body(true, Bytes{9}), (Bytes{0x17, 1, 0, 0, 0, 9}));
    EXPECT_EQ(flv::video_body(false, Bytes{9}), (Bytes{0x27, 1, 0, 0, 0, 9}));
    EXPECT_EQ(flv::audio_body(Bytes{7, 8}), (Bytes{0xAF, 0x01, 7, 8}));
}

} // namespace
} // namespace zevo
