// TCP with time-outs, and TLS over it with the certificate chain and the host
// name verified and the host sent as the server name.
#include "zevo-app/stream/rtmp.hpp"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <fmt/format.h>

namespace zevo::rtmp {
namespace {

// Sole owner of a descriptor. Copying is ruled out because two owners would close the same number
// twice, the second time perhaps after the system has given it to something else. Setting fd to -1
// gives up ownership.
struct Fd {
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd >= 0)
            ::close(fd);
    }
};

class TcpStream : public ByteStream {
public:
    explicit TcpStream(int fd) : fd_(fd) {}
    int fd() const { return fd_.fd; }

    // A signal only restarts the call. When the receive time-out set in open_stream runs out, recv
    // fails with an errno like any other error, so the caller gets an IoError and not an empty
    // read.
    std::expected<std::size_t, IoError> read_some(std::span<std::uint8_t> out) override {
        for (;;) {
            ssize_t n = ::recv(fd_.fd, out.data(), out.size(), 0);
            if (n > 0)
                return static_cast<std::size_t>(n);
            if (n == 0)
                return std::unexpected(IoError{IoErrorKind::UnexpectedEof, "end of stream"});
            if (errno != EINTR)
                return std::unexpected(io_error_from_errno(errno));
        }
    }
    // send may take only part of the data, so the loop goes on with the rest. After an error it is
    // unknown to the caller how much went out, and the chunk stream can't be resumed.
    std::expected<void, IoError> write_all(std::span<const std::uint8_t> data) override {
        while (!data.empty()) {
            ssize_t n = ::send(fd_.fd, data.data(), data.size(), MSG_NOSIGNAL);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return std::unexpected(io_error_from_errno(errno));
            }
            data = data.subspan(static_cast<std::size_t>(n));
        }
        return {};
    }
    std::expected<void, IoError> flush() override { return {}; }
    // poll also reports a closed or broken connection, so true can mean that the next read_some
    // fails at once instead of delivering bytes.
    bool readable_now() override {
        pollfd p{fd_.fd, POLLIN, 0};
        return ::poll(&p, 1, 0) > 0;
    }
    void hang_up() override { ::shutdown(fd_.fd, SHUT_RDWR); }
    // Only adds the flag to those already set. Calls that would have waited now fail with an
    // errno, which read_some and write_all pass on.
    void stop_waiting() override { ::fcntl(fd_.fd, F_SETFL, ::fcntl(fd_.fd, F_GETFL, 0) | O_NONBLOCK); }

private:
    Fd fd_;
};

// OpenSSL's own socket BIO writes with write(), which raises SIGPIPE when the
// server has gone. This one sends with MSG_NOSIGNAL, so a lost connection
// stays an error and never ends the program.
int bio_fd(BIO* b) {
    // The BIO's data pointer holds the descriptor number itself, not an address. The BIO only
    // borrows it; closing stays with TcpStream.
    return static_cast<int>(reinterpret_cast<std::intptr_t>(BIO_get_data(b)));
}

