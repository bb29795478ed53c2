/*
 * Two loopback servers give the tests something to connect to, each with its own io_context run by
 * one thread. The WebSocket side posts outgoing work from the test thread to that thread, and
 * incoming texts and pongs travel back through mutex-guarded inboxes that the test pops with a
 * timeout. The HTTP side accepts in a loop, records the request, asks the test's callback for the
 * reply and closes the connection. Both acceptors bind to port 0 while they are constructed, so
 * the port can be read as soon as the constructor returns.
 */
#include "peers.hpp"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace zevo::plugin::testing {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {

template <typename T> class Inbox {
public:
    void push(T v) {
        {
            std::lock_guard lock(mutex_);
            values_.push_back(std::move(v));
        }
        ready_.notify_all();
    }
    // Takes the oldest value, or returns nullopt after the timeout. The predicate covers both a
    // value pushed before the wait began and a spurious wakeup.
    std::optional<T> pop(std::chrono::milliseconds wait) {
        std::unique_lock lock(mutex_);
        if (!ready_.wait_for(lock, wait, [&] { return !values_.empty(); }))
            return std::nullopt;
        T v = std::move(values_.front());
        values_.pop_front();
        return v;
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<T> values_;
};

} // namespace

struct FakeDeck::Impl {
    asio::io_context io;
    tcp::acceptor acceptor{io, tcp::endpoint(asio::ip::make_address_v4("127.0.0.1"), 0)};
    std::optional<websocket::stream<tcp::socket>> ws;
    beast::flat_buffer buffer;
    // Used on the io thread only. The front element backs the write in progress, so it must stay
    // until that write completes; appending to a deque leaves references to its elements valid.
    std::deque<std::pair<bool, std::string>> outbox; // text?, bytes
    bool writing = false;
    Inbox<std::string> texts;
    Inbox<std::string> pongs;
    std::thread thread;

    void start() {
        // The accept is not started again, so a second connection never gets a handshake.
        acceptor.async_accept([this](beast::error_code ec, tcp::socket socket) {
            if (ec)
                return;
            ws.emplace(std::move(socket));
            // Beast calls this from within a read operation, so pongs are noticed only because
            // read() keeps one pending.
            ws->control_callback([this](websocket::frame_type kind, beast::string_view payload) {
                if (kind == websocket::frame_type::pong)
                    pongs.push(std::string(payload));
            });
            ws->async_accept([this](beast::error_code ec2) {
                if (ec2)
                    return;
                // Reading and writing have to wait for the handshake. The write() call flushes
                // whatever was queued before the plugin connected.
                read();
                write();
            });
        });
        thread = std::thread([this] { io.run(); });
    }
    void read() {
        ws->async_read(buffer, [this](beast::error_code ec, std::size_t) {
            if (ec)
                return;
            if (ws->got_text())
                texts.push(beast::buffers_to_string(buffer.data()));
            // async_read appends to the buffer; without this the next message would arrive glued
            // to the previous one. Binary messages are dropped here too.
            buffer.consume(buffer.size());
            read();
        });
    }
    // Sends one message at a time, since a WebSocket stream allows a single pending async_write.
    // The completion handler calls back in here until the outbox is empty.
    void write() {
        if (writing || outbox.empty() || !ws || !ws->is_open())
            return;
        writing = true;
        ws->text(outbox.front().first);
        ws->async_write(asio::buffer(outbox.front().second), [this](beast::error_code ec, std::size_t) {
            writing = false;
            outbox.pop_front();
            if (!ec)
                write();
        });
    }
    void queue(bool text, std::string bytes) {
        // Posting moves the work to the io thread, which is why the outbox and the stream need no
        // lock.
        asio::post(io, [this, text, bytes = std::move(bytes)]() mutable {
            outbox.emplace_back(text, std::move(bytes));
            write();
        });
    }
};

FakeDeck::FakeDeck() : impl_(std::make_unique<Impl>()) {
    impl_->start();
}

FakeDeck::~FakeDeck() {
    impl_->io.stop();
    // The handlers hold a raw pointer to Impl, so the thread has to end before impl_ is destroyed.
    impl_->thread.join();
}

std::uint16_t FakeDeck::port() const {
    return impl_->acceptor.local_endpoint().port();
}

std::optional<std::string> FakeDeck::next(std::chrono::milliseconds wait) {
    return impl_->texts.pop(wait);
}

