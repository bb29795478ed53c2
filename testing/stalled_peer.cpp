/*
 * Listens on a loopback port and holds at most one accepted connection, from which it never reads.
 * The constructor does the whole setup, and each client that accept_within takes replaces the one
 * before.
 */
#include "testing/stalled_peer.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zevo::testing {

StalledPeer::StalledPeer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof at;
    // The port is still 0 here, so the system picks a free one and getsockname reads it back. If a
    // step fails, port_ stays 0.
    if (::bind(fd_, reinterpret_cast<const sockaddr*>(&at), sizeof at) == 0 && ::listen(fd_, 8) == 0 &&
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&at), &length) == 0)
        port_ = ntohs(at.sin_port);
}

StalledPeer::~StalledPeer() {
    if (accepted_ >= 0)
        ::close(accepted_);
    ::close(fd_);
}

bool StalledPeer::accept_within(std::chrono::milliseconds limit) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(limit.count())) != 1)
        return false;
    const int fd = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0)
        return false;
    // The earlier connection is closed only once a new one is there; a timeout leaves it open.
    if (accepted_ >= 0)
        ::close(accepted_);
    accepted_ = fd;
    return true;
}

} // namespace zevo::testing
