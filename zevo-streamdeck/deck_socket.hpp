// The WebSocket connection to the Stream Deck application (plain, on
// loopback). Reads wait a bounded time; sends are queued in order and
// written while the connection is being read; pings are answered with
// pongs of the same payload.
#pragma once

#include "zevo-streamdeck/plugin.hpp"

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

namespace zevo::plugin {

class DeckSocket final : public MessageSink {
public:
    // Connects to "ws://127.0.0.1:<port>" with the port text as given;
    // nothing when the address is not valid or the handshake fails.
    static std::unique_ptr<DeckSocket> connect(std::string_view port);
    ~DeckSocket() override;

    enum class ReadStatus { Text, TimedOut, Closed, Failed };
    struct ReadResult {
        ReadStatus status = ReadStatus::TimedOut;
        std::string text;
    };
    // Waits at most `wait` for the next message; binary frames are skipped.
    ReadResult read(std::chrono::milliseconds wait);

    void send_text(std::string text) override;

    struct Impl;

private:
    explicit DeckSocket(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace zevo::plugin
