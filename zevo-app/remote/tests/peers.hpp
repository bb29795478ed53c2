// Test peers of the remote server: the curl program and a bare socket.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace zevo::remote::testing {

struct HttpAnswer {
    int curl_exit = -1;
    int status = 0;
    std::string head; // up to and including the empty line
    std::string body;
};

// Runs `curl -s -i --max-time 5 <args...>` on 127.0.0.1:<port><target>.
HttpAnswer curl(std::uint16_t port, const std::string& target, const std::vector<std::string>& args = {});

// Sends `bytes` on a fresh loopback connection made from the loopback
// address `from` (then keeps it open unless `close_send`) and returns
// everything the server writes until it closes or `wait` passes.
std::string raw_exchange(std::uint16_t port, const std::string& bytes, bool close_send,
                         std::chrono::milliseconds wait = std::chrono::milliseconds(5000),
                         const std::string& from = "127.0.0.1");

// A socket connected to 127.0.0.1 from the loopback address `from` (every
// 127.x.y.z reaches a server on 0.0.0.0), kept open by the test; -1 on
// failure.
int connect_loopback(std::uint16_t port, const std::string& from = "127.0.0.1");

} // namespace zevo::remote::testing
