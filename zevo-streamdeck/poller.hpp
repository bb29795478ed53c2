// The poller: the plugin's one thread that talks HTTP to the studio. It
// polls the state document every 400 ms while a key is visible, posts the
// commands keys and dials produce, and turns every failure into one of five
// short sentences. It shares nothing with the main thread but two channels.
#pragma once

#include "zevo-base/json/value.hpp"
#include "zevo-base/sync/channel.hpp"
#include "zevo-streamdeck/endpoint.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace zevo {

namespace poller_request {
struct Visible {
    bool visible = false;
};
struct Link {
    std::optional<std::string> link;
};
struct Command {
    std::string command; // the "a" value, names already encoded
};
} // namespace poller_request
using PollerRequest = std::variant<poller_request::Visible, poller_request::Link, poller_request::Command>;

namespace poller_event {
struct State {
    Endpoint endpoint;
    json::JsonValue state;
};
struct LinkError {
    std::string text;
};
struct CommandDone {
    bool ok = false;
};
} // namespace poller_event
using PollerEvent = std::variant<poller_event::State, poller_event::LinkError, poller_event::CommandDone>;

namespace plugin {

inline constexpr std::string_view error_remote_off = "Turn on Remote Control in Zevo Studio";
inline constexpr std::string_view error_foreign_link = "The remote link is not a Zevo link";
inline constexpr std::string_view error_unreachable = "Zevo Studio is not reachable";
inline constexpr std::string_view error_refused = "Zevo refused the link's code";
inline constexpr std::string_view error_not_state = "Zevo answered, but not with its state";

// Returns when the request channel is closed; a request under way then is
// abandoned.
void poller_thread(ChannelReceiver<PollerRequest> requests, ChannelSender<PollerEvent> events);

} // namespace plugin
} // namespace zevo
