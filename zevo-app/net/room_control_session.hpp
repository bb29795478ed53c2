// The session code of the room's connection, the same for a plain and a TLS
// stream. Read only by the two files that build the streams: each compiles
// the networking library's operations for its own stream once.
#pragma once

#include "zevo-app/net/room_control_link.hpp"

#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace zevo::control::session {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using namespace std::chrono_literals;

// The time allowed for each step of a connect: TCP, TLS and the upgrade.
constexpr auto connect_limit = 10s;

// The two handler types every operation on the stream completes through:
// the networking library compiles each operation once for each type of
// handler it is given, and at this size that is most of the file's compile.
using Done = std::function<void(beast::error_code)>;
using Moved = std::function<void(beast::error_code, std::size_t)>;

// The handler of a step run_step runs (for a connect, whose handler is also
// given the endpoint): keeps its result.
struct StepDone {
    beast::error_code* result;
    template <typename... Rest> void operator()(beast::error_code ec, Rest&&...) const { *result = ec; }
};

// Starts one asynchronous step and runs the connection's loop until it has
// finished; the stream's own expiry bounds the wait. When `stop` is set the
// step is given up (its handler is dropped with the connection), so that
// stopping the controller does not wait out a slow connect.
template <typename Start>
beast::error_code run_step(asio::io_context& io, const std::atomic<bool>* stop, Start&& start) {
    beast::error_code result = asio::error::would_block;
    start(StepDone{&result});
    io.restart();
    while (result == asio::error::would_block) {
        if ((stop != nullptr && *stop) || io.stopped()) {
            io.stop();
            return asio::error::operation_aborted;
        }
        io.run_one_for(100ms);
    }
    return result;
}

// The upgrade of a connected stream; a redirect's target goes to `location`.
template <typename Ws>
Handshake finish_handshake(asio::io_context& io, Ws& ws, const Address& a, const std::atomic<bool>* stop,
                           std::string& location) {
    websocket::response_type res;
    std::string host = a.host + ":" + a.port;
    beast::get_lowest_layer(ws).expires_after(connect_limit);
    auto ec =
        run_step(io, stop, [&](StepDone handler) { ws.async_handshake(res, host, a.target, Done(handler)); });
    beast::get_lowest_layer(ws).expires_never();
    if (!ec)
        return Handshake::Open;
    auto code = res.result_int();
    if (code == 301 || code == 302 || code == 303 || code == 307 || code == 308) {
        location = std::string(res[beast::http::field::location]);
        return Handshake::Redirect;
    }
    return Handshake::Failed;
}

template <typename Ws>
void run_session(asio::io_context& io, Ws& ws, std::atomic<bool>& stop, std::atomic<bool>& state,
                 Requests& requests, const ControlClock& clock) {
    bool ended = false;
    beast::flat_buffer buffer;
    std::function<void()> read_next = [&] {
        ws.async_read(buffer, Moved([&](beast::error_code ec, std::size_t) {
                          if (ec) {
                              ended = true;
                              return;
                          }
                          if (ws.got_text())
                              handle_text(beast::buffers_to_string(buffer.data()), requests);
                          buffer.consume(buffer.size());
                          read_next();
                      }));
    };
    read_next();

    std::optional<bool> last_sent;
    bool writing = false;
    std::string out;
    auto last_ping = clock();

    while (!ended) {
        if (stop) {
            bool closed = false;
            ws.async_close(websocket::close_code::normal, Done([&](beast::error_code) { closed = true; }));
            io.restart();
            auto until = std::chrono::steady_clock::now() + 500ms;
            while (!closed && std::chrono::steady_clock::now() < until)
                io.run_one_for(100ms);
            beast::get_lowest_layer(ws).close();
            return;
        }
        if (!writing) {
            bool now = state.load();
            if (!last_sent || *last_sent != now) {
                out = state_message(now);
                last_sent = now;
                writing = true;
                ws.text(true);
                ws.async_write(asio::buffer(out), Moved([&](beast::error_code ec, std::size_t) {
                                   writing = false;
                                   if (ec)
                                       ended = true;
                               }));
            } else if (clock() - last_ping > 25s) {
                last_ping = clock();
                writing = true;
                ws.async_ping({}, Done([&](beast::error_code ec) {
                                  writing = false;
                                  if (ec)
                                      ended = true;
                              }));
            }
        }
        io.restart();
        io.run_one_for(500ms);
        io.poll();
    }
    beast::get_lowest_layer(ws).close();
    // Lets the aborted operations finish before their state goes away.
    io.restart();
    io.run_for(100ms);
}

template <typename Ws> void send_clear(asio::io_context& io, Ws& ws) {
    auto& tcp_layer = beast::get_lowest_layer(ws);
    ws.text(true);
    const std::string_view message = R"([{"t":"clear"}])";
    tcp_layer.expires_after(connect_limit);
    run_step(io, nullptr, [&](StepDone handler) { ws.async_write(asio::buffer(message), Moved(handler)); });
    std::this_thread::sleep_for(300ms);
    tcp_layer.expires_after(2s);
    run_step(io, nullptr,
             [&](StepDone handler) { ws.async_close(websocket::close_code::normal, Done(handler)); });
    tcp_layer.close();
}

// A Link over the stream and loop that Parts holds as `ws` and `io`.
template <typename Parts> class StreamLink final : public Link, public Parts {
public:
    void run_session(std::atomic<bool>& stop, std::atomic<bool>& state, Requests& requests,
                     const ControlClock& clock) override {
        session::run_session(this->io, *this->ws, stop, state, requests, clock);
    }
    void send_clear() override { session::send_clear(this->io, *this->ws); }
    void wake() override {
        asio::post(
            this->io, [] {});
    }
};

} // namespace zevo::control::session
