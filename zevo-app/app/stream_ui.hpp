// The user's side of live streaming: start and stop a stream to every enabled
// destination at once, ask whether one runs and for how long, and notice a
// stream that ended by itself. The session lives in the publisher's stream
// slot, so the render thread can feed it frames; these run on the UI thread.
#pragma once

#include "zevo-core/config/streaming.hpp"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zevo {

class App;
struct DestinationStatus;

namespace stream_ui {

// "YouTube", "LinkedIn Live", "Custom RTMP".
std::string_view display_name(StreamKind kind);

bool is_streaming(App& app);
// Whole seconds since the running session started; none without one.
std::optional<std::chrono::seconds> streaming_elapsed(App& app);

// Stops a running stream, else starts one with the enabled destinations. A
// start that fails leaves its reason in the streaming window and opens it.
void toggle_streaming(App& app);
// Stops the running stream, if any.
void stop_streaming(App& app);

// Once per frame: when every destination of the running stream has ended,
// stops it and opens the streaming window with the reason.
void check_stream_end(App& app);

// Why a session ended: its own status text; else "name: message" of every
// refused destination, joined by two spaces; else every destination's state.
std::string end_reason(const std::optional<std::string>& status_text,
                       const std::vector<DestinationStatus>& destinations);

} // namespace stream_ui
} // namespace zevo
