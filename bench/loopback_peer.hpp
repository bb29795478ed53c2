// A plain HTTP peer for the remote server's benchmark and soak: one request
// on a fresh loopback connection made from a loopback address of its own,
// bounded in time.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace zevo::bench {

// A socket connected to 127.0.0.1:`port` from `from` (any 127.x.y.z); -1 on
// failure.
inline int connect_from(const std::string& from, std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    const int yes = 1;
    ::setsockopt(fd, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &yes, sizeof yes);
    sockaddr_in source{};
    source.sin_family = AF_INET;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::inet_pton(AF_INET, from.c_str(), &source.sin_addr) != 1 ||
        ::bind(fd, reinterpret_cast<const sockaddr*>(&source), sizeof source) != 0 ||
        ::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Sends `bytes` (as far as the server takes them), ends the sending side
// when `close_send`, and returns what the server writes until it closes or
// `wait` passes. Nothing when the connection could not be made.
inline std::string exchange(const std::string& from, std::uint16_t port, std::string_view bytes,
                            bool close_send, std::chrono::milliseconds wait, bool* connected = nullptr) {
    const int fd = connect_from(from, port);
    if (connected)
        *connected = fd >= 0;
    if (fd < 0)
        return {};
    const auto deadline = std::chrono::steady_clock::now() + wait;
    auto left = [&] {
        const auto ms =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        return static_cast<int>(std::max<long>(ms.count(), 0));
    };
    std::string out;
    std::array<char, 65536> buffer{};
    std::size_t sent = 0;
    // Reads while sending, so that a server that answers before the whole
    // request is in never waits on a full pipe.
    while (sent < bytes.size() && left() > 0) {
        pollfd p{fd, POLLIN | POLLOUT, 0};
        if (::poll(&p, 1, left()) <= 0)
            break;
        if (p.revents & POLLIN) {
            const ssize_t n = ::recv(fd, buffer.data(), buffer.size(), 0);
            if (n <= 0)
                break;
            out.append(buffer.data(), static_cast<std::size_t>(n));
        }
        if (p.revents & (POLLERR | POLLHUP))
            break;
        if (p.revents & POLLOUT) {
            const ssize_t n =
                ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n <= 0)
                break;
            sent += static_cast<std::size_t>(n);
        }
    }
    if (close_send)
        ::shutdown(fd, SHUT_WR);
    while (left() > 0) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, left()) <= 0)
            break;
        const ssize_t n = ::recv(fd, buffer.data(), buffer.size(), 0);
        if (n <= 0)
            break;
        out.append(buffer.data(), static_cast<std::size_t>(n));
    }
    ::close(fd);
    return out;
}

// Whether `answer` is a complete HTTP answer with `status` whose body has the
// announced length.
inline bool complete_answer(std::string_view answer, std::string_view status) {
    if (!answer.starts_with("HTTP/1.1 ") || answer.substr(9, status.size()) != status)
        return false;
    const std::size_t end = answer.find("\r\n\r\n");
    const std::size_t at = answer.find("\r\nContent-Length: ");
    if (end == std::string_view::npos || at == std::string_view::npos || at > end)
        return false;
    const std::size_t length = std::stoul(std::string(answer.substr(at + 18, 20)));
    return answer.size() - (end + 4) == length;
}

} // namespace zevo::bench
