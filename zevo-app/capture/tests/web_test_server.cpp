/*
 * Serves a fixed set of pages over HTTP on the loopback address and collects the texts that pages
 * send back to it. Connections are accepted and answered by asynchronous handlers that all run on
 * one background thread, each handler starting the next step. The collected reports are the state
 * shared with the test's thread, so both sides take the mutex for them. The pages need no lock, as
 * they are set before the thread starts and only read afterwards.
 */
#include "zevo-app/capture/tests/web_test_server.hpp"

#include "zevo-core/url_decode.hpp"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <mutex>
#include <thread>

namespace zevo::testing {
namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

struct PageServer::Impl {
    std::map<std::string, std::string> pages;
    asio::io_context ioc;
    // Port 0 lets the system pick a free port, which url() reads back.
    tcp::acceptor acceptor{ioc, {asio::ip::address_v4::loopback(), 0}};
    mutable std::mutex mutex;
    std::vector<std::string> reports;
    std::jthread thread;

    void accept() {
        acceptor.async_accept([this](beast::error_code ec, tcp::socket socket) {
            if (ec)
                return;
            serve(std::make_shared<beast::tcp_stream>(std::move(socket)));
            accept();
        });
    }

    // Answers one request and calls itself again while the connection is kept alive. The handlers
    // hold shared pointers to the stream and messages, which must outlive the asynchronous
    // operations.
    void serve(std::shared_ptr<beast::tcp_stream> stream) {
        auto buffer = std::make_shared<beast::flat_buffer>();
        auto request = std::make_shared<http::request<http::string_body>>();
        stream->expires_after(std::chrono::seconds(30));
        http::async_read(
            *stream, *buffer, *request, [this, stream, buffer, request](beast::error_code ec, std::size_t) {
                if (ec)
                    return;
                const std::string target(request->target());
                auto response = std::make_shared<http::response<http::string_body>>(http::status::ok, 11);
                response->set(http::field::content_type, "text/html; charset=utf-8");
                response->set(http::field::cache_control, "no-store");
                if (target.starts_with("/report?")) {
                    std::lock_guard lock(mutex);
                    // Skips the eight characters of "/report?", so "/report?up%200" is stored as
                    // "up 0".
                    reports.push_back(url::percent_decoded(target.substr(8)));
                } else if (auto page = pages.find(target); page != pages.end()) {
                    response->body() = page->second;
                } else {
                    response->result(http::status::not_found);
                }
                response->keep_alive(request->keep_alive());
                response->prepare_payload();
                http::async_write(*stream, *response,
                                  [this, stream, response](beast::error_code ec, std::size_t) {
                                      if (!ec && response->keep_alive())
                                          serve(stream);
                                  });
            });
    }
};

PageServer::PageServer(std::map<std::string, std::string> pages) : impl_(std::make_unique<Impl>()) {
    impl_->pages = std::move(pages);
    impl_->accept();
    // The first accept is already pending here; without work, run() would return at once and end
    // the thread.
    impl_->thread = std::jthread([impl = impl_.get()] { impl->ioc.run(); });
}

PageServer::~PageServer() {
    // The pending accept would keep run() going, so join() would hang without this stop.
    impl_->ioc.stop();
    impl_->thread.join();
}

std::string PageServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(impl_->acceptor.local_endpoint().port()) + path;
}

std::vector<std::string> PageServer::reports() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->reports;
}

// Polls for an exact match among all reports so far, so one that came before the call counts too.
bool PageServer::wait_for_report(const std::string& text, std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        const auto got = reports();
        if (std::find(got.begin(), got.end(), text) != got.end())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

} // namespace zevo::testing
