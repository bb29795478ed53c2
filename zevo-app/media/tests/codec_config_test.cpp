/*
 * Checks how an H.264 stream with start codes is cut into length-prefixed units and separate
 * parameter sets, and which bytes the H.264 and AAC decoder configurations hold.
 */
#include "zevo-app/media/codec_config.hpp"

#include <gtest/gtest.h>

namespace zevo {
namespace {

const Bytes access_unit{0, 0, 0, 1, 0x09, 0xF0, 0,    0,    0, 1, 0x67, 0x4D, 0x40, 0x28,
                        0, 0, 0, 1, 0x68, 0xEE, 0x3C, 0x80, 0, 0, 1,    0x65, 0x88, 0x84};

TEST(CodecConfig, SplitsAnnexBIntoLengthPrefixedUnits) {
    auto au = media::split_annexb(access_unit);
    // The 0x09 unit and both parameter sets stay out; the last unit's three-byte start code
    // becomes the four-byte length 3.
    EXPECT_EQ(au.avcc, (Bytes{0, 0, 0, 3, 0x65, 0x88, 0x84}));
    ASSERT_TRUE(au.parameter_sets);
    EXPECT_EQ(au.parameter_sets->first, (Bytes{0x67, 0x4D, 0x40, 0x28}));
    EXPECT_EQ(au.parameter_sets->second, (Bytes{0x68, 0xEE, 0x3C, 0x80}));
    EXPECT_TRUE(au.keyframe);
}

TEST(CodecConfig, ParameterSetsNeedBothSpsAndPps) {
    // A lone 0x68 unit yields no pair, yet is still left out of the output.
    Bytes no_sps{0, 0, 0, 1, 0x68, 0xEE, 0x3C, 0x80, 0, 0, 1, 0x41, 0x9A};
    auto au = media::split_annexb(no_sps);
    EXPECT_FALSE(au.parameter_sets);
    EXPECT_FALSE(au.keyframe);
    EXPECT_EQ(au.avcc, (Bytes{0, 0, 0, 2, 0x41, 0x9A}));

    auto none = media::split_annexb(Bytes{0x65, 0x88, 0x84, 0x00});
    EXPECT_TRUE(none.avcc.empty());
    EXPECT_FALSE(none.parameter_sets);
    EXPECT_FALSE(none.keyframe);
}

TEST(CodecConfig, TrailingZerosAreTrimmedExceptAtTheEnd) {
    // Four zeros precede the second 1: two belong to its start code, two are trimmed, so the first
    // length is 2. The last unit keeps its zeros: length 4.
    Bytes data{0, 0, 1, 0x41, 0x01, 0, 0, 0, 0, 1, 0x41, 0x02, 0, 0};
    auto au = media::split_annexb(data);
    EXPECT_EQ(au.avcc, (Bytes{0, 0, 0, 2, 0x41, 0x01, 0, 0, 0, 4, 0x41, 0x02, 0, 0}));
}

TEST(CodecConfig, DecoderConfigurationRecords) {
    EXPECT_EQ(media::avc_decoder_config(Bytes{0x67, 0x4D, 0x40, 0x28}, Bytes{0x68, 0xEE, 0x3C, 0x80}),
              (Bytes{0x01, 0x4D, 0x40, 0x28, 0xFF, 0xE1, 0x00, 0x04, 0x67, 0x4D, 0x40, 0x28, 0x01, 0x00, 0x04,
                     0x68, 0xEE, 0x3C, 0x80}));
    EXPECT_EQ(media::aac_audio_specific_config(), (Bytes{0x11, 0x90}));
}

} // namespace
} // namespace zevo
