// The debugging connection of a page's browser: the endpoint discovery over
// HTTP and the WebSocket session that streams the page and forwards input.
#include "zevo-app/capture/web.hpp"

#include "zevo-base/json/json.hpp"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <chrono>
#include <deque>
#include <thread>

namespace zevo::cdp {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// How often a session asks again for pictures of the wrong size.
constexpr int max_screencast_restarts = 3;

tcp::endpoint debugger_endpoint(std::uint16_t port) {
    return {asio::ip::address_v4::loopback(), port};
}

// Runs `ioc` until `done`, the time-out, or a stop request. Returns false
// when it gave up; the caller's operations are then cancelled by closing.
bool run_until(asio::io_context& ioc, const bool& done, Clock::duration timeout, const StopFlag* stop) {
    // done is a reference to a flag that the caller's handlers set, and those handlers run only
    // inside run_one_for below. Waiting at most 20 ms at a time lets a stop request or the
    // deadline be noticed soon, even when the network is silent.
    const auto deadline = Clock::now() + timeout;
    while (!done) {
        if (Clock::now() >= deadline || (stop && stop->requested()))
            return false;
        // A context that ran out of work stays stopped and would return at once from then on,
        // turning this loop into a busy one.
        if (ioc.stopped())
            ioc.restart();
        ioc.run_one_for(20ms);
    }
    return true;
}

// A plain GET on the debugger's port; the body, or the error text.
Result<std::string> http_get(std::uint16_t port, const std::string& target, Clock::duration timeout,
                             const StopFlag* stop) {
    // The context comes first because the stream uses it and must be destroyed before it. The
    // handlers below hold references to all these locals, so none may still be pending when the
    // function returns.
    asio::io_context ioc;
    beast::tcp_stream stream(ioc);
    beast::flat_buffer buffer;
    http::request<http::empty_body> request{http::verb::get, target, 11};
    request.set(http::field::host, "127.0.0.1:" + std::to_string(port));
    http::response<http::string_body> response;
    beast::error_code failure;
    bool done = false;

    // Connect, write and read form a chain in which each step starts the next. done is set once,
    // at the first failure or after the read, and failure then tells which it was.
    stream.async_connect(debugger_endpoint(port), [&](beast::error_code ec) {
        if (ec) {
            failure = ec;
            done = true;
            return;
        }
        http::async_write(stream, request, [&](beast::error_code ec, std::size_t) {
            if (ec) {
                failure = ec;
                done = true;
                return;
            }
            http::async_read(stream, buffer, response, [&](beast::error_code ec, std::size_t) {
                failure = ec;
                done = true;
            });
        });
    });
    if (!run_until(ioc, done, timeout, stop)) {
        beast::error_code ignored;
        // Closing makes the pending operation finish with an error. Restart and poll then run its
        // handler here, while the locals it refers to still exist.
        stream.socket().close(ignored);
        ioc.restart();
        ioc.poll();
        return fail(stop && stop->requested() ? "stopped" : "the request timed out");
    }
    if (failure)
        return fail(failure.message());
    // An answer such as 404 still arrives without a network error, so the status is checked
    // separately.
    if (response.result_int() >= 400)
        return fail("the debugger answered " + std::to_string(response.result_int()));
    return std::move(response.body());
}

// Waits in two stages: up to 30 seconds for the debugger to answer at all, as the browser may
// still be starting, then up to 15 more for a page to appear in its list. last_error keeps the
// latest reason for the message given on time-out.
Result<std::string> find_page_socket(WebShared& shared, std::uint16_t port) {
    std::string last_error = "no response";
    const auto debugger_deadline = Clock::now() + 30s;
    while (true) {
        if (Clock::now() >= debugger_deadline)
            return fail("the browser's debugger never came up: " + last_error);
        if (shared.stop.requested())
            return fail("stopped");
        // The answer's content does not matter here, only that one came. A refused connection
        // fails quickly, so the pause below keeps the retries to about ten a second.
        auto answer = http_get(port, "/json/version", 2s, &shared.stop);
        if (answer)
            break;
        last_error = answer.error();
        sleep_unless_stopped(shared.stop, 100ms);
    }

    // Set anew, so that an error of the first stage does not turn up in a message of the second.
    last_error = "no page target";
    const auto page_deadline = Clock::now() + 15s;
    while (true) {
        if (Clock::now() >= page_deadline)
            return fail("could not reach the browser's debugger: " + last_error);
        // Looked at here too, so that dropping a worker never waits long.
        if (shared.stop.requested())
            return fail("stopped");
        auto answer = http_get(port, "/json/list", 5s, &shared.stop);
        if (answer) {
            auto list = json::value_from_str(*answer);
            if (list && list->is_array()) {
                for (const auto& target : *list->as_array()) {
                    const std::string* type = target["type"].as_string();
                    const std::string* socket = target["webSocketDebuggerUrl"].as_string();
                    // The list can hold other targets as well, such as workers; the first page
                    // with a socket address is taken.
                    if (type && *type == "page" && socket)
                        return *socket;
                }
            }
        } else {
            last_error = answer.error();
        }
        sleep_unless_stopped(shared.stop, 100ms);
    }
}

// The path of a debugger socket address ("ws://127.0.0.1:9222/devtools/page/ID").
Result<std::string> socket_path(const std::string& address) {
    if (address.starts_with("wss://"))
        return fail("unexpected TLS stream to a local debugger");
    if (!address.starts_with("ws://"))
        return fail("debugger connection failed: not a WebSocket address");
    const auto slash = address.find('/', 5);
    return slash == std::string::npos ? std::string("/") : address.substr(slash);
}

// One WebSocket connection, used by one thread: connect must succeed before run. Every handler
// runs inside a call on ioc_ made by that thread, so the members need no lock.
class Session {
public:
    Session(WebShared& shared, const WebKey& key) : shared_(shared), key_(key), socket_(ioc_) {}

