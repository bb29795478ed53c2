// One connection of the remote server: read one request within the time
// bound, check the token, answer, close. Nothing here is logged: request
// lines carry tokens.
#include "zevo-app/remote/http.hpp"
#include "zevo-app/remote/link.hpp"
#include "zevo-app/remote/pages.hpp"
#include "zevo-app/remote/state.hpp"
#include "zevo-core/utf8.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace zevo::remote {

namespace {

using Clock = std::chrono::steady_clock;

struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
};

// Waits for the socket to become readable before the deadline.
bool wait_readable(int fd, Clock::time_point deadline) {
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return false;
        pollfd p{fd, POLLIN, 0};
        const int rc = ::poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 60'000)));
        if (rc > 0)
            return true;
        if (rc < 0 && errno != EINTR)
            return false;
    }
}

// Reads through a buffer of 8,192 bytes, never past the deadline.
class Reader {
public:
    enum class Status { Line, End, Failed };

    Reader(int fd, Clock::time_point deadline) : fd_(fd), deadline_(deadline) {}

    // Bytes up to and including the first LF, or up to the end of the
    // stream. End: the stream ended before any byte. A line longer than
    // `max` fails.
    Status line(std::string& out, std::size_t max) {
        out.clear();
        while (true) {
            if (pos_ == len_) {
                const int n = fill();
                if (n < 0)
                    return Status::Failed;
                if (n == 0)
                    return out.empty() ? Status::End : Status::Line;
            }
            const char* start = buf_.data() + pos_;
            const char* lf = static_cast<const char*>(std::memchr(start, '\n', len_ - pos_));
            const std::size_t take = lf ? static_cast<std::size_t>(lf - start) + 1 : len_ - pos_;
            if (out.size() + take > max)
                return Status::Failed;
            out.append(start, take);
            pos_ += take;
            if (lf)
                return Status::Line;
        }
    }

    // Reads and drops up to `count` bytes; stops early at the end, an error
    // or the deadline.
    void skip(std::size_t count) {
        while (count > 0) {
            if (pos_ == len_ && fill() <= 0)
                return;
            const std::size_t take = std::min(count, len_ - pos_);
            pos_ += take;
            count -= take;
        }
    }

private:
    int fill() {
        if (!wait_readable(fd_, deadline_))
            return -1;
        while (true) {
            const ssize_t n = ::recv(fd_, buf_.data(), buf_.size(), 0);
            if (n >= 0) {
                pos_ = 0;
                len_ = static_cast<std::size_t>(n);
                return static_cast<int>(n);
            }
            if (errno != EINTR)
                return -1;
        }
    }

    int fd_;
    Clock::time_point deadline_;
    std::array<char, 8192> buf_{};
    std::size_t pos_ = 0;
    std::size_t len_ = 0;
};

bool send_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

void set_timeout(int fd, int option, std::chrono::milliseconds t) {
    timeval tv{};
    tv.tv_sec = static_cast<time_t>(t.count() / 1000);
    tv.tv_usec = static_cast<suseconds_t>((t.count() % 1000) * 1000);
    ::setsockopt(fd, SOL_SOCKET, option, &tv, sizeof tv);
}

bool write_response(int fd, const ServerLimits& limits, std::string_view status, std::string_view type,
                    std::string_view body) {
    if (!send_all(fd, response_head(status, type, body.size())))
        return false;
    if (!send_all(fd, body))
        return false;
    ::shutdown(fd, SHUT_WR);
    // Drop what the peer still sends, so closing does not reset the
    // connection under the answer; bounded in time as a whole.
    const auto deadline = Clock::now() + limits.drain_time;
    set_timeout(fd, SO_RCVTIMEO, std::chrono::milliseconds(250));
    std::array<char, 1024> sink{};
    while (Clock::now() < deadline) {
        const ssize_t n = ::recv(fd, sink.data(), sink.size(), 0);
        if (n <= 0 && !(n < 0 && errno == EINTR))
            break;
    }
    return true;
}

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

bool drawing_route(std::string_view path) {
    return path == "/annotate" || path == "/frame.jpg" || path == "/sketchpad";
}

void answer_do(int fd, RemoteState& state, std::string_view query) {
    auto command = parse_command(query);
    if (!command) {
        write_response(fd, state.limits, "400 Bad Request", "application/json",
                       R"({"error":"unknown action"})");
        return;
    }
    state.commands.with([&](std::vector<RemoteCommand>& q) {
        if (q.size() < command_queue_limit)
            q.push_back(std::move(*command));
        return 0;
    });
    write_response(fd, state.limits, "200 OK", "application/json", R"({"ok":true})");
}

