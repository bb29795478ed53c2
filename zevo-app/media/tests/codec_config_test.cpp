#include "zevo-app/media/codec_config.hpp"

#include <gtest/gtest.h>

namespace zevo {
namespace {

const Bytes access_unit{0, 0, 0, 1, 0x09, 0xF0, 0,    0,    0, 1, 0x67, 0x4D, 0x40, 0x28,
                        0, 0, 0, 1, 0x68, 0xEE, 0x3C, 0x80, 0, 0, 1,    0x65, 0x88, 0x84};

TEST(Flv, SplitsAnnexBIntoLengthPrefixedUnits) {
    auto au = flv::split_annexb(access_unit);
    EXPECT_EQ(au.avcc, (Bytes{0, 0, 0, 3, 0x65, 0x88, 0x84}));
    ASSERT_TRUE(au.parameter_sets);
    EXPECT_EQ(au.parameter_sets->first, (Bytes{0x67, 0x4D, 0x40, 0x28}));
    EXPECT_EQ(au.parameter_sets->second, (Bytes{0x68, 0xEE, 0x3C, 0x80}));
    EXPECT_TRUE(au.keyframe);
}

TEST(Flv, ParameterSetsNeedBothSpsAndPps) {
    Bytes no_sps{0, 0, 0, 1, 0x68, 0xEE, 0x3C, 0x80, 0, 0, 1, 0x41, 0x9A};
    auto au = flv::split_annexb(no_sps);
    EXPECT_FALSE(au.parameter_sets);
    EXPECT_FALSE(au.keyframe);
    EXPECT_EQ(au.avcc, (Bytes{0, 0, 0, 2, 0x41, 0x9A}));

    auto none = flv::split_annexb(Bytes{0x65, 0x88, 0x84, 0x00});
    EXPECT_TRUE(none.avcc.empty());
    EXPECT_FALSE(none.parameter_sets);
    EXPECT_FALSE(none.keyframe);
}

TEST(Flv, TrailingZerosAreTrimmedExceptAtTheEnd) {
    Bytes data{0, 0, 1, 0x41, 0x01, 0, 0, 0, 0, 1, 0x41, 0x02, 0, 0};
    auto au = flv::split_annexb(data);
    EXPECT_EQ(au.avcc, (Bytes{0, 0, 0, 2, 0x41, 0x01, 0, 0, 0, 4, 0x41, 0x02, 0, 0}));
}

TEST(Flv, SequenceHeadersAndBodies) {
    EXPECT_EQ(flv::avc_sequence_header(Bytes{0x67, 0x4D, 0x40, 0x28}, Bytes{0x68, 0xEE, 0x3C, 0x80}),
              (Bytes{0x17, 0,    0,    0,    0,    0x01, 0x4D, 0x40, 0x28, 0xFF, 0xE1, 0x00,
                     0x04, 0x67, 0x4D, 0x40, 0x28, 0x01, 0x00, 0x04, 0x68, 0xEE, 0x3C, 0x80}));
    // Short SPS: missing profile, compatibility and level take Main, 0 and 4.2.
    auto short1 = flv::avc_sequence_header(Bytes{0x67}, Bytes{0x68});
    EXPECT_EQ((Bytes{short1.begin() + 6, short1.begin() + 9}), (Bytes{77, 0, 42}));
    auto short3 = flv::avc_sequence_header(Bytes{0x67, 0x64, 0x08}, Bytes{0x68});
    EXPECT_EQ((Bytes{short3.begin() + 6, short3.begin() + 9}), (Bytes{0x64, 0x08, 42}));

    EXPECT_EQ(flv::aac_sequence_header(), (Bytes{0xAF, 0x00, 0x11, 0x90}));
    EXPECT_EQ(flv::video_body(true, Bytes{9}), (Bytes{0x17, 1, 0, 0, 0, 9}));
    EXPECT_EQ(flv::video_body(false, Bytes{9}), (Bytes{0x27, 1, 0, 0, 0, 9}));
    EXPECT_EQ(flv::audio_body(Bytes{7, 8}), (Bytes{0xAF, 0x01, 7, 8}));
}

} // namespace
} // namespace zevo