// No retry flag is set on failure, so OpenSSL reports SSL_ERROR_SYSCALL and TlsStream::failure can
// take the cause from errno, time-outs included.
int bio_write(BIO* b, const char* data, int len) {
    ssize_t n;
    do {
        n = ::send(bio_fd(b), data, static_cast<std::size_t>(len), MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    return static_cast<int>(n);
}

int bio_read(BIO* b, char* data, int len) {
    ssize_t n;
    do {
        n = ::recv(bio_fd(b), data, static_cast<std::size_t>(len), 0);
    } while (n < 0 && errno == EINTR);
    return static_cast<int>(n);
}

// OpenSSL flushes the BIO during the handshake and takes 0 for a failure, so a flush must answer 1
// although nothing is buffered here.
long bio_ctrl(BIO*, int cmd, long, void*) {
    return cmd == BIO_CTRL_FLUSH ? 1 : 0;
}

int bio_puts(BIO* b, const char* s) {
    return bio_write(b, s, static_cast<int>(std::strlen(s)));
}

// Built once, on first use, and kept until the program ends, since every BIO made from it refers
// to it. It is null if OpenSSL couldn't create it, and open_stream tests for that.
BIO_METHOD* nosignal_method() {
    static BIO_METHOD* method = [] {
        BIO_METHOD* m = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "zevo socket");
        if (m) {
            BIO_meth_set_write(m, bio_write);
            BIO_meth_set_read(m, bio_read);
            BIO_meth_set_ctrl(m, bio_ctrl);
            BIO_meth_set_puts(m, bio_puts);
            BIO_meth_set_create(m, [](BIO* b) {
                // OpenSSL refuses to read or write through a BIO that isn't marked as initialised.
                BIO_set_init(b, 1);
                return 1;
            });
        }
        return m;
    }();
    return method;
}

// Takes the oldest queued error, which is usually the cause, and empties the rest of the queue.
// Entries left behind would distort what SSL_get_error says about a later call on this thread.
std::string ssl_error_text() {
    unsigned long e = ERR_get_error();
    if (e == 0)
        return "unknown TLS error";
    char buf[256];
    ERR_error_string_n(e, buf, sizeof buf);
    ERR_clear_error();
    return buf;
}

class TlsStream : public ByteStream {
public:
    TlsStream(std::unique_ptr<TcpStream> tcp, SSL_CTX* ctx, SSL* ssl)
        : tcp_(std::move(tcp)), ctx_(ctx), ssl_(ssl) {}
    // This body runs before tcp_ is destroyed, so the closing notice of SSL_shutdown still finds
    // an open socket. It is sent only after a finished handshake, as there is no session to close
    // before that.
    ~TlsStream() override {
        if (SSL_is_init_finished(ssl_))
            SSL_shutdown(ssl_);
        SSL_free(ssl_);
        SSL_CTX_free(ctx_);
    }
    std::expected<std::size_t, IoError> read_some(std::span<std::uint8_t> out) override {
        // SSL_read takes its length as an int, so larger buffers are capped; the caller has to
        // cope with short reads anyway.
        int n = SSL_read(ssl_, out.data(), static_cast<int>(std::min<std::size_t>(out.size(), 1 << 30)));
        if (n > 0)
            return static_cast<std::size_t>(n);
        return std::unexpected(failure(n));
    }
    std::expected<void, IoError> write_all(std::span<const std::uint8_t> data) override {
        while (!data.empty()) {
            int n =
                SSL_write(ssl_, data.data(), static_cast<int>(std::min<std::size_t>(data.size(), 1 << 30)));
            if (n <= 0)
                return std::unexpected(failure(n));
            data = data.subspan(static_cast<std::size_t>(n));
        }
        return {};
    }
    std::expected<void, IoError> flush() override { return {}; }
    // SSL_pending counts bytes that are already decrypted and that poll can't see. With poll
    // alone, the rest of a record would lie unnoticed until the server sent something more.
    bool readable_now() override { return SSL_pending(ssl_) > 0 || tcp_->readable_now(); }
    // Touches the socket only, never ssl_: an SSL object must not be used by two threads at once,
    // and the other thread may be inside SSL_read.
    void hang_up() override { tcp_->hang_up(); }
    void stop_waiting() override { tcp_->stop_waiting(); }

private:
    IoError failure(int ret) {
        int err = SSL_get_error(ssl_, ret);
        if (err == SSL_ERROR_ZERO_RETURN)
            return IoError{IoErrorKind::UnexpectedEof, "end of stream"};
        if (err == SSL_ERROR_SYSCALL) {
            // Saved first, because the calls that follow may change errno.
            int e = errno;
            ERR_clear_error();
            if (e == 0)
                return IoError{IoErrorKind::UnexpectedEof, "end of stream"};
            return io_error_from_errno(e);
        }
        if (err == SSL_ERROR_WANT_READ || err == SSL_ERROR_WANT_WRITE)
            return IoError{IoErrorKind::WouldBlock, "operation would block"};
        return IoError{IoErrorKind::Other, ssl_error_text()};
    }

    std::unique_ptr<TcpStream> tcp_;
    SSL_CTX* ctx_;
    SSL* ssl_;
};

IoError stopped() {
    return IoError{IoErrorKind::ConnectionAborted, "the stream was stopped"};
}

// Connects without blocking, so that limit and stop can end the wait, and returns a descriptor
// that is blocking again and belongs to the caller. On every other way out guard closes it. The
// stop callback is declared after guard and thus removed first, so it can't shut down a number
// that has already been closed.
std::expected<int, IoError> connect_with_timeout(const addrinfo& ai, std::chrono::milliseconds limit,
                                                 const std::stop_token& stop) {
    int fd = ::socket(ai.ai_family, ai.ai_socktype | SOCK_CLOEXEC, ai.ai_protocol);
    if (fd < 0)
        return std::unexpected(io_error_from_errno(errno));
    Fd guard(fd);
    // A stop disconnects the socket, which ends the wait below; one that
    // comes before the connection is under way is seen by the test after it.
    std::stop_callback hang_up(stop, [fd] { ::shutdown(fd, SHUT_RDWR); });
    int flags = ::fcntl(fd, F_GETFL, 0);
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    if (::connect(fd, ai.ai_addr, ai.ai_addrlen) < 0) {
        if (errno != EINPROGRESS)
            return std::unexpected(io_error_from_errno(errno));
        // A stop before ::connect found nothing to shut down, so without this test the poll could
        // last the whole limit.
        if (stop.stop_requested())
            return std::unexpected(stopped());
        pollfd p{fd, POLLOUT, 0};
        int r = 0;
        do {
            r = ::poll(&p, 1, static_cast<int>(limit.count()));
        } while (r < 0 && errno == EINTR);
        if (r == 0)
            return std::unexpected(io_error_from_errno(ETIMEDOUT));
        if (r < 0)
            return std::unexpected(io_error_from_errno(errno));
        // poll reports a failed attempt as writable too; only SO_ERROR tells whether the
        // connection was made.
        int err = 0;
        socklen_t len = sizeof err;
        ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
        if (err != 0)
            return std::unexpected(io_error_from_errno(err));
    }
    // A stop may have shut the socket down without leaving an error in SO_ERROR, so a connection
    // that looks good is tested once more.
    if (stop.stop_requested())
        return std::unexpected(stopped());
    ::fcntl(fd, F_SETFL, flags);
    // From here the caller owns the descriptor, and guard must not close it.
    guard.fd = -1;
    return fd;
}

// Accepts a bare IPv4 or IPv6 address; an IPv6 address in square brackets is not recognised.
bool is_ip_literal(const std::string& host) {
    in6_addr a6;
    in_addr a4;
    return ::inet_pton(AF_INET, host.c_str(), &a4) == 1 || ::inet_pton(AF_INET6, host.c_str(), &a6) == 1;
}

} // namespace

