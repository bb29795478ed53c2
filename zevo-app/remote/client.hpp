// One client connection of the remote server as its poll loop drives it:
// the request line and the headers read within the head time (and a little
// of the body within the read time), the answer written as fast as the peer takes it, then what
// the peer still sends drained for a short while before the close. Nothing
// here is logged: request lines carry tokens.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace zevo::remote {

struct RemoteState;
struct ServerLimits;

// A descriptor closed with its owner.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    // Closes the descriptor held before.
    Fd& operator=(Fd&& other) noexcept {
        Fd old(std::exchange(fd_, std::exchange(other.fd_, -1)));
        return *this;
    }
    ~Fd();
    int get() const { return fd_; }

private:
    int fd_;
};

// The address of the socket's peer; none when the system cannot tell it.
std::optional<std::string> peer_address(int fd);

class Client {
public:
    using Clock = std::chrono::steady_clock;

    // `fd` is an accepted, non-blocking socket from `peer`.
    Client(Fd fd, std::optional<std::string> peer, const ServerLimits& limits, Clock::time_point now);
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    int fd() const { return fd_.get(); }
    // The peer's address; none when the system could not tell it.
    const std::optional<std::string>& peer() const { return peer_; }
    // Still waiting for the request line and headers.
    bool awaiting_head() const { return phase_ == Phase::RequestLine || phase_ == Phase::Headers; }
    // Answers "try again later" instead of reading the request, and then
    // holds no place of the server's.
    void refuse(Clock::time_point now);
    bool refused() const { return refused_; }
    Clock::time_point since() const { return since_; }
    // What poll is to wait for (POLLIN or POLLOUT), and when to step anyway.
    short events() const;
    Clock::time_point deadline() const;

    // Reads, answers, writes or drains as far as it can without waiting.
    // False once the connection is over and is to be closed.
    bool step(RemoteState& state, Clock::time_point now);

private:
    enum class Phase { RequestLine, Headers, Body, Writing, Draining, Over };

    bool read(RemoteState& state, Clock::time_point now);
    void take(std::string_view bytes, RemoteState& state, Clock::time_point now);
    void at_end(RemoteState& state, Clock::time_point now);
    void line_done(RemoteState& state, Clock::time_point now);
    void headers_done(RemoteState& state, Clock::time_point now);
    void answer(RemoteState& state, Clock::time_point now);
    bool write(Clock::time_point now);
    bool drain(Clock::time_point now);

    void start_writing(std::shared_ptr<const std::string> bytes, bool drain_after, Clock::time_point now);

    Fd fd_;
    const ServerLimits& limits_;
    std::optional<std::string> peer_;
    Clock::time_point since_;
    Phase phase_ = Phase::RequestLine;
    bool refused_ = false;
    // The request line and headers must have come by the first, the read
    // part of the body by the second.
    Clock::time_point head_by_;
    Clock::time_point read_by_;
    std::string line_; // the line being read, with its LF once complete
    std::string request_line_;
    std::size_t header_lines_ = 0;
    std::size_t body_length_ = 0;
    std::size_t body_left_ = 0; // of the part that is read before the answer
    std::shared_ptr<const std::string> out_;
    std::size_t sent_ = 0;
    bool drain_after_ = true;
    // A peer that takes none of the answer for the read time is given up.
    Clock::time_point written_by_;
    Clock::time_point drain_until_;
    Clock::time_point quiet_until_;
};

} // namespace zevo::remote
