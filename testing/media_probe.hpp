// What ffprobe says of a recorded file, for tests that check recordings
// and streams from outside.
#pragma once

#include "testing/child_process.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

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

// The times, in seconds and in order, of the pictures of the first video
// stream.
inline std::vector<double> video_packet_times(const std::filesystem::path& file) {
    std::istringstream lines(run_capture({"ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                                          "packet=pts_time", "-of", "csv=p=0", file.string()}));
    std::vector<double> times;
    for (std::string line; std::getline(lines, line);)
        if (!line.empty())
            times.push_back(std::atof(line.c_str()));
    std::sort(times.begin(), times.end());
    return times;
}

// Pictures a second over the whole file. ffprobe's own rate guess reads the
// gaps between time stamps, and frames stamped by the clock on a busy
// machine make it guess 60000/1001 or 179/6 for a steady 30 a second.
inline double pictures_per_second(const std::filesystem::path& file) {
    const double seconds = media_duration(file);
    return seconds > 0.0 ? static_cast<double>(video_packets(file)) / seconds : 0.0;
}

} // namespace zevo::testing