std::expected<std::unique_ptr<ByteStream>, ConnectError> open_stream(const RtmpUrl& url, const Timeouts& t,
                                                                     std::stop_token stop) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_family = AF_UNSPEC;
    addrinfo* found = nullptr;
    const auto port = std::to_string(url.port);
    if (int rc = ::getaddrinfo(url.host.c_str(), port.c_str(), &hints, &found); rc != 0) {
        if (rc == EAI_NONAME || rc == EAI_NODATA)
            return std::unexpected(ConnectError::failed("the server name did not resolve"));
        return std::unexpected(ConnectError::from_io(IoError{IoErrorKind::Other, ::gai_strerror(rc)}));
    }
    std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> list(found, ::freeaddrinfo);
    if (!found)
        return std::unexpected(ConnectError::failed("the server name did not resolve"));
    std::optional<IoError> last;
    int fd = -1;
    for (auto* ai = found; ai; ai = ai->ai_next) {
        auto r = connect_with_timeout(*ai, t.connect, stop);
        if (r) {
            fd = *r;
            break;
        }
        // The list has at least one entry and each failure is stored, so last is set whenever the
        // loop ends without a descriptor. After a stop no further address is tried.
        last = r.error();
        if (stop.stop_requested())
            break;
    }
    if (fd < 0)
        return std::unexpected(ConnectError::from_io(*last));

    // Sends small messages at once instead of holding them back to be merged with later ones.
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // Splits milliseconds into seconds and microseconds: 2500 becomes 2 and 500000. The limits sit
    // on the socket, so they hold for plain TCP and, through the BIO, for TLS. A time of 0 would
    // mean no limit.
    timeval tv{static_cast<time_t>(t.io.count() / 1000),
               static_cast<suseconds_t>((t.io.count() % 1000) * 1000)};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    auto tcp = std::make_unique<TcpStream>(fd);
    if (!url.tls)
        return tcp;

    SSL_CTX* ctx = SSL_CTX_new(TLS_client_method());
    if (!ctx)
        return std::unexpected(ConnectError::failed(fmt::format("TLS is unavailable: {}", ssl_error_text())));
    SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
    // Makes SSL_connect itself fail on a certificate that doesn't verify, so no data is sent to
    // such a server.
    SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, nullptr);
    if (SSL_CTX_set_default_verify_paths(ctx) != 1) {
        SSL_CTX_free(ctx);
        return std::unexpected(ConnectError::failed(fmt::format("TLS is unavailable: {}", ssl_error_text())));
    }
    SSL* ssl = SSL_new(ctx);
    if (!ssl) {
        SSL_CTX_free(ctx);
        return std::unexpected(ConnectError::failed(fmt::format("TLS is unavailable: {}", ssl_error_text())));
    }
    // The name goes out as SNI and must match the certificate; an address
    // literal must match an address entry of the certificate instead.
    if (is_ip_literal(url.host)) {
        X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), url.host.c_str());
    } else {
        SSL_set_tlsext_host_name(ssl, url.host.c_str());
        SSL_set1_host(ssl, url.host.c_str());
    }
    BIO* bio = nosignal_method() ? BIO_new(nosignal_method()) : nullptr;
    if (!bio) {
        SSL_free(ssl);
        SSL_CTX_free(ctx);
        return std::unexpected(ConnectError::failed(fmt::format("TLS is unavailable: {}", ssl_error_text())));
    }
    BIO_set_data(bio, reinterpret_cast<void*>(static_cast<std::intptr_t>(tcp->fd())));
    // ssl takes over the BIO for both directions, and SSL_free releases it.
    SSL_set_bio(ssl, bio, bio);
    // From here tls owns the socket, ctx and ssl, so the returns below free nothing by hand.
    auto tls = std::make_unique<TlsStream>(std::move(tcp), ctx, ssl);
    std::stop_callback hang_up(stop, [stream = tls.get()] { stream->hang_up(); });
    // The callback above hangs up the socket, so a stop also ends a handshake that is waiting for
    // the server.
    if (int r = SSL_connect(ssl); r != 1) {
        std::string why;
        // A certificate problem is looked for first, since its text names the reason, while the
        // queued TLS error would only say that verification failed.
        long verify = SSL_get_verify_result(ssl);
        if (verify != X509_V_OK)
            why = X509_verify_cert_error_string(verify);
        else
            why = ssl_error_text();
        ERR_clear_error();
        return std::unexpected(ConnectError::failed(fmt::format("secure connection failed: {}", why)));
    }
    return tls;
}

} // namespace zevo::rtmp
