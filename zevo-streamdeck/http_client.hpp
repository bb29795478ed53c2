// The poller's HTTP client: plain HTTP only, 800 ms to connect, 3 s for a
// whole request, at most 5 redirects, idle connections kept for reuse.
#pragma once

#include <functional>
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
    // `abandoned` is asked while a request runs; once it answers true the
    // request ends at once as a transport failure (the owner is shutting down).
    explicit HttpClient(std::function<bool()> abandoned = {});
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
    std::function<bool()> abandoned_;
};

} // namespace zevo::plugin
