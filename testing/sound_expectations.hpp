// Test support: what a presenter hears back from a recording or a stream,
// checked with ffprobe and by decoding its sound (the ffmpeg programs).
#pragma once

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <optional>

#include <gtest/gtest.h>

#include "testing/media_probe.hpp"
#include "testing/pulse_server.hpp"
#include "testing/sound_checks.hpp"

namespace zevo::testing {

// What a presenter hears back: sound and pictures start together and the
// sound lasts as long as the pictures, within 0.1 s; each tone is heard once
// its source has handed over its first block (within its two seconds) and
// from then on throughout; and there is no silence longer than 50 ms while
// sound is heard. A source that hands over two seconds at a time may not have
// handed over the last of its sound by the stop, which is then waited for no
// longer than half a second: the last 0.6 s are not listened to. A stream's
// edges may be `edge` seconds further off: it sends no sound before its
// first key frame, whose picture may have waited for the encoder, and at the
// stop neither the pictures still waiting for the encoder nor the sound not
// yet captured. With `recorded`, the pictures last as long as that, within
// 0.15 s: each is timed by when it came.
inline void expect_whole_sound(const std::filesystem::path& file, std::initializer_list<int> tones,
                               double edge = 0, std::optional<double> recorded = std::nullopt) {
    SCOPED_TRACE(file.filename().string());
    const auto times = all_packet_times(file);
    const double pictures = video_length(times.video);
    if (recorded)
        EXPECT_NEAR(pictures, *recorded, 0.15);
    const auto sound = decode_track(file, 0);
    const double heard = sound_seconds(sound);
    ASSERT_GT(pictures, 2.0);
    ASSERT_FALSE(times.sound.empty());
    EXPECT_NEAR(times.sound.front(), times.video.front(), 0.1 + edge);
    EXPECT_NEAR(heard, pictures, 0.1 + edge);
    const double listened = heard - 0.6;
    double first = listened;
    for (int hz : tones) {
        const auto starts = tone_starts_at(sound, hz, 1'000.0);
        ASSERT_TRUE(starts) << hz << " Hz never heard";
        EXPECT_LE(*starts, 2.1) << hz << " Hz";
        EXPECT_EQ(tone_missing_at(sound, hz, 1'000.0, *starts, listened), std::nullopt) << hz << " Hz";
        first = std::min(first, *starts);
    }
    EXPECT_LE(longest_silence(sound, std::max(first, 0.05), listened), 0.05);
}

} // namespace zevo::testing
