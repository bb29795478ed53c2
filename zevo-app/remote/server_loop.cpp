#include "zevo-app/remote/server_loop.hpp"

#include "zevo-app/remote/state.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zevo::remote {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Once the process runs out of descriptors, the listener rests this long so
// that the connections being served can finish.
constexpr auto rest_when_out_of_descriptors = 50ms;

int poll_timeout(Clock::time_point now, Clock::time_point next) {
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - now).count();
    return static_cast<int>(std::clamp<long long>(wait, 0, 60'000));
}

bool address_full(const std::vector<std::unique_ptr<Client>>& clients, const Client& arrived,
                  unsigned per_address) {
    unsigned open = 0;
    for (const auto& client : clients)
        open += client->peer() == arrived.peer();
    return open >= per_address;
}

// Takes waiting connections while places are free; one past its address's
// bound is closed unanswered at once and takes no place. The others wait in
// the listening socket's queue until a place is free.
void accept_waiting(int listener, std::vector<std::unique_ptr<Client>>& clients,
                    Clock::time_point& rest_until, const RemoteState& state, Clock::time_point now) {
    while (clients.size() < state.limits.max_connections) {
        const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
                rest_until = now + rest_when_out_of_descriptors;
            return;
        }
        auto client = std::make_unique<Client>(Fd(fd), state.limits, now);
        if (!address_full(clients, *client, state.limits.max_per_address))
            clients.push_back(std::move(client));
    }
}

} // namespace

void serve(std::stop_token stop, Fd listener, Fd wake, RemoteState& state) {
    std::stop_callback wake_up(stop, [fd = wake.get()] {
        const std::uint64_t one = 1;
        (void)::write(fd, &one, sizeof one);
    });
    std::vector<std::unique_ptr<Client>> clients;
    Clock::time_point rest_until{}; // the listener waits until then
    std::vector<pollfd> waits;
    while (!stop.stop_requested()) {
        Clock::time_point now = Clock::now();
        const bool resting = now < rest_until;
        // A full server leaves new connections in the listener's queue.
        const bool full = clients.size() >= state.limits.max_connections;
        Clock::time_point next = resting ? rest_until : now + 60s;
        waits.clear();
        waits.push_back({wake.get(), POLLIN, 0});
        // A negative descriptor is left out of the wait.
        waits.push_back({resting || full ? -1 : listener.get(), POLLIN, 0});
        for (const auto& client : clients) {
            waits.push_back({client->fd(), client->events(), 0});
            next = std::min(next, client->deadline());
        }
        if (::poll(waits.data(), waits.size(), poll_timeout(now, next)) < 0 && errno != EINTR)
            std::this_thread::sleep_for(10ms); // out of memory for the wait: try again soon
        if (stop.stop_requested())
            break;
        now = Clock::now();
        std::size_t kept = 0;
        for (std::size_t i = 0; i < clients.size(); ++i) {
            const bool due = waits[i + 2].revents != 0 || now >= clients[i]->deadline();
            if (!due || clients[i]->step(state, now))
                clients[kept++] = std::move(clients[i]);
        }
        clients.resize(kept);
        // A listener left out of the wait is tried once a place is free.
        if (now >= rest_until && clients.size() < state.limits.max_connections &&
            (waits[1].revents != 0 || waits[1].fd < 0))
            accept_waiting(listener.get(), clients, rest_until, state, now);
    }
}

} // namespace zevo::remote