    Result<void> connect(std::uint16_t port, const std::string& path) {
        beast::error_code failure;
        bool done = false;
        beast::get_lowest_layer(socket_).async_connect(debugger_endpoint(port), [&](beast::error_code ec) {
            if (ec) {
                failure = ec;
                done = true;
                return;
            }
            // No Origin header goes out: the debugger then accepts us without
            // being opened to web pages of other origins.
            socket_.async_handshake("127.0.0.1:" + std::to_string(port), path, [&](beast::error_code ec) {
                failure = ec;
                done = true;
            });
        });
        // The ten seconds cover connecting and handshake together. On giving up, close() runs the
        // pending handler before failure and done go out of scope.
        if (!run_until(ioc_, done, 10s, &shared_.stop)) {
            close();
            return fail(shared_.stop.requested() ? "stopped" : "debugger connection failed: timed out");
        }
        if (failure)
            return fail("debugger connection failed: " + failure.message());
        // From here on silence is normal, as a page that does not change sends no pictures.
        beast::get_lowest_layer(socket_).expires_never();
        // 256u << 20 is 268435456 bytes, or 256 MiB. A picture arrives whole as base64 inside one
        // message, and a message over the limit ends the session with an error.
        socket_.read_message_max(256u << 20);
        socket_.text(true);
        return {};
    }

