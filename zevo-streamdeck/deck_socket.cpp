/*
 * Runs one WebSocket client on a private io_context that is driven from read(). connect() parses
 * the port text, then connects and shakes hands synchronously. After that, completion handlers run
 * only while read() runs the context, so messages queued by send_text() need read() to keep being
 * called. Both directions share Impl, whose flags hold them to one read and one write under way at
 * a time.
 */
#include "zevo-streamdeck/deck_socket.hpp"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket.hpp>

#include <deque>
#include <optional>

namespace zevo::plugin {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {

// The port of "ws://127.0.0.1:<port>": decimal digits up to 65535, then
// an optional path.
std::optional<std::pair<std::uint16_t, std::string>> parse_port(std::string_view text) {
    // Splits "28196/a?b" into port 28196 and path "/a?b"; without a delimiter the whole text is
    // the port and the path is "/".
    const std::size_t end = text.find_first_of("/?#");
    const std::string_view digits = text.substr(0, end);
    // Five digits at most keep the sum below at 99999 or less, so it cannot overflow before the
    // range check.
    if (digits.empty() || digits.size() > 5)
        return std::nullopt;
    unsigned value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value > 65535)
        return std::nullopt;
    std::string path = end == std::string_view::npos ? "/" : std::string(text.substr(end));
    // A text such as "8080?x=1" has no slash of its own, so its request path becomes "/?x=1".
    if (path.front() != '/')
        path.insert(path.begin(), '/');
    return std::pair{static_cast<std::uint16_t>(value), std::move(path)};
}

} // namespace

struct DeckSocket::Impl {
    // Declared before the stream, which is built on it and must be destroyed first.
    asio::io_context io;
    websocket::stream<tcp::socket> ws{io};
    beast::flat_buffer buffer;
    bool reading = false;
    // Holds the result of a finished read until read() takes it; empty while none has finished.
    std::optional<beast::error_code> read_done;
    bool got_text = false;
    std::deque<std::string> outbox;
    bool writing = false;
    bool broken = false;

    void start_read() {
        reading = true;
        ws.async_read(buffer, [this](beast::error_code ec, std::size_t) {
            reading = false;
            got_text = ws.got_text();
            read_done = ec;
        });
    }

    void start_write() {
        if (writing || outbox.empty() || broken)
            return;
        writing = true;
        ws.text(true);
        // Beast allows one write at a time, and the buffer points into the front string. That
        // string therefore stays in the queue until the handler pops it; push_back on a deque
        // leaves it in place.
        ws.async_write(asio::buffer(outbox.front()), [this](beast::error_code ec, std::size_t) {
            writing = false;
            outbox.pop_front();
            if (ec) {
                broken = true; // the next read reports the failure
                outbox.clear();
                return;
            }
            start_write();
        });
    }
};

DeckSocket::DeckSocket(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

DeckSocket::~DeckSocket() {
    if (!impl_)
        return;
    beast::error_code ec;
    impl_->ws.next_layer().close(ec);
}

std::unique_ptr<DeckSocket> DeckSocket::connect(std::string_view port) {
    const auto parsed = parse_port(port);
    if (!parsed)
        return nullptr;
    auto impl = std::make_unique<Impl>();
    try {
        const tcp::endpoint at(asio::ip::make_address_v4("127.0.0.1"), parsed->first);
        impl->ws.next_layer().connect(at);
        impl->ws.handshake("127.0.0.1:" + std::to_string(parsed->first), parsed->second);
    } catch (const std::exception&) {
        return nullptr;
    }
    // The constructor is private, so make_unique could not call it.
    return std::unique_ptr<DeckSocket>(new DeckSocket(std::move(impl)));
}

DeckSocket::ReadResult DeckSocket::read(std::chrono::milliseconds wait) {
    Impl& s = *impl_;
    while (true) {
        // A read left pending by an earlier time-out is still running and must not be started
        // twice.
        if (!s.reading && !s.read_done)
            s.start_read();
        s.start_write();
        // run_for leaves the context stopped once it runs out of work; without the restart the
        // next run would return at once.
        s.io.restart();
        try {
            s.io.run_for(wait);
        } catch (const std::exception&) {
            return {ReadStatus::Failed, {}};
        }
        if (!s.read_done)
            return {ReadStatus::TimedOut, {}};
        const beast::error_code ec = *s.read_done;
        s.read_done.reset();
        if (ec == websocket::error::closed)
            return {ReadStatus::Closed, {}};
        if (ec)
            return {ReadStatus::Failed, {}};
        std::string text = beast::buffers_to_string(s.buffer.data());
        // async_read appends to the buffer, so a message left here would be joined to the next
        // one.
        s.buffer.consume(s.buffer.size());
        if (s.got_text)
            return {ReadStatus::Text, std::move(text)};
        // A binary frame: ignored; the wait starts again.
    }
}

void DeckSocket::send_text(std::string text) {
    impl_->outbox.push_back(std::move(text));
    impl_->start_write();
}

} // namespace zevo::plugin
