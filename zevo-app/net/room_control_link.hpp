// The drawing room's connection as the controller sees it: the address it
// dials and an open WebSocket, plain or TLS. The two kinds are built in
// files of their own (room_control_plain.cpp, room_control_tls.cpp), which
// alone read the networking library.
#pragma once

#include "zevo-app/net/room_control.hpp"

#include <atomic>
#include <memory>
#include <string>
#include <string_view>

namespace zevo::control {

struct Address {
    bool tls = false;
    std::string host;
    std::string port;
    std::string target;
};

// One open connection to the room.
class Link {
public:
    virtual ~Link() = default;
    // One connected session: returns when `stop` is set (after a Close) or
    // when the connection ends.
    virtual void run_session(std::atomic<bool>& stop, std::atomic<bool>& state, Requests& requests,
                             const ControlClock& clock) = 0;
    // Sends the message that wipes every page, then closes.
    virtual void send_clear() = 0;
    // Wakes a running session's wait for the socket; called from another
    // thread.
    virtual void wake() = 0;
};

// The message that tells the room whether the overlay is on.
std::string state_message(bool on);
// Queues the on/off request of a text message from the room.
void handle_text(std::string_view text, Requests& requests);

enum class Handshake { Open, Redirect, Failed };

struct Dialled {
    Handshake result = Handshake::Failed;
    std::unique_ptr<Link> link; // when Open
    std::string location;       // when Redirect
};

// Connects to `address` and upgrades the connection; `stop` (may be null)
// gives up a slow step.
Dialled dial_plain(const Address& address, const std::atomic<bool>* stop);
Dialled dial_tls(const Address& address, const std::atomic<bool>* stop);

} // namespace zevo::control