    // Returns success only after a stop request; every other way out is an error for
    // browser_worker to show. Each turn sends the waiting input, runs at most one handler and then
    // deals with a message if one has arrived.
    Result<void> run() {
        for (const auto& command : setup_commands(key_))
            send(command);
        shared_.set_status(std::string(status_connected), true);
        auto picture_timer = Clock::now();
        bool painted = false;
        int restarts = 0;
        QuietRefresh refresh;
        start_read();

        while (true) {
            if (shared_.stop.requested())
                return {};
            for (auto& input : shared_.input.take_all())
                send(input_command(input));
            if (ioc_.stopped())
                ioc_.restart();
            // The short wait also bounds how long new input or a stop request goes unnoticed while
            // the connection is quiet.
            ioc_.run_one_for(4ms);
            if (read_result_) {
                const beast::error_code ec = *read_result_;
                // Cleared so that each message is handled once. No second read is pending
                // meanwhile: the next starts only at the end of this block, when buffer_ has been
                // emptied.
                read_result_.reset();
                // This is an orderly goodbye from the browser. A connection that breaks off shows
                // up as another error, below.
                if (ec == websocket::error::closed)
                    return fail("the browser closed");
                if (ec)
                    return fail("debugger connection lost: " + ec.message());
                if (socket_.got_text()) {
                    // Copied out first, because consume gives up the bytes in the buffer.
                    const std::string text = beast::buffers_to_string(buffer_.data());
                    buffer_.consume(buffer_.size());
                    const auto handled = handle_message(text, shared_, [this](std::int64_t id) {
                        send({"Page.screencastFrameAck", json::JsonValue::object().set("sessionId", id)});
                    });
                    if (handled.acknowledged)
                        picture_timer = Clock::now();
                    // The browser's first picture can be of its view before
                    // the page took the key's size; a static page would
                    // send no other.
                    if (handled.picture_size)
                        refresh.picture(Clock::now());
                    // With a key of 1280 by 720, a picture of 800 by 600 asks for a new
                    // screencast. The limit keeps a browser that never delivers the wanted size
                    // from being asked forever.
                    if (handled.picture_size && *handled.picture_size != std::pair{key_.width, key_.height} &&
                        restarts < max_screencast_restarts) {
                        ++restarts;
                        restart_screencast();
                    }
                    // A document already on its way when the session began
                    // missed the new-document script; it is cleared now.
                    if (handled.document_ready && key_.transparent)
                        send(clear_background_command());
                } else {
                    buffer_.consume(buffer_.size());
                }
                start_read();
            }
            if (refresh.due(Clock::now()))
                restart_screencast();
            if (!painted) {
                // Once a picture has been published this stays true and is not asked again.
                painted = shared_.state().frames > 0;
                // The timer restarts with each acknowledged frame, even one that could not be
                // decoded, so the message needs ten seconds without any frame.
                if (!painted && Clock::now() - picture_timer > 10s)
                    shared_.set_status(std::string(status_not_painted));
            }
        }
    }

    // Pending reads and writes finish with an error, and poll runs their handlers while the
    // members they use still exist. A second call is harmless, which matters because the
    // destructor calls this after a failed connect too.
    void close() {
        beast::error_code ignored;
        beast::get_lowest_layer(socket_).socket().close(ignored);
        ioc_.restart();
        ioc_.poll();
    }

    ~Session() { close(); }

private:
    // Asking again gives a picture of the view as it is now.
    void restart_screencast() {
        send(stop_screencast_command());
        send(start_screencast_command(key_));
    }

    // Failed sends are not reported: a broken connection shows at the next read.
    void send(const Command& command) {
        outbox_.push_back(command_text(counter_++, command));
        pump();
    }
    void pump() {
        // A WebSocket stream allows only one write at a time. Further commands wait in outbox_,
        // and the handler below sends them in order.
        if (writing_ || outbox_.empty())
            return;
        writing_ = true;
        // The buffer only points at the string, which must stay in place until the handler removes
        // it. Adding to the end of a deque does not move its elements, so send may go on queueing
        // meanwhile.
        socket_.async_write(asio::buffer(outbox_.front()), [this](beast::error_code ec, std::size_t) {
            writing_ = false;
            outbox_.pop_front();
            if (ec)
                outbox_.clear();
            else
                pump();
        });
    }
    void start_read() {
        // The handler only stores the result; run() picks it up after run_one_for returns.
        socket_.async_read(
            buffer_, [this](beast::error_code ec, std::size_t) { read_result_ = ec; });
    }

    WebShared& shared_;
    // A reference, like shared_, so both must outlive the session. drive_page has them from its
    // caller, who waits for it.
    const WebKey& key_;
    // Declared before socket_, which is built on it and has to be destroyed first.
    asio::io_context ioc_;
    websocket::stream<beast::tcp_stream> socket_;
    beast::flat_buffer buffer_;
    std::optional<beast::error_code> read_result_;
    std::deque<std::string> outbox_;
    bool writing_ = false;
    std::uint64_t counter_ = 1;
};

} // namespace

// Finds the page's socket, connects and stays in the session until it ends. The first step that
// fails gives the error returned.
Result<void> drive_page(WebShared& shared, std::uint16_t port, const WebKey& key) {
    auto address = find_page_socket(shared, port);
    if (!address)
        return fail(address.error());
    auto path = socket_path(*address);
    if (!path)
        return fail(path.error());
    Session session(shared, key);
    if (auto connected = session.connect(port, *path); !connected)
        return connected;
    return session.run();
}

} // namespace zevo::cdp
