#include "zevo-app/net/room_control.hpp"

#include "zevo-app/net/http.hpp"
#include "zevo-app/shell/threads.hpp"
#include "zevo-base/json/json.hpp"
#include "zevo-core/config/sketchpad.hpp"
#include "zevo-core/text.hpp"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>

namespace zevo::control {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using namespace std::chrono_literals;

namespace {

struct Address {
    bool tls = false;
    std::string host;
    std::string port;
    std::string target;
};

std::optional<Address> parse_address(std::string_view url) {
    Address a;
    auto lower = [](std::string_view s) {
        std::string r(s);
        for (char& c : r)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        return r;
    };
    auto colon = url.find("://");
    if (colon == std::string_view::npos)
        return std::nullopt;
    std::string scheme = lower(url.substr(0, colon));
    if (scheme == "wss" || scheme == "https")
        a.tls = true;
    else if (scheme != "ws" && scheme != "http")
        return std::nullopt;
    std::string_view rest = url.substr(colon + 3);
    auto slash = rest.find_first_of("/?");
    std::string_view authority = rest.substr(0, slash);
    a.target = slash == std::string_view::npos ? "/" : std::string(rest.substr(slash));
    if (!a.target.empty() && a.target.front() == '?')
        a.target = "/" + a.target;
    auto port = authority.rfind(':');
    if (port != std::string_view::npos && authority.find(']') == std::string_view::npos) {
        a.host = authority.substr(0, port);
        a.port = authority.substr(port + 1);
    } else {
        a.host = authority;
        a.port = a.tls ? "443" : "80";
    }
    if (a.host.empty() || a.port.empty())
        return std::nullopt;
    return a;
}

using PlainWs = websocket::stream<beast::tcp_stream>;
using TlsWs = websocket::stream<beast::ssl_stream<beast::tcp_stream>>;

// One open connection, plain or TLS; the session code is the same for both.
struct Connection {
    asio::io_context io;
    asio::ssl::context ssl{asio::ssl::context::tls_client};
    std::unique_ptr<PlainWs> plain;
    std::unique_ptr<TlsWs> secure;

