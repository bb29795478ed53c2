// What the remote server answers a request it has read: the phone page, the
// token checks and the lock-out, then the routes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zevo::remote {

struct RemoteState;

struct Answer {
    std::string bytes; // head and body, as they go out
    // Every answer but the redirect is followed by a drain of what the peer
    // still sends, so that closing does not reset the connection under it.
    bool drain = true;
};

// The answer to a request whose line (and headers) have been read.
Answer answer_request(std::string_view request_line, const std::optional<std::string>& peer,
                      RemoteState& state);

} // namespace zevo::remote
