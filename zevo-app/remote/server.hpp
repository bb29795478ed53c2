// The remote-control server: a small HTTP/1.1 server on every IPv4
// interface through which a phone, the Stream Deck plugin and drawing pages
// watch and steer the studio. One request per connection, every connection
// served by the server's one thread; the application publishes a snapshot
// and takes the queued commands once per UI frame and is never touched by a
// request directly.
#pragma once

#include "zevo-app/remote/api.hpp"
#include "zevo-base/result.hpp"
#include "zevo-base/sync/latest.hpp"
#include "zevo-core/image.hpp"

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace zevo::remote {

struct RemoteState;

// Bounds that keep slow or many clients from tying up the machine.
struct ServerLimits {
    // The request line and headers must arrive within this time...
    std::chrono::milliseconds head_time{3'000};
    // ...and the whole request (with the read part of the body) within this.
    std::chrono::milliseconds read_time{10'000};
    // Connections served at once. More wait in the system's queue of the
    // listening socket while the places are held by clients that ask at
    // once; once a place is held without a request, they are taken and wait,
    // unread, for a place (at most max_waiting). A free place goes to a
    // waiting connection of the address that holds the fewest places; while
    // none is free, an address holding two places more than a waiting one,
    // or a connection that has held its place a second without asking,
    // gives one up. Answered connections finishing their answers hold
    // places, but only connections still waiting for their request count
    // towards an address's own bound. A connection past that bound, or with
    // no room left to wait, is answered 503 with a Retry-After and takes no
    // place.
    unsigned max_connections = 32;
    unsigned max_per_address = 8;
    unsigned max_waiting = 256;
    // Longest request or header line, and most header lines.
    std::size_t max_line = 8192;
    std::size_t max_header_lines = 100;
    // How long the rest of a request is drained after the answer.
    std::chrono::milliseconds drain_time{2'000};
    // Listen on 127.0.0.1 instead of every interface (tests).
    bool loopback_only = false;
};

struct ClientStats {
    std::optional<std::string> last_peer;
    std::optional<std::chrono::steady_clock::time_point> last_seen;
    std::uint64_t requests = 0;
    std::uint64_t remote_requests = 0; // peers other than loopback
};

class RemoteServer {
public:
    // `loop` is the server's thread, serving `state`.
    RemoteServer(std::string token, std::shared_ptr<RemoteState> state, std::uint16_t port,
                 std::jthread loop);
    ~RemoteServer();
    RemoteServer(const RemoteServer&) = delete;
    RemoteServer& operator=(const RemoteServer&) = delete;

    // Removes remote.json when it still holds this server's token, then
    // ends the server's thread, which closes the port and every connection.
    // Returns once the thread has ended: at most the answer being made.
    void stop();

    const std::string& token() const { return token_; }
    std::uint16_t port() const { return port_; }

    // Replaces the studio state; also puts remote.json back when it has gone
    // (tested at most every 2 seconds).
    void publish_state(RemoteSnapshot snapshot);
    // The queued commands in arrival order; the queue is left empty.
    std::vector<RemoteCommand> take_commands();

    void set_instance_name(std::string name);
    void set_annotate_url(std::string url);
    void set_sketchpad_url(std::string url);

    ClientStats last_client() const;

    // The LAN addresses, listed again when the list is 5 seconds old.
    std::vector<std::string> lan_addresses();
    // One phone link per LAN address.
    std::vector<std::string> lan_address_list();
    void refresh_lan_addresses();

private:
    std::string token_;
    std::shared_ptr<RemoteState> state_;
    struct Lan {
        std::vector<std::string> list;
        std::chrono::steady_clock::time_point listed;
    };
    std::mutex lan_mutex_;
    Lan lan_;
    std::mutex json_mutex_;
    std::chrono::steady_clock::time_point json_probed_;
    std::uint16_t port_ = 0;
    bool stopped_ = false;
    std::jthread loop_;
};

// Listens on 0.0.0.0 at `port` (0: a port the system picks), starts the
// server's thread and writes remote.json. `preview` is the slot the render
// thread publishes the output picture to; /frame.jpg reads it there (null:
// no picture). Errors are the system's, with the step that failed.
Result<std::unique_ptr<RemoteServer>> start_server(std::uint16_t port,
                                                   std::shared_ptr<const Latest<RgbaImage>> preview,
                                                   std::string drawing_token, ServerLimits limits = {});

} // namespace zevo::remote
