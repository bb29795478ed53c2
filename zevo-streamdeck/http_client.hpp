// The poller's HTTP client: plain HTTP only, 800 ms to connect, 3 s for a
// whole request, at most 5 redirects, idle connections kept for reuse.
#pragma once

#include <memory>
#include <string>
#include <variant>

namespace zevo::plugin {

struct HttpReply {
    long status = 0;
    std::string body;
};
// The request never reached an answer (no connection, time-out, https, ...).
struct HttpTransportFailure {};

using HttpOutcome = std::variant<HttpReply, HttpTransportFailure>;

class HttpClient {
public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    HttpOutcome get(const std::string& url);
    // A POST with an empty body.
    HttpOutcome post(const std::string& url);

private:
    HttpOutcome perform(const std::string& url, bool post);

    struct Handle;
    std::unique_ptr<Handle> handle_;
};

} // namespace zevo::plugin
