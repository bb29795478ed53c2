/*
 * Runs a loopback HTTP server, with or without TLS, that answers through a handler given by the
 * test and records what was asked. One thread accepts, and every accepted socket gets its own
 * thread, which does the handshake if there is one, reads a single request, records it under the
 * mutex, calls the handler and writes the reply. The destructor raises the stop flag, wakes the
 * accept loop, then joins the accept thread before the connection threads. The certificates are
 * made on first need, in a temporary directory named after the process id.
 */
#include "https_server.hpp"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace zevo::testing {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

struct Certificates {
    std::filesystem::path dir, ca, cert, key;
};

// The static is filled in once, even if several threads get here together. When openssl fails, the
// test is marked as failed but the paths are still returned, so loading them in the HttpsServer
// constructor then throws.
const Certificates& certificates() {
    static const Certificates certs = [] {
        Certificates c;
        c.dir = std::filesystem::temp_directory_path() / ("zevo-net-ca-" + std::to_string(getpid()));
        std::filesystem::create_directories(c.dir);
        c.ca = c.dir / "ca.pem";
        c.cert = c.dir / "server.pem";
        c.key = c.dir / "server.key";
        std::string d = c.dir.string();
        // The steps are chained with &&, so a failure in one gives a non-zero result for the whole
        // script. The subjectAltName entry is needed because clients connect by address, and the
        // CA key can go once the server certificate is signed.
        std::string script =
            "cd '" + d + "' && " +
            "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 "
            "-subj /CN=zevo-test-ca -keyout ca.key -out ca.pem && "
            "openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes "
            "-subj /CN=127.0.0.1 -keyout server.key -out server.csr && "
            "printf 'subjectAltName=IP:127.0.0.1\\nbasicConstraints=CA:FALSE\\n' > ext.cnf && "
            "openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 "
            "-extfile ext.cnf -out server.pem && rm -f ca.key";
        script += " >/dev/null 2>&1";
        if (std::system(script.c_str()) != 0)
            ADD_FAILURE() << "openssl could not make the test certificates";
        return c;
    }();
    return certs;
}

struct Cleanup {
    ~Cleanup() {
        // Builds the path anew instead of calling certificates(), which would create the files at
        // exit in a run that never needed them.
        std::error_code ec;
        std::filesystem::remove_all(
            std::filesystem::temp_directory_path() / ("zevo-net-ca-" + std::to_string(getpid())), ec);
    }
} cleanup;

} // namespace

const std::filesystem::path& test_ca_file() {
    return certificates().ca;
}

struct HttpsServer::Impl {
    Handler handler;
    bool tls;
    asio::io_context io;
    asio::ssl::context ssl{asio::ssl::context::tls_server};
    tcp::acceptor acceptor{io};
    unsigned short port = 0;
    std::atomic<bool> stopping{false};
    std::thread accept_thread;
    std::mutex mutex;
    std::vector<std::thread> connections;
    std::vector<HttpRequest> seen;

    // Takes a TLS stream or a bare socket alike and handles one request per connection.
    template <typename Stream> void serve(Stream& stream) {
        beast::flat_buffer buffer;
        http::request<http::string_body> req;
        beast::error_code ec;
        http::read(stream, buffer, req, ec);
        if (ec)
            return;
        HttpRequest r{std::string(req.method_string()), std::string(req.target()),
                      std::string(req[http::field::content_type]), req.body()};
        {
            // Recorded before the handler runs, so a client that has its reply can count on
            // finding the request in requests(). The lock is released first, so handlers may run
            // at the same time on several connections and must guard any state they share.
            std::lock_guard lock(mutex);
            seen.push_back(r);
        }
        HttpReply reply = handler(r);
        // Waits in 10 ms slices rather than one long sleep, so that a server being destroyed does
        // not sit out a delay of, say, 3000 ms. A stopped wait sends no reply.
        auto until = std::chrono::steady_clock::now() + reply.delay;
        while (std::chrono::steady_clock::now() < until && !stopping)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (stopping)
            return;
        http::response<http::string_body> res{static_cast<http::status>(reply.status), 11};
        res.set(http::field::content_type, "application/octet-stream");
        if (!reply.location.empty())
            res.set(http::field::location, reply.location);
        res.keep_alive(false);
        // With a body of 3 bytes and an announced length of 10, the client reads "Content-Length:
        // 10", gets 3 bytes and then the end of the connection. An announced length up to the body
        // size has no effect: prepare_payload sets the real one.
        if (reply.announced_length > reply.body.size()) {
            // Headers promising more than is sent, then the body cut short.
            res.content_length(reply.announced_length);
            http::response_serializer<http::string_body> sr{res};
            http::write_header(stream, sr, ec);
            asio::write(stream, asio::buffer(reply.body), ec);
            return;
        }
        res.body() = reply.body;
        res.prepare_payload();
        http::write(stream, res, ec);
    }

    void connection(tcp::socket socket) {
        beast::error_code ec;
        if (tls) {
            asio::ssl::stream<tcp::socket> stream(std::move(socket), ssl);
            stream.handshake(asio::ssl::stream_base::server, ec);
            // A client that rejects the certificate ends here, before serve, and so leaves no
            // entry in requests().
            if (ec)
                return;
            serve(stream);
            stream.shutdown(ec);
        } else {
            serve(socket);
            socket.shutdown(tcp::socket::shutdown_both, ec);
        }
    }
};

HttpsServer::HttpsServer(Handler handler, bool tls) : impl_(std::make_unique<Impl>()) {
    impl_->handler = std::move(handler);
    impl_->tls = tls;
    if (tls) {
        const auto& c = certificates();
        impl_->ssl.use_certificate_chain_file(c.cert.string());
        impl_->ssl.use_private_key_file(c.key.string(), asio::ssl::context::pem);
    }
    // Port 0 lets the system pick a free port, which is read back below. The socket listens before
    // the constructor returns, so a test may connect at once.
    tcp::endpoint ep(asio::ip::make_address("127.0.0.1"), 0);
    impl_->acceptor.open(ep.protocol());
    impl_->acceptor.set_option(tcp::acceptor::reuse_address(true));
    impl_->acceptor.bind(ep);
    impl_->acceptor.listen();
    impl_->port = impl_->acceptor.local_endpoint().port();
    impl_->accept_thread = std::thread([this] {
        while (!impl_->stopping) {
            beast::error_code ec;
            tcp::socket s(impl_->io);
            impl_->acceptor.accept(s, ec);
            // The flag is checked again because the destructor's wake-up connection arrives as an
            // ordinary accept and must not get a thread.
            if (ec || impl_->stopping)
                break;
            std::lock_guard lock(impl_->mutex);
            impl_->connections.emplace_back(
                [this, sock = std::move(s)]() mutable { impl_->connection(std::move(sock)); });
        }
    });
}

HttpsServer::~HttpsServer() {
    impl_->stopping = true;
    {
        // Wakes the blocked accept.
        asio::io_context io;
        tcp::socket s(io);
        beast::error_code ec;
        s.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), impl_->port), ec);
    }
    impl_->accept_thread.join();
    // With the accept thread gone, the list can no longer grow. It is swapped out so that the
    // joins happen without the mutex, which a connection thread may still need to record its
    // request.
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(impl_->mutex);
        threads.swap(impl_->connections);
    }
    for (auto& t : threads)
        t.join();
}

std::string HttpsServer::base() const {
    return std::string(impl_->tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(impl_->port);
}

std::vector<HttpRequest> HttpsServer::requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->seen;
}

} // namespace zevo::testing
