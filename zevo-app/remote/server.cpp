/*
 * Opens the listening socket, starts the server's thread and connects the application to it
 * through a shared RemoteState. The application puts snapshots and settings into that state and
 * takes queued commands out, while serve() works on the same object in the thread; shared
 * ownership keeps it alive for both. start_server() writes remote.json only after the thread has
 * started, and stop() removes it before asking the thread to end, so the file is not left
 * announcing a server that is shutting down.
 */
#include "zevo-app/remote/server.hpp"

#include "zevo-app/remote/link.hpp"
#include "zevo-app/remote/server_loop.hpp"
#include "zevo-app/remote/state.hpp"
#include "zevo-app/shell/threads.hpp"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/eventfd.h>
#include <sys/socket.h>

namespace zevo::remote {

namespace {

using Clock = std::chrono::steady_clock;

// Reads errno, so it has to be called straight after the failed step, before another system call
// can overwrite the reason.
std::string system_error(std::string_view step) {
    return fmt::format("{}: {}", step, std::strerror(errno));
}

} // namespace

// Each call renews the time last seen, but an unknown peer leaves the earlier address in place,
// and the request counts move only when `counted` is set.
void RemoteState::note_client(const std::optional<std::string>& peer, bool counted) {
    clients.with([&](ClientStats& c) {
        c.last_seen = Clock::now();
        if (peer)
            c.last_peer = *peer;
        if (counted) {
            ++c.requests;
            if (peer && !peer->starts_with("127.") && *peer != "::1")
                ++c.remote_requests;
        }
        return 0;
    });
}

// Both timers start at construction: the first test for remote.json comes more than 2 seconds
// later, and the first request for LAN addresses can use the list made here.
RemoteServer::RemoteServer(std::string token, std::shared_ptr<RemoteState> state, std::uint16_t port,
                           std::jthread loop)
    : token_(std::move(token)), state_(std::move(state)), json_probed_(Clock::now()), port_(port),
      loop_(std::move(loop)) {
    lan_.list = list_lan_addresses();
    lan_.listed = Clock::now();
}

RemoteServer::~RemoteServer() {
    stop();
}

void RemoteServer::stop() {
    // An explicit stop followed by the destructor does the work once. The flag has no lock, so
    // calls must not overlap.
    if (stopped_)
        return;
    stopped_ = true;
    remove_remote_json_if_ours(token_);
    loop_.request_stop();
    if (loop_.joinable())
        loop_.join();
}

void RemoteServer::publish_state(RemoteSnapshot snapshot) {
    state_->snapshot.set(std::move(snapshot));
    std::lock_guard lock(json_mutex_);
    const auto now = Clock::now();
    if (now - json_probed_ <= std::chrono::seconds(2))
        return;
    json_probed_ = now;
    std::error_code ec;
    // status() sets `ec` in the left operand before the right one reads it, so a status that
    // cannot be read is treated like a missing file and the file is written again.
    if (!std::filesystem::exists(std::filesystem::status(remote_json_path(), ec)) || ec)
        write_remote_json(port_, token_);
}

std::vector<RemoteCommand> RemoteServer::take_commands() {
    // The exchange leaves an empty queue behind, so a command is handed out once.
    return state_->commands.with([](std::vector<RemoteCommand>& q) { return std::exchange(q, {}); });
}

void RemoteServer::set_instance_name(std::string name) {
    state_->instance_name.set(std::move(name));
}
void RemoteServer::set_annotate_url(std::string url) {
    state_->annotate_url.set(std::move(url));
}
void RemoteServer::set_sketchpad_url(std::string url) {
    state_->sketchpad_url.set(std::move(url));
}

ClientStats RemoteServer::last_client() const {
    return state_->clients.get();
}

std::vector<std::string> RemoteServer::lan_addresses() {
    std::lock_guard lock(lan_mutex_);
    const auto now = Clock::now();
    // The cast drops fractions: 4.9 seconds count as 4 and keep the list, 5.0 renew it.
    if (std::chrono::duration_cast<std::chrono::seconds>(now - lan_.listed).count() >= 5) {
        lan_.list = list_lan_addresses();
        lan_.listed = now;
    }
    return lan_.list;
}

std::vector<std::string> RemoteServer::lan_address_list() {
    std::vector<std::string> links;
    // lan_addresses() takes lan_mutex_ itself and returns a copy, so this method must not hold
    // that mutex when calling it, and the links are built without the lock.
    for (const std::string& a : lan_addresses())
        links.push_back(phone_link(a, port_, token_));
    return links;
}

// Lists again whatever the age of the list, and restarts its 5 seconds.
void RemoteServer::refresh_lan_addresses() {
    std::lock_guard lock(lan_mutex_);
    lan_.list = list_lan_addresses();
    lan_.listed = Clock::now();
}

Result<std::unique_ptr<RemoteServer>> start_server(std::uint16_t port,
                                                   std::shared_ptr<const Latest<RgbaImage>> preview,
                                                   std::string drawing_token, ServerLimits limits) {
    Fd listener(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (listener.get() < 0)
        return fail(system_error("could not make the listening socket"));
    // Has to be set before bind(): it lets a restarted server take its port again while old
    // connections are still in TIME_WAIT.
    const int yes = 1;
    ::setsockopt(listener.get(), SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(port);
    at.sin_addr.s_addr = htonl(limits.loopback_only ? INADDR_LOOPBACK : INADDR_ANY);
    const char* const host = limits.loopback_only ? "127.0.0.1" : "0.0.0.0";
    if (::bind(listener.get(), reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0)
        return fail(system_error(fmt::format("could not listen on {}:{}", host, port)));
    // The queue holds a burst of connections while every place is taken.
    if (::listen(listener.get(), 1024) != 0)
        return fail(system_error(fmt::format("could not listen on {}:{}", host, port)));
    // With port 0 the system picks the number during bind(), so the real one is read back here for
    // remote.json and the phone links.
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    if (::getsockname(listener.get(), reinterpret_cast<sockaddr*>(&bound), &length) != 0)
        return fail(system_error("could not read the listening address"));
    const std::uint16_t bound_port = ntohs(bound.sin_port);

    auto state = std::make_shared<RemoteState>();
    state->session_token = new_token();
    state->drawing_token = std::move(drawing_token);
    // A null preview becomes an empty slot, so the state's pointer is never null.
    state->preview = preview ? std::move(preview) : std::make_shared<const Latest<RgbaImage>>();
    state->limits = limits;
    Fd wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (wake.get() < 0)
        return fail(system_error("could not make the server's wake-up descriptor"));
    // The thread's body must be copyable; the descriptors go in shared and
    // are moved out once it runs.
    auto descriptors = std::make_shared<std::pair<Fd, Fd>>(std::move(listener), std::move(wake));
    std::jthread loop = threads::spawn_named("remote server", [descriptors, state](std::stop_token stop) {
        serve(std::move(stop), std::move(descriptors->first), std::move(descriptors->second), *state);
    });
    if (!loop.joinable())
        return fail("could not start the server thread");
    write_remote_json(bound_port, state->session_token);
    // Copied first because the call below moves `state` away.
    const std::string token = state->session_token;
    return std::make_unique<RemoteServer>(token, std::move(state), bound_port, std::move(loop));
}

} // namespace zevo::remote
