// The program's entry: the start-up arguments the Stream Deck application
// passes, registration, the poller thread and the single-threaded event loop.
#include "zevo-base/json/json.hpp"
#include "zevo-streamdeck/deck_socket.hpp"
#include "zevo-streamdeck/plugin.hpp"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>
#include <vector>

namespace zevo::plugin {

namespace {

constexpr auto read_wait = std::chrono::milliseconds(50);

// The value of the first pair of neighbouring arguments whose left member
// is exactly `name`.
std::optional<std::string> argument(const std::vector<std::string>& args, std::string_view name) {
    for (std::size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == name)
            return args[i + 1];
    return std::nullopt;
}

void run_loop(Plugin& plugin, DeckSocket& socket, ChannelReceiver<PollerEvent>& events) {
    while (true) {
        DeckSocket::ReadResult got = socket.read(read_wait);
        if (got.status == DeckSocket::ReadStatus::Closed || got.status == DeckSocket::ReadStatus::Failed)
            return;
        if (got.status == DeckSocket::ReadStatus::Text) {
            if (auto message = json::value_from_str(got.text))
                handle_message(plugin, *message, Clock::now());
        }
        std::optional<PollerEvent> event;
        while (events.try_receive(event) == Received::Item) {
            apply_poller_event(plugin, std::move(*event));
            event.reset();
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv, argv + argc);
    const auto port = argument(args, "-port");
    const auto uuid = argument(args, "-pluginUUID");
    const auto register_event = argument(args, "-registerEvent");
    if (!port || !uuid || !register_event)
        return 0;

    std::unique_ptr<DeckSocket> connection = DeckSocket::connect(*port);
    if (!connection)
        return 0;
    DeckSocket& socket = *connection;

    json::JsonValue registration = json::JsonValue::object();
    registration.set("event", *register_event);
    registration.set("uuid", *uuid);
    if (auto text = json::to_compact(registration))
        socket.send_text(std::move(*text));

    auto [to_poller, requests] = make_channel<PollerRequest>();
    auto [to_main, events] = make_channel<PollerEvent>();
    // The poller ends when the request channel closes. It is joined before
    // main returns: a thread still ending while the process runs its exit
    // handlers races them (its thread-local cleanup meets the libraries'
    // exit-time cleanup), which hung the exit or ended it with an error.
    // `plugin` is declared after the thread so that, on any way out, the
    // channel closes before the join.
    std::jthread poller;
    try {
        poller = std::jthread(poller_thread, std::move(requests), std::move(to_main));
    } catch (const std::system_error& e) {
        std::fprintf(stderr, "zevo-streamdeck: could not start the poller: %s\n", e.what());
        return 1;
    }

    Plugin plugin{std::move(connection), std::move(to_poller), *uuid, {}, {}, {}, {}, {}, {}, {}};

    json::JsonValue get_settings = json::JsonValue::object();
    get_settings.set("context", plugin.plugin_uuid);
    get_settings.set("event", "getGlobalSettings");
    send_json(plugin, get_settings);

    json::JsonValue payload = json::JsonValue::object();
    payload.set("message", "zevo: started");
    json::JsonValue log = json::JsonValue::object();
    log.set("event", "logMessage");
    log.set("payload", std::move(payload));
    send_json(plugin, log);

    run_loop(plugin, socket, events);
    plugin.to_poller = ChannelSender<PollerRequest>{};
    poller.join();
    return 0;
}

} // namespace zevo::plugin
