#include "zevo-app/remote/server_loop.hpp"

#include "zevo-app/remote/state.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <deque>
#include <memory>
#include <thread>
#include <unordered_map>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zevo::remote {

namespace {

using Clock = std::chrono::steady_clock;
using Peer = std::optional<std::string>;
using namespace std::chrono_literals;

// Once the process runs out of descriptors, the listener rests this long so
// that the connections being served can finish.
constexpr auto rest_when_out_of_descriptors = 50ms;
// While connections wait for a place, one that has held its place this long
// without sending its request gives it up to an address holding fewer. A
// client that means to ask sends its request at once.
constexpr auto head_share = 1s;
// While every place is held by clients that are quick to ask, new
// connections wait in the listening socket's queue, which keeps them in
// order at no cost to this thread; once a place has been held this long
// without a request they are taken, so that the places can be shared.
constexpr auto slow_after = 100ms;

int poll_timeout(Clock::time_point now, Clock::time_point next) {
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - now).count();
    return static_cast<int>(std::clamp<long long>(wait, 0, 60'000));
}

// An address as a key: its text, or empty when the system could not tell it.
std::string key_of(const Peer& peer) {
    return peer.value_or(std::string());
}

// A taken connection without a place yet: nothing of it is read, whatever
// it sends waits in the system's buffer.
struct Waiting {
    Fd fd;
    Peer peer;
    std::string key; // the address as a key of the tallies
    Clock::time_point since;
};

// How many of each address's connections are counted.
class Tally {
public:
    void add(const std::string& key) { ++counts_[key]; }
    void remove(const std::string& key) {
        auto it = counts_.find(key);
        if (it != counts_.end() && --it->second == 0)
            counts_.erase(it);
    }
    unsigned of(const std::string& key) const {
        if (counts_.empty())
            return 0;
        auto it = counts_.find(key);
        return it == counts_.end() ? 0 : it->second;
    }
    // The address with the highest count and that count (0 when empty).
    std::pair<std::string, unsigned> most() const {
        std::pair<std::string, unsigned> best{{}, 0};
        for (const auto& [key, n] : counts_)
            if (n > best.second)
                best = {key, n};
        return best;
    }

private:
    std::unordered_map<std::string, unsigned> counts_;
};

// Every connection the server holds: the ones in places and the ones being
// told to come back later, and the ones waiting for a place.
class Connections {
public:
    explicit Connections(RemoteState& state) : state_(state), limits_(state.limits) {}

    std::vector<std::unique_ptr<Client>>& clients() { return clients_; }

    // A connection just taken from the listener.
    void take(Fd fd, Clock::time_point now) {
        Peer peer = peer_address(fd.get());
        if (awaiting_heads(peer) >= limits_.max_per_address) {
            refuse(std::move(fd), std::move(peer), now);
            return;
        }
        if (waiting_.empty() && places_held() < limits_.max_connections) {
            // Just connected: its request comes with the next wait.
            last_turn_[key_of(peer)] = now;
            clients_.push_back(std::make_unique<Client>(std::move(fd), std::move(peer), limits_, now));
            return;
        }
        if (waiting_.size() >= limits_.max_waiting && !make_waiting_room(peer, now)) {
            refuse(std::move(fd), std::move(peer), now);
            return;
        }
        std::string key = key_of(peer);
        waiting_.push_back({std::move(fd), std::move(peer), std::move(key), now});
    }

    // Hands free places to waiting connections, fairest first, and takes
    // places from addresses holding more than their share.
    void share(Clock::time_point now) {
        // Waiting is bounded like reading: past the read time the client is
        // told to try again.
        while (!waiting_.empty() && now - waiting_.front().since >= limits_.read_time) {
            Waiting w = std::move(waiting_.front());
            waiting_.pop_front();
            refuse(std::move(w.fd), std::move(w.peer), now);
        }
        if (waiting_.empty())
            return;
        Tally heads = placed_heads();
        while (!waiting_.empty()) {
            const auto next = fairest_waiting(heads);
            const std::string key = next->key;
            if (places_held() >= limits_.max_connections && !free_a_place_for(key, heads, now))
                break;
            Waiting w = std::move(*next);
            waiting_.erase(next);
            last_turn_[key] = now;
            if (const Client* placed = place(std::move(w.fd), std::move(w.peer), now);
                placed && placed->awaiting_head())
                heads.add(key);
        }
        forget_old_turns(now);
    }

    // Whether new connections are to be taken from the listening socket now,
    // and when not, when to look again (none: once a place is free).
    bool taking(Clock::time_point now) const {
        if (!waiting_.empty() || places_held() < limits_.max_connections)
            return true;
        return std::any_of(clients_.begin(), clients_.end(), [&](const auto& c) {
            return !c->refused() && c->awaiting_head() && now - c->since() >= slow_after;
        });
    }
    std::optional<Clock::time_point> next_look(Clock::time_point now) const {
        std::optional<Clock::time_point> next;
        for (const auto& c : clients_)
            if (!c->refused() && c->awaiting_head() && c->since() + slow_after > now)
                next = std::min(next.value_or(Clock::time_point::max()), c->since() + slow_after);
        return next;
    }

    // When the places are to be shared out again without anything
    // happening on a socket: the oldest waiting connection is due to be told
    // to try again, or a place held without a request has had its share.
    std::optional<Clock::time_point> next_turn(Clock::time_point now) const {
        if (waiting_.empty())
            return std::nullopt;
        Clock::time_point next = waiting_.front().since + limits_.read_time;
        for (const auto& c : clients_)
            if (!c->refused() && c->awaiting_head() && c->since() + head_share > now)
                next = std::min(next, c->since() + head_share);
        return next;
    }

private:
    unsigned places_held() const {
        return static_cast<unsigned>(
            std::count_if(clients_.begin(), clients_.end(), [](const auto& c) { return !c->refused(); }));
    }
    unsigned refusing() const { return static_cast<unsigned>(clients_.size()) - places_held(); }
    // The connections awaiting their request in places, by address.
    Tally placed_heads() const {
        Tally t;
        for (const auto& c : clients_)
            if (!c->refused() && c->awaiting_head())
                t.add(key_of(c->peer()));
        return t;
    }
    // The address's connections that still wait for their request, in a
    // place or waiting for one.
    unsigned awaiting_heads(const Peer& peer) const {
        unsigned n = 0;
        for (const auto& c : clients_)
            n += !c->refused() && c->awaiting_head() && c->peer() == peer;
        for (const Waiting& w : waiting_)
            n += w.peer == peer;
        return n;
    }

    // Steps a client that waited at once, so that the request already there
    // is answered now; null when it is already over.
    Client* keep_stepped(std::unique_ptr<Client> client, Clock::time_point now) {
        if (!client->step(state_, now))
            return nullptr;
        clients_.push_back(std::move(client));
        return clients_.back().get();
    }
    Client* place(Fd fd, Peer peer, Clock::time_point now) {
        return keep_stepped(std::make_unique<Client>(std::move(fd), std::move(peer), limits_, now), now);
    }
    // The answer fits the socket's buffer; the drain after it is kept only
    // while few are draining, so that refusals cannot pile up.
    void refuse(Fd fd, Peer peer, Clock::time_point now) {
        auto client = std::make_unique<Client>(std::move(fd), std::move(peer), limits_, now);
        client->refuse(now);
        if (refusing() >= limits_.max_connections) {
            (void)client->step(state_, now);
            return;
        }
        keep_stepped(std::move(client), now);
    }

    // The next waiting connection to get a place: of the address with the
    // fewest connections awaiting their request in places, then of the
    // address whose last turn is longest ago, then the oldest. Addresses
    // thus take turns, and a newcomer goes first.
    std::deque<Waiting>::iterator fairest_waiting(const Tally& heads) {
        auto best = waiting_.end();
        std::pair<unsigned, Clock::time_point> best_key{};
        for (auto it = waiting_.begin(); it != waiting_.end(); ++it) {
            const auto turn = last_turn_.find(it->key);
            const std::pair<unsigned, Clock::time_point> mine{
                heads.of(it->key), turn == last_turn_.end() ? Clock::time_point::min() : turn->second};
            if (best == waiting_.end() || mine < best_key) {
                best = it;
                best_key = mine;
                if (mine == std::pair{0u, Clock::time_point::min()})
                    break;
            }
        }
        return best;
    }

    // Takes a place for the address `key` from a connection still awaiting
    // its request: the oldest one of the address holding the most such
    // places, when that is two more than `key` holds; else the oldest one
    // that has had its share of time, of an address holding more such places
    // than `key`. It is told to try again.
    bool free_a_place_for(const std::string& key, Tally& heads, Clock::time_point now) {
        const unsigned mine = heads.of(key);
        const auto [most, count] = heads.most();
        const bool crowded = count >= mine + 2;
        Client* oldest = nullptr;
        for (const auto& c : clients_) {
            if (c->refused() || !c->awaiting_head())
                continue;
            const std::string theirs = key_of(c->peer());
            const bool gives_up =
                crowded ? theirs == most : now - c->since() >= head_share && heads.of(theirs) > mine;
            if (gives_up && (!oldest || c->since() < oldest->since()))
                oldest = c.get();
        }
        if (!oldest)
            return false;
        heads.remove(key_of(oldest->peer()));
        oldest->refuse(now);
        if (!oldest->step(state_, now))
            std::erase_if(clients_, [oldest](const auto& c) { return c.get() == oldest; });
        return true;
    }

    // A full waiting line takes a newcomer only in place of the newest
    // waiting connection of an address with two more waiting than its own.
    bool make_waiting_room(const Peer& peer, Clock::time_point now) {
        Tally waiting;
        for (const Waiting& w : waiting_)
            waiting.add(w.key);
        const auto [most, count] = waiting.most();
        if (count < waiting.of(key_of(peer)) + 2)
            return false;
        auto newest = std::find_if(waiting_.rbegin(), waiting_.rend(),
                                   [&most = most](const Waiting& w) { return w.key == most; });
        Waiting w = std::move(*newest);
        waiting_.erase(std::next(newest).base());
        refuse(std::move(w.fd), std::move(w.peer), now);
        return true;
    }

    // Turns longer ago than the read time are as good as none; a flood from
    // more addresses than that forgets them all.
    void forget_old_turns(Clock::time_point now) {
        const std::size_t bound = 2 * (limits_.max_connections + limits_.max_waiting);
        if (last_turn_.size() <= bound)
            return;
        std::erase_if(last_turn_, [&](const auto& t) { return now - t.second >= limits_.read_time; });
        if (last_turn_.size() > bound)
            last_turn_.clear();
    }

    RemoteState& state_;
    const ServerLimits& limits_;
    std::vector<std::unique_ptr<Client>> clients_;
    std::deque<Waiting> waiting_;
    // When each address last got a place.
    std::unordered_map<std::string, Clock::time_point> last_turn_;
};

// Takes every connection waiting in the listening socket's queue.
void accept_waiting(int listener, Connections& connections, Clock::time_point& rest_until,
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
        connections.take(Fd(fd), now);
    }
}

} // namespace

