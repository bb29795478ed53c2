// A small HTTP(S) server on 127.0.0.1 for the network tests. Its certificate
// comes from a test CA that `openssl` makes once per test process; the
// clients under test trust that CA through net::set_ca_file.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zevo::testing {

struct HttpRequest {
    std::string method;
    std::string target;
    std::string content_type;
    std::string body;
};

struct HttpReply {
    HttpReply(int status_ = 200, std::string body_ = {}, std::string location_ = {},
              std::chrono::milliseconds delay_ = {}, std::size_t announced_length_ = 0)
        : status(status_), body(std::move(body_)), location(std::move(location_)), delay(delay_),
          announced_length(announced_length_) {}
    int status = 200;
    std::string body;
    std::string location;               // sent as "location" when not empty
    std::chrono::milliseconds delay{0}; // wait before answering
    std::size_t announced_length = 0;   // above body size: the body breaks off
};

// The PEM file of the test CA (made on first use).
const std::filesystem::path& test_ca_file();

class HttpsServer {
public:
    using Handler = std::function<HttpReply(const HttpRequest&)>;
    explicit HttpsServer(Handler handler, bool tls = true);
    ~HttpsServer();
    HttpsServer(const HttpsServer&) = delete;
    HttpsServer& operator=(const HttpsServer&) = delete;

    // "https://127.0.0.1:PORT" (or http), no trailing "/".
    std::string base() const;
    std::vector<HttpRequest> requests() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace zevo::testing
