// What ffprobe says of a recorded file, for tests that check recordings
// and streams from outside.
#pragma once

#include "testing/child_process.hpp"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace zevo::testing {

// The file's length in seconds; -1 when ffprobe cannot tell.
inline double media_duration(const std::filesystem::path& file) {
    const std::string out = run_capture(
        {"ffprobe", "-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", file.string()});
    return out.empty() ? -1.0 : std::atof(out.c_str());
}

// The number of pictures in the first video stream.
inline long video_packets(const std::filesystem::path& file) {
    const std::string out = run_capture({"ffprobe", "-v", "error", "-select_streams", "v:0", "-count_packets",
                                         "-show_entries", "stream=nb_read_packets", "-of", "csv=p=0",
                                         file.string()});
    return std::atol(out.c_str());
}

// Pictures a second over the whole file. ffprobe's own rate guess reads the
// gaps between time stamps, and frames stamped by the clock on a busy
// machine make it guess 60000/1001 or 179/6 for a steady 30 a second.
inline double pictures_per_second(const std::filesystem::path& file) {
    const double seconds = media_duration(file);
    return seconds > 0.0 ? static_cast<double>(video_packets(file)) / seconds : 0.0;
}

} // namespace zevo::testing
