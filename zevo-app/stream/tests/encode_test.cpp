/*
 * Runs the H.264 and AAC encoders on generated pictures and samples and checks what comes out:
 * packet count and order, key frame spacing, parameter sets and raw AAC framing. The video tests
 * feed picture() with times one frame duration apart, and split_annexb takes the packets apart for
 * inspection. The encoders keep state between calls, so each test makes its own.
 */
#include "zevo-app/media/codec_config.hpp"
#include "zevo-app/media/encode.hpp"

#include <gtest/gtest.h>

namespace zevo {
namespace {

// Builds a planar 4:2:0 picture: w * h luma bytes, then two quarter-size chroma planes, 86,400
// bytes for 320x180. Chroma stays at the neutral 128, while the diagonal luma ramp moves by 4 for
// each n, so successive pictures differ.
std::vector<std::uint8_t> picture(int w, int h, int n) {
    std::vector<std::uint8_t> p(static_cast<std::size_t>(w * h * 3 / 2), 128);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p[static_cast<std::size_t>(y * w + x)] = static_cast<std::uint8_t>((x + y + n * 4) & 0xFF);
    return p;
}

TEST(H264Encoder, MainProfileKeyFramesEveryTwoSecondsWithParameterSets) {
    auto enc = encode::h264_encoder_new(320, 180, 500'000, 30);
    ASSERT_TRUE(enc) << enc.error();
    // Times count 100 ns units: 10,000,000 / 30 = 333,333 after rounding down.
    EXPECT_EQ(enc->frame_duration(), 333'333);
    std::vector<int> keys;
    // Starts below zero so that the first packet, at time 0, passes the strict comparison.
    std::int64_t last_time = -1;
    int produced = 0;
    for (int i = 0; i < 130; ++i) {
        auto out = encode::encode_video(*enc, picture(320, 180, i), i * 333'333LL);
        ASSERT_TRUE(out) << out.error();
        for (const auto& p : *out) {
            auto au = media::split_annexb(p.bytes);
            EXPECT_GT(p.time, last_time); // no B-frames: output in input order
            last_time = p.time;
            if (au.keyframe) {
                keys.push_back(produced);
                ASSERT_TRUE(au.parameter_sets) << "key frame " << produced << " without SPS/PPS";
                // Byte 0 of the SPS is the NAL header, and byte 1 is the profile.
                EXPECT_EQ(au.parameter_sets->first.at(1), 77); // Main profile
            } else {
                EXPECT_FALSE(au.parameter_sets);
            }
            ++produced;
        }
    }
    EXPECT_EQ(produced, 130); // zero latency: one picture out per picture in
    // Two seconds at 30 pictures a second are 60 pictures, and 130 pictures are enough to reach
    // the third key frame, at 120.
    EXPECT_EQ(keys, (std::vector<int>{0, 60, 120}));
}

TEST(H264Encoder, RefusesAShortPicture) {
    auto enc = encode::h264_encoder_new(320, 180, 500'000, 30);
    ASSERT_TRUE(enc);
    std::vector<std::uint8_t> shortp(100);
    EXPECT_FALSE(encode::encode_video(*enc, shortp, 0));
    EXPECT_FALSE(encode::encode_video(*enc, std::make_shared<const std::vector<std::uint8_t>>(shortp), 0));
    // A null pointer must be refused like a short buffer, not dereferenced.
    EXPECT_FALSE(encode::encode_video(*enc, std::shared_ptr<const std::vector<std::uint8_t>>(), 0));
}

TEST(H264Encoder, ASharedPictureIsLentAndLetGoWhenTheCallReturns) {
    auto enc = encode::h264_encoder_new(320, 180, 500'000, 30);
    ASSERT_TRUE(enc);
    int produced = 0;
    for (int i = 0; i < 10; ++i) {
        auto shared = std::make_shared<const std::vector<std::uint8_t>>(picture(320, 180, i));
        auto out = encode::encode_video(*enc, shared, i * 333'333LL);
        ASSERT_TRUE(out) << out.error();
        produced += static_cast<int>(out->size());
        // Nothing holds it any more: its buffer may be written again.
        EXPECT_EQ(shared.use_count(), 1) << i;
    }
    EXPECT_EQ(produced, 10);
}

TEST(AacEncoder, BuffersToFramesOf1024Samples) {
    auto enc = encode::aac_encoder_new();
    ASSERT_TRUE(enc) << enc.error();
    // No samples is valid input: the call succeeds with an empty list.
    auto none = encode::encode_audio(*enc, {});
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
    // 960 stereo frames, left and right interleaved. Since 960 is less than 1024, the encoder has
    // to carry samples over from one call to the next.
    std::vector<std::int16_t> samples(2 * 960);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>((i % 100) * 100);
    std::size_t frames = 0;
    for (int batch = 0; batch < 50; ++batch) { // 48,000 frames = one second
        auto out = encode::encode_audio(*enc, samples);
        ASSERT_TRUE(out) << out.error();
        for (const auto& f : *out) {
            EXPECT_FALSE(f.empty());
            EXPECT_NE(f[0], 0xFF); // raw frames, no ADTS header
        }
        frames += out->size();
    }
    // 46 full frames went in; the encoder holds back at most its one-frame delay.
    EXPECT_GE(frames, 45u);
    // 48,000 / 1024 is 46.9, so a 47th frame would need samples that were never supplied.
    EXPECT_LE(frames, 46u);
}

} // namespace
} // namespace zevo
