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

// The times, in seconds and in order, of the packets of one stream ("v:0"
// the first video stream, "a:0" the first sound stream).
inline std::vector<double> packet_times(const std::filesystem::path& file, const std::string& stream) {
    std::istringstream lines(
        run_capture({"ffprobe", "-v", "error", "-select_streams", stream, "-show_entries", "packet=pts_time",
                     "-of", "csv=p=0", file.string()}));
    std::vector<double> times;
    for (std::string line; std::getline(lines, line);)
        if (!line.empty())
            times.push_back(std::atof(line.c_str()));
    std::sort(times.begin(), times.end());
    return times;
}

// The times, in seconds and in order, of the pictures of the first video
// stream.
inline std::vector<double> video_packet_times(const std::filesystem::path& file) {
    return packet_times(file, "v:0");
}

// The packet times of the video and the sound streams, in seconds and in
// order, from one run of ffprobe.
struct PacketTimes {
    std::vector<double> video;
    std::vector<double> sound;
};
inline PacketTimes all_packet_times(const std::filesystem::path& file) {
    std::istringstream lines(run_capture({"ffprobe", "-v", "error", "-show_entries",
                                          "packet=codec_type,pts_time", "-of", "csv=p=0", file.string()}));
    PacketTimes times;
    for (std::string line; std::getline(lines, line);) {
        const auto comma = line.find(',');
        if (comma == std::string::npos || comma + 1 == line.size())
            continue;
        const std::string kind = line.substr(0, comma);
        const double at = std::atof(line.c_str() + comma + 1);
        if (kind == "video")
            times.video.push_back(at);
        else if (kind == "audio")
            times.sound.push_back(at);
    }
    std::sort(times.video.begin(), times.video.end());
    std::sort(times.sound.begin(), times.sound.end());
    return times;
}

// How long pictures at these times last: from the first to the last, and
// the last one for a frame time at the studio's 30 a second, as the files
// give it.
inline double video_length(const std::vector<double>& times) {
    if (times.empty())
        return 0.0;
    return times.back() - times.front() + 1.0 / 30.0;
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