std::optional<std::vector<std::string>> FakeDeck::until(const std::string& part,
                                                        std::chrono::milliseconds wait) {
    // One deadline covers the whole search: with a wait of 5 s and messages after 2 s and 4 s, the
    // third gets at most 1 s. On a timeout the messages already taken are lost to later calls.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    std::vector<std::string> seen;
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return std::nullopt;
        auto m = next(left);
        if (!m)
            return std::nullopt;
        seen.push_back(*m);
        if (m->find(part) != std::string::npos)
            return seen;
    }
}

void FakeDeck::send(std::string text) {
    impl_->queue(true, std::move(text));
}

void FakeDeck::send_binary(std::string bytes) {
    impl_->queue(false, std::move(bytes));
}

void FakeDeck::ping(std::string payload) {
    asio::post(impl_->io, [this, payload = std::move(payload)] {
        // Before a connection is accepted the ping is dropped, whereas send() keeps its message in
        // the outbox.
        if (impl_->ws)
            impl_->ws->async_ping(websocket::ping_data(payload.c_str()), [](beast::error_code) {});
    });
}

std::optional<std::string> FakeDeck::pong(std::chrono::milliseconds wait) {
    return impl_->pongs.pop(wait);
}

void FakeDeck::close() {
    asio::post(impl_->io, [this] {
        if (impl_->ws)
            impl_->ws->async_close(websocket::close_code::normal, [](beast::error_code) {});
    });
}

struct FakeStudio::Impl {
    asio::io_context io;
    tcp::acceptor acceptor{io, tcp::endpoint(asio::ip::make_address_v4("127.0.0.1"), 0)};
    std::function<StudioReply(const StudioRequest&)> answer;
    mutable std::mutex mutex;
    std::vector<StudioRequest> seen;
    std::thread thread;

    // Everything one exchange needs. The handlers share ownership of it, so it lives until the
    // last of them is done.
    struct Session {
        tcp::socket socket;
        beast::flat_buffer buffer;
        http::request<http::string_body> request;
        http::response<http::string_body> response;
    };

    void accept() {
        acceptor.async_accept([this](beast::error_code ec, tcp::socket socket) {
            if (ec)
                return;
            auto s = std::make_shared<Session>(Session{std::move(socket), {}, {}, {}});
            http::async_read(s->socket, s->buffer, s->request, [this, s](beast::error_code ec2, std::size_t) {
                if (ec2)
                    return;
                StudioRequest r{std::string(s->request.method_string()), std::string(s->request.target())};
                {
                    // Recorded before the reply is made, so a client that has its answer can rely
                    // on requests() containing the request.
                    std::lock_guard lock(mutex);
                    seen.push_back(r);
                }
                // The callback runs on the server thread, so anything it shares with the test body
                // needs synchronization.
                const StudioReply reply = answer(r);
                s->response.result(static_cast<unsigned>(reply.status));
                s->response.set(http::field::content_type, reply.content_type);
                if (!reply.location.empty())
                    s->response.set(http::field::location, reply.location);
                s->response.body() = reply.body;
                s->response.keep_alive(false);
                // Derives Content-Length from the body, so it has to come after the body is set.
                s->response.prepare_payload();
                http::async_write(s->socket, s->response, [s](beast::error_code, std::size_t) {
                    beast::error_code ignored;
                    s->socket.shutdown(tcp::socket::shutdown_both, ignored);
                });
            });
            // Accepts the next connection without waiting for this exchange to finish.
            accept();
        });
    }
};

FakeStudio::FakeStudio(std::function<StudioReply(const StudioRequest&)> answer)
    : impl_(std::make_unique<Impl>()) {
    // The callback must be in place before the thread starts, because a request may arrive at
    // once.
    impl_->answer = std::move(answer);
    impl_->accept();
    impl_->thread = std::thread([this] { impl_->io.run(); });
}

FakeStudio::~FakeStudio() {
    impl_->io.stop();
    impl_->thread.join();
}

std::uint16_t FakeStudio::port() const {
    return impl_->acceptor.local_endpoint().port();
}

std::vector<StudioRequest> FakeStudio::requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->seen;
}

std::uint16_t unused_port() {
    asio::io_context io;
    tcp::acceptor a(io, tcp::endpoint(asio::ip::make_address_v4("127.0.0.1"), 0));
    return a.local_endpoint().port();
}

} // namespace zevo::plugin::testing
