// Where and how the output is streamed: the destinations (each a service,
// an ingest address and the protected stream key), the picture size and the
// sound the stream carries.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zevo {

enum class StreamKind { Youtube, Linkedin, Custom };

// Hd720 is 1280x720, Hd1080 is 1920x1080.
enum class StreamQuality { Hd720, Hd1080 };

struct StreamDest {
    StreamKind kind = StreamKind::Custom;
    bool enabled = false;
    std::string url;     // RTMP or RTMPS ingest address
    std::string key_enc; // the stream key in its protected form; empty while none was entered

    bool operator==(const StreamDest&) const = default;
};

namespace config {
// YouTube's RTMPS ingest address, the address of its default destination.
inline constexpr std::string_view youtube_ingest_url = "rtmps://a.rtmps.youtube.com:443/live2";

// The destinations of new settings: YouTube (enabled, with its ingest
// address), LinkedIn and a custom one, all without a key.
std::vector<StreamDest> default_stream_destinations();
} // namespace config

struct StreamSettings {
    std::vector<StreamDest> destinations = config::default_stream_destinations();
    StreamQuality quality = StreamQuality::Hd1080;
    bool microphone = true;
    bool desktop = false;

    bool operator==(const StreamSettings&) const = default;
};

} // namespace zevo
