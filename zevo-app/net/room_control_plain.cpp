// The room's connection over plain TCP.
#include "zevo-app/net/room_control_session.hpp"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>

namespace zevo::control {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

// The stream refers to `io`, so `io` is declared first and destroyed last. `ws` is a pointer
// because the stream is built only after the name has been resolved.
struct PlainParts {
    asio::io_context io;
    std::unique_ptr<websocket::stream<beast::tcp_stream>> ws;
};

} // namespace

Dialled dial_plain(const Address& a, const std::atomic<bool>* stop) {
    // Starts as Failed with no link, so each early return below reports a failure, and the
    // half-built connection is freed with `c`.
    Dialled dialled;
    auto c = std::make_unique<session::StreamLink<PlainParts>>();
    beast::error_code ec;
    tcp::resolver resolver(c->io);
    auto endpoints = resolver.resolve(a.host, a.port, ec);
    if (ec)
        return dialled;
    c->ws = std::make_unique<websocket::stream<beast::tcp_stream>>(c->io);
    auto& tcp_layer = beast::get_lowest_layer(*c->ws);
    // The expiry applies to operations started after it, so it must precede the connect;
    // finish_handshake sets a new one for the upgrade.
    tcp_layer.expires_after(session::connect_limit);
    ec = session::run_step(c->io, stop,
                           [&](session::StepDone handler) { tcp_layer.async_connect(endpoints, handler); });
    if (ec)
        return dialled;
    dialled.result = session::finish_handshake(c->io, *c->ws, a, stop, dialled.location);
    // On a redirect only `location` is filled, and this connection is dropped; the caller dials
    // the new address afresh.
    if (dialled.result == Handshake::Open)
        dialled.link = std::move(c);
    return dialled;
}

} // namespace zevo::control
