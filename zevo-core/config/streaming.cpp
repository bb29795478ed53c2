/*
 * Builds the starting list of three destinations, which StreamSettings takes as the initial value
 * of its own list.
 */
#include "zevo-core/config/streaming.hpp"

namespace zevo::config {

std::vector<StreamDest> default_stream_destinations() {
    return {
        StreamDest{StreamKind::Youtube, true, std::string(youtube_ingest_url), ""},
        StreamDest{StreamKind::Linkedin, false, "", ""},
        StreamDest{StreamKind::Custom, false, "", ""},
    };
}

} // namespace zevo::config
