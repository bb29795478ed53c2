#include "zevo-core/config/streaming.hpp"

namespace zevo::config {
namespace {
constexpr const char* youtube_ingest_url = "rtmps://a.rtmps.youtube.com:443/live2";
} // namespace

std::vector<StreamDest> default_stream_destinations() {
    return {
        StreamDest{StreamKind::Youtube, true, youtube_ingest_url, ""},
        StreamDest{StreamKind::Linkedin, false, "", ""},
        StreamDest{StreamKind::Custom, false, "", ""},
    };
}

} // namespace zevo::config