void answer_frame(int fd, RemoteState& state) {
    const std::shared_ptr<const RgbaImage> picture = state.preview->latest();
    if (!picture) {
        write_response(fd, state.limits, "503 Service Unavailable", "text/plain", "no frame yet");
        return;
    }
    auto jpeg = encode_jpeg(*picture);
    if (!jpeg) {
        write_response(fd, state.limits, "500 Internal Server Error", "text/plain", "encode failed");
        return;
    }
    write_response(fd, state.limits, "200 OK", "image/jpeg",
                   std::string_view(reinterpret_cast<const char*>(jpeg->data()), jpeg->size()));
}

void answer_sketchpad(int fd, RemoteState& state) {
    const std::string url = state.sketchpad_url.get();
    if (url.empty()) {
        write_response(fd, state.limits, "404 Not Found", "text/plain", "no room yet");
        return;
    }
    if (!is_redirectable(url)) {
        write_response(fd, state.limits, "502 Bad Gateway", "text/plain",
                       "the sketchpad address is not https");
        return;
    }
    send_all(
        fd, fmt::format(
                "HTTP/1.1 302 Found\r\nLocation: {}\r\nContent-Length: 0\r\nConnection: close\r\n\r\n", url));
}

} // namespace

void handle_connection(int fd, RemoteState& state) {
    Closer closer{fd};
    const ServerLimits& limits = state.limits;
    // A slow reader of the answer is bounded like a slow sender.
    set_timeout(fd, SO_SNDTIMEO, limits.read_time);
    const std::optional<std::string> peer = peer_address(fd);
    Reader reader(fd, Clock::now() + limits.read_time);

    std::string request_line;
    switch (reader.line(request_line, limits.max_line)) {
    case Reader::Status::Failed:
        return;
    case Reader::Status::End:
        state.note_client(peer, false);
        return;
    case Reader::Status::Line:
        break;
    }
    if (!utf8::is_valid(request_line))
        return;
    state.note_client(peer, true);

    std::size_t body_length = 0;
    std::string header;
    for (std::size_t count = 0;; ++count) {
        if (count >= limits.max_header_lines)
            return;
        const auto status = reader.line(header, limits.max_line);
        if (status == Reader::Status::Failed)
            return;
        if (status == Reader::Status::End)
            break;
        if (!utf8::is_valid(header))
            return;
        std::string_view trimmed = header;
        while (!trimmed.empty() && (trimmed.back() == '\r' || trimmed.back() == '\n' ||
                                    trimmed.back() == ' ' || trimmed.back() == '\t'))
            trimmed.remove_suffix(1);
        if (trimmed.empty())
            break;
        if (auto n = content_length(trimmed))
            body_length = *n;
    }
    if (body_length > 0)
        reader.skip(std::min<std::size_t>(body_length, 4096));

    const RequestTarget target = split_request_line(request_line);
    if (target.path == "/") {
        write_response(fd, limits, "200 OK", "text/html; charset=utf-8", phone_page_html());
        return;
    }
    if (peer && state.wrong_tokens.locked_out(*peer, Clock::now())) {
        write_response(fd, limits, "429 Too Many Requests", "application/json",
                       R"({"error":"too many wrong tokens; wait a minute"})");
        return;
    }
    const std::optional<std::string> token = query_param(target.query, "t");
    const bool accepted =
        token && (tokens_equal(*token, state.session_token) ||
                  (target.method == "GET" && drawing_route(target.path) && !state.drawing_token.empty() &&
                   tokens_equal(*token, state.drawing_token)));
    if (!accepted) {
        if (peer)
            state.wrong_tokens.note_wrong(*peer, Clock::now());
        write_response(fd, limits, "403 Forbidden", "application/json", R"({"error":"bad token"})");
        return;
    }
    if (peer)
        state.wrong_tokens.note_good(*peer);

    if (target.method == "GET" && target.path == "/api/state") {
        const std::string document =
            state.snapshot.with([](const RemoteSnapshot& s) { return state_json(s); });
        write_response(fd, limits, "200 OK", "application/json", document);
    } else if (target.method == "POST" && target.path == "/api/do") {
        answer_do(fd, state, target.query);
    } else if (target.method == "GET" && target.path == "/frame.jpg") {
        answer_frame(fd, state);
    } else if (target.method == "GET" && target.path == "/annotate") {
        write_response(fd, limits, "200 OK", "text/html",
                       annotate_page_html(*token, state.annotate_url.get(), state.instance_name.get()));
    } else if (target.method == "GET" && target.path == "/sketchpad") {
        answer_sketchpad(fd, state);
    } else {
        write_response(fd, limits, "404 Not Found", "text/plain", "not found");
    }
}

} // namespace zevo::remote
