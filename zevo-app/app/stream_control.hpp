// What the application object itself asks of stream control: the remote's
// "stream" command, the state it publishes for the remote, and the check of
// every pass for a stream that ended by itself. They belong with the
// streaming window's commands in zevo-app/live/stream_ui.cpp, which this
// library builds, so that the App reaches them without standing on the
// panels' floor. The session lives in the publisher's stream slot, so the
// render thread can feed it frames; these run on the UI thread.
#pragma once

#include <chrono>
#include <optional>
#include <vector>

namespace zevo {

class App;
struct DestinationStatus;

namespace stream_ui {

bool is_streaming(App& app);
// Whole seconds since the running session started; none without one.
std::optional<std::chrono::seconds> streaming_elapsed(App& app);
// The running session's destinations and their states, in order; none
// without a session.
std::optional<std::vector<DestinationStatus>> stream_destinations(App& app);

// Stops a running stream, else starts one with the enabled destinations. A
// start that fails leaves its reason in the streaming window and opens it.
void toggle_streaming(App& app);
// Stops the running stream, if any.
void stop_streaming(App& app);

// Once per frame: when every destination of the running stream has ended,
// stops it and opens the streaming window with the reason.
void check_stream_end(App& app);

} // namespace stream_ui
} // namespace zevo
