#include "zevo-app/remote/server_loop.hpp"

#include "zevo-app/remote/state.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <optional>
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

// Takes every waiting connection; past the bound a connection is closed
// unanswered at once.
void accept_waiting(int listener, std::vector<std::unique_ptr<Client>>& clients,
                    std::optional<Clock::time_point>& rest_until, const RemoteState& state,
                    Clock::time_point now) {
    while (true) {
        const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
                rest_until = now + rest_when_out_of_descriptors;
            return;
        }
        Fd connection(fd);
        if (clients.size() >= state.limits.max_connections)
            continue;
        clients.push_back(std::make_unique<Client>(std::move(connection), state.limits, now));
    }
}

} // namespace

void serve(std::stop_token stop, Fd listener, Fd wake, RemoteState& state) {
    std::stop_callback wake_up(stop, [fd = wake.get()] {
        const std::uint64_t one = 1;
        (void)::write(fd, &one, sizeof one);
    });
    std::vector<std::unique_ptr<Client>> clients;
    std::optional<Clock::time_point> rest_until;
    std::vector<pollfd> waits;
    while (!stop.stop_requested()) {
        Clock::time_point now = Clock::now();
        if (rest_until && now >= *rest_until)
            rest_until.reset();
        Clock::time_point next = rest_until.value_or(now + 60s);
        waits.clear();
        waits.push_back({wake.get(), POLLIN, 0});
        // A negative descriptor is left out of the wait.
        waits.push_back({rest_until ? -1 : listener.get(), POLLIN, 0});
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
        if (waits[1].revents != 0)
            accept_waiting(listener.get(), clients, rest_until, state, now);
    }
}

} // namespace zevo::remote
