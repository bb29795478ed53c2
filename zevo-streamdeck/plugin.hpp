// The plugin's main-thread state and the operations on it: the keys shown
// on the Stream Deck, the last studio state and link error, and the
// messages the plugin writes to the Stream Deck application.
#pragma once

#include "zevo-base/json/value.hpp"
#include "zevo-base/sync/channel.hpp"
#include "zevo-streamdeck/endpoint.hpp"
#include "zevo-streamdeck/poller.hpp"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace zevo {

namespace plugin {

// Where the plugin's messages go: the WebSocket connection in the program,
// a recorder in tests. A failed send is not reported.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void send_text(std::string text) = 0;
};

using Clock = std::chrono::steady_clock;

inline constexpr std::string_view action_prefix = "com.meridune.zevo.";

} // namespace plugin

struct KeyEntry {
    std::string action;
    std::string last_image; // SVG last sent; for the dial the feedback signature
    std::optional<std::string> last_title;
    std::optional<plugin::Clock::time_point> pressed_at;
    json::JsonValue settings;
};

struct Plugin {
    std::unique_ptr<plugin::MessageSink> socket;
    ChannelSender<PollerRequest> to_poller;
    std::string plugin_uuid;
    std::optional<Endpoint> endpoint;
    std::optional<std::string> link_error;
    std::optional<std::string> inspector_context;
    std::optional<std::string> remote_link;
    std::optional<std::string> pending_context;
    std::optional<json::JsonValue> last_state;
    std::unordered_map<std::string, KeyEntry> keys;
};

namespace plugin {

// Writes one message as compact JSON (keys in ascending byte order).
void send_json(Plugin& plugin, const json::JsonValue& message);

// The action name after the identifier prefix; empty when it has none.
std::string action_name(const json::JsonValue& action);

// Key looks.
void render_key(Plugin& plugin, const std::string& context);
void render_all_keys(Plugin& plugin);
void set_image(Plugin& plugin, const std::string& context, const std::string& svg);
void set_title(Plugin& plugin, const std::string& context, const std::optional<std::string>& title);
void set_feedback(Plugin& plugin, const std::string& context, const std::string& svg,
                  const std::string& title, const std::string& value);
void send_command(Plugin& plugin, const std::string& context, const std::string& command);

// The command of a press, or nothing (reads only `last_state`).
std::optional<std::string> action_command(const Plugin& plugin, std::string_view action,
                                          const json::JsonValue& settings, bool long_press);

// The status message for an open property inspector.
void send_to_property_inspector(Plugin& plugin);
json::JsonValue inspector_status(const Plugin& plugin);

// The event loop's two kinds of input.
void handle_message(Plugin& plugin, const json::JsonValue& message, Clock::time_point now);
void apply_poller_event(Plugin& plugin, PollerEvent event);

// The program: reads the start-up arguments, connects, registers and runs
// the event loop. Returns 0 in every ordinary case.
int main(int argc, char** argv);

} // namespace plugin
} // namespace zevo
