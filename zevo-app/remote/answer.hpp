// What the remote server answers a request it has read: the phone page, the
// token checks and the lock-out, then the routes.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zevo::remote {

struct RemoteState;

struct Answer {
    // Head and body, as they go out; shared, so that one live picture's
    // answer is made once and sent to every client that asks for it.
    std::shared_ptr<const std::string> bytes;
    // Every answer but the redirect is followed by a drain of what the peer
    // still sends, so that closing does not reset the connection under it.
    bool drain = true;
};

// The answer to a connection the server has no place for now: 503 with a
// Retry-After of a second.
std::string busy_answer();

// The answer to a request whose line (and headers) have been read.
Answer answer_request(std::string_view request_line, const std::optional<std::string>& peer,
                      RemoteState& state);

} // namespace zevo::remote
