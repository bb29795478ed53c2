// The sound choices of recordings.
#pragma once

namespace zevo {

struct RecordingSettings {
    bool microphone = true;
    bool desktop = true;
    bool separate_tracks = false; // two sound tracks instead of one mixed track

    bool operator==(const RecordingSettings&) const = default;
};

} // namespace zevo
