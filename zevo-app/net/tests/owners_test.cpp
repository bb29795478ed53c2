// Every network thread belongs to the state object the program polls: dropping
// that object while its request hangs on a peer that never answers ends the
// request and the thread within about a second.
#include "zevo-app/net/support.hpp"
#include "zevo-app/net/update.hpp"
#include "zevo-app/net/weather.hpp"

#include "testing/threads.hpp"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
namespace update = zevo::update;
namespace support = zevo::support;
namespace weather = zevo::weather;
using zevo::testing::settled_thread_count;
using zevo::testing::thread_count;
using Clock = std::chrono::steady_clock;

// A port on 127.0.0.1 that takes connections (the system completes them) and
// never says a word: a TLS handshake with it waits until its time limit.
class SilentPeer {
public:
    SilentPeer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            ::listen(fd_, 8) != 0 || ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            return;
        port_ = ntohs(address.sin_port);
    }
    ~SilentPeer() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    SilentPeer(const SilentPeer&) = delete;
    SilentPeer& operator=(const SilentPeer&) = delete;

    std::string host() const { return "127.0.0.1:" + std::to_string(port_); }
    std::string base() const { return "https://" + host(); }
    // Whether a connection waits to be taken, within `limit`.
    bool called(std::chrono::milliseconds limit) const {
        pollfd p{fd_, POLLIN, 0};
        return ::poll(&p, 1, static_cast<int>(limit.count())) == 1;
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

bool back_to(std::size_t count) {
    const auto deadline = Clock::now() + 2s;
    while (thread_count() != count && Clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    return thread_count() == count;
}

struct Owner {
    const char* name;
    // Starts the owner's thread against the peer; the returned object owns it.
    std::function<std::shared_ptr<void>(const SilentPeer& peer)> start;
};

TEST(NetworkOwners, DroppingTheOwnerWhileItsRequestHangsEndsTheThreadWithinItsBound) {
    const std::vector<Owner> owners = {
        {"update check",
         [](const SilentPeer& peer) {
             return std::make_shared<update::UpdateState>(update::spawn_check(peer.base()));
         }},
        {"installer download",
         [](const SilentPeer& peer) {
             auto state = std::make_shared<update::UpdateState>(update::UpdateState::make());
             update::UpdateManifest manifest;
             manifest.version = "0.4.0";
             manifest.url = peer.base() + "/setup";
             manifest.sha256 = std::string(64, 'a');
             manifest.size = 10;
             update::run_installer(*state, manifest);
             return state;
         }},
        {"support probe",
         [](const SilentPeer& peer) {
             auto state = std::make_shared<support::SupportState>(support::SupportState::make());
             support::spawn_probe(*state, peer.base());
             return state;
         }},
        {"weather",
         [](const SilentPeer& peer) {
             auto state =
                 std::make_shared<weather::WeatherState>(weather::spawn_thread({peer.host(), "unused"}));
             state->shared().tracked.set(
                 {{weather::make_key(59.9, 10.7, zevo::TemperatureUnit::Celsius), 300}});
             return state;
         }},
        {"place search",
         [](const SilentPeer& peer) {
             return std::make_shared<weather::PlaceSearch>(
                 weather::spawn_place_search("Oslo", {"unused", peer.host()}));
         }},
    };
    for (const auto& owner : owners) {
        SCOPED_TRACE(owner.name);
        const std::size_t before = settled_thread_count();
        SilentPeer peer;
        auto started = owner.start(peer);
        ASSERT_TRUE(peer.called(3s)) << "the thread reached the peer";
        std::this_thread::sleep_for(100ms); // into the handshake
        EXPECT_GT(thread_count(), before);
        const auto start = Clock::now();
        started.reset();
        EXPECT_LT(Clock::now() - start, 2s);
        EXPECT_TRUE(back_to(before));
    }
}

} // namespace
