/*
 * Serves one connection as a state machine that never blocks: request line, headers, a limited
 * part of the body, the answer, then a drain. The owner waits for events() until deadline() at the
 * latest, calls step(), and lets the client go when that returns false. Received bytes pass
 * through take(), which cuts them into lines for line_done(); once the headers are over, answer()
 * obtains the bytes to send. A connection carries one request, as no phase leads back to the
 * request line. Times come in as `now`, so that one step works with a single instant.
 */
#include "zevo-app/remote/client.hpp"

#include "zevo-app/remote/answer.hpp"
#include "zevo-app/remote/http.hpp"
#include "zevo-app/remote/state.hpp"
#include "zevo-core/utf8.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zevo::remote {

namespace {

// What is read of a body before the answer; the rest is drained after it.
constexpr std::size_t body_read_before_answer = 4096;
// The drain ends when the peer has been quiet this long.
constexpr std::chrono::milliseconds drain_quiet{250};

} // namespace

// Gives the numeric address without the port, so all connections from one address share one entry
// wherever this text is the key. Nothing is returned for a socket that is no longer connected or
// is neither IPv4 nor IPv6.
std::optional<std::string> peer_address(int fd) {
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0)
        return std::nullopt;
    char text[INET6_ADDRSTRLEN] = {};
    if (peer.ss_family == AF_INET) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(&peer);
        if (::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text) == nullptr)
            return std::nullopt;
    } else if (peer.ss_family == AF_INET6) {
        const auto* in = reinterpret_cast<const sockaddr_in6*>(&peer);
        if (::inet_ntop(AF_INET6, &in->sin6_addr, text, sizeof text) == nullptr)
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    return std::string(text);
}

namespace {

// recv without waiting: the byte count, 0 at the end of the stream, -1 when
// nothing is there yet and -2 on an error.
ssize_t receive(int fd, char* into, std::size_t size) {
    while (true) {
        const ssize_t n = ::recv(fd, into, size, MSG_DONTWAIT);
        if (n >= 0)
            return n;
        if (errno == EINTR)
            continue;
        return errno == EAGAIN || errno == EWOULDBLOCK ? -1 : -2;
    }
}

} // namespace

// A negative number means that no descriptor is held, so there is nothing to close.
Fd::~Fd() {
    if (fd_ >= 0)
        ::close(fd_);
}

// Both limits count from `now` and are not renewed by arriving bytes, so sending byte by byte
// gains no time. The head never gets longer than the whole request: with 10 s for the head and 5 s
// for reading, both end after 5 s.
Client::Client(Fd fd, std::optional<std::string> peer, const ServerLimits& limits, Clock::time_point now)
    : fd_(std::move(fd)), limits_(limits), peer_(std::move(peer)), since_(now),
      head_by_(now + std::min(limits.head_time, limits.read_time)), read_by_(now + limits.read_time) {}

// Goes straight to writing without reading a request. The answer is built on the first refusal and
// shared by all later ones.
void Client::refuse(Clock::time_point now) {
    static const auto busy = std::make_shared<const std::string>(busy_answer());
    refused_ = true;
    start_writing(busy, true, now);
}

// Draining waits for input too, since it reads what the peer still sends.
short Client::events() const {
    return phase_ == Phase::Writing ? POLLOUT : POLLIN;
}

// The default covers the request line and the headers. While draining, whichever of the two limits
// comes first counts.
Client::Clock::time_point Client::deadline() const {
    switch (phase_) {
    case Phase::Writing:
        return written_by_;
    case Phase::Draining:
        return std::min(drain_until_, quiet_until_);
    case Phase::Body:
        return read_by_;
    default:
        return head_by_;
    }
}

// The phases are tested one after another, not as alternatives: a request completed by read() is
// written in the same step, and a fully written answer goes on to the drain without another wait.
bool Client::step(RemoteState& state, Clock::time_point now) {
    switch (phase_) {
    case Phase::RequestLine:
    case Phase::Headers:
    case Phase::Body:
        if (!read(state, now))
            return false;
        break;
    case Phase::Writing:
    case Phase::Draining:
    case Phase::Over:
        break;
    }
    if (phase_ == Phase::Writing && !write(now))
        return false;
    if (phase_ == Phase::Draining)
        return drain(now);
    return phase_ != Phase::Over;
}

bool Client::read(RemoteState& state, Clock::time_point now) {
    // Too slow: a request cut short in its line or headers is dropped;
    // the answer does not wait for the rest of a body.
    if (phase_ != Phase::Body && now >= head_by_)
        return false;
    if (phase_ == Phase::Body && now >= read_by_) {
        answer(state, now);
        return true;
    }
    std::array<char, 8192> buffer;
    // One receive per step, so a client that sends a lot hands control back after at most 8192
    // bytes.
    const ssize_t n = receive(fd_.get(), buffer.data(), buffer.size());
    if (n == -1)
        return true;
    // In the body phase the line and headers are already complete, so an error there still leads
    // to an answer; earlier there is nothing to answer.
    if (n == -2) {
        if (phase_ != Phase::Body)
            return false;
        answer(state, now);
        return true;
    }
    if (n == 0)
        at_end(state, now);
    else
        take(std::string_view(buffer.data(), static_cast<std::size_t>(n)), state, now);
    return phase_ != Phase::Over;
}

