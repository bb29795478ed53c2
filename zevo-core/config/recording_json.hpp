// JSON form of the recording choices.
#pragma once

#include "zevo-base/json/record.hpp"
#include "zevo-core/config/recording.hpp"

namespace zevo::json {

// The "microphone" and "desktop" keys must be present for the record to read, while
// "separate_tracks" may be left out and then takes its default.
template <>
inline constexpr auto description<RecordingSettings> =
    record("RecordingSettings", required("microphone", &RecordingSettings::microphone),
           required("desktop", &RecordingSettings::desktop),
           defaulted("separate_tracks", &RecordingSettings::separate_tracks));

} // namespace zevo::json
