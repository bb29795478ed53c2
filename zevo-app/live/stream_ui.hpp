// The user's side of live streaming: start and stop a stream to every enabled
// destination at once, ask whether one runs and for how long, and notice a
// stream that ended by itself (the commands the App itself calls are in
// zevo-app/app/stream_control.hpp), with the names of the destinations'
// services and the reason a stream ended.
#pragma once

#include "zevo-app/app/stream_control.hpp"
#include "zevo-core/config/streaming.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zevo {

struct DestinationStatus;

namespace stream_ui {

// "YouTube", "LinkedIn Live", "Custom RTMP".
std::string_view display_name(StreamKind kind);

// Why a session ended: its own status text; else "name: message" of every
// refused destination, joined by two spaces; else every destination's state.
std::string end_reason(const std::optional<std::string>& status_text,
                       const std::vector<DestinationStatus>& destinations);

} // namespace stream_ui
} // namespace zevo