void serve(std::stop_token stop, Fd listener, Fd wake, RemoteState& state) {
    std::stop_callback wake_up(stop, [fd = wake.get()] {
        const std::uint64_t one = 1;
        (void)::write(fd, &one, sizeof one);
    });
    Connections connections(state);
    auto& clients = connections.clients();
    Clock::time_point rest_until{}; // the listener waits until then
    std::vector<pollfd> waits;
    while (!stop.stop_requested()) {
        Clock::time_point now = Clock::now();
        const bool resting = now < rest_until;
        Clock::time_point next = resting ? rest_until : now + 60s;
        if (auto turn = connections.next_turn(now))
            next = std::min(next, *turn);
        const bool taking = !resting && connections.taking(now);
        if (!resting && !taking)
            if (auto look = connections.next_look(now))
                next = std::min(next, *look);
        waits.clear();
        waits.push_back({wake.get(), POLLIN, 0});
        // A negative descriptor is left out of the wait.
        waits.push_back({taking ? listener.get() : -1, POLLIN, 0});
        for (const auto& client : clients) {
            waits.push_back({client->fd(), client->events(), 0});
            next = std::min(next, client->deadline());
        }
        if (::poll(waits.data(), waits.size(), poll_timeout(now, next)) < 0 && errno != EINTR)
            std::this_thread::sleep_for(10ms); // out of memory for the wait: try again soon
        if (stop.stop_requested())
            break;
        now = Clock::now();
        // Only the clients that were waited for: the ones taken below come after them.
        constexpr std::size_t first_client = 2;
        const std::size_t stepped = waits.size() - first_client;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < stepped; ++i) {
            const bool due = waits[i + first_client].revents != 0 || now >= clients[i]->deadline();
            if (!due || clients[i]->step(state, now))
                clients[kept++] = std::move(clients[i]);
        }
        clients.erase(clients.begin() + static_cast<std::ptrdiff_t>(kept),
                      clients.begin() + static_cast<std::ptrdiff_t>(stepped));
        // A listener left out of the wait is tried once its rest is over and
        // it is to be taken from again.
        if (now >= rest_until && (waits[1].revents != 0 || (waits[1].fd < 0 && connections.taking(now))))
            accept_waiting(listener.get(), connections, rest_until, now);
        connections.share(now);
    }
}

} // namespace zevo::remote