// One chunk may hold several lines and part of the body, so the loop looks at the phase anew for
// each piece. Body bytes are counted and dropped, not kept.
void Client::take(std::string_view bytes, RemoteState& state, Clock::time_point now) {
    while (!bytes.empty()) {
        if (phase_ == Phase::Body) {
            const std::size_t skip = std::min(body_left_, bytes.size());
            body_left_ -= skip;
            bytes.remove_prefix(skip);
            if (body_left_ == 0)
                answer(state, now);
        }
        if (phase_ != Phase::RequestLine && phase_ != Phase::Headers)
            return; // what follows the read part of the request is drained later
        const std::size_t lf = bytes.find('\n');
        const std::size_t part = lf == std::string_view::npos ? bytes.size() : lf + 1;
        // Tested before appending, so line_ never outgrows the limit. The LF counts: with a limit
        // of 100 and 90 bytes held, a part of 10 fits and one of 11 ends the connection.
        if (line_.size() + part > limits_.max_line) {
            phase_ = Phase::Over;
            return;
        }
        line_.append(bytes.substr(0, part));
        bytes.remove_prefix(part);
        if (lf != std::string_view::npos)
            line_done(state, now);
    }
}

// Each test looks at the phase that the step before it left. For "GET /" without a LF, line_done
// moves on to the headers, headers_done finds no body, and the answer is made.
void Client::at_end(RemoteState& state, Clock::time_point now) {
    if (phase_ == Phase::RequestLine && line_.empty()) {
        // Connected and said nothing.
        state.note_client(peer_, false);
        phase_ = Phase::Over;
        return;
    }
    // A last line without its LF still counts; after it the request is over.
    if (!line_.empty())
        line_done(state, now);
    if (phase_ == Phase::Headers)
        headers_done(state, now);
    if (phase_ == Phase::Body)
        answer(state, now);
}

void Client::line_done(RemoteState& state, Clock::time_point now) {
    // Empties line_ before anything else, so the next line starts afresh on every path out of
    // here.
    const std::string line = std::exchange(line_, {});
    if (!utf8::is_valid(line)) {
        phase_ = Phase::Over;
        return;
    }
    if (phase_ == Phase::RequestLine) {
        state.note_client(peer_, true);
        // Kept with its line ending; only header lines are trimmed.
        request_line_ = line;
        phase_ = Phase::Headers;
    } else {
        std::string_view trimmed = line;
        while (!trimmed.empty() && (trimmed.back() == '\r' || trimmed.back() == '\n' ||
                                    trimmed.back() == ' ' || trimmed.back() == '\t'))
            trimmed.remove_suffix(1);
        if (trimmed.empty()) {
            headers_done(state, now);
            return;
        }
        if (auto n = content_length(trimmed))
            body_length_ = *n;
        ++header_lines_;
    }
    // The next header line would be one too many.
    if (header_lines_ >= limits_.max_header_lines)
        phase_ = Phase::Over;
}

void Client::headers_done(RemoteState& state, Clock::time_point now) {
    // With a Content-Length of 10000, 4096 bytes are read before the answer and the other 5904 are
    // left to the drain. A length of 0, or none, is answered at once.
    body_left_ = std::min(body_length_, body_read_before_answer);
    if (body_left_ > 0)
        phase_ = Phase::Body;
    else
        answer(state, now);
}

void Client::answer(RemoteState& state, Clock::time_point now) {
    Answer a = answer_request(request_line_, peer_, state);
    start_writing(std::move(a.bytes), a.drain, now);
}

void Client::start_writing(std::shared_ptr<const std::string> bytes, bool drain_after,
                           Clock::time_point now) {
    // A null pointer becomes an empty string, because write() dereferences out_ unchecked.
    out_ = bytes ? std::move(bytes) : std::make_shared<const std::string>();
    drain_after_ = drain_after;
    sent_ = 0;
    written_by_ = now + limits_.read_time;
    phase_ = Phase::Writing;
}

bool Client::write(Clock::time_point now) {
    while (sent_ < out_->size()) {
        // MSG_NOSIGNAL turns a connection closed by the peer into an error return; without it,
        // SIGPIPE could end the process.
        const ssize_t n =
            ::send(fd_.get(), out_->data() + sent_, out_->size() - sent_, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent_ += static_cast<std::size_t>(n);
            // Progress renews the limit, so it bounds a standstill and not the whole transfer.
            written_by_ = now + limits_.read_time;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return now < written_by_; // a slow reader of the answer is bounded like a slow sender
        return false;
    }
    if (!drain_after_)
        return false;
    // Drop what the peer still sends, so that closing does not reset the
    // connection under the answer; bounded in time as a whole.
    ::shutdown(fd_.get(), SHUT_WR);
    // Gives up this client's share of the bytes, so a large picture is not held through the drain.
    out_ = {};
    drain_until_ = now + limits_.drain_time;
    quiet_until_ = now + drain_quiet;
    phase_ = Phase::Draining;
    return true;
}

// Received data pushes the quiet limit forward, but drain_until_ stays where it is: data arriving
// after 100 ms moves the quiet limit from 250 to 350 ms at most up to that end. False, on a limit,
// an error or the end of the stream, lets the connection close.
bool Client::drain(Clock::time_point now) {
    std::array<char, 4096> sink;
    while (now < std::min(drain_until_, quiet_until_)) {
        const ssize_t n = receive(fd_.get(), sink.data(), sink.size());
        if (n == -1)
            return true;
        if (n <= 0)
            return false;
        quiet_until_ = now + drain_quiet;
    }
    return false;
}

} // namespace zevo::remote
