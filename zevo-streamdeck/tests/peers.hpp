// Test peers on 127.0.0.1: a Stream Deck application that the plugin
// connects to (a WebSocket server), and a small HTTP server that answers
// like a studio, or not.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zevo::plugin::testing {

using namespace std::chrono_literals;

class FakeDeck {
public:
    FakeDeck(); // listening; accepts one plugin connection
    ~FakeDeck();
    FakeDeck(const FakeDeck&) = delete;
    FakeDeck& operator=(const FakeDeck&) = delete;

    std::uint16_t port() const;
    // The next text message from the plugin, waiting at most `wait`.
    std::optional<std::string> next(std::chrono::milliseconds wait = 5s);
    // Messages until one whose text contains `part` (that one included).
    std::optional<std::vector<std::string>> until(const std::string& part,
                                                  std::chrono::milliseconds wait = 5s);
    void send(std::string text);
    void send_binary(std::string bytes);
    void ping(std::string payload);
    std::optional<std::string> pong(std::chrono::milliseconds wait = 5s);
    void close();

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

struct StudioRequest {
    std::string method;
    std::string target;
};
struct StudioReply {
    int status = 200;
    std::string content_type = "application/json";
    std::string body;
    std::string location; // for redirects
};

class FakeStudio {
public:
    explicit FakeStudio(std::function<StudioReply(const StudioRequest&)> answer);
    ~FakeStudio();
    FakeStudio(const FakeStudio&) = delete;
    FakeStudio& operator=(const FakeStudio&) = delete;

    std::uint16_t port() const;
    std::vector<StudioRequest> requests() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// A loopback port on which nothing listens (bound and closed again).
std::uint16_t unused_port();

} // namespace zevo::plugin::testing
