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

// Pictures a second of the first video stream, from its first picture to
// its last. ffprobe's own rate guess reads the gaps between single time
// stamps, and frames stamped by the clock on a busy machine make it guess
// 60000/1001 or 179/6 for a steady 30 a second.
inline double pictures_per_second(const std::filesystem::path& file) {
    const std::vector<double> times = video_packet_times(file);
    if (times.size() < 2 || times.back() <= times.front())
        return 0.0;
    return static_cast<double>(times.size() - 1) / (times.back() - times.front());
}

} // namespace zevo::testing