    template <typename F> auto visit(F&& f) { return plain ? f(*plain) : f(*secure); }
};

enum class Handshake { Open, Redirect, Failed };

// The time allowed for each step of a connect: TCP, TLS and the upgrade.
constexpr auto connect_limit = 10s;

// Starts one asynchronous step and runs the connection's loop until it has
// finished; the stream's own expiry bounds the wait. When `stop` is set the
// step is given up (its handler is dropped with the connection), so that
// stopping the controller does not wait out a slow connect.
template <typename Start>
beast::error_code run_step(asio::io_context& io, const std::atomic<bool>* stop, Start&& start) {
    beast::error_code result = asio::error::would_block;
    start([&result](beast::error_code ec, auto&&...) { result = ec; });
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

template <typename Ws>
Handshake finish_handshake(asio::io_context& io, Ws& ws, const Address& a, const std::atomic<bool>* stop,
                           std::string& location) {
    websocket::response_type res;
    std::string host = a.host + ":" + a.port;
    beast::get_lowest_layer(ws).expires_after(connect_limit);
    auto ec = run_step(io, stop, [&](auto handler) { ws.async_handshake(res, host, a.target, handler); });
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

// Connects with at most 3 redirects. A redirect is followed only to a TLS
// address, whatever the first address was.
std::unique_ptr<Connection> connect(std::string url, const std::atomic<bool>* stop) {
    for (int hop = 0; hop <= 3; ++hop) {
        auto a = parse_address(url);
        if (!a)
            return nullptr;
        auto c = std::make_unique<Connection>();
        beast::error_code ec;
        tcp::resolver resolver(c->io);
        auto endpoints = resolver.resolve(a->host, a->port, ec);
        if (ec)
            return nullptr;
        std::string location;
        Handshake result = Handshake::Failed;
        if (a->tls) {
            auto ca = net::ca_file();
            if (ca.empty())
                c->ssl.set_default_verify_paths(ec);
            else
                c->ssl.load_verify_file(ca.string(), ec);
            if (ec)
                return nullptr;
            c->ssl.set_verify_mode(asio::ssl::verify_peer);
            c->secure = std::make_unique<TlsWs>(c->io, c->ssl);
            auto& tls = c->secure->next_layer();
            auto& tcp_layer = beast::get_lowest_layer(*c->secure);
            SSL_set_tlsext_host_name(tls.native_handle(), a->host.c_str());
            tls.set_verify_callback(asio::ssl::host_name_verification(a->host));
            tcp_layer.expires_after(connect_limit);
            ec = run_step(c->io, stop, [&](auto handler) { tcp_layer.async_connect(endpoints, handler); });
            if (!ec) {
                tcp_layer.expires_after(connect_limit);
                ec = run_step(c->io, stop, [&](auto handler) {
                    tls.async_handshake(asio::ssl::stream_base::client, handler);
                });
            }
            if (ec)
                return nullptr;
            result = finish_handshake(c->io, *c->secure, *a, stop, location);
        } else {
            c->plain = std::make_unique<PlainWs>(c->io);
            auto& tcp_layer = beast::get_lowest_layer(*c->plain);
            tcp_layer.expires_after(connect_limit);
            ec = run_step(c->io, stop, [&](auto handler) { tcp_layer.async_connect(endpoints, handler); });
            if (ec)
                return nullptr;
            result = finish_handshake(c->io, *c->plain, *a, stop, location);
        }
        if (result == Handshake::Open)
            return c;
        if (result == Handshake::Failed || location.empty())
            return nullptr;
        auto next = parse_address(location);
        if (!next || !next->tls)
            return nullptr;
        url = location;
    }
    return nullptr;
}

std::string state_message(bool on) {
    return on ? R"({"t":"ctl-state","annotate":true})" : R"({"t":"ctl-state","annotate":false})";
}

void handle_text(std::string_view text, Requests& requests) {
    auto v = json::value_from_str(text);
    if (!v)
        return;
    const auto* t = (*v)["t"].as_string();
    auto on = (*v)["annotate"].as_bool();
    if (!t || *t != "ctl" || !on)
        return;
    std::lock_guard lock(requests.mutex);
    requests.pending.push_back(*on);
}

// One connected session: returns when `stop` is set (after a Close) or when
// the connection ends.
template <typename Ws>
void run_session(Connection& c, Ws& ws, std::atomic<bool>& stop, std::atomic<bool>& state, Requests& requests,
                 const ControlClock& clock) {
    bool ended = false;
    beast::flat_buffer buffer;
    std::function<void()> read_next = [&] {
        ws.async_read(buffer, [&](beast::error_code ec, std::size_t) {
            if (ec) {
                ended = true;
                return;
            }
            if (ws.got_text())
                handle_text(beast::buffers_to_string(buffer.data()), requests);
            buffer.consume(buffer.size());
            read_next();
        });
    };
    read_next();

    std::optional<bool> last_sent;
    bool writing = false;
    std::string out;
    auto last_ping = clock();

    while (!ended) {
        if (stop) {
            bool closed = false;
            ws.async_close(websocket::close_code::normal, [&](beast::error_code) { closed = true; });
            c.io.restart();
            auto until = std::chrono::steady_clock::now() + 500ms;
            while (!closed && std::chrono::steady_clock::now() < until)
                c.io.run_one_for(100ms);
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
                ws.async_write(asio::buffer(out), [&](beast::error_code ec, std::size_t) {
                    writing = false;
                    if (ec)
                        ended = true;
                });
            } else if (clock() - last_ping > 25s) {
                last_ping = clock();
                writing = true;
                ws.async_ping({}, [&](beast::error_code ec) {
                    writing = false;
                    if (ec)
                        ended = true;
                });
            }
        }
        c.io.restart();
        c.io.run_one_for(500ms);
        c.io.poll();
    }
    beast::get_lowest_layer(ws).close();
    // Lets the aborted operations finish before their state goes away.
    c.io.restart();
    c.io.run_for(100ms);
}

} // namespace

void AnnotateControl::stop_and_join() {
    if (stop_)
        stop_->store(true);
    if (thread_.joinable()) {
        thread_.request_stop();
        thread_.join();
    }
}

AnnotateControl::~AnnotateControl() {
    stop_and_join();
}

AnnotateControl& AnnotateControl::operator=(AnnotateControl&& other) noexcept {
    if (this != &other) {
        stop_and_join();
        stop_ = std::move(other.stop_);
        state_ = std::move(other.state_);
        requests_ = std::move(other.requests_);
        thread_ = std::move(other.thread_);
    }
    return *this;
}

std::vector<bool> take_annotate_requests(AnnotateControl& control) {
    std::lock_guard lock(control.requests_->mutex);
    std::vector<bool> taken;
    taken.swap(control.requests_->pending);
    return taken;
}

AnnotateControl spawn_annotate_control(std::string_view base_url, std::string_view room, bool overlay_on,
                                       ControlClock clock) {
    std::string url = source::sketchpad_socket_url(base_url, room) + "&control=1";
    auto stop = std::make_shared<std::atomic<bool>>(false);
    auto state = std::make_shared<std::atomic<bool>>(overlay_on);
    auto requests = std::make_shared<Requests>();
    // Without a thread the handle simply does nothing.
    std::jthread thread =
        threads::spawn_named("annotate-control", [url, stop, state, requests, clock](std::stop_token wake) {
            annotate_control_thread(url, stop, state, requests, clock, std::move(wake));
        });
    return AnnotateControl(stop, state, requests, std::move(thread));
}

void annotate_control_thread(std::string url, std::shared_ptr<std::atomic<bool>> stop,
                             std::shared_ptr<std::atomic<bool>> state, std::shared_ptr<Requests> requests,
                             ControlClock clock, std::stop_token wake) {
    auto delay = 2s;
    std::mutex pause_mutex;
    std::condition_variable_any pause;
    while (!*stop) {
        if (auto c = connect(url, stop.get())) {
            {
                // A stop request wakes the session's wait for the socket at
                // once: it closes without sitting out the rest of that wait.
                std::stop_callback waker(wake, [&io = c->io] { asio::post(io, [] {}); });
                c->visit([&](auto& ws) { run_session(*c, ws, *stop, *state, *requests, clock); });
            }
            if (*stop)
                return;
            delay = 2s;
        }
        // Only a stop request ends the pause before the next attempt early.
        std::unique_lock lock(pause_mutex);
        pause.wait_for(lock, wake, delay, [&] { return stop->load(); });
        delay = std::min(delay, std::chrono::seconds(15)) * 2;
    }
}

namespace {

// The clear threads: the caller starts one and forgets it; they are owned
// here so that each is joined, finished ones when the next one starts, the
// others by `wait_for_clear_threads` or at exit.
class ClearThreads {
public:
    ~ClearThreads() { wait_all(); }

