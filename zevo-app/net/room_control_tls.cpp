// The room's connection over TLS, checked against the system's or the
// configured authorities and the room's host name.
#include "zevo-app/net/http.hpp"
#include "zevo-app/net/room_control_session.hpp"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket/ssl.hpp>

namespace zevo::control {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using TlsWs = websocket::stream<beast::ssl_stream<beast::tcp_stream>>;

// Members are destroyed in reverse order, so the stream goes before the TLS context and the
// io_context it was built on.
struct TlsParts {
    asio::io_context io;
    asio::ssl::context ssl{asio::ssl::context::tls_client};
    std::unique_ptr<TlsWs> ws;
};

} // namespace

Dialled dial_tls(const Address& a, const std::atomic<bool>* stop) {
    Dialled dialled;
    auto c = std::make_unique<session::StreamLink<TlsParts>>();
    beast::error_code ec;
    tcp::resolver resolver(c->io);
    auto endpoints = resolver.resolve(a.host, a.port, ec);
    if (ec)
        return dialled;
    auto ca = net::ca_file();
    // An empty path selects the system's default authorities; a configured file is loaded without
    // them, so it replaces them rather than adding to them.
    if (ca.empty())
        c->ssl.set_default_verify_paths(ec);
    else
        c->ssl.load_verify_file(ca.string(), ec);
    if (ec)
        return dialled;
    c->ssl.set_verify_mode(asio::ssl::verify_peer);
    c->ws = std::make_unique<TlsWs>(c->io, c->ssl);
    auto& tls = c->ws->next_layer();
    auto& tcp_layer = beast::get_lowest_layer(*c->ws);
    // Names the host in the TLS greeting, so that a server holding several certificates can
    // present the matching one. It checks nothing by itself.
    SSL_set_tlsext_host_name(tls.native_handle(), a.host.c_str());
    // verify_peer covers the certificate chain; this callback also ties the certificate to the
    // host that was dialled.
    tls.set_verify_callback(asio::ssl::host_name_verification(a.host));
    tcp_layer.expires_after(session::connect_limit);
    ec = session::run_step(c->io, stop,
                           [&](session::StepDone handler) { tcp_layer.async_connect(endpoints, handler); });
    if (!ec) {
        // Setting the expiry again gives the TLS handshake a full connect_limit of its own,
        // whatever connecting has used up.
        tcp_layer.expires_after(session::connect_limit);
        ec = session::run_step(c->io, stop, [&](session::StepDone handler) {
            tls.async_handshake(asio::ssl::stream_base::client, session::Done(handler));
        });
    }
    if (ec)
        return dialled;
    dialled.result = session::finish_handshake(c->io, *c->ws, a, stop, dialled.location);
    // Without Open the link stays in `c` and is closed on return, while the result and location
    // still reach the caller.
    if (dialled.result == Handshake::Open)
        dialled.link = std::move(c);
    return dialled;
}

} // namespace zevo::control
