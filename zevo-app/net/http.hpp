// Outgoing HTTP and HTTPS requests: the one maker of request agents and the
// one wording of transport failures for the user. libcurl stays inside
// http.cpp.
#pragma once

#include "zevo-base/result.hpp"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>

namespace zevo::net {

// The settings of one use of the HTTP client: a connect limit of 10 s and the
// caller's overall limit, which covers connecting, sending and receiving the
// whole answer. Redirects are followed (at most 5), and only to https. A
// stop request on `stop` ends a request under way within about a second, as
// a transport failure, so that the thread making it can be joined.
struct Agent {
    std::chrono::milliseconds overall_limit{0};
    std::chrono::milliseconds connect_limit{10'000};
    std::stop_token stop;
};

// Readies the client and the TLS library under it on the calling thread.
// The program calls it on its main thread before any worker starts, as the
// client library asks; requests made without it ready the client themselves.
void init();

// An agent with the caller's overall limit, or "this build cannot make HTTPS
// requests (...)" when the client has no TLS.
Result<Agent> agent(std::uint64_t timeout_secs);

// The trust store of every later request: certificates of this PEM file in
// place of the system's store (an empty path restores the system's store).
void set_ca_file(std::filesystem::path pem);
// The file set above; empty for the system's store.
std::filesystem::path ca_file();

struct Response {
    long status = 0;
    std::string body; // UTF-8, ill-formed bytes replaced by U+FFFD
};

struct Failure {
    enum class Kind {
        Transport, // no answer; `text` says why
        Status,    // an answer of 400 or above; `status` holds it
        Read,      // the body broke off or was too long; `text` says why
    };
    Kind kind = Kind::Transport;
    long status = 0;
    std::string text;
};

template <typename T> using Outcome = std::expected<T, Failure>;

// The largest body read as text.
inline constexpr std::size_t max_text_body = 10 * 1024 * 1024;

Outcome<Response> get(const Agent& agent, std::string_view url);
Outcome<Response> post(const Agent& agent, std::string_view url, std::string_view content_type,
                       std::string_view body);

// A GET whose body goes piece by piece to `on_start` (once, when the answer
// is known to be a success, before the first piece) and `on_piece`. Either
// returning a failure text stops the transfer with that text as a read
// failure.
struct StreamSink {
    std::function<Result<void>()> on_start;
    std::function<Result<void>(std::span<const std::uint8_t>)> on_piece;
};
Outcome<void> get_stream(const Agent& agent, std::string_view url, const StreamSink& sink);

// A transport failure's text as a short sentence for the user.
std::string friendly_error(std::string_view text);

} // namespace zevo::net