    void start(std::string url) {
        std::lock_guard lock(mutex_);
        std::erase_if(running_, [](Running& r) { return r.done->load(); }); // joins them
        auto done = std::make_shared<std::atomic<bool>>(false);
        // Without a thread nothing is cleared, as with any other failure here.
        auto thread = threads::spawn_named("clear-pages", [url, done](std::stop_token) {
            clear_drawing_pages_thread(url);
            done->store(true);
        });
        if (thread.joinable())
            running_.push_back({done, std::move(thread)});
    }

    void wait_all() {
        std::vector<Running> taken;
        {
            std::lock_guard lock(mutex_);
            taken.swap(running_);
        }
        taken.clear(); // joins outside the lock
    }

private:
    struct Running {
        std::shared_ptr<std::atomic<bool>> done;
        std::jthread thread;
    };
    std::mutex mutex_;
    std::vector<Running> running_;
};

ClearThreads& clear_threads() {
    static ClearThreads threads;
    return threads;
}

} // namespace

void clear_drawing_pages(std::string_view base_url, std::string_view room) {
    if (text::trim(room).empty())
        return;
    std::string url = source::sketchpad_socket_url(base_url, room);
    clear_threads().start(std::move(url));
}

void wait_for_clear_threads() {
    clear_threads().wait_all();
}

void clear_drawing_pages_thread(std::string url) {
    auto c = connect(url, nullptr);
    if (!c)
        return;
    c->visit([&](auto& ws) {
        auto& tcp_layer = beast::get_lowest_layer(ws);
        ws.text(true);
        const std::string_view message = R"([{"t":"clear"}])";
        tcp_layer.expires_after(connect_limit);
        run_step(c->io, nullptr, [&](auto handler) { ws.async_write(asio::buffer(message), handler); });
        std::this_thread::sleep_for(300ms);
        tcp_layer.expires_after(2s);
        run_step(c->io, nullptr,
                 [&](auto handler) { ws.async_close(websocket::close_code::normal, handler); });
        tcp_layer.close();
    });
}

} // namespace zevo::control
